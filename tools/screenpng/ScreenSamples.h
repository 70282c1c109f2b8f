#pragma once
// Generated saved-screen records: one per screen kind, state, layout and edge case, named for
// their golden image.
#include "decoders/draw/ScreenRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace draw::samples {

using RecordBytes = std::array<std::uint8_t, kScreenRecordSize>;

struct ScreenSample {
    std::string name;
    RecordBytes record {};
};

// Writes fields of a record by record offset.
class ScreenRecordBuilder {
public:
    ScreenRecordBuilder& U8(std::size_t offset, unsigned value);
    ScreenRecordBuilder& U16(std::size_t offset, unsigned value);
    ScreenRecordBuilder& I16(std::size_t offset, int value)
    {
        return U16(offset, unsigned(value) & 0xFFFF);
    }
    ScreenRecordBuilder& U32(std::size_t offset, std::uint32_t value);
    ScreenRecordBuilder& Text(std::size_t offset, std::string_view text);
    ScreenRecordBuilder& Bytes(std::size_t offset, const std::uint8_t* data, std::size_t size);
    // A sine of the given amplitude around a middle row, one sample a column.
    ScreenRecordBuilder& Wave(std::size_t offset, std::size_t count, double middle,
        double amplitude, double periods, double phase = 0);
    const RecordBytes& Record() const { return record_; }

private:
    RecordBytes record_ {};
};

// The title bar fields every sample shares, with the given kind and state.
ScreenRecordBuilder Header(int kind, int state, int topology, int variant);

std::vector<ScreenSample> GoldenSamples();
// A logger image's worth of screens: the golden samples cycled with varying values.
std::vector<RecordBytes> LoggerImageScreens(std::size_t count = 100);

} // namespace draw::samples
