#pragma once
// Builds clamp-meter memory images and their entries for the decoder tests and the clamp
// simulator: the entries are the payload frames of the instrument without their frame start
// and end.
#include "decoders/Decode582Memory.h"
#include "instruments/Crc16.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace clamp {

inline constexpr std::size_t kTrendEntry = decoders::kClampTrendEntry;
inline constexpr std::size_t kHarmonicEntry = decoders::kClampHarmonicEntry;
inline constexpr std::size_t kPowerEntry = decoders::kClampPowerEntry;
inline constexpr std::size_t kInrushEntry = decoders::kClampInrushEntry;
inline constexpr std::size_t kScreenEntry = decoders::kClampScreenEntry;

// One entry: 24-bit payload length, one spare byte, the payload, its check value.
class Entry {
public:
    explicit Entry(std::size_t size) : bytes_(size, 0)
    {
        const std::size_t payload = size - 6;
        bytes_[0] = static_cast<std::uint8_t>(payload);
        bytes_[1] = static_cast<std::uint8_t>(payload >> 8);
        bytes_[2] = static_cast<std::uint8_t>(payload >> 16);
    }

    Entry& u8(std::size_t offset, std::uint8_t value)
    {
        bytes_.at(offset) = value;
        return *this;
    }
    Entry& i16(std::size_t offset, int value)
    {
        bytes_.at(offset) = static_cast<std::uint8_t>(value);
        bytes_.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
        return *this;
    }
    // min, max, avg
    Entry& triple(std::size_t offset, int min, int max, int avg)
    {
        return i16(offset, min).i16(offset + 2, max).i16(offset + 4, avg);
    }
    // Year (from 2000) to second, as the instrument stores them.
    Entry& time(std::size_t offset, int year, int month, int day, int hour, int minute, int second)
    {
        const int parts[] { year - 2000, month, day, hour, minute, second };
        for (int i = 0; i < 6; ++i)
            u8(offset + i, static_cast<std::uint8_t>(parts[i]));
        return *this;
    }

    // The bytes with the check value over the payload in place.
    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out = bytes_;
        const std::size_t payload = out.size() - 6;
        const std::uint16_t check =
            instruments::Crc16Poly8005(0, out.data() + 4, static_cast<std::uint16_t>(payload));
        out[out.size() - 2] = static_cast<std::uint8_t>(check);
        out[out.size() - 1] = static_cast<std::uint8_t>(check >> 8);
        return out;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// A drawable screen entry with its function word and time.
inline Entry ScreenEntry(int type = 10, int function = 0)
{
    Entry screen(kScreenEntry);
    screen.i16(4, type).i16(10, function).time(20, 2024, 5, 6, 7, 8, 9);
    return screen;
}

// The instrument's data frame around an entry, as it travels on the line.
inline std::string Frame(const Entry& entry)
{
    const auto bytes = entry.bytes();
    return "{250,dat," + std::string(bytes.begin(), bytes.end()) + "}\n";
}

// The directory: firmware 1.7, the instrument's name (up to 20 characters), the number of
// screens and the record counts of areas 1 to 3 and of the concatenated area.
inline Entry DirectoryEntry(
    const std::string& name, int screens, const std::array<std::uint16_t, 4>& counts)
{
    Entry entry(38 + 6);
    entry.i16(8, 1).i16(10, 7);
    for (std::size_t i = 0; i < name.size() && i < 20; ++i)
        entry.u8(12 + i, static_cast<std::uint8_t>(name[i]));
    entry.i16(32, screens);
    for (std::size_t i = 0; i < counts.size(); ++i)
        entry.i16(34 + 2 * i, counts[i]);
    return entry;
}

// An area's header: record count, recording function, interval in seconds, harmonic source
// and reference word.
inline Entry HeaderEntry(
    std::uint32_t records, int function, int interval, int source = 0, int reference = 0)
{
    Entry entry(28 + 6);
    entry.i16(6, static_cast<int>(records & 0xFFFF)).i16(8, static_cast<int>(records >> 16));
    return entry.i16(12, function).i16(26, interval).i16(28, source).i16(30, reference);
}

struct Image {
    std::uint16_t areaCounts[4] {}; // areas 1, 2, 3 and the concatenated area
    std::uint16_t function = 0;
    std::uint16_t interval = 0; // seconds
    std::uint16_t harmonicSource = 0;
    std::uint16_t referenceWord = 0;
    std::vector<Entry> records;
    std::vector<Entry> screens;

    Entry directory(const std::string& name) const
    {
        return DirectoryEntry(name, static_cast<int>(screens.size()),
            { areaCounts[0], areaCounts[1], areaCounts[2], areaCounts[3] });
    }
    Entry header() const
    {
        return HeaderEntry(static_cast<std::uint32_t>(records.size()), function, interval,
            harmonicSource, referenceWord);
    }

    // The image as the download assembles it; the header is 20 bytes without records.
    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out;
        auto put16 = [&](unsigned value) {
            out.push_back(static_cast<std::uint8_t>(value));
            out.push_back(static_cast<std::uint8_t>(value >> 8));
        };
        put16(static_cast<unsigned>(screens.size()));
        for (auto count : areaCounts)
            put16(count);
        if (records.empty()) {
            out.resize(20, 0);
        } else {
            const auto count = static_cast<std::uint32_t>(records.size());
            put16(count & 0xFFFF);
            put16(count >> 16);
            put16(function);
            out.resize(20, 0);
            put16(function == 6 ? 0 : interval);
            put16(function == 6 ? 0 : harmonicSource);
            put16(function == 6 || function <= 1 ? 0 : referenceWord);
        }
        for (const auto& entry : records) {
            const auto b = entry.bytes();
            out.insert(out.end(), b.begin(), b.end());
        }
        for (const auto& entry : screens) {
            const auto b = entry.bytes();
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }
};

// A voltage recording of one record an interval (a minute unless told; the day's end at most)
// from 2024-03-04 10:00, counted in areas 1 and 3 as given, with one saved screen when asked.
// `average(n)` is record n's average in tenths of a volt; its minimum and maximum lie 2.5 V
// off, the frequency is 50 Hz.
template<class Average>
Image VoltageRecording(int records, std::uint16_t area1, std::uint16_t area3, Average average,
    bool screen = false, int intervalSeconds = 60)
{
    Image image;
    image.areaCounts[0] = area1;
    image.areaCounts[2] = area3;
    image.interval = static_cast<std::uint16_t>(intervalSeconds);
    for (int n = 0; n < records; ++n) {
        const int tenths = average(n);
        const int seconds = n * intervalSeconds;
        Entry record(kTrendEntry);
        record.time(6, 2024, 3, 4, 10 + seconds / 3600, seconds / 60 % 60, seconds % 60)
            .u8(14, 2); // exponent 2: raw values in tenths
        record.triple(16, tenths - 25, tenths + 25, tenths).triple(22, 0, 2, 1);
        image.records.push_back(record.triple(64, 499, 501, 500));
    }
    if (screen)
        image.screens.push_back(ScreenEntry(10, 0));
    return image;
}

} // namespace clamp
