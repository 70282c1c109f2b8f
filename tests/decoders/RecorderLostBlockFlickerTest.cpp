// Long-term flicker after lost memory blocks, over the recorder's firmware generations and
// recording intervals: every long-term value is the whole memory's, or is left out and named.
#include "decoders/RecorderMemoryDecoder.h"
#include "model/Dip.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "tests/instruments/RecorderRecordGenerator.h"
#include "tests/support/RecordFieldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lost_block_flicker {

using namespace recorder_image;

constexpr std::size_t BlockSize = 1024;
constexpr int FlickerSeconds = 600; // the recorder's flicker interval
constexpr double Offset = 1.0 / 24;

struct Firmware {
    const char* text;
    double flickerInterval; // as the download tells it; 0 before firmware 1.25
};

const Firmware Firmwares[] = {
    { "1.26", 10.0 / 1440 }, // newer: flicker stamps date the sets
    { "1.25", 10.0 / 1440 }, // older, telling its flicker interval
    { "1.10", 0 }, // older, telling none
};

struct Memory {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> sets; // where each flicker set begins
};

// A recorder memory of `sets` flicker intervals from 10 November 2012, 00:00, at
// `intervalSeconds`: each interval a half-cycle value after a main stamp (older firmware,
// which dates its values by counting intervals, stamps every minute) and, from 1 min, the
// frequency; each flicker interval a set of harmonics and the short-term flicker of two
// channels (a flicker stamp first on newer firmware); dips and transients here and there.
// With `unmeasured`, the recorder measured nothing for 37 minutes after the fourth set, and
// its flicker interval starts again where it measures again.
Memory FlickerMemory(const Firmware& firmware, int intervalSeconds, int sets, bool unmeasured)
{
    const bool newer = std::string(firmware.text) >= "1.26";
    const int perSet = FlickerSeconds / intervalSeconds;
    const int stampEvery = newer ? 1 : std::max(1, 60 / intervalSeconds);
    const auto stampAt = [](int seconds) {
        return Stamp { 12, 11, 10 + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
            seconds % 60 };
    };
    Memory memory;
    Image image;
    for (int i = 0; i < sets * perSet; ++i) {
        const int set = i / perSet;
        const int seconds = i * intervalSeconds + (unmeasured && set >= 4 ? 37 * 60 : 0);
        if (i % stampEvery == 0 || (unmeasured && i == 4 * perSet))
            image << TimeStamp(6, stampAt(seconds));
        image << HalfCycle(0, 1900 + i % 40, 1840, 1700 + i % 30);
        if (intervalSeconds >= 60)
            image << ThreeFields(23, 0, 10 + i % 5, 0, 4090);
        const int inSet = i % perSet;
        if (inSet == perSet / 3 && set % 2 == 0)
            image << DipOrSwell(4, 0, seconds / 60 % 60, seconds % 60, 1500, 40);
        if (inSet == perSet / 2 && set % 5 == 2) {
            // Long enough to fill a memory block with its samples alone.
            image << TimeStamp(21, stampAt(seconds), 0);
            for (int s = 0; s < 200; ++s)
                image << TransientSamples(s, -s, i % 100);
        }
        if (inSet != perSet - 1)
            continue;
        memory.sets.push_back(image.bytes().size());
        if (newer)
            image << TimeStamp(7, stampAt(seconds));
        for (int channel = 0; channel < 2; ++channel)
            for (int code = 0; code < 13; ++code) {
                const auto m = static_cast<std::uint8_t>(10 + (set * 7 + code * 13 + channel) % 90);
                image << Harmonics(channel, code, { m, m, m, m });
            }
        image << Flicker(0, set % 3, 100 + set % 50) << Flicker(1, 1, (set * 37) % 256);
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

struct Log {
    std::vector<Key> records; // but the periods without measurements
    std::vector<std::pair<double, std::string>> plts;
    std::vector<RecorderGapLoss> losses;

    Log(const Firmware& firmware, int intervalSeconds, const std::vector<std::uint8_t>& bytes,
        const std::vector<decoders::ImageGap>& gaps = {})
    {
        records.reserve(bytes.size() / 6);
        Configuration configuration;
        configuration.instrumentType = Instrument::Recorder6250;
        configuration.firmware = firmware.text;
        configuration.interval = intervalSeconds / 86400.0;
        configuration.secondInterval = firmware.flickerInterval;
        configuration.PT = 1;
        configuration.ST = 1000;
        qz::vector list;
        DecodeRecorderMemory(configuration, list, bytes, Offset, nullptr, gaps, &losses);
        for (std::uint32_t i = 0; i < list.Count(); ++i) {
            const Base& record = *list.Get(i);
            if (record.kindTag == SinMedidas::KindTag)
                continue;
            records.push_back(KeyOf(record));
            if (record.kindTag == Plt::KindTag)
                plts.emplace_back(record.time, test_support::RecordText(record));
        }
    }
};

bool Same(double a, double b)
{
    return std::abs(a - b) < 1e-3 / 86400; // a millisecond
}

bool IsSubsequence(const std::vector<Key>& part, const std::vector<Key>& whole)
{
    auto at = whole.begin();
    for (const Key& key : part) {
        at = std::find(at, whole.end(), key);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

// One block lost at every place, and two and three in a row, of memories of every firmware
// generation at 1 s, 1 min and 10 min, with and without a stretch the recorder measured
// nothing in: every long-term value of the whole memory is kept as it is, or is left out and
// named by its time, or left out after a gap whose share of short-term values the memory
// cannot tell, which the notice says; a name is always one of the whole memory's values, and
// nothing is kept that the whole memory lacks. At 1 s, where most blocks hold half-cycle
// values alone, two and three blocks in a row are lost where they reach a flicker set.
TEST(RecorderLostBlockFlicker, EveryLongTermValueIsTheWholeMemorysOrLeftOutAndNamed)
{
    struct Shape {
        int intervalSeconds;
        int sets; // flicker intervals of the memory
    };
    const Shape shapes[] = { { 1, 12 }, { 60, 40 }, { 600, 60 } };
    for (const Firmware& firmware : Firmwares)
        for (const Shape& shape : shapes)
            for (const bool unmeasured : { false, true }) {
                SCOPED_TRACE(std::string(firmware.text) + ", " +
                    std::to_string(shape.intervalSeconds) + " s" +
                    (unmeasured ? ", a stretch unmeasured" : ""));
                const Memory memory =
                    FlickerMemory(firmware, shape.intervalSeconds, shape.sets, unmeasured);
                const Log whole(firmware, shape.intervalSeconds, memory.bytes);
                ASSERT_GE(whole.plts.size(), 2u);
                const std::size_t size = memory.bytes.size();
                const std::size_t blocks = (size + BlockSize - 1) / BlockSize;
                const auto reachesASet = [&](std::size_t begin, std::size_t end) {
                    return std::any_of(memory.sets.begin(), memory.sets.end(),
                        [&](std::size_t set) { return set >= begin && set < end + BlockSize; });
                };
                for (std::size_t run = 1; run <= 3; ++run)
                    for (std::size_t first = 0; first + run <= blocks; ++first) {
                        const decoders::ImageGap gap { first * BlockSize,
                            std::min(size, (first + run) * BlockSize) };
                        if (run > 1 && shape.intervalSeconds < 60 &&
                            !reachesASet(gap.begin, gap.end))
                            continue;
                        SCOPED_TRACE(
                            "blocks " + std::to_string(first + 1) + "+" + std::to_string(run));
                        std::vector<std::uint8_t> bytes = memory.bytes;
                        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(gap.begin),
                            bytes.begin() + static_cast<std::ptrdiff_t>(gap.end), 0);
                        const Log log(firmware, shape.intervalSeconds, bytes, { gap });
                        ASSERT_EQ(log.losses.size(), 1u);
                        const RecorderGapLoss& loss = log.losses[0];
                        EXPECT_TRUE(IsSubsequence(log.records, whole.records));
                        for (const auto& [time, text] : whole.plts) {
                            const bool kept = std::find(log.plts.begin(), log.plts.end(),
                                                  std::pair(time, text)) != log.plts.end();
                            const auto named = std::count_if(loss.longTermFlicker.begin(),
                                loss.longTermFlicker.end(),
                                [time](double t) { return Same(t, time); });
                            const bool unknown =
                                loss.longTermFlickerUnknown && time >= loss.from.value_or(-1e9);
                            if (kept)
                                EXPECT_EQ(named, 0) << "kept and named: " << text;
                            else
                                EXPECT_TRUE(named == 1 || (named == 0 && unknown)) << text;
                        }
                        for (const double time : loss.longTermFlicker)
                            EXPECT_TRUE(std::any_of(whole.plts.begin(), whole.plts.end(),
                                [time](const auto& plt) { return Same(plt.first, time); }))
                                << "named, not in the memory: " << time;
                    }
            }
}

} // namespace lost_block_flicker
