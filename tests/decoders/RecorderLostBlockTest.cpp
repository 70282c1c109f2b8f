// Lost memory blocks of the recorder, over its firmware generations and every recording and
// flicker interval it offers: every record of the log is one of the whole memory's log, in time
// and value, or is left out where the notice says; long-term flicker is made of twelve
// short-term values in a row that the log holds, the whole memory's twelve where what arrived
// proves them.
#include "decoders/RecorderMemoryDecoder.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "tests/instruments/RecorderShapedMemory.h"
#include "tests/support/RecordFieldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace lost_block {

using namespace recorder_image;

constexpr std::size_t BlockSize = 1024;
constexpr std::size_t RecordBytes = 6;
constexpr double Offset = 1.0 / 24;
constexpr double Millisecond = 1e-3 / 86400;
constexpr double Unbounded = std::numeric_limits<double>::infinity();

// Every generation the decoder tells apart, and those the recorder was sold with.
const Firmware Firmwares[] = {
    { "1.26", true }, // newer: flicker stamps date the sets
    { "1.25", true }, // older, dating its sets by the values before them
    { "1.22", false },
    { "1.10", false },
};

// Every recording interval the recorder offers, in seconds.
constexpr int RecordingIntervals[] = { 1, 2, 5, 10, 30, 60, 300, 600, 900, 1200 };

// Every field of a record but its time, folded into one number.
struct FieldHash {
    std::uint64_t hash = 1469598103934665603ull;

    void mix(std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; }
    template<class T> void scalar(const char* name, const T& value)
    {
        if constexpr (std::is_floating_point_v<T>) {
            if (name[0] == 't' && std::string_view(name) == "time")
                return;
            const double wide = value;
            std::uint64_t bits = 0;
            std::memcpy(&bits, &wide, sizeof bits);
            mix(bits);
        } else {
            mix(static_cast<std::uint64_t>(value));
        }
    }
    template<std::size_t N> void text(const char*, const std::array<char, N>& value)
    {
        for (const char c : value)
            mix(static_cast<std::uint8_t>(c));
    }
};

// A record by its time to the millisecond, its kind and every other field.
struct Key {
    long long milliseconds = 0;
    std::uint8_t kind = 0;
    std::uint64_t fields = 0;
    auto operator<=>(const Key&) const = default;
    double Time() const { return static_cast<double>(milliseconds) * Millisecond; }
};

Key KeyOf(const Base& record)
{
    FieldHash fields;
    test_support::WalkFields(record, fields);
    return { std::llround(record.time / Millisecond), record.kindTag, fields.hash };
}

std::string Describe(const Key& key)
{
    const long long seconds = key.milliseconds / 1000 % 86400;
    char text[64];
    std::snprintf(text, sizeof text, "kind %d at %02lld:%02lld:%02lld.%03lld", key.kind,
        seconds / 3600, seconds / 60 % 60, seconds % 60, key.milliseconds % 1000);
    return text;
}

// A short-term value: its set's time, its channel and its value.
struct Value {
    double time;
    std::uint8_t channel;
    float value;
};

// A long-term value as a log holds it.
struct LongTerm {
    long long milliseconds;
    std::uint8_t channel;
    float value;
    bool operator==(const LongTerm& other) const
    {
        return milliseconds == other.milliseconds && channel == other.channel &&
            std::abs(value - other.value) <= 1e-6f * std::max(1.0f, value);
    }
};

std::ostream& operator<<(std::ostream& out, const LongTerm& plt)
{
    return out << plt.milliseconds / 1000.0 << " s, channel " << int(plt.channel) << ": "
               << plt.value;
}

// The long-term value of twelve short-term ones in a row, dated by the twelfth.
LongTerm LongTermOf(const std::vector<Value>& values, std::size_t first)
{
    double cubes = 0;
    for (std::size_t i = first; i < first + 12; ++i)
        cubes += static_cast<double>(values[i].value) * values[i].value * values[i].value;
    const Value& twelfth = values[first + 11];
    return { std::llround(twelfth.time / Millisecond), twelfth.channel,
        static_cast<float>(std::cbrt(cubes / 12)) };
}

