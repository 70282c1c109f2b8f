// Long-term flicker after lost memory blocks, over the recorder's firmware generations,
// recording and flicker intervals: every long-term value is made of twelve short-term values
// in a row that the log holds, the whole memory's twelve where what arrived proves them.
#include "decoders/RecorderMemoryDecoder.h"
#include "model/Dip.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "tests/instruments/RecorderRecordGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace lost_block_flicker {

using namespace recorder_image;

constexpr std::size_t BlockSize = 1024;
constexpr std::size_t RecordBytes = 6;
constexpr double Offset = 1.0 / 24;
constexpr std::size_t Sets = 18; // flicker intervals of each memory: three long-term values

struct Firmware {
    const char* text;
    bool tellsFlickerInterval; // from 1.25 on; older firmware keeps ten minutes
};

const Firmware Firmwares[] = {
    { "1.26", true }, // newer: flicker stamps date the sets
    { "1.25", true }, // older, telling its flicker interval
    { "1.10", false }, // older, telling none
};

bool Newer(const Firmware& firmware)
{
    return std::string(firmware.text) >= "1.26";
}

// A stretch the recorder measured nothing in, after the interval that holds a set; its
// flicker interval starts again where it measures again.
struct Pause {
    int afterSet; // the set's number, from 1
    int seconds;
    int transientRecords; // samples of a transient it recorded as it stopped
};

struct Shape {
    const Firmware* firmware;
    int intervalSeconds;
    int flickerSeconds;
    std::vector<Pause> pauses;
};

struct Memory {
    struct Set {
        std::size_t dated; // the stamp that dates its values
        std::size_t end; // after its last short-term value
    };
    std::vector<std::uint8_t> bytes;
    std::vector<Set> sets;
    std::vector<std::size_t> values; // each short-term value's record, in the memory's order
    std::vector<std::size_t> resumes; // the stamp after each pause
};

// A recorder memory of `Sets` flicker intervals as `shape.firmware` writes it, from
// 10 November 2012: each recording interval a half-cycle value after a main stamp (older
// firmware, which dates its values by counting intervals, stamps every minute) and, from
// 1 min, the frequency; each flicker interval, as it ends, a set of harmonics and the
// short-term flicker of two channels (a flicker stamp first on newer firmware; older firmware
// dates it by the interval it follows); dips here and there, and a transient long enough to
// fill a memory block with its samples alone every fifth set.
Memory FlickerMemory(const Shape& shape)
{
    const bool newer = Newer(*shape.firmware);
    const int interval = shape.intervalSeconds;
    const int flicker = shape.flickerSeconds;
    const int stampEvery = newer ? 1 : std::max(1, 60 / interval);
    const int intervalsPerSet = std::max(1, flicker / interval);
    const auto stampAt = [](int seconds, int hundredths = 0) {
        return Stamp { 12, 11, 10 + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
            seconds % 60, hundredths };
    };
    Memory memory;
    Image image;
    const auto at = [&image] { return image.bytes().size(); };
    int time = interval; // of the interval's values
    int sinceStart = 0; // intervals since the recorder (re)started measuring
    int sinceSet = 0;
    int nextSet = flicker; // the end of the flicker interval running
    int transientSet = -1;
    std::size_t dated = 0;
    std::vector<bool> paused(shape.pauses.size(), false);
    for (int i = 0; memory.sets.size() < Sets; ++i, time += interval) {
        const int set = static_cast<int>(memory.sets.size());
        if (sinceStart++ % stampEvery == 0) {
            dated = at();
            image << TimeStamp(6, stampAt(time));
        }
        image << HalfCycle(0, 1900 + i % 40, 1840, 1700 + i % 30);
        if (interval >= 60)
            image << ThreeFields(23, 0, 10 + i % 5, 0, 4090);
        if (sinceSet == intervalsPerSet / 3 && set % 2 == 0)
            image << DipOrSwell(4, 0, time / 60 % 60, time % 60, 1500, 40);
        if (sinceSet == intervalsPerSet / 2 && set % 5 == 2 && transientSet != set) {
            transientSet = set;
            image << TimeStamp(21, stampAt(time), 0);
            for (int s = 0; s < 200; ++s)
                image << TransientSamples(s, -s, i % 100);
        }
        ++sinceSet;
        while (nextSet <= time && memory.sets.size() < Sets) {
            const int n = static_cast<int>(memory.sets.size());
            if (newer) {
                dated = at();
                image << TimeStamp(7, stampAt(nextSet));
            }
            for (int channel = 0; channel < 2; ++channel)
                for (int code = 0; code < 13; ++code) {
                    const auto m =
                        static_cast<std::uint8_t>(10 + (n * 7 + code * 13 + channel) % 90);
                    image << Harmonics(channel, code, { m, m, m, m });
                }
            memory.values.push_back(at());
            image << Flicker(0, n % 3, 100 + n % 50);
            memory.values.push_back(at());
            image << Flicker(1, 1, (n * 37) % 256);
            memory.sets.push_back({ dated, at() });
            nextSet += flicker;
            sinceSet = 0;
        }
        if (sinceSet != 0)
            continue;
        // At most one pause after an interval: where several sets end in one interval, the
        // next pause waits for the next interval with a set.
        for (std::size_t p = 0; p < shape.pauses.size(); ++p) {
            const Pause& pause = shape.pauses[p];
            if (paused[p] || memory.sets.size() < static_cast<std::size_t>(pause.afterSet))
                continue;
            paused[p] = true;
            if (pause.transientRecords > 0) {
                image << TimeStamp(21, stampAt(time, 50), 0);
                for (int s = 0; s < pause.transientRecords; ++s)
                    image << TransientSamples(3 * s, 3 * s + 1, 3 * s + 2);
            }
            time += pause.seconds;
            nextSet = time + flicker; // measured again from the next interval on
            sinceStart = 0;
            memory.resumes.push_back(at());
            break;
        }
    }
    memory.bytes = image.bytes();
    return memory;
}

