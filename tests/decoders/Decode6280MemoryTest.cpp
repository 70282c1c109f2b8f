// A whole logger memory image into a log: screens, settings, records, refusals.
#include "LoggerImageBuilder.h"

#include "decoders/Decode6280Memory.h"
#include "model/Configuration.h"
#include "model/DateTime.h"
#include "model/MapaDeBits.h"

#include <gtest/gtest.h>

using namespace decoders;
using namespace loggertest;

namespace {

struct Log {
    Configuration config;
    qz::vector records;
    ScreenList bitmaps;

    Log()
    {
        config.instrumentType = Instrument::Logger6280;
        config.VNom = 1.0f;
        config.appMode = 7;
    }
    LoggerDecodeResult Decode(const Bytes& image)
    {
        return Decode6280Memory(config, records, image, bitmaps, { "6280", "S1", "1.0" });
    }
};

LoggerImageBuilder WithScreensAndRecords()
{
    LoggerImageBuilder builder;
    builder.thumbnails = { LoggerImageBuilder::Screen(Time(9, 1, 1, 0, 0, 1)),
        LoggerImageBuilder::Screen(Time(9, 1, 1, 0, 0, 2)) };
    builder.screens = { LoggerImageBuilder::Screen(Time(9, 3, 4, 10, 20, 30)),
        LoggerImageBuilder::Screen(Time(9, 1, 1, 0, 0, 4)),
        LoggerImageBuilder::Screen(Time(9, 1, 1, 0, 0, 5)) };
    builder.records.assign(3, Record(0, Time(9, 3, 4, 12, 0, 0)));
    return builder;
}

} // namespace

TEST(Decode6280Memory, ScreensBecomeBitmapsThumbnailsFirst)
{
    Log log;
    const auto result = log.Decode(WithScreensAndRecords().Build());
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(log.bitmaps.size(), 5u);
    EXPECT_EQ(result.count, 5 + 6);
    for (std::size_t i = 0; i < 5; ++i) {
        const MapaDeBits& bitmap = *log.bitmaps[i];
        ASSERT_EQ(bitmap.bytes.size(), 38518u);
        EXPECT_EQ(bitmap.bytes.data()[0], 'B');
        EXPECT_EQ(bitmap.bytes.data()[1], 'M');
    }
    EXPECT_EQ(DecodeDateTime(log.bitmaps[0]->time).second, 1);
    EXPECT_EQ(DecodeDateTime(log.bitmaps[1]->time).second, 2);
    EXPECT_EQ(
        DecodeDateTime(log.bitmaps[2]->time), (DateTimeParts { 2009, 3, 4, 10, 20, 30, 0, 4 }));
}

TEST(Decode6280Memory, SettingsReachTheConfiguration)
{
    Log log;
    LoggerImageBuilder builder = WithScreensAndRecords();
    builder.settings.intervalCode = 106;
    ASSERT_GT(log.Decode(builder.Build()).count, 0);
    EXPECT_EQ(log.config.VNom, 230.0f);
    EXPECT_EQ(log.config.appMode, 0);
    EXPECT_DOUBLE_EQ(log.config.interval * 86400, 60);
    EXPECT_EQ(log.config.model, "6280");
    EXPECT_EQ(log.records.Count(), 6u);
}

TEST(Decode6280Memory, BadDirectoryYieldsNothing)
{
    const Bytes good = WithScreensAndRecords().Build();
    Bytes magic = good;
    Put16(magic, kMagic, 101);
    Bytes version = good;
    Put16(version, kVersion, 4);
    for (const Bytes& image : { magic, version, Bytes {} }) {
        Log log;
        const auto result = log.Decode(image);
        EXPECT_EQ(result.count, 0);
        EXPECT_TRUE(log.bitmaps.empty());
        EXPECT_TRUE(log.records.IsEmpty());
        EXPECT_EQ(log.config.VNom, 1.0f);
    }
}

TEST(Decode6280Memory, ModesWithoutRecordsKeepOnlyBitmaps)
{
    for (std::int16_t mode : { 6, 10 }) {
        LoggerImageBuilder builder = WithScreensAndRecords();
        builder.settings.applicationMode = mode;
        builder.records.clear();
        Log log;
        EXPECT_EQ(log.Decode(builder.Build()).count, 5) << mode;
        EXPECT_TRUE(log.records.IsEmpty());
        EXPECT_EQ(log.config.appMode, 7);
        EXPECT_EQ(log.config.VNom, 230.0f);
    }
    Log empty;
    EXPECT_EQ(empty.Decode(LoggerImageBuilder().Build()).count, 0);
}

