#pragma once
// What a simulated analyser holds: its raw replies (trend data, waveform records, the event
// list, screen streams, the screen list) built from plain values, and limit files as the
// other program stores them. Numbers on the analyser's side are big-endian.
#include "AnalyserSimulator.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace q5x::test {

using Bytes = std::vector<std::uint8_t>;

// Payloads of at most `size` bytes each; one empty block for no data.
std::vector<Bytes> SplitIntoBlocks(const Bytes& data, std::size_t size = 512);

struct TrendQuantity {
    std::uint8_t type = 1;
    std::uint8_t sub = 0;
    std::uint8_t channel = 0;
    float gain = 1;
    float offset = 0;
};

// value 1, value 2, value 3, flags of quantity q in record r (from 1).
using TrendValues = std::function<std::array<std::uint16_t, 4>(std::uint32_t r, std::size_t q)>;

// "trends.dat" as the analyser sends it after "QS 0".
Bytes TrendData(const std::string& start, std::uint32_t records, std::uint32_t intervalMs,
    const std::vector<TrendQuantity>& quantities, const TrendValues& values);

// One channel's waveform record for "QW 0, c": 300 single values, or pairs.
Bytes WaveformRecord(float gain, float intervalSeconds, const std::string& date, bool pairs,
    std::uint16_t firstSample);

// A 320 × 240 screen as the run-length stream of "QP": colour runs and copies of the row
// above where they are shorter.
Bytes ScreenStream(const std::array<std::uint8_t, 192>& palette, const Bytes& pixels);

// The analyser's replies for a trend download: "GC" with the wiring name (empty: none),
// "QS 0" with the data, "QE B" with the event list.
void OfferTrends(AnalyserSimulator& sim, const std::string& wiring, const Bytes& trends,
    const std::string& events);
// "GC", "GW" with the channel characters and one "QW 0, c" per channel.
void OfferWaveforms(AnalyserSimulator& sim, const std::string& channels,
    const std::vector<Bytes>& records, const std::string& events);
// "QP" (name empty) or "QP name" with the stream.
void OfferScreen(AnalyserSimulator& sim, const std::string& name, const Bytes& stream);
// "GP": the screen entries as pairs of fields.
void OfferScreenList(
    AnalyserSimulator& sim, const std::vector<std::pair<std::string, std::string>>& entries);

// A limit file: the entry types of its directory; the first type-2 entry carries the limit
// set, the others an empty sub-file.
struct LimitFileSpec {
    std::int16_t version = 1;
    std::vector<std::uint16_t> entryTypes { 2 };
    std::uint16_t format = 1;
    std::vector<std::uint8_t> recordTags { 0x10 };
    bool withLimitField = true;
    Bytes data = Bytes(120, 0x5A);
    std::string text = "made in the field";
    std::string name = "SUMMER";
};
Bytes LimitFile(const LimitFileSpec& spec);

} // namespace q5x::test
