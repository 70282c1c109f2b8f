/*
 * Loads logs whose entries the reader must convert and checks the records that come out: old
 * spectra turned into harmonics, derived THD, in/out groups and the time shift of old recorder
 * logs. Each test reads into a fresh LogDocument, checks the tags or the record count, then looks
 * at records by index. The casts to a record type are unchecked, so an index is right only while
 * the asserted tag list holds. The last test expects a refusal instead.
 */
#include "WzdTestSupport.h"
#include "logfile/WzdTexts.h"

using namespace wzdtest;
using logfile::LoadWzdFile;

namespace {

// static_cast checks nothing, so index i must hold a harmonic record; the callers assert the tag
// list first. The reference points into the log and must not outlive it.
const VHarm& harmonicsAt(const LogDocument& log, int i)
{
    return static_cast<const VHarm&>(*log.Records.Get(i));
}

TEST(WzdConversions, LegacySpectraBecomeHarmonicsOnceEachGroupEnds)
{
    LogDocument log;
    const auto result = LoadWzdFile(fixture("legacy_spectra.wzd"), log);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_TRUE(result.oldWzdFile);
    // The harmonics stand after the 'M' of their group and before the next one; the last group's
    // come out although no further 'M' follows.
    ASSERT_EQ(tagsOf(log), (std::vector<std::uint8_t> { 'M', '\\', ']', '^', 'M', '\\', ']' }));

    const VHarm& volts = harmonicsAt(log, 1);
    ASSERT_EQ(volts.orders[0].size(), 3u);
    EXPECT_EQ(volts.orders[0][2].average.magnitude, 30.0f);
    EXPECT_EQ(volts.orders[0][2].maximum.magnitude, 0.0f);
    // Phases of the analyser start one order later; the last order has none.
    EXPECT_EQ(volts.orders[0][0].average.phase, 1.0f);
    EXPECT_EQ(volts.orders[0][1].average.phase, 1.5f);
    EXPECT_EQ(volts.orders[0][2].average.phase, 0.0f);
    const VHarm& amps = harmonicsAt(log, 2);
    EXPECT_EQ(amps.channelMask, 0x01); // entry channel 4 is current channel 0
    EXPECT_EQ(amps.orders[0][1].average.magnitude, 2.0f);
    EXPECT_EQ(amps.orders[0][1].average.phase, 0.2f);
    const VHarm& power = harmonicsAt(log, 3);
    EXPECT_EQ(power.channelMask, 0x01); // entry channels 4 to 7 are dropped
    EXPECT_EQ(power.orders[0].size(), 2u);
    EXPECT_EQ(power.orders[0][1].average.magnitude, 200.0f);
    EXPECT_EQ(power.orders[0][1].average.phase, 0.75f);

    // A shorter channel before a longer one: its missing orders stay 0.
    const VHarm& second = harmonicsAt(log, 5);
    // Mask 0x06 is channels 1 and 2. The orders are indexed by channel, so channel 1 is orders[1],
    // not the first slot.
    EXPECT_EQ(second.channelMask, 0x06);
    ASSERT_EQ(second.orders[1].size(), 3u);
    EXPECT_EQ(second.orders[1][0].average.magnitude, 5.0f);
    EXPECT_EQ(second.orders[1][2].average.magnitude, 0.0f);
    EXPECT_EQ(second.orders[2][2].average.magnitude, 8.0f);
}

TEST(WzdConversions, RecorderSpectraAddOneDerivedThdPerGroup)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("recorder_thd.wzd"), log));
    ASSERT_EQ(
        tagsOf(log), (std::vector<std::uint8_t> { 'M', '\\', ']', 'H', 'M', 'K', '\\', ']', 'H' }));
    const auto& period = static_cast<const Medida&>(*log.Records.Get(0));
    EXPECT_EQ(period.channelMask, 0x09); // the recorder's positions 0 and 1 are channels 0 and 3
    // avgValues is packed by the counted channels: in mask 0x09 channel 3 is the second set bit,
    // so it sits in slot 1.
    EXPECT_EQ(period.avgValues[1], 12.0f);
    for (int i : { 3, 8 }) {
        const auto& thd = static_cast<const Medida&>(*log.Records.Get(i));
        EXPECT_EQ(thd.channelMask, 0x09);
        EXPECT_FLOAT_EQ(thd.avgValues[0], 5.0f); // sqrt(3² + 4²)
        EXPECT_FLOAT_EQ(thd.avgValues[1], 10.0f); // channel 3 by its slot
    }
    const auto& flicker = static_cast<const Pst&>(*log.Records.Get(5));
    EXPECT_EQ(flicker.values.size(), 1u); // recorder with wiring 2 keeps the first position
    EXPECT_EQ(flicker.values[0], 0.4f);
}

