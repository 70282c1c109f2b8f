/*
 * Loads intact wzd logs of several versions, settings dialects and instruments and compares what
 * arrives in the LogDocument: settings in Config, entries in Records, pictures in Screens, and the
 * status and measurement start in the read result. The first two tests go through one version 4.2
 * file in depth; the later ones check what differs by version, dialect or instrument. Records are
 * fetched by index and cast without a check, so the expected order of entries matters throughout.
 * The last test covers a log that is turned away with its own status.
 */
#include "WzdTestSupport.h"

#include "logfile/WzdLayout.h"
#include "logfile/WzdTexts.h"

using namespace wzdtest;
using logfile::LoadWzdFile;
using logfile::WzdReadStatus;

namespace {

// ---- Current files: header, settings and every body family -------------------------------

TEST(WzdReader, ReadsHeaderAndSettingsOfCurrentFile)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    const Configuration& c = log.Config;
    EXPECT_EQ(c.location, "Substation 4");
    EXPECT_EQ(c.client, "Client A");
    // The empty note between two others keeps its place in the list, and the accented letter has
    // to arrive in the encoding of this source.
    EXPECT_EQ(c.notes, (std::vector<std::string> { "First note", "", "Café" }));
    EXPECT_EQ(c.instrumentType, Instrument::Logger6280);
    // Four-digit thresholds and SC are read by their keys, not by the old columns.
    EXPECT_EQ(c.dipThreshold[0], 1234);
    EXPECT_EQ(c.swellThreshold[0], 2345);
    EXPECT_EQ(c.transientThreshold[0], 3456);
    // The index is the channel: channel 5 has a recording flag and channel 4 has none, so a shift
    // by one channel would show.
    EXPECT_EQ(c.dipThreshold[5], 205);
    EXPECT_EQ(c.interruptionRecording[5], 1);
    EXPECT_EQ(c.interruptionRecording[4], 0);
    EXPECT_EQ(c.Me, 77);
    EXPECT_EQ(c.PT, 13800);
    EXPECT_EQ(c.ST, 110000);
    EXPECT_EQ(c.PC, 2000);
    EXPECT_EQ(c.SC, 5);
    EXPECT_FLOAT_EQ(c.VNom, 230.5f);
    EXPECT_FLOAT_EQ(c.CNom, 5.25f);
    EXPECT_FLOAT_EQ(c.FNom, 50.0f);
    EXPECT_EQ(c.Topol, 3);
    EXPECT_EQ(c.Idiom, 2);
    EXPECT_EQ(c.NomFa, 'U');
    EXPECT_EQ(c.Armon, 2);
    EXPECT_EQ(c.confMode, 4);
    EXPECT_EQ(c.appMode, 3);
    EXPECT_EQ(c.measurementName, "Feeder 7");
    EXPECT_EQ(c.curr, "€");
    EXPECT_EQ(c.pm, 2);
    // Five different numbers in a row, so two fields read in the wrong order cannot pass.
    EXPECT_EQ((std::array { c.pd, c.mt, c.ne, c.np, c.cm }), (std::array { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(c.dateTimes, (std::array { 45000.5, 45001.25 }));
    EXPECT_EQ(c.settingBytes, (std::array<std::uint8_t, 2> { 7, 9 }));
    EXPECT_FLOAT_EQ(c.lastValue, 2.5f);
    EXPECT_DOUBLE_EQ(c.interval, 10 * kMinute);
    EXPECT_DOUBLE_EQ(c.secondInterval, kMinute);
    // The identification entry overrides the instrument fields and adds no record.
    EXPECT_EQ(c.LXVer, 4321);
    // The padding spaces of the three texts are kept; a comparison with the bare name would fail.
    EXPECT_EQ(c.model, "Logger 6280       ");
    EXPECT_EQ(c.firmware, "1.02      ");
    EXPECT_EQ(c.serialNumber, "SN123       ");
}

TEST(WzdReader, ReadsEveryBodyFamily)
{
    LogDocument log;
    const auto result = LoadWzdFile(fixture("families_v42.wzd"), log);
    ASSERT_TRUE(result);
    // 112 is dropped, 105 gives two records, 108, 69, 4 and 200 give none, 144 a TDD.
    EXPECT_EQ(tagsOf(log),
        (std::vector<std::uint8_t> {
            0, 77, 151, 70, 75, 92, 102, 103, 73, 106, 68, 80, 83, 84, 82, 48, 95, 150, 87, 119 }));
    // The index is the position in the tag list above: get(13) is tag 84, the transient, and
    // get(16) is tag 95, the wave event. Adding an entry to the fixture shifts all positions
    // behind it.
    auto get = [&](int i) { return log.Records.Get(i); };

    const auto& volts = static_cast<const Medida&>(*get(0));
    // Mask 0x05 is channels 0 and 2. The values are packed, so slot 1 belongs to channel 2, whose
    // average is 232.25 where channel 0 has 230.25.
    EXPECT_EQ(volts.channelMask, 0x05);
    EXPECT_EQ((std::array { volts.minValues[0], volts.maxValues[0], volts.avgValues[0] }),
        (std::array { 230.0f, 230.5f, 230.25f }));
    EXPECT_EQ((std::array { volts.minValues[1], volts.maxValues[1], volts.avgValues[1] }),
        (std::array { 232.0f, 232.5f, 232.25f }));
    // The status words follow the slots as well: the second word is 0x101, at index 1, although it
    // stands beside channel 2.
    EXPECT_EQ(volts.statusFlags[0], 0x100u);
    EXPECT_EQ(volts.statusFlags[1], 0x101u);

    EXPECT_EQ(get(2)->channelMask, 0x03); // four-channel body
    const auto& frequency = static_cast<const UnbalanceVn&>(*get(3));
    EXPECT_EQ((std::array { frequency.minValue, frequency.maxValue, frequency.avgValue }),
        (std::array { 49.9f, 50.1f, 50.0f }));
    EXPECT_EQ(frequency.status, 2u);

    const auto& pst = static_cast<const Pst&>(*get(4));
    // Unlike the packed measurement values, these keep a position for a channel outside the mask:
    // mask 0x05 names two channels, yet there are three values, and channel 2 is values[2].
    EXPECT_EQ(pst.values.size(), 3u);
    EXPECT_EQ(pst.channelMask, 0x05);
    EXPECT_EQ(pst.values[0], 0.5f);
    EXPECT_EQ(pst.values[2], 2.5f);
    EXPECT_EQ(pst.statusFlags[1], 0x201u);

    const auto& harm = static_cast<const VHarm&>(*get(5));
    EXPECT_EQ(harm.channelMask, 0x05);
    // Spectra are indexed by channel, so channel 2 of mask 0x05 is orders[2] and its status word
    // is at index 2 too.
    ASSERT_EQ(harm.orders[2].size(), 3u);
    EXPECT_EQ(harm.orders[2][1].maximum.magnitude, 211.0f);
    EXPECT_EQ(harm.orders[2][1].minimum.phase, 216.0f);
    EXPECT_EQ(harm.statusFlags[2], 0x302u);
    EXPECT_EQ(static_cast<const VHarm&>(*get(7)).channelMask, 0x04);

    const auto& cut = static_cast<const Interrupcion&>(*get(8));
    EXPECT_EQ(cut.duration, 0.001);
    EXPECT_EQ(cut.channel, 2);
    EXPECT_EQ(static_cast<const Interrupcion&>(*get(9)).channel, 1);
    const auto& dip = static_cast<const Dip&>(*get(10));
    EXPECT_EQ(dip.extremeValue, 180.5f);
    EXPECT_EQ(static_cast<const Dip&>(*get(11)).extremeValue, 260.5f);
    EXPECT_EQ(static_cast<const VRT&>(*get(12)).value, 12.5f);

    const auto& transient = static_cast<const Transitorio&>(*get(13));
    // Mask 0x41 is channels 0 and 6. The samples are indexed by channel, so the second recorded
    // trace is samples[6], not samples[1].
    EXPECT_EQ(transient.channelMask, 0x41);
    ASSERT_EQ(transient.samples[0].size(), 3u);
    EXPECT_EQ(
        (std::array { transient.samples[0][0], transient.samples[0][1], transient.samples[0][2] }),
        (std::array { 1.0f, 2.0f, 3.0f }));
    EXPECT_EQ(transient.samples[6][0], 4.5f);

    const auto& profile = static_cast<const PerfilRMS&>(*get(14));
    // Bit 1 of the mask is index 1 of the curves. A profile may have maxima and averages but no
    // minima, so the three vectors of one index can differ in length.
    EXPECT_EQ(profile.profileMask, 0x02);
    EXPECT_EQ(profile.maxima[1], (std::vector<float> { 1, 2 }));
    EXPECT_EQ(profile.averages[1], (std::vector<float> { 1.5f, 2.5f }));
    EXPECT_TRUE(profile.minima[1].empty());
    // The status words cover positions without a curve as well: index 7 holds 0x407 although only
    // bit 1 is set in the mask.
    EXPECT_EQ(profile.statusFlags[7], 0x407u);

    const auto& inrush = static_cast<const InrushCurrent&>(*get(15));
    // The two traces have lengths of their own, 100 and 3 points. The last point of the first is
    // checked, 99 * 0.5 = 49.5, because a trace read short or shifted would miss it.
    EXPECT_EQ(inrush.trace1.size(), 100u);
    EXPECT_EQ(inrush.trace1[99], 49.5f);
    EXPECT_EQ(inrush.trace2.size(), 3u);
    EXPECT_EQ(
        (std::array { inrush.extra1, inrush.extra3, inrush.extra6 }), (std::array { 3, 2, 7 }));
    EXPECT_EQ(inrush.statusFlags[3], 0x503u);

    const auto& wave = static_cast<const EventoVelka&>(*get(16));
    ASSERT_EQ(wave.timeAxis.size(), 4u);
    // The sample value tells where it came from: channel 7 and sample 3 give 7 * 1000 + 3 = 7003,
    // so mixed up channels or samples show at once.
    EXPECT_EQ(wave.waves[7].samples[3], 7003.0);
    ASSERT_EQ(wave.cycleInfo.size(), 2u);
    EXPECT_EQ(wave.cycleValues[1], 51.0);
    EXPECT_EQ(wave.cycleInfo[1].values[7][3], 10 + 7 + 3);

    EXPECT_DOUBLE_EQ(
        result.measurementStart, get(1)->time); // the record after the first measurement

    // Screens are kept apart from the records and therefore have no tag in the list above.
    ASSERT_EQ(log.Screens.size(), 1u);
    EXPECT_EQ(log.Screens[0]->bytes.size(), 16u);
    EXPECT_EQ(log.Screens[0]->bytes[15], 15);
}

// ---- The version rules ----------------------------------------------------------------------

struct VersionCase {
    const char* file;
    bool statusWords; // V >= 40
    std::uint8_t channelOf106; // only V >= 40 carries it
    double firstDate; // tail present from LXVer 4004
    std::uint8_t firstByte; // from LXVer 4016
    float lastValue; // LXVer 4031-4034 or from 4201
};

// Each file holds the same entries in the layout of its version.
TEST(WzdReader, ReadsLayoutOfVersionAndSettingsTailOfProgramVersion)
{
    // The wzd version and the version of the program that wrote the file vary separately:
    // families_v30 has no status words but holds both later tail fields, 7 and 2.5, while
    // families_v40 has status words and a first byte of 0. Where the file has no last value, 1.0
    // is expected.
    const VersionCase cases[] = { { "families_v41.wzd", true, 3, 45000.5, 7, 1.0f },
        { "families_v40.wzd", true, 3, 45000.5, 0, 1.0f },
        { "families_v30.wzd", false, 0, 45000.5, 7, 2.5f },
        { "families_v21.wzd", false, 0, 45000.5, 7, 1.0f } };
    for (const VersionCase& v : cases) {
        SCOPED_TRACE(v.file);
        LogDocument log;
        const auto result = LoadWzdFile(fixture(v.file), log);
        ASSERT_TRUE(result) << result.reason;
        // The same five tags are expected from each file, so the layout of a version may change
        // fields but not the number or order of records. A body read with the wrong length would
        // already upset this list.
        EXPECT_EQ(tagsOf(log), (std::vector<std::uint8_t> { 0, 106, 75, 82, 48 }));
        const auto& volts = static_cast<const Medida&>(*log.Records.Get(0));
        EXPECT_EQ(volts.channelMask, 0x05);
        EXPECT_EQ(volts.avgValues[1], 232.25f);
        // Slot 1 is channel 2. Versions without status words leave the word at 0.
        EXPECT_EQ(volts.statusFlags[1], v.statusWords ? 0x101u : 0u);
        EXPECT_EQ(static_cast<const SinMedidas&>(*log.Records.Get(1)).channel, v.channelOf106);
        EXPECT_EQ(static_cast<const InrushCurrent&>(*log.Records.Get(4)).trace1.size(), 4u);
        EXPECT_EQ(log.Config.dateTimes[0], v.firstDate);
        EXPECT_EQ(log.Config.settingBytes[0], v.firstByte);
        EXPECT_EQ(log.Config.lastValue, v.lastValue);
        EXPECT_EQ(log.Config.secondInterval, 0.0); // only from version 4.2
    }
}

TEST(WzdReader, SwapsEnergyMaximumAndAverageOnlyInVersion20)
{
    // The number 12.5 ends up as the average in the version 2.0 file and as the maximum in the 2.1
    // file. The power record beside it has 12.5 as its maximum in both, which shows that the
    // exchange is limited to energies.
    for (const auto& [file, energyMax, energyAvg] : { std::tuple { "energy_v20.wzd", 0.0f, 12.5f },
             std::tuple { "energy_v21.wzd", 12.5f, 0.0f } }) {
        LogDocument log;
        ASSERT_TRUE(LoadWzdFile(fixture(file), log)) << file;
        const auto& energy = static_cast<const Medida&>(*log.Records.Get(0));
        const auto& power = static_cast<const Medida&>(*log.Records.Get(1));
        EXPECT_EQ(energy.maxValues[0], energyMax) << file;
        EXPECT_EQ(energy.avgValues[0], energyAvg) << file;
        EXPECT_EQ(power.maxValues[0], 12.5f) << file; // not an energy
    }
}

TEST(WzdReader, TellsVersionFromMagicAndVersionText)
{
    // The minor digit is not always kept: 4.1 gives 40 and 5.7 gives 50, but 4.2 gives 42 and 3.5
    // gives 35. A header with an unknown magic gives 0, whatever version text follows.
    const std::pair<const char*, int> cases[] = { { "Fichero WZD V 4.2", 42 },
        { "File   WZDO V 4.2", 42 }, { "Fichero WZD V 4.1", 40 }, { "Fichero WZD V 5.7", 50 },
        { "Fichero WZD V 3.5", 35 }, { "Fichero WZD V 1.0", 10 }, { "Fichero XYZ V 4.2", 0 } };
    for (const auto& [header, version] : cases) {
        EXPECT_EQ(logfile::wzd::versionOfHeader(header), version) << header;
    }
    // Telling the version and accepting it are two steps: 35 is recognised above and still refused
    // here.
    EXPECT_FALSE(logfile::wzd::isAcceptedVersion(35));
    EXPECT_TRUE(logfile::wzd::isAcceptedVersion(50));
}

TEST(WzdReader, ReadsVersion10EntriesWithInterruptionMarkersAndDips)
{
    LogDocument log;
    const auto result = LoadWzdFile(fixture("version10.wzd"), log);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result.measurementStart, kT0 + 11 * kMinute); // past the leading events
    // Two events come before the first measurement, which is at index 2. The dip after it stands
    // at kT0 + 11 minutes, the same time as the measurement start.
    ASSERT_EQ(tagsOf(log), (std::vector<std::uint8_t> { 'I', 'D', 'M', 'D' }));
    const auto& cut = static_cast<const Interrupcion&>(*log.Records.Get(0));
    EXPECT_DOUBLE_EQ(cut.time, kT0 + 2 * kMinute);
    EXPECT_EQ(cut.duration, 0.001);
    const auto& firstDip = static_cast<const Dip&>(*log.Records.Get(1));
    EXPECT_DOUBLE_EQ(firstDip.time, cut.time); // a time of 0 takes the record before it
    EXPECT_EQ(firstDip.extremeValue, 150.0f);
    const auto& period = static_cast<const Medida&>(*log.Records.Get(2));
    EXPECT_EQ(period.channelMask, 0x01);
    EXPECT_EQ((std::array { period.minValues[0], period.maxValues[0], period.avgValues[0] }),
        (std::array { 220.0f, 240.0f, 230.0f }));
    EXPECT_DOUBLE_EQ(log.Records.Get(3)->time, kT0 + 11 * kMinute);
}

// ---- Older settings dialects and instrument-specific layouts --------------------------------

TEST(WzdReader, ReadsTorvanHSettingsByChannelNumber)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("dialect_torvan_h.wzd"), log));
    const Configuration& c = log.Config;
    EXPECT_EQ(c.instrumentType, Instrument::TorvanH);
    EXPECT_EQ(c.notes, std::vector<std::string> { "A note" });
    // Channels 2 and 7 get different numbers in each of the three thresholds, so a line assigned
    // to the wrong channel, or two thresholds exchanged, would be noticed.
    EXPECT_EQ((std::array { c.dipThreshold[2], c.swellThreshold[2], c.transientThreshold[2] }),
        (std::array { 120, 250, 5 }));
    EXPECT_EQ(c.interruptionRecording[2], 1);
    EXPECT_EQ(c.secondChannelFlags[2], 1);
    EXPECT_EQ((std::array { c.dipThreshold[7], c.swellThreshold[7], c.transientThreshold[7] }),
        (std::array { 99, 300, 6 }));
    EXPECT_EQ(c.interruptionRecording[7], 0);
    EXPECT_EQ(c.secondChannelFlags[7], 0);
    EXPECT_EQ(c.dipThreshold[0], 77);
    EXPECT_DOUBLE_EQ(c.interval, 15 * kMinute);
    // The one entry behind the settings is still found, which needs the reader to stop at the
    // right place after the header.
    EXPECT_EQ(tagsOf(log), std::vector<std::uint8_t> { 'I' });
}