struct Log {
    std::vector<Key> records; // in order, but the periods without measurements and Plt
    std::vector<Key> gapMarks; // the periods without measurements, in order
    std::vector<Key> psts;
    std::vector<int> pstValues; // how many values each holds
    std::vector<Value> values; // short-term, in the log's order
    std::vector<LongTerm> plts;
    std::vector<RecorderGapLoss> losses;

    Log(const Shape& shape, const std::vector<std::uint8_t>& bytes,
        const std::vector<decoders::ImageGap>& gaps = {})
    {
        Configuration configuration;
        configuration.instrumentType = Instrument::Recorder6250;
        configuration.firmware = shape.firmware->text;
        configuration.interval = shape.intervalSeconds / 86400.0;
        configuration.secondInterval =
            shape.firmware->tellsFlickerInterval ? shape.flickerSeconds / 86400.0 : 0;
        configuration.PT = 1;
        configuration.ST = 1000;
        configuration.Topol = 2; // the recorder's own wiring, as its download opens
        qz::vector list;
        DecodeRecorderMemory(configuration, list, bytes, Offset, nullptr, gaps, &losses);
        records.reserve(list.Count());
        for (std::uint32_t i = 0; i < list.Count(); ++i) {
            const Base& record = *list.Get(i);
            if (record.kindTag == SinMedidas::KindTag) {
                gapMarks.push_back(KeyOf(record));
                continue;
            }
            if (record.kindTag == Plt::KindTag) {
                // The wiring's one phase is channel 0: the highest channel is the value's.
                const auto& plt = static_cast<const Plt&>(record);
                const auto channel =
                    static_cast<std::uint32_t>(std::bit_width(record.channelMask)) - 1;
                plts.push_back(
                    { std::llround(record.time / Millisecond), static_cast<std::uint8_t>(channel),
                        channel < plt.values.size() ? plt.values[channel] : -1.0f });
                continue;
            }
            records.push_back(KeyOf(record));
            if (record.kindTag != Pst::KindTag)
                continue;
            psts.push_back(records.back());
            pstValues.push_back(std::popcount(record.channelMask));
            const auto& pst = static_cast<const Pst&>(record);
            for (std::uint8_t channel = 0; channel < pst.values.size(); ++channel)
                if (record.channelMask & (1u << channel))
                    values.push_back({ record.time, channel, pst.values[channel] });
        }
    }
};

// A log's keys in order: the log holds its records in time order, so only those of one
// millisecond need sorting.
std::vector<Key> Sorted(std::vector<Key> keys)
{
    for (auto first = keys.begin(); first != keys.end();) {
        auto last = std::find_if(first, keys.end(),
            [first](const Key& key) { return key.milliseconds != first->milliseconds; });
        std::sort(first, last);
        first = last;
    }
    return keys;
}

// The whole memory's log, sorted for comparing, and the long-term values of its twelves.
struct Whole {
    Log log;
    std::vector<Key> records;
    std::vector<Key> gapMarks;
    std::vector<LongTerm> plts;

    Whole(const Shape& shape, const Memory& memory)
        : log(shape, memory.bytes), records(Sorted(log.records)), gapMarks(Sorted(log.gapMarks))
    {
        for (std::size_t first = 0; first + 12 <= log.values.size(); first += 12)
            plts.push_back(LongTermOf(log.values, first));
    }
};

// The whole memory's index of each short-term value of the log, found by its set's record;
// empty when a set of the log is none of the whole memory's.
std::vector<std::size_t> WholeIndexes(const Log& log, const Log& whole)
{
    std::vector<std::size_t> indexes;
    std::size_t pst = 0;
    std::size_t value = 0;
    for (std::size_t i = 0; i < log.psts.size(); ++i) {
        while (pst < whole.psts.size() && !(whole.psts[pst] == log.psts[i]))
            value += static_cast<std::size_t>(whole.pstValues[pst++]);
        if (pst == whole.psts.size())
            return {};
        for (int c = 0; c < log.pstValues[i]; ++c)
            indexes.push_back(value++);
        ++pst;
    }
    return indexes;
}