TEST(WzdConversions, InOutGroupIsAddedOnlyWithItsPowerEntry)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("inout_groups.wzd"), log));
    ASSERT_EQ(tagsOf(log), (std::vector<std::uint8_t> { 149, 148, 145, 147, 144, 146 }));
    struct Expect {
        std::uint8_t mask;
        float max, avg, min;
    };
    // One row for each tag above, in the same order. Only slot 0 is compared, the lowest channel
    // of the mask: for 0x10 that is channel 4. The rows of 145 and 147 expect an average and leave
    // maximum and minimum 0.
    const Expect expected[] = { { 0x08, 33.5f, 33.25f, 33 }, { 0x08, 32.5f, 32.25f, 32 },
        { 0x07, 0, 10.25f, 0 }, { 0x77, 0, 20.25f, 0 }, { 0x01, 13.5f, 13.25f, 13 },
        { 0x10, 23.5f, 23.25f, 23 } };
    for (int i = 0; i < 6; ++i) {
        const auto& r = static_cast<const Medida&>(*log.Records.Get(i));
        EXPECT_EQ(r.channelMask, expected[i].mask) << i;
        EXPECT_EQ((std::array { r.maxValues[0], r.avgValues[0], r.minValues[0] }),
            (std::array { expected[i].max, expected[i].avg, expected[i].min }))
            << i;
    }
    const auto& vout = static_cast<const Medida&>(*log.Records.Get(2));
    EXPECT_EQ(vout.avgValues[2], 12.25f);
}

TEST(WzdConversions, OldRecorderLogsHaveFlickerGroupsMovedEarlier)
{
    const double t = kT0 + 15 * kMinute;
    // The 'H' and the first 'K' of each group move 10 minutes earlier, from t to t - 10 and from t
    // + 15 to t + 5. They then precede their group's 'M', so the order of the records changes
    // along with the times.
    const std::vector<std::pair<std::uint8_t, double>> corrected { { 'H', t - 10 * kMinute },
        { 'K', t - 10 * kMinute }, { 'M', t }, { 'K', t }, { 'L', t }, { 'H', t + 5 * kMinute },
        { 'K', t + 5 * kMinute }, { 'M', t + 15 * kMinute }, { 'K', t + 15 * kMinute },
        { 'L', t + 15 * kMinute } };
    const std::vector<std::pair<std::uint8_t, double>> unchanged { { 'M', t }, { 'H', t },
        { 'K', t }, { 'K', t }, { 'L', t }, { 'M', t + 15 * kMinute }, { 'H', t + 15 * kMinute },
        { 'K', t + 15 * kMinute }, { 'K', t + 15 * kMinute }, { 'L', t + 15 * kMinute } };
    for (const auto& [file, expected] : { std::pair { "recorder_correction_v30.wzd", &corrected },
             std::pair { "recorder_correction_v41.wzd", &unchanged },
             std::pair { "recorder_correction_10min.wzd", &unchanged } }) {
        LogDocument log;
        ASSERT_TRUE(LoadWzdFile(fixture(file), log)) << file;
        ASSERT_EQ(log.Records.Count(), expected->size()) << file;
        for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
            EXPECT_EQ(log.Records.Get(i)->kindTag, (*expected)[i].first) << file << " " << i;
            EXPECT_NEAR(log.Records.Get(i)->time, (*expected)[i].second, 1e-9) << file << " " << i;
        }
    }
}

TEST(WzdConversions, TimeThatDoesNotCompareIsRefusedBeforeTheCorrection)
{
    // The first record's time is NaN: no log may hold it (the correction once looped on it).
    LogDocument log;
    // A NaN answers false to every ordered comparison, so a check that only asks whether a time is
    // too small or too large would let it pass.
    const auto result = LoadWzdFile(fixture("recorder_correction_nan.wzd"), log);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, logfile::wzd::kCorruptedData);
}

} // namespace
