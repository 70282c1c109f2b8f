// A whole logger memory image into a log: screens, settings, records, refusals.
#include "LoggerImageBuilder.h"

#include "decoders/Decode6280Memory.h"
#include "model/Configuration.h"
#include "model/DateTime.h"
#include "model/MapaDeBits.h"

#include <gtest/gtest.h>

#include <functional>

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
}

// A record or a saved screen stamped with an impossible time is left out and counted; the rest
// of the image makes the log. With nothing left, the counts are the reason of the refusal.
TEST(Decode6280Memory, ImpossibleTimesLeaveOutOnlyTheirRecordsAndScreens)
{
    const auto impossible = [](int month, int day, int hour) {
        return Time(9, month, day, hour, 0, 0);
    };
    struct Case {
        const char* name;
        std::function<void(LoggerImageBuilder&)> damage;
        std::uint32_t records; // of the image, two log records each
        std::size_t bitmaps;
        std::uint32_t undatedRecords;
        std::uint32_t undatedScreens;
    };
    const Case cases[] = {
        { "month 13 in the second record",
            [&](LoggerImageBuilder& b) { b.records[1] = Record(0, impossible(13, 4, 12)); }, 2, 5,
            1, 0 },
        { "day 32 in a thumbnail, hour 24 in a screen",
            [&](LoggerImageBuilder& b) {
                b.thumbnails[0] = LoggerImageBuilder::Screen(impossible(3, 32, 0));
                b.screens[2] = LoggerImageBuilder::Screen(impossible(3, 4, 24));
            },
            3, 3, 0, 2 },
        { "every record, month 0",
            [&](LoggerImageBuilder& b) { b.records.assign(3, Record(0, impossible(0, 4, 12))); }, 0,
            5, 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggerImageBuilder builder = WithScreensAndRecords();
        c.damage(builder);
        Log log;
        const auto result = log.Decode(builder.Build());
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.notice, "");
        EXPECT_EQ(log.records.Count(), 2 * c.records);
        EXPECT_EQ(log.bitmaps.size(), c.bitmaps);
        EXPECT_EQ(result.count, static_cast<int>(2 * c.records + c.bitmaps));
        EXPECT_EQ(result.undatedRecords, c.undatedRecords);
        EXPECT_EQ(result.undatedScreens, c.undatedScreens);
        EXPECT_EQ(log.config.appMode, 0);
    }

    LoggerImageBuilder nothing = WithScreensAndRecords();
    nothing.screens = { LoggerImageBuilder::Screen(impossible(13, 1, 1)) };
    nothing.thumbnails.clear();
    nothing.records.assign(2, Record(0, impossible(13, 4, 12)));
    Log log;
    const Configuration before = log.config;
    const auto refused = log.Decode(nothing.Build());
    EXPECT_EQ(refused.count, 0);
    EXPECT_EQ(refused.error,
        "Records without a valid time were left out of the log: 2\n"
        "Saved screens without a valid time were left out of the log: 1");
    EXPECT_TRUE(log.records.IsEmpty());
    EXPECT_TRUE(log.bitmaps.empty());
    EXPECT_TRUE(log.config == before);
}

