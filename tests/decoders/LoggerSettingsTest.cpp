// The logger image's directory, record sizes and settings block.
#include "LoggerImageBuilder.h"

#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"
#include "model/Configuration.h"
#include "model/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

using namespace decoders;
using namespace loggertest;

namespace {

// Writes the settings with SettingsBlock and reads them back, so the offsets under test are the
// ones SettingsBlock uses; change the two together.
LoggerSettings RoundTrip(const LoggerSettings& s)
{
    // The cursor reads straight from this buffer, which must stay in place until the read is done.
    const Bytes block = SettingsBlock(s);
    logfile::BinaryCursor cursor(block.data(), block.size());
    LoggerSettings read = ReadLoggerSettings(cursor);
    // Proves that the reader takes up the whole block, so a skipped field or a wrong width shows
    // even if the values agree. It is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(cursor.atEnd());
    return read;
}

} // namespace

// ---- record sizes and directory ----

TEST(LoggerImage, RecordSizeByMode)
{
    // Mode 16 is a known mode whose records have size 0, which is not the same as an unknown mode,
    // which has no size at all.
    const std::pair<int, std::optional<std::uint32_t>> cases[] = { { 0, 64 }, { 1, 52 }, { 2, 40 },
        { 3, 22 }, { 4, 22 }, { 5, 22 }, { 7, 484 }, { 8, 354 }, { 9, 224 }, { 11, 296 },
        { 12, 210 }, { 13, 124 }, { 16, 0 }, { 6, std::nullopt }, { 10, std::nullopt },
        { 14, std::nullopt }, { 15, std::nullopt }, { 17, std::nullopt }, { -1, std::nullopt } };
    for (const auto& [mode, size] : cases)
        EXPECT_EQ(LoggerRecordSize(mode), size) << "mode " << mode;
}

TEST(LoggerImage, DirectoryReadsEveryFieldAtItsOffset)
{
    LoggerImageBuilder builder;
    builder.settings.applicationMode = 1;
    // Two thumbnails and three screens, so that a mix-up of the two counts or offsets shows.
    builder.thumbnails.assign(2, LoggerImageBuilder::Screen(Time(9, 1, 1, 0, 0, 0)));
    builder.screens.assign(3, LoggerImageBuilder::Screen(Time(9, 1, 1, 0, 0, 0)));
    builder.records.assign(10, Record(1, Time(9, 1, 1, 0, 0, 0)));
    Bytes image = builder.Build();
    // The builder is bypassed for the last two words of the directory, and the different values
    // tell them apart.
    Put32(image, 38, 7);
    Put32(image, 42, 8);

    const auto d = ReadLoggerDirectory(image);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->thumbnailCount, 2);
    // The directory is 46 bytes long: its last word starts at 42. The first section follows
    // directly.
    EXPECT_EQ(d->thumbnailOffset, 46u);
    EXPECT_EQ(d->screenCount, 3);
    // Each thumbnail takes 712 bytes: 46 + 2 x 712 = 1470. The screens are as large: 1470 + 3 x
    // 712 = 3606, where the settings start.
    EXPECT_EQ(d->screenOffset, 1470u);
    EXPECT_EQ(d->mode, 1);
    EXPECT_EQ(d->settingsOffset, 3606u);
    EXPECT_EQ(d->recordCount, 10u);
    // The settings block takes 96 bytes: 3606 + 96 = 3702.
    EXPECT_EQ(d->recordsOffset, 3702u);
    EXPECT_EQ(d->curvesOffset, 0u);
    EXPECT_EQ(d->reserved1, 7u);
    EXPECT_EQ(d->reserved2, 8u);
    // Ten mode 1 records of 52 bytes end the image: 3702 + 520 = 4222.
    EXPECT_EQ(image.size(), 4222u);
}