TEST(WzdReader, ReadsH7WSettingsByColumn)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("dialect_h7w.wzd"), log));
    const Configuration& c = log.Config;
    EXPECT_EQ(c.instrumentType, Instrument::H7W);
    // In this dialect channels 0 to 2 end up with the same pair of thresholds.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.dipThreshold[i], 150);
        EXPECT_EQ(c.swellThreshold[i], 260);
    }
    EXPECT_EQ(c.transientThreshold[0], 7);
    EXPECT_EQ(c.interruptionRecording[0], 1);
    EXPECT_EQ(c.secondChannelFlags[0], 1);
    // Neighbouring numbers of different lengths: a column that starts or ends one place off would
    // lose or gain a digit.
    EXPECT_EQ((std::array { c.PT, c.ST, c.PC, c.SC }), (std::array { 13800, 110, 500, 5 }));
    EXPECT_EQ((std::array { c.VNom, c.CNom, c.FNom }), (std::array { 63.5f, 5.0f, 60.0f }));
    EXPECT_EQ(c.Topol, 1);
    EXPECT_EQ(c.Idiom, 3);
}

TEST(WzdReader, MarksMissingClampMeterChannelsWithMinus666)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("clamp_meter.wzd"), log));
    const auto& m = static_cast<const Medida&>(*log.Records.Get(0));
    // Mask 0x11 is channels 0 and 4, in slots 0 and 1. The missing channel stays in the mask and
    // has -666 in all three values, so code that goes by the mask alone meets that number as if it
    // were a measurement.
    EXPECT_EQ(m.channelMask, 0x11);
    EXPECT_EQ((std::array { m.maxValues[0], m.avgValues[0], m.minValues[0] }),
        (std::array { -666.0f, -666.0f, -666.0f }));
    EXPECT_EQ((std::array { m.minValues[1], m.maxValues[1], m.avgValues[1] }),
        (std::array { 5.0f, 5.5f, 5.25f }));
}

TEST(WzdReader, ReadsWaveEventAtOtherNominalFrequencyByItsOwnCounts)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("wave_event_55hz.wzd"), log));
    // The interruption behind the wave event can be read only if the event's length was worked out
    // from the counts in its own body; a length taken from another frequency would put the reader
    // in the wrong place.
    ASSERT_EQ(tagsOf(log), (std::vector<std::uint8_t> { '_', 'I' }));
    const auto& wave = static_cast<const EventoVelka&>(*log.Records.Get(0));
    EXPECT_EQ(wave.waves[2].samples.size(), 6u);
    EXPECT_EQ(wave.waves[2].samples[5], 2005.0);
    EXPECT_EQ(static_cast<const Interrupcion&>(*log.Records.Get(1)).channel, 2);
}

TEST(WzdReader, RefusesAnalyserIILogWithItsHint)
{
    LogDocument log;
    const auto result = LoadWzdFile(fixture("analyser_q56.wzd"), log);
    // This status differs from Unreadable, so a caller can tell a log that needs another way of
    // opening from a damaged one.
    EXPECT_EQ(result.status, WzdReadStatus::UseAdvanced);
    EXPECT_EQ(result.message, logfile::wzd::kUseAdvanced);
}

} // namespace