bool InSpan(const RecorderGapLoss& loss, double time)
{
    return time >= loss.from.value_or(-Unbounded) - Millisecond &&
        time <= loss.to.value_or(Unbounded) + Millisecond;
}

// The kinds older firmware dates by alternating periods at some recording intervals.
bool SetKind(std::uint8_t kind)
{
    return kind == THD::KindTag || kind == VHarm::KindTag || kind == Pst::KindTag;
}

// Whether the notice covers a record of the whole memory that the log lacks: it lies in the
// span of the records a gap held or cut, or is of a kind that the notice says is left out after
// a gap where its time is unproven.
bool Covered(const std::vector<RecorderGapLoss>& losses, const Key& key)
{
    return std::any_of(losses.begin(), losses.end(), [&key](const RecorderGapLoss& loss) {
        return InSpan(loss, key.Time()) ||
            (loss.alternatingSetsLeftOut && SetKind(key.kind) &&
                key.Time() >= loss.from.value_or(-Unbounded) - Millisecond);
    });
}

// Failures of one check, counted, the first few described.
struct Faults {
    int count = 0;
    std::string first;
    void Add(const std::string& what)
    {
        if (++count <= 4)
            first += "\n  " + what;
    }
};

// Every record of the log but long-term flicker is one of the whole memory's in time and value;
// every one of the whole memory's that the log lacks is left out where the notice says; a period
// without measurements the whole memory lacks marks a gap, inside its span.
void CheckRecords(const Whole& whole, const Log& log)
{
    const std::vector<Key> records = Sorted(log.records);
    std::vector<Key> made;
    std::set_difference(records.begin(), records.end(), whole.records.begin(), whole.records.end(),
        std::back_inserter(made));
    Faults notWhole;
    for (const Key& key : made)
        notWhole.Add(Describe(key));
    EXPECT_EQ(notWhole.count, 0) << "records the whole memory lacks:" << notWhole.first;

    std::vector<Key> lacking;
    std::set_difference(whole.records.begin(), whole.records.end(), records.begin(), records.end(),
        std::back_inserter(lacking));
    Faults unsaid;
    for (const Key& key : lacking)
        if (!Covered(log.losses, key))
            unsaid.Add(Describe(key));
    EXPECT_EQ(unsaid.count, 0) << "records left out that no notice covers:" << unsaid.first;

    const std::vector<Key> marks = Sorted(log.gapMarks);
    std::vector<Key> gapMarks;
    std::set_difference(marks.begin(), marks.end(), whole.gapMarks.begin(), whole.gapMarks.end(),
        std::back_inserter(gapMarks));
    for (const Key& key : gapMarks)
        EXPECT_TRUE(std::any_of(log.losses.begin(), log.losses.end(),
            [&key](const RecorderGapLoss& loss) { return InSpan(loss, key.Time()); }))
            << "a period without measurements outside every span: " << Describe(key);
}