TEST(LoggerImage, DirectoryRefusesWrongMagicVersionOrShortImage)
{
    // The unchanged image must be accepted, so that each refusal below is due to its one change.
    const Bytes good = LoggerImageBuilder().Build();
    Bytes magic = good;
    Put16(magic, kMagic, 101);
    Bytes version = good;
    Put16(version, kVersion, 4);
    // One byte less than the 38 that the next test shows to be enough.
    const Bytes shortImage(good.begin(), good.begin() + 37);
    EXPECT_TRUE(ReadLoggerDirectory(good));
    for (const Bytes& bad : { magic, version, shortImage, Bytes {} })
        EXPECT_FALSE(ReadLoggerDirectory(bad));
}

TEST(LoggerImage, DirectoryEndingAfterTheCurvesOffsetIsRead)
{
    LoggerImageBuilder builder;
    builder.records.assign(2, Record(0, Time(9, 1, 1, 0, 0, 0)));
    const Bytes whole = builder.Build();
    // The reserved words start at 38. An image of 40 bytes holds half of the first one, which is
    // then read as 0 and not as a partial number.
    for (const std::size_t size : { 38u, 40u }) {
        const auto d = ReadLoggerDirectory(Bytes(whole.begin(), whole.begin() + size));
        ASSERT_TRUE(d) << size;
        EXPECT_EQ(d->recordCount, 2u) << size;
        // The offset is reported as stored, 46 + 96 = 142, although the shortened image ends long
        // before it: bounds are left to whoever reads the section.
        EXPECT_EQ(d->recordsOffset, 46u + 96u) << size;
        EXPECT_EQ(d->curvesOffset, 0u) << size;
        EXPECT_EQ(d->reserved1, 0u) << size;
        EXPECT_EQ(d->reserved2, 0u) << size;
    }
}

TEST(LoggerImage, SectionRefusesWhatReachesPastTheEndNamingIt)
{
    const Bytes image(100);
    // Nine items of 10 bytes from offset 10 end exactly at 100, which is still allowed.
    EXPECT_EQ(LoggerSection(image, 10, 9, 10, LoggerSectionName::Records).remaining(), 90u);
    // An empty section may start right at the end of the image.
    EXPECT_EQ(LoggerSection(image, 100, 0, 10, LoggerSectionName::Records).remaining(), 0u);
    const std::tuple<std::uint64_t, std::uint64_t, std::uint64_t> bad[] = {
        { 10, 10, 10 }, // one item too many
        { 101, 1, 10 }, // offset past the end
        { 0, std::numeric_limits<std::uint32_t>::max(), 484 }, // would need gigabytes
        { 0, std::numeric_limits<std::uint64_t>::max(), 2 }, // count x size wraps around
    };
    for (const auto& [offset, count, size] : bad) {
        try {
            LoggerSection(image, offset, count, size, LoggerSectionName::Screens);
            // Reached only when nothing was thrown. ADD_FAILURE lets the loop go on to the
            // remaining cases.
            ADD_FAILURE() << offset << " " << count << " " << size;
        } catch (const LoggerImageError& e) {
            // The message must name the section, so that a reader of the error knows which part of
            // the image is short.
            EXPECT_NE(std::string(e.what()).find("screens"), std::string::npos);
        }
    }
}

TEST(LoggerImage, TimeStampBecomesDateTimeAndImpossibleDatesNone)
{
    const Bytes screen = LoggerImageBuilder::Screen(Time(9, 3, 4, 10, 20, 30));
    // A screen's time stamp is the 8 bytes at offset 36; the cursor covers just those, so atEnd
    // checks the stamp's width.
    logfile::BinaryCursor cursor(screen.data() + 36, 8);
    const LoggerTime t = ReadLoggerTime(cursor);
    EXPECT_TRUE(cursor.atEnd());
    // The second argument is the milliseconds, which the stamp itself does not hold. value()
    // throws if no date came back, which fails the test.
    const auto parts = DecodeDateTime(LoggerDateTime(t, 500).value());
    // The weekday is copied from the result and so is not compared here. Year 9 stands for 2009.
    EXPECT_EQ(parts, (DateTimeParts { 2009, 3, 4, 10, 20, 30, 500, parts.dayOfWeek }));
    // Month 13 gives no date; it does not roll over into the next year.
    EXPECT_FALSE(LoggerDateTime(Time(9, 13, 4, 10, 20, 30), 0));
}