// A record by its kind, time, channels and the sum of its values: what a lost block could
// move, cut or mix with others.
struct Key {
    std::uint8_t kind = 0;
    long long milliseconds = 0;
    std::uint8_t channels = 0;
    double sum = 0;
    bool operator==(const Key&) const = default;
};

Key KeyOf(const Base& record)
{
    Key key { record.kindTag, std::llround(record.time * 86400e3), record.channelMask, 0 };
    if (record.kindTag == Pst::KindTag || record.kindTag == Plt::KindTag) {
        for (const float value : static_cast<const Pst&>(record).values)
            key.sum += value;
    } else if (record.kindTag == VHarm::KindTag) {
        for (const auto& orders : static_cast<const VHarm&>(record).orders)
            for (std::uint32_t n = 0; n < orders.size(); ++n)
                key.sum += orders[n].average.magnitude;
    } else if (record.kindTag == MedidaHalfCycle::KindTag) {
        const auto& values = static_cast<const Medida&>(record);
        for (std::uint32_t i = 0; i < values.maxValues.size(); ++i)
            key.sum += values.maxValues[i] + values.avgValues[i] + values.minValues[i];
    } else if (record.kindTag == Frecuencia::KindTag) {
        key.sum = static_cast<const Frecuencia&>(record).avgValue;
    } else if (record.kindTag == Dip::KindTag) {
        key.sum = static_cast<const Dip&>(record).duration;
    } else if (record.kindTag == Transitorio::KindTag) {
        key.sum = static_cast<const Transitorio&>(record).sampleCount;
    }
    return key;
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
    return { std::llround(twelfth.time * 86400e3), twelfth.channel,
        static_cast<float>(std::cbrt(cubes / 12)) };
}

struct Log {
    std::vector<Key> records; // but the periods without measurements and long-term flicker
    std::vector<Key> psts;
    std::vector<Value> values; // short-term, in the log's order
    std::vector<LongTerm> plts;
    std::vector<RecorderGapLoss> losses;