// Each long-term value of the log is the whole memory's, or, after a gap whose short-term values
// are counted afresh, the cube mean of twelve short-term values in a row of the whole memory that
// the log holds, dated by the twelfth. Each one of the whole memory's that the log lacks is named
// by a gap, lies in a gap's span, or comes after a gap the notice says long-term flicker is
// counted afresh after, or cannot be known after.
void CheckLongTermFlicker(const Memory& memory, const Whole& whole,
    const std::vector<decoders::ImageGap>& gaps, const Log& log,
    const std::vector<std::size_t>& indexes)
{
    const bool afresh = std::any_of(log.losses.begin(), log.losses.end(),
        [](const RecorderGapLoss& loss) { return loss.longTermFlickerCountedAfresh; });
    for (const LongTerm& plt : log.plts) {
        if (std::find(whole.plts.begin(), whole.plts.end(), plt) != whole.plts.end())
            continue;
        bool twelveInARow = false;
        for (std::size_t k = 0; afresh && !twelveInARow && k + 12 <= indexes.size(); ++k) {
            const Value& twelfth = log.values[k + 11];
            twelveInARow = std::llround(twelfth.time / Millisecond) == plt.milliseconds &&
                twelfth.channel == plt.channel && indexes[k + 11] == indexes[k] + 11 &&
                LongTermOf(whole.log.values, indexes[k]) == plt;
        }
        EXPECT_TRUE(twelveInARow) << "a long-term value of no twelve in a row: " << plt;
    }
    for (std::size_t first = 0; first < whole.plts.size() * 12; first += 12) {
        const LongTerm& plt = whole.plts[first / 12];
        if (std::find(log.plts.begin(), log.plts.end(), plt) != log.plts.end())
            continue;
        const double time = whole.log.values[first + 11].time;
        const std::size_t twelfth = memory.values[first + 11];
        const bool covered =
            std::any_of(log.losses.begin(), log.losses.end(), [&](const RecorderGapLoss& loss) {
                const bool named =
                    std::any_of(loss.longTermFlicker.begin(), loss.longTermFlicker.end(),
                        [time](double t) { return std::abs(t - time) <= Millisecond; });
                return named || InSpan(loss, time) ||
                    ((loss.longTermFlickerCountedAfresh || loss.longTermFlickerUnknown) &&
                        twelfth + RecordBytes > gaps[loss.gap].begin) ||
                    (loss.alternatingSetsLeftOut &&
                        time >= loss.from.value_or(-Unbounded) - Millisecond);
            });
        EXPECT_TRUE(covered) << "a long-term value left out that no notice covers: " << plt;
    }
}

// Across one gap the long-term values are exactly these: the whole memory's before the gap
// stay; after it, those of twelve counted afresh from the first value after the gap (and again
// after each set left out for an unproven time), or the whole memory's of twelve the log holds,
// those made of what the gap held named by the whole memory's times. The count goes on where
// the first set after the gap is the next one after the last set that gave the log a value
// before it, its size known, the recorder measuring throughout, and each set dated by its own
// flicker interval.
void CheckLongTermFlickerAcrossOneGap(const Shape& shape, const Memory& memory, const Whole& whole,
    const decoders::ImageGap& gap, const Log& log, const std::vector<std::size_t>& indexes)
{
    const RecorderGapLoss& loss = log.losses[0];
    const auto lost = [&gap](std::size_t record) {
        return record < gap.end && gap.begin < record + RecordBytes;
    };
    std::vector<bool> inLog(whole.log.values.size(), false);
    for (const std::size_t i : indexes)
        inLog[i] = true;
    std::vector<LongTerm> expected;
    std::vector<double> named;
    std::vector<std::size_t> after; // of the values after the gap
    for (const std::size_t i : indexes)
        if (memory.values[i] >= gap.end)
            after.push_back(i);
    for (std::size_t first = 0; first + 12 <= whole.log.values.size(); first += 12) {
        const std::size_t twelfth = memory.values[first + 11];
        const bool allIn = std::all_of(inLog.begin() + static_cast<std::ptrdiff_t>(first),
            inLog.begin() + static_cast<std::ptrdiff_t>(first + 12), [](bool in) { return in; });
        if (twelfth + RecordBytes <= gap.begin || (!loss.longTermFlickerCountedAfresh && allIn))
            expected.push_back(whole.plts[first / 12]);
        else if (!loss.longTermFlickerCountedAfresh && !after.empty() &&
            std::any_of(memory.values.begin() + static_cast<std::ptrdiff_t>(first),
                memory.values.begin() + static_cast<std::ptrdiff_t>(first + 12), lost))
            named.push_back(whole.log.values[first + 11].time);
    }
    if (loss.longTermFlickerCountedAfresh) {
        EXPECT_FALSE(after.empty());
        for (std::size_t run = 0; run < after.size();) {
            std::size_t end = run + 1;
            while (end < after.size() && after[end] == after[end - 1] + 1)
                ++end;
            for (std::size_t k = run; k + 12 <= end; k += 12)
                expected.push_back(LongTermOf(whole.log.values, after[k]));
            run = end;
        }
    }
    EXPECT_EQ(log.plts, expected);
    EXPECT_EQ(loss.longTermFlicker.size(), named.size());
    for (std::size_t i = 0; i < std::min(named.size(), loss.longTermFlicker.size()); ++i)
        EXPECT_NEAR(loss.longTermFlicker[i], named[i], Millisecond);

    std::optional<std::size_t> before;
    for (std::size_t s = 0; s < memory.sets.size(); ++s)
        if (memory.values[2 * s] + RecordBytes <= gap.begin)
            before = s;
    std::optional<std::size_t> next;
    for (std::size_t s = memory.sets.size(); s-- > 0;)
        if (memory.sets[s].dated >= gap.end)
            next = s;
    const bool sizeKnown =
        before && (*before > 0 || memory.sets[*before].end + RecordBytes <= gap.begin);
    const bool measuredThroughout = before && next &&
        std::none_of(memory.resumes.begin(), memory.resumes.end(), [&](std::size_t r) {
            return r > memory.values[2 * *before] && r <= memory.sets[*next].dated;
        });
    const bool ownSetTimes = Newer(*shape.firmware) || shape.intervalSeconds <= 600;
    const bool proven = sizeKnown && next && *next == *before + 1 && measuredThroughout &&
        ownSetTimes && shape.flickerSeconds % shape.intervalSeconds == 0;
    if (proven) {
        EXPECT_FALSE(loss.longTermFlickerCountedAfresh);
    }
    EXPECT_FALSE(loss.longTermFlickerUnknown && !after.empty());
}