// ---- settings block ----

TEST(LoggerSettings, EveryFieldComesFromItsOffset)
{
    // The values are kept apart so that a field read from another's place shows; only 3 and 1
    // serve two fields each. Keep this up when adding a field.
    LoggerSettings s = DefaultSettings();
    s.applicationMode = 12;
    s.wiring = 3;
    s.nominalVoltageCode = 43;
    s.currentRangeCode = 51;
    s.frequencyCode = 54;
    s.intervalCode = 111;
    s.customInterval = 5400;
    s.probeCode = 19;
    s.probeOption = 2;
    s.probeSensitivity = 150;
    s.voltageRatioSwitch = 30;
    s.voltageRatio = 100;
    s.swellCode = 13;
    s.dipCode = 17;
    s.swellThreshold = 110;
    s.dipThreshold = 90;
    s.language = 3;
    s.probeFullScale = 6000.0f;
    s.currentRatio = 40;
    s.currentRatioSwitch = 1;
    s.phaseNaming = 1;
    const LoggerSettings r = RoundTrip(s);
    EXPECT_EQ(r.applicationMode, 12);
    EXPECT_EQ(r.wiring, 3);
    EXPECT_EQ(r.nominalVoltageCode, 43);
    EXPECT_EQ(r.currentRangeCode, 51);
    EXPECT_EQ(r.frequencyCode, 54);
    EXPECT_EQ(r.intervalCode, 111);
    EXPECT_EQ(r.customInterval, 5400);
    EXPECT_EQ(r.probeCode, 19);
    EXPECT_EQ(r.probeOption, 2);
    EXPECT_EQ(r.probeSensitivity, 150);
    EXPECT_EQ(r.voltageRatioSwitch, 30);
    EXPECT_EQ(r.voltageRatio, 100);
    EXPECT_EQ(r.swellCode, 13);
    EXPECT_EQ(r.dipCode, 17);
    EXPECT_EQ(r.swellThreshold, 110);
    EXPECT_EQ(r.dipThreshold, 90);
    EXPECT_EQ(r.language, 3);
    EXPECT_EQ(r.probeFullScale, 6000.0f);
    // The time is not set above; March comes from DefaultSettings.
    EXPECT_EQ(r.time.month, 3);
    EXPECT_EQ(r.currentRatio, 40u);
    EXPECT_EQ(r.currentRatioSwitch, 1);
    EXPECT_EQ(r.phaseNaming, 1);
}

TEST(LoggerSettings, NominalVoltageTable)
{
    // Wirings 0 to 5 are rows and codes 35 to 49 columns; the cases step just outside on each
    // side. The same code means different volts per wiring: 41 is 230 V for wiring 0 and 400 V for
    // wiring 1. Row 5 has no entry for code 48.
    const std::tuple<int, int, std::optional<float>> cases[] = { { 0, 41, 230.0f },
        { 1, 41, 400.0f }, { 5, 35, 110.0f }, { 4, 49, 830.0f }, { 5, 47, 480.0f },
        { 5, 48, std::nullopt }, { 6, 35, std::nullopt }, { -1, 41, std::nullopt },
        { 0, 34, std::nullopt }, { 0, 50, std::nullopt } };
    for (const auto& [wiring, code, volts] : cases)
        EXPECT_EQ(NominalVoltage(wiring, code), volts) << wiring << "/" << code;
}