    Log(const Shape& shape, const std::vector<std::uint8_t>& bytes,
        const std::vector<decoders::ImageGap>& gaps = {})
    {
        records.reserve(bytes.size() / RecordBytes);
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
        for (std::uint32_t i = 0; i < list.Count(); ++i) {
            const Base& record = *list.Get(i);
            if (record.kindTag == SinMedidas::KindTag)
                continue;
            if (record.kindTag == Plt::KindTag) {
                // The wiring's one phase is channel 0: the highest channel is the value's.
                const auto& plt = static_cast<const Plt&>(record);
                const auto channel =
                    static_cast<std::uint32_t>(std::bit_width(record.channelMask)) - 1;
                plts.push_back(
                    { std::llround(record.time * 86400e3), static_cast<std::uint8_t>(channel),
                        channel < plt.values.size() ? plt.values[channel] : -1.0f });
                continue;
            }
            records.push_back(KeyOf(record));
            if (record.kindTag != Pst::KindTag)
                continue;
            psts.push_back(records.back());
            const auto& pst = static_cast<const Pst&>(record);
            for (std::uint8_t channel = 0; channel < pst.values.size(); ++channel)
                if (record.channelMask & (1u << channel))
                    values.push_back({ record.time, channel, pst.values[channel] });
        }
    }
};

// Records of one time may come in either list's order: the merge takes first the list that
// begins later, which a gap at the memory's start may change.
bool Before(const Key& a, const Key& b)
{
    return std::tie(a.milliseconds, a.kind, a.channels, a.sum) <
        std::tie(b.milliseconds, b.kind, b.channels, b.sum);
}

std::vector<Key> Sorted(std::vector<Key> keys)
{
    std::sort(keys.begin(), keys.end(), Before);
    return keys;
}

// The whole memory's index of each short-term value of the log, found by its set's record.
std::vector<std::size_t> WholeIndexes(const Log& log, const Log& whole)
{
    std::vector<std::size_t> indexes;
    std::size_t pst = 0;
    std::size_t value = 0;
    for (const Key& key : log.psts) {
        while (pst < whole.psts.size() && !(whole.psts[pst] == key)) {
            value += static_cast<std::size_t>(std::popcount(whole.psts[pst].channels));
            ++pst;
        }
        if (pst == whole.psts.size())
            return {};
        for (int c = 0; c < std::popcount(key.channels); ++c)
            indexes.push_back(value++);
        ++pst;
    }
    return indexes;
}

std::string Describe(const Shape& shape)
{
    std::string text = std::string(shape.firmware->text) + ", " +
        std::to_string(shape.intervalSeconds) + " s, flicker every " +
        std::to_string(shape.flickerSeconds) + " s";
    for (const Pause& pause : shape.pauses)
        text += ", " + std::to_string(pause.seconds) + " s unmeasured after set " +
            std::to_string(pause.afterSet) +
            (pause.transientRecords > 0 ? " with a transient" : "");
    return text;
}

// Every memory shape the recorder writes: each firmware generation at 1 s, 1 min and 10 min,
// at the 10-minute flicker interval and, where the firmware tells its own, at 1 and 15 min;
// each without a stretch unmeasured, and with two: one that puts the sets off their pace, and
// one of whole flicker intervals that a long transient begins, which keeps it.
std::vector<Shape> Shapes(const Firmware& firmware)
{
    std::vector<Shape> shapes;
    for (const int interval : { 1, 60, 600 })
        for (const int flicker : { 60, 600, 900 }) {
            if (!firmware.tellsFlickerInterval && flicker != 600)
                continue;
            shapes.push_back({ &firmware, interval, flicker, {} });
            shapes.push_back({ &firmware, interval, flicker,
                { { 4, 37 * 60 + 25, 0 }, { 10, 2 * flicker, 420 } } });
        }
    return shapes;
}

