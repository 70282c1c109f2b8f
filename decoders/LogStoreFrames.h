#pragma once
// What the frames of one log store share while it is read.
#include "decoders/LogStoreScales.h"
#include "logfile/BinaryCursor.h"
#include "model/RecordArena.h"
#include "model/RecordOperations.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct Base;
struct VHarm;

namespace decoders {

inline constexpr std::uint16_t kWiringId = 256;
inline constexpr std::uint16_t kStartDateId = 257;
inline constexpr std::uint16_t kStartTimeId = 258;
inline constexpr std::uint16_t kRecordTimeId = 259;
inline constexpr std::uint16_t kEventTimeId = 260;
inline constexpr std::uint16_t kFrameEndId = 265;
inline constexpr std::uint16_t kSampleTimeId = 768;

constexpr std::uint16_t ItemId(std::uint16_t word)
{
    return word >> 5;
}
constexpr unsigned ItemIndex(std::uint16_t word)
{
    return word & 31;
}

// The eight harmonic families: voltage, current and power groups, voltage and current
// interharmonic groups, voltage, current and power angles.
inline constexpr std::size_t kHarmonicFamilies = 8;

struct HarmonicFamilyCounts {
    std::array<int, kHarmonicFamilies> count {};
    std::array<int, kHarmonicFamilies> lastIndex {};
};

// The family of a harmonic id (numbered as above); none for other ids.
std::optional<std::size_t> HarmonicFamily(std::uint16_t id);
// Index of the family's first channel: 4 for current families, 0 for the others.
unsigned FamilyFirstIndex(std::size_t family);

struct LogStoreContext {
    LogStoreScales scales;
    HarmonicFamilyCounts harmonics;
    std::uint8_t rawWiring = 0;
    bool hasRawWiring = false;
    double start = 0;
    Instrument instrument = Instrument::AnalyserLogStore;
    unsigned wiring = 0;
    int appMode = 0;
};

// Reads trend frames one by one into `records`, in the order the log lists them; harmonic
// records wait across frames until complete.
class TrendFrameReader {
public:
    TrendFrameReader(
        const LogStoreContext& context, RecordArena& arena, std::vector<RecordPtr>& records);
    ~TrendFrameReader();

    // Reads one frame whose time item (id 259) the caller has consumed; offset in days.
    void Read(logfile::BinaryCursor& in, double frameTime);

private:
    struct Pending;
    const LogStoreContext& context_;
    RecordArena& arena_;
    std::vector<RecordPtr>& records_;
    std::unique_ptr<Pending> pending_;
};

} // namespace decoders