TEST(LoggerSettings, ApplyWritesTheConfiguration)
{
    LoggerSettings s = DefaultSettings();
    s.voltageRatioSwitch = 30;
    s.voltageRatio = 100;
    s.currentRatioSwitch = 1;
    s.currentRatio = 40;
    s.currentRangeCode = 51;
    s.frequencyCode = 54;
    s.phaseNaming = 1;
    s.language = 2;
    s.dipCode = 17;
    s.dipThreshold = 90;
    s.swellCode = 10;
    Configuration config;
    // -1 marks entries that were not written, which shows that only the first three channels get
    // thresholds.
    config.dipThreshold.fill(-1);
    config.swellThreshold.fill(-1);
    ApplyLoggerSettings(s, { "6280", "S123", "1.07" }, config);
    // The ratio goes into PT, and likewise into PC for currents, each beside a constant 1000 in ST
    // and SC.
    EXPECT_EQ(config.PT, 100);
    EXPECT_EQ(config.ST, 1000);
    EXPECT_EQ(config.PC, 40);
    EXPECT_EQ(config.SC, 1000);
    EXPECT_EQ(config.VNom, 230.0f);
    EXPECT_EQ(config.CNom, 150.0f);
    EXPECT_EQ(config.FNom, 60.0f);
    EXPECT_EQ(config.Topol, 0);
    EXPECT_EQ(config.Idiom, 2);
    EXPECT_EQ(config.NomFa, 'U');
    EXPECT_EQ(config.model, "6280");
    EXPECT_EQ(config.serialNumber, "S123");
    EXPECT_EQ(config.firmware, "1.07");
    // Dip code 17 takes the custom percentage: 90 % of 230 V is 207.
    EXPECT_EQ(
        config.dipThreshold, (std::array<std::int32_t, 8> { 207, 207, 207, -1, -1, -1, -1, -1 }));
    // 105 % of 230 V is 241.5, and the fraction is dropped.
    EXPECT_EQ(
        config.swellThreshold, (std::array<std::int32_t, 8> { 241, 241, 241, -1, -1, -1, -1, -1 }));
}

TEST(LoggerSettings, ThresholdsAndRangesByCode)
{
    struct Case {
        std::int16_t range;
        float fullScale;
        float cNom;
        std::int16_t dip;
        std::int32_t dipVolts;
    };
    // Ranges 50 and 51 scale with the probe, so 6000 A doubles the 15 of a 3000 A probe to 30,
    // while range 52 takes the full scale itself. Dip codes 14, 15 and 16 give 95, 90 and 85 % of
    // 230 V, rounded down: 218, 207, 195. Range 53 and dip code 18 match nothing.
    const Case cases[] = { { 50, 3000.0f, 15, 14, 218 }, { 50, 6000.0f, 30, 15, 207 },
        { 51, 6000.0f, 300, 16, 195 }, { 52, 3000.0f, 3000, 14, 218 },
        { 52, 6000.0f, 6000, 15, 207 }, { 53, 3000.0f, 7, 18, -1 } };
    for (const Case& c : cases) {
        LoggerSettings s = DefaultSettings();
        s.currentRangeCode = c.range;
        s.probeFullScale = c.fullScale;
        s.dipCode = c.dip;
        s.swellCode = 9;
        Configuration config;
        // A value no range yields, so the last case can show that an unknown code leaves the field
        // alone.
        config.CNom = 7;
        config.dipThreshold.fill(-1);
        config.swellThreshold.fill(-1);
        ApplyLoggerSettings(s, {}, config);
        EXPECT_EQ(config.CNom, c.cNom) << c.range;
        EXPECT_EQ(config.dipThreshold[0], c.dipVolts) << c.dip;
        // Swell code 9 sets no threshold, so the mark stays.
        EXPECT_EQ(config.swellThreshold[0], -1);
        EXPECT_EQ(config.FNom, 50.0f);
        EXPECT_EQ(config.NomFa, 'E');
    }
}

TEST(LoggerSettings, OutOfTableWiringKeepsNominalAndScalesByRowZero)
{
    LoggerSettings s = DefaultSettings();
    s.wiring = 9;
    Configuration config;
    config.VNom = 123.0f;
    ApplyLoggerSettings(s, {}, config);
    EXPECT_EQ(config.VNom, 123.0f);
    // Applying the settings keeps the old nominal for an unknown wiring, yet the scales fall back
    // to row 0 of the table, where this code means 230 V, and do not use the 123 passed in.
    EXPECT_DOUBLE_EQ(MakeLoggerScales(s, config.VNom).voltage, 230.0 / 17600);
    s.nominalVoltageCode = 60;
    // Only when the code is outside the table too does the nominal passed in count.
    EXPECT_DOUBLE_EQ(MakeLoggerScales(s, config.VNom).voltage, 123.0 / 17600);
}