TEST(Decode6280Memory, DamagedImagesAreRefusedNamingTheSection)
{
    const Bytes good = WithScreensAndRecords().Build();
    struct Case {
        const char* name;
        std::size_t field;
        std::uint32_t value; // 32-bit fields; the counts of 16 bits take the low half
        bool wide;
        const char* section;
    };
    const auto size = static_cast<std::uint32_t>(good.size());
    const Case cases[] = {
        { "thumbnail count", kThumbnailCount, 0xFFFF, false, "thumbnails" },
        { "thumbnail offset", kThumbnailOffset, size - 100, true, "thumbnails" },
        { "screen count", kScreenCount, 60, false, "screens" },
        { "screen offset", kScreenOffset, 0xFFFFFFFF, true, "screens" },
        { "settings offset", kSettingsOffset, size - 95, true, "settings block" },
        { "record count", kRecordCount, 0xFFFFFFFF, true, "records" },
        { "records offset", kRecordsOffset, size - 64 * 3 + 1, true, "records" },
    };
    for (const Case& c : cases) {
        Bytes image = good;
        if (c.wide)
            Put32(image, c.field, c.value);
        else
            Put16(image, c.field, static_cast<std::uint16_t>(c.value));
        Log log;
        const auto result = log.Decode(image);
        EXPECT_EQ(result.count, 0) << c.name;
        EXPECT_NE(result.error.find(c.section), std::string::npos)
            << c.name << ": " << result.error;
        EXPECT_TRUE(log.bitmaps.empty()) << c.name;
        EXPECT_TRUE(log.records.IsEmpty()) << c.name;
        EXPECT_EQ(log.config.VNom, 1.0f) << c.name;
    }

    // Cut anywhere inside the records: refused, and the records made before the cut are gone.
    Bytes truncated(good.begin(), good.end() - 10);
    Log log;
    EXPECT_NE(log.Decode(truncated).error.find("records"), std::string::npos);
    EXPECT_TRUE(log.records.IsEmpty());

    // An impossible time stamp in the last record, after two good ones were added.
    Bytes badTime = good;
    badTime[good.size() - 64 + 3] = 13; // month
    Log timeLog;
    EXPECT_NE(timeLog.Decode(badTime).error.find("records"), std::string::npos);
    EXPECT_TRUE(timeLog.records.IsEmpty());
}

TEST(Decode6280Memory, ModesThatDisagreeReadTheRecordsByTheSettingsAndNameBothWhenTheyDoNotFit)
{
    struct Case {
        const char* name;
        std::int16_t settingsMode;
        std::uint16_t directoryMode;
        bool read;
    };
    // Records of a three-phase trend, laid out 64 bytes apart.
    const Case cases[] = {
        { "settings' records fit", 0, 2, true },
        { "impossible time stamp", 2, 0, false },
        { "past the image end", 7, 0, false },
    };
    for (const Case& c : cases) {
        LoggerImageBuilder builder = WithScreensAndRecords();
        builder.settings.applicationMode = c.settingsMode;
        Bytes image = builder.Build();
        Put16(image, kDirectoryMode, c.directoryMode);
        Log log;
        const auto result = log.Decode(image);
        if (c.read) {
            EXPECT_EQ(result.error, "") << c.name;
            EXPECT_EQ(log.records.Count(), 3u * 2) << c.name;
            EXPECT_EQ(log.config.appMode, 0) << c.name;
            continue;
        }
        EXPECT_EQ(result.count, 0) << c.name;
        const std::string modes = "settings name recording mode " +
            std::to_string(c.settingsMode) + ", its memory directory mode " +
            std::to_string(c.directoryMode);
        EXPECT_NE(result.error.find(modes), std::string::npos) << c.name << ": " << result.error;
        EXPECT_TRUE(log.records.IsEmpty()) << c.name;
        EXPECT_TRUE(log.bitmaps.empty()) << c.name;
    }
}

TEST(Decode6280Memory, ApplicationModeChoosesDecoderAndAppMode)
{
    struct Case {
        std::int16_t mode;
        std::int16_t wiring;
        std::int32_t appMode;
        std::uint32_t recordsPerImageRecord;
    };
    const Case cases[] = { { 2, 2, 0, 2 }, { 5, 2, 3, 0 }, { 8, 3, 1, 6 }, { 13, 2, 2, 11 } };
    for (const Case& c : cases) {
        LoggerImageBuilder builder;
        builder.settings.applicationMode = c.mode;
        builder.settings.wiring = c.wiring;
        builder.screens = { LoggerImageBuilder::Screen(Time(9, 1, 1, 0, 0, 1)) };
        builder.records.assign(2, Record(c.mode, Time(9, 3, 4, 12, 0, 0)));
        Log log;
        const auto result = log.Decode(builder.Build());
        EXPECT_EQ(result.error, "") << c.mode;
        EXPECT_EQ(log.config.appMode, c.appMode) << c.mode;
        EXPECT_EQ(log.records.Count(), 2 * c.recordsPerImageRecord) << c.mode;
        EXPECT_EQ(result.count, static_cast<int>(2 * c.recordsPerImageRecord) + 1) << c.mode;
    }
}