// Where blocks are lost, each one, two and three blocks long: the first, the ninth, the middle
// and the last; ending where a transient long enough to fill a block starts, holding its start,
// or beginning after it (one block then holds its samples alone); ending where the recorder
// measures again after a pause, holding that place or beginning there. And one block at the
// start, in the middle and at the end at once.
std::vector<std::vector<decoders::ImageGap>> LostRanges(const Memory& memory)
{
    const std::size_t size = memory.bytes.size();
    const std::size_t blocks = (size + BlockSize - 1) / BlockSize;
    const auto range = [size](std::size_t begin, std::size_t end) {
        return decoders::ImageGap { std::min(begin, size), std::min(end, size) };
    };
    std::vector<std::vector<decoders::ImageGap>> ranges;
    for (std::size_t run = 1; run <= 3 && run <= blocks; ++run) {
        const std::size_t length = run * BlockSize;
        for (const std::size_t first :
            { std::size_t { 0 }, std::size_t { 8 }, blocks / 2, blocks - run })
            if (first + run <= blocks)
                ranges.push_back({ range(first * BlockSize, (first + run) * BlockSize) });
        for (const std::size_t start :
            { memory.transients.front(), memory.transients[memory.transients.size() / 2] }) {
            const std::size_t block = start / BlockSize * BlockSize;
            ranges.push_back({ range(start - std::min(start, length), start) });
            ranges.push_back({ range(block, block + length) });
            ranges.push_back({ range(start + RecordBytes, start + RecordBytes + length) });
        }
        for (const std::size_t resume : memory.resumes) {
            ranges.push_back({ range(resume - std::min(resume, length), resume) });
            ranges.push_back({ range(resume - std::min(resume, length / 2), resume + length / 2) });
            ranges.push_back({ range(resume, resume + length) });
        }
    }
    if (blocks >= 5)
        ranges.push_back(
            { range(0, BlockSize), range(blocks / 2 * BlockSize, (blocks / 2 + 1) * BlockSize),
                range((blocks - 1) * BlockSize, size) });
    const auto bounds = [](const std::vector<decoders::ImageGap>& gaps) {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (const decoders::ImageGap& gap : gaps)
            out.emplace_back(gap.begin, gap.end);
        return out;
    };
    std::erase_if(ranges, [](const std::vector<decoders::ImageGap>& gaps) {
        return std::any_of(gaps.begin(), gaps.end(),
            [](const decoders::ImageGap& gap) { return gap.end <= gap.begin; });
    });
    std::sort(ranges.begin(), ranges.end(),
        [&](const auto& a, const auto& b) { return bounds(a) < bounds(b); });
    ranges.erase(std::unique(ranges.begin(), ranges.end(),
                     [&](const auto& a, const auto& b) { return bounds(a) == bounds(b); }),
        ranges.end());
    return ranges;
}