TEST(LoggerSettings, IntervalByCode)
{
    const std::pair<std::int16_t, std::optional<double>> cases[] = { { 100, 0.5 }, { 101, 1 },
        { 105, 30 }, { 106, 60 }, { 110, 1200 }, { 111, 5400 }, { 99, std::nullopt },
        { 112, std::nullopt } };
    for (const auto& [code, seconds] : cases) {
        LoggerSettings s = DefaultSettings();
        s.intervalCode = code;
        // Set for every case, so that codes other than 111 prove they ignore it.
        s.customInterval = 5400;
        const auto interval = LoggerInterval(s);
        // Must stop the test on a mismatch, since the interval is dereferenced below.
        ASSERT_EQ(interval.has_value(), seconds.has_value()) << code;
        if (seconds) {
            // Intervals are fractions of a day, hence the 86400 seconds.
            EXPECT_DOUBLE_EQ(*interval * 86400, *seconds) << code;
        }
    }
}

TEST(LoggerSettings, Scales)
{
    struct Case {
        const char* name;
        void (*change)(LoggerSettings&);
        double voltage;
        double current;
    };
    // Keep these digits: EXPECT_DOUBLE_EQ allows only 4 units in the last place, and a
    // full-precision root differs from the tenth digit on.
    const double sqrt3 = 1.732050808;
    // 17600 counts are the nominal voltage. Delta multiplies the 230 V by the root of three and
    // does not take the table's 400 V.
    const Case cases[] = {
        { "wye 230 V", [](LoggerSettings&) {}, 230.0 / 17600, 150.0 / 1100 },
        { "delta", [](LoggerSettings& s) { s.wiring = 1; }, 230.0 * sqrt3 / 17600, 150.0 / 1100 },
        { "voltage ratio",
            [](LoggerSettings& s) { s.voltageRatioSwitch = 30, s.voltageRatio = 100; },
            230.0 * 100 / 17600, 150.0 / 1100 },
        { "6000 A probe",
            [](LoggerSettings& s) { s.currentRangeCode = 51, s.probeFullScale = 6000.0f; },
            230.0 / 17600, 2 * 15.0 / 1100 },
        { "range 50", [](LoggerSettings& s) { s.currentRangeCode = 50; }, 230.0 / 17600,
            1.5 / 1100 },
        { "probe 19", [](LoggerSettings& s) { s.probeCode = 19, s.probeSensitivity = 100; },
            230.0 / 17600, 500.0 / 11000 },
        { "current ratio", [](LoggerSettings& s) { s.currentRatioSwitch = 1, s.currentRatio = 40; },
            230.0 / 17600, 40 * 150.0 / 1100 },
    };
    for (const Case& c : cases) {
        LoggerSettings s = DefaultSettings();
        c.change(s);
        const LoggerScales scales = MakeLoggerScales(s, 0);
        EXPECT_DOUBLE_EQ(scales.voltage, c.voltage) << c.name;
        // Event voltages use 2200 counts for the nominal, so one count is worth 8 times as much.
        EXPECT_DOUBLE_EQ(scales.eventVoltage, c.voltage * 17600 / 2200) << c.name;
        EXPECT_DOUBLE_EQ(scales.current, c.current) << c.name;
        // One power count is the nominal voltage times one current count: 230 x 150 / 1100, about
        // 31.4, for the first case.
        EXPECT_DOUBLE_EQ(scales.power, c.voltage * 17600 * c.current) << c.name;
        EXPECT_DOUBLE_EQ(scales.powerFactor, 0.001);
    }
    LoggerSettings delta = DefaultSettings();
    delta.wiring = 1;
    // The over-range limit, unlike the scale, does start from the table's 400 V: 1.34 x 400 = 536.
    EXPECT_DOUBLE_EQ(MakeLoggerScales(delta, 0).overRange, 1.34 * 400);
}