// The records the directory lists past the image's end are left out, and counted; the whole
// ones before it make the log.
TEST(Decode6280Memory, RecordsPastTheImageEndAreLeftOutAndCounted)
{
    const Bytes good = WithScreensAndRecords().Build(); // three trend records, 64 bytes each
    const auto size = static_cast<std::uint32_t>(good.size());
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        std::uint32_t kept;
        const char* leftOut;
    };
    const Case cases[] = {
        { "cut inside the last record",
            [](Bytes& image) { image.erase(image.end() - 10, image.end()); }, 2, "1" },
        { "records offset one byte late",
            [size](Bytes& image) { Put32(image, kRecordsOffset, size - 64 * 3 + 1); }, 2, "1" },
        { "records offset past the end",
            [size](Bytes& image) { Put32(image, kRecordsOffset, size + 1); }, 0, "3" },
        { "record count too large", [](Bytes& image) { Put32(image, kRecordCount, 0xFFFFFFFF); }, 3,
            "4294967292" },
    };
    for (const Case& c : cases) {
        Bytes image = good;
        c.damage(image);
        Log log;
        const auto result = log.Decode(image);
        EXPECT_EQ(result.error, "") << c.name;
        EXPECT_EQ(log.records.Count(), c.kept * 2) << c.name;
        EXPECT_EQ(log.bitmaps.size(), 5u) << c.name;
        EXPECT_EQ(result.count, static_cast<int>(c.kept * 2 + 5)) << c.name;
        EXPECT_EQ(log.config.VNom, 230.0f) << c.name;
        EXPECT_EQ(result.notice,
            std::string("Records past the end of the downloaded memory were left out of the "
                        "log: ") +
                c.leftOut)
            << c.name;
    }
    Log whole;
    EXPECT_EQ(whole.Decode(good).notice, "");

    // With no screens to keep, a log of records that all lie past the end says why it is refused.
    LoggerImageBuilder recordsOnly = WithScreensAndRecords();
    recordsOnly.thumbnails.clear();
    recordsOnly.screens.clear();
    Bytes image = recordsOnly.Build();
    Put32(image, kRecordsOffset, static_cast<std::uint32_t>(image.size()) + 1);
    Log none;
    const Configuration before = none.config;
    const auto refused = none.Decode(image);
    EXPECT_EQ(refused.count, 0);
    EXPECT_EQ(
        refused.error, "Records past the end of the downloaded memory were left out of the log: 3");
    EXPECT_EQ(none.records.Count(), 0u);
    // Refused, so the configuration is the caller's still: no settings, mode or wiring taken.
    EXPECT_TRUE(none.config == before);
    EXPECT_EQ(none.config.appMode, 7);
}

TEST(Decode6280Memory, ModesThatDisagreeReadTheRecordsByTheSettingsAndNameBoth)
{
    struct Case {
        const char* name;
        std::int16_t settingsMode;
        std::uint16_t directoryMode;
        std::uint32_t imageRecordBytes; // what the download received per record
        std::uint32_t kept; // records of the settings' mode read
        std::uint32_t undated; // read with an impossible time
        bool modesNamed;
        const char* told; // after the modes
    };
    // Three records of the settings' mode, laid out as the download received them: sized by
    // the directory's mode.
    const Case cases[] = {
        { "settings' records fit", 0, 2, 64, 3, 0, false, "" },
        { "impossible time stamps", 2, 0, 64, 1, 2, true, "" },
        { "the directory's records are smaller", 0, 2, 40, 1, 0, true,
            "Records past the end of the downloaded memory were left out of the log: 2" },
        { "none fits", 7, 0, 64, 0, 0, true,
            "Records past the end of the downloaded memory were left out of the log: 3" },
    };
    for (const Case& c : cases) {
        LoggerImageBuilder builder = WithScreensAndRecords();
        builder.settings.applicationMode = c.settingsMode;
        Bytes image = builder.Build();
        image.erase(image.end() - 3 * (64 - c.imageRecordBytes), image.end());
        Put16(image, kDirectoryMode, c.directoryMode);
        Log log;
        const auto result = log.Decode(image);
        std::string notice;
        if (c.modesNamed)
            notice = "The logger's settings name recording mode " + std::to_string(c.settingsMode) +
                ", its memory directory mode " + std::to_string(c.directoryMode) +
                "; the records were read by the settings' mode.";
        if (*c.told) {
            notice += '\n';
            notice += c.told;
        }
        EXPECT_EQ(result.error, "") << c.name;
        EXPECT_EQ(result.notice, notice) << c.name;
        EXPECT_EQ(result.undatedRecords, c.undated) << c.name;
        const std::size_t perRecord = c.settingsMode == 7 ? 6 : 2;
        EXPECT_EQ(log.records.Count(), c.kept * perRecord) << c.name;
        EXPECT_EQ(log.bitmaps.size(), 5u) << c.name;
        EXPECT_EQ(log.config.appMode, c.settingsMode == 7 ? 1 : 0) << c.name;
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