std::string Describe(const std::vector<decoders::ImageGap>& gaps)
{
    std::string text = "bytes lost:";
    for (const decoders::ImageGap& gap : gaps)
        text += " " + std::to_string(gap.begin) + " to " + std::to_string(gap.end);
    return text;
}

// A memory at every recording interval the recorder offers and every flicker interval the
// firmware tells (older firmware that tells none keeps ten minutes).
std::vector<Shape> Shapes(const Firmware& firmware)
{
    std::vector<Shape> shapes;
    for (const int interval : RecordingIntervals)
        for (const int flicker : { 60, 600, 900 })
            if (firmware.tellsFlickerInterval || flicker == 600)
                shapes.push_back(PausedShape(firmware, interval, flicker));
    return shapes;
}

class RecorderLostBlock : public testing::TestWithParam<Firmware> { };

TEST_P(RecorderLostBlock, EveryRecordIsTheWholeMemorysOrLeftOutWhereTheNoticeSays)
{
    for (const Shape& shape : Shapes(GetParam())) {
        SCOPED_TRACE(Describe(shape));
        const Memory memory = RecorderMemory(shape);
        const Whole whole(shape, memory);
        ASSERT_EQ(whole.log.values.size(), memory.values.size());
        ASSERT_GE(whole.plts.size(), 3u);
        ASSERT_EQ(whole.log.plts, whole.plts);
        std::vector<std::uint8_t> kinds { MedidaHalfCycle::KindTag, DVV::KindTag, Dip::KindTag,
            Swell::KindTag, Interrupcion::KindTag, Transitorio::KindTag, THD::KindTag,
            VHarm::KindTag, Pst::KindTag };
        if (shape.intervalSeconds >= 60)
            kinds.push_back(Frecuencia::KindTag);
        for (const std::uint8_t kind : kinds)
            ASSERT_TRUE(std::any_of(whole.records.begin(), whole.records.end(),
                [kind](const Key& key) { return key.kind == kind; }))
                << "the whole memory holds no record of kind " << int(kind);
        ASSERT_FALSE(whole.gapMarks.empty());
        // Where older firmware dates sets by periods that alternate.
        const bool alternates = !Newer(*shape.firmware) && shape.intervalSeconds == 900;

        for (const std::vector<decoders::ImageGap>& gaps : LostRanges(memory)) {
            SCOPED_TRACE(Describe(gaps));
            std::vector<std::uint8_t> bytes = memory.bytes;
            for (const decoders::ImageGap& gap : gaps)
                std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(gap.begin),
                    bytes.begin() + static_cast<std::ptrdiff_t>(gap.end), 0);
            const Log log(shape, bytes, gaps);
            ASSERT_EQ(log.losses.size(), gaps.size());
            CheckRecords(whole, log);
            const std::vector<std::size_t> indexes = WholeIndexes(log, whole.log);
            if (indexes.size() != log.values.size()) {
                ADD_FAILURE() << "short-term flicker the whole memory lacks";
                continue;
            }
            CheckLongTermFlicker(memory, whole, gaps, log, indexes);
            if (gaps.size() == 1)
                CheckLongTermFlickerAcrossOneGap(shape, memory, whole, gaps[0], log, indexes);
            for (const RecorderGapLoss& loss : log.losses)
                EXPECT_TRUE(alternates || !loss.alternatingSetsLeftOut);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FirmwareGenerations, RecorderLostBlock, testing::ValuesIn(Firmwares),
    [](const testing::TestParamInfo<Firmware>& info) {
        std::string name = std::string("Firmware") + info.param.text;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

} // namespace lost_block