// One block lost at every place, two and three in a row, and a block's length up to and from
// where the recorder measured again: each long-term value of the log is the cube mean of twelve
// short-term values in a row of the whole memory, all in the log, dated by the twelfth. Before
// the gap they are the whole memory's. After it they are the whole memory's where the first set
// after the gap is the very next set, no stretch unmeasured between them, that the log dates
// by its own interval: those made of what the gap held are left out and named by the whole
// memory's times. Anywhere else the log may count afresh, and then says so and names none: the
// first long-term value after the gap is made of the first twelve short-term values after it,
// the next of the next twelve. A long-term value the log lacks is named or lies where the
// notice says long-term flicker is left out. At 1 s, where most blocks hold half-cycle values
// alone, a few of them stand for all, and blocks are lost where they reach every third flicker
// set or a stretch unmeasured.
class RecorderLostBlockFlicker : public testing::TestWithParam<Firmware> { };

TEST_P(RecorderLostBlockFlicker, EveryLongTermValueIsMadeOfTwelveInARowThatTheLogHolds)
{
    for (const Shape& shape : Shapes(GetParam())) {
        SCOPED_TRACE(Describe(shape));
        const Memory memory = FlickerMemory(shape);
        const Log whole(shape, memory.bytes);
        const std::vector<Key> wholeRecords = Sorted(whole.records);
        ASSERT_EQ(whole.values.size(), memory.values.size());
        ASSERT_EQ(whole.values.size(), 2u * Sets);
        std::vector<LongTerm> wholePlts;
        for (std::size_t first = 0; first + 12 <= whole.values.size(); first += 12)
            wholePlts.push_back(LongTermOf(whole.values, first));
        ASSERT_EQ(whole.plts, wholePlts);

        const bool ownSetTimes = Newer(*shape.firmware) || shape.intervalSeconds <= 600;
        const std::size_t size = memory.bytes.size();
        std::vector<decoders::ImageGap> gaps;
        for (std::size_t run = 1; run <= 3; ++run) {
            for (std::size_t first = 0; first * BlockSize < size; ++first)
                gaps.push_back({ first * BlockSize, std::min(size, (first + run) * BlockSize) });
            for (const std::size_t resume : memory.resumes) {
                gaps.push_back({ resume - std::min(resume, run * BlockSize), resume });
                gaps.push_back({ resume, std::min(size, resume + run * BlockSize) });
            }
        }
        for (const decoders::ImageGap& gap : gaps) {
            const auto lost = [&gap](std::size_t record) {
                return record < gap.end && gap.begin < record + RecordBytes;
            };
            const auto reaches = [&gap](std::size_t begin, std::size_t end, std::size_t by) {
                return begin < gap.end + by && gap.begin < end + by;
            };
            // Every third set, those before the pauses among them.
            const auto reachesASet = [&](std::size_t by) {
                for (std::size_t s = 0; s < memory.sets.size(); s += 3)
                    if (reaches(memory.sets[s].dated, memory.sets[s].end, by))
                        return true;
                return std::any_of(memory.resumes.begin(), memory.resumes.end(),
                    [&](std::size_t resume) { return reaches(resume, resume, by); });
            };
            const bool oneBlock = gap.end - gap.begin <= BlockSize;
            if (shape.intervalSeconds < 60 &&
                !(oneBlock ? reachesASet(BlockSize) || gap.begin % (16 * BlockSize) == 0
                           : reachesASet(0)))
                continue;
            SCOPED_TRACE("bytes " + std::to_string(gap.begin) + " to " + std::to_string(gap.end));
            std::vector<std::uint8_t> bytes = memory.bytes;
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(gap.begin),
                bytes.begin() + static_cast<std::ptrdiff_t>(gap.end), 0);
            const Log log(shape, bytes, { gap });
            ASSERT_EQ(log.losses.size(), 1u);
            const RecorderGapLoss& loss = log.losses[0];
            // Nothing but long-term flicker is made that the whole memory lacks.
            const std::vector<Key> records = Sorted(log.records);
            EXPECT_TRUE(std::includes(
                wholeRecords.begin(), wholeRecords.end(), records.begin(), records.end(), Before));
            const std::vector<std::size_t> indexes = WholeIndexes(log, whole);
            ASSERT_EQ(indexes.size(), log.values.size());

            // The whole memory's long-term values before the gap stay; after it, those of
            // twelve counted afresh from the first value after the gap, or the whole memory's
            // of twelve the log holds.
            std::vector<bool> inLog(whole.values.size(), false);
            for (const std::size_t i : indexes)
                inLog[i] = true;
            std::vector<LongTerm> expected;
            std::vector<double> named;
            std::vector<std::size_t> after; // of the values after the gap
            for (const std::size_t i : indexes)
                if (memory.values[i] >= gap.end)
                    after.push_back(i);
            for (std::size_t first = 0; first + 12 <= whole.values.size(); first += 12) {
                const std::size_t twelfth = memory.values[first + 11];
                const bool allIn = std::all_of(inLog.begin() + static_cast<std::ptrdiff_t>(first),
                    inLog.begin() + static_cast<std::ptrdiff_t>(first + 12),
                    [](bool in) { return in; });
                if (twelfth + RecordBytes <= gap.begin ||
                    (!loss.longTermFlickerCountedAfresh && allIn))
                    expected.push_back(wholePlts[first / 12]);
                else if (!loss.longTermFlickerCountedAfresh && !after.empty() &&
                    std::any_of(memory.values.begin() + static_cast<std::ptrdiff_t>(first),
                        memory.values.begin() + static_cast<std::ptrdiff_t>(first + 12), lost))
                    named.push_back(whole.values[first + 11].time);
            }
            if (loss.longTermFlickerCountedAfresh) {
                EXPECT_FALSE(after.empty());
                for (std::size_t k = 0; k + 12 <= after.size(); k += 12) {
                    // Twelve in a row of the whole memory, all in the log.
                    EXPECT_EQ(after[k + 11], after[k] + 11);
                    expected.push_back(LongTermOf(whole.values, after[k]));
                }
            }
            EXPECT_EQ(log.plts, expected);
            EXPECT_EQ(loss.longTermFlicker.size(), named.size());
            for (std::size_t i = 0; i < std::min(named.size(), loss.longTermFlicker.size()); ++i)
                EXPECT_NEAR(loss.longTermFlicker[i], named[i], 1e-3 / 86400);

            // What the gap cost of the whole memory's long-term values is named, lies in the
            // time of the records the gap held, or after the gap where the notice says
            // long-term flicker is left out.
            for (std::size_t first = 0; first < wholePlts.size() * 12; first += 12) {
                const double time = whole.values[first + 11].time;
                const bool kept = std::find(log.plts.begin(), log.plts.end(),
                                      wholePlts[first / 12]) != log.plts.end();
                const bool isNamed = std::find(named.begin(), named.end(), time) != named.end();
                const bool inSpan =
                    time >= loss.from.value_or(-1e9) && time <= loss.to.value_or(1e9);
                const bool coveredAfter =
                    (loss.longTermFlickerCountedAfresh || loss.longTermFlickerUnknown) &&
                    memory.values[first + 11] + RecordBytes > gap.begin;
                EXPECT_TRUE(kept || isNamed || inSpan || coveredAfter) << wholePlts[first / 12];
            }

            // The count is proven where the first set after the gap is the next one after the
            // last set that gave the log a value before it, its size known, the recorder
            // measuring throughout, and each set dated by its own flicker interval.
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
            const bool proven = sizeKnown && next && *next == *before + 1 && measuredThroughout &&
                ownSetTimes && shape.flickerSeconds % shape.intervalSeconds == 0;
            if (proven) {
                EXPECT_FALSE(loss.longTermFlickerCountedAfresh);
            }
            EXPECT_FALSE(loss.longTermFlickerUnknown && !after.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FirmwareGenerations, RecorderLostBlockFlicker,
    testing::ValuesIn(Firmwares), [](const testing::TestParamInfo<Firmware>& info) {
        std::string name = std::string("Firmware") + info.param.text;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

} // namespace lost_block_flicker
