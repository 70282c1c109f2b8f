// A whole logger memory image into a log: screens, settings, records, refusals.
#include "LoggerImageBuilder.h"
#include "tests/support/RecordFieldText.h"

#include "decoders/Decode6280Memory.h"
#include "model/Configuration.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/MapaDeBits.h"
#include "model/PerfilRMS.h"
#include "model/RecordKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
        "Records without a valid time were left out of the log: no. 1-2 of 2\n"
        "Screens without a valid time were left out of the log: no. 1 of 1");
    EXPECT_TRUE(log.records.IsEmpty());
    EXPECT_TRUE(log.bitmaps.empty());
    EXPECT_TRUE(log.config == before);
}

// Each record or saved screen left out for an impossible time is named by its number and the
// time of the last one kept before it, in the user's formats; a long list names its first runs
// and how many in all.
TEST(Decode6280Memory, ImpossibleTimesAreNamedByNumberAndTheTimeBefore)
{
    struct Case {
        const char* name;
        std::uint32_t records; // one a second from 12:00:00
        std::vector<std::uint32_t> impossible; // from 0
        bool thumbnail; // the second thumbnail impossible too
        const char* told;
        const char* ends;
    };
    std::vector<std::uint32_t> scattered;
    for (std::uint32_t n = 2; n < 50; n += 2)
        scattered.push_back(n);
    const Case cases[] = {
        { "first and a run", 30, { 0, 4, 5 }, true,
            "Records without a valid time were left out of the log: no. 1, 5-6 (after 04/03/2009 "
            "12:00:03) of 30\n"
            "Thumbnails without a valid time were left out of the log: no. 2 (after 01/01/2009 "
            "00:00:01) of 2",
            " of 2" },
        { "scattered", 50, scattered, false,
            "Records without a valid time were left out of the log: 24, no. 3 (after 04/03/2009 "
            "12:00:01), 5 (after 04/03/2009 12:00:03), 7 (after 04/03/2009 12:00:05)",
            "41 (after 04/03/2009 12:00:39), ... of 50" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggerImageBuilder builder = WithScreensAndRecords();
        builder.records.clear();
        for (std::uint32_t n = 0; n < c.records; ++n)
            builder.records.push_back(
                Record(0, Time(9, 3, 4, 12, static_cast<int>(n / 60), static_cast<int>(n % 60))));
        for (const std::uint32_t n : c.impossible)
            builder.records[n] = Record(0, Time(9, 13, 4, 12, 0, 0));
        if (c.thumbnail)
            builder.thumbnails[1] = LoggerImageBuilder::Screen(Time(9, 1, 32, 0, 0, 2));
        Log log;
        const auto result = log.Decode(builder.Build());
        EXPECT_EQ(result.undatedRecords, c.impossible.size());
        EXPECT_TRUE(result.undatedNotice.starts_with(c.told)) << result.undatedNotice;
        EXPECT_TRUE(result.undatedNotice.ends_with(c.ends)) << result.undatedNotice;
    }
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

// ---- a record left out moves no other ----

namespace {

using test_support::LogTexts;

// Eight transitions of three phases in event mode 3: a dip of phase 1 (records 0 and 2), a
// swell of phase 2 (1 and 4), a dip of phase 3 (3 and 5), an interruption of phase 1 (6 and
// 7), each with a curve of its own among pieces whose counts differ, so that a curve found
// at another place shows.
LoggerImageBuilder EventImage()
{
    struct Transition {
        int transition, phase, piece;
    };
    const Transition transitions[] = { { 0, 1, 0 }, { 1, 2, 3 }, { 3, 1, 5 }, { 0, 3, 8 },
        { 3, 2, 10 }, { 3, 3, 12 }, { 2, 1, 14 }, { 3, 1, 16 } };
    LoggerImageBuilder builder;
    builder.settings.applicationMode = 3;
    int second = 0;
    for (const Transition& t : transitions) {
        Bytes r = Record(3, Time(9, 3, 4, 12, 0, second));
        Put16(r, 10, static_cast<std::uint16_t>(second % 4)); // 200-ms blocks
        Put(r, 12, static_cast<std::int16_t>(second % 3)); // cycles
        Put(r, 14, static_cast<std::int16_t>(t.transition));
        Put(r, 16, static_cast<std::int16_t>(t.phase));
        Put32(r, 18, 90000u - static_cast<std::uint32_t>(t.piece) * 16);
        builder.records.push_back(r);
        second += 2;
    }
    for (int n = 0; n < 16 + 240; ++n) {
        Bytes piece(16);
        Put16(piece, 0, 0xFFF0);
        for (int p = 0; p < 3; ++p) {
            Put16(piece, 2 + 2 * static_cast<std::size_t>(p),
                static_cast<std::uint16_t>(1000 + 37 * n + p));
            Put16(piece, 8 + 2 * static_cast<std::size_t>(p),
                static_cast<std::uint16_t>(3000 + 41 * n + p));
        }
        builder.curvePieces.push_back(piece);
    }
    return builder;
}

// Six trend records at the 0.5 s interval, two a second; `firstIsHalf`: record 0 is the half
// of its second, record 1 starts the next.
LoggerImageBuilder HalfSecondImage(bool firstIsHalf)
{
    LoggerImageBuilder builder;
    builder.settings.intervalCode = 100;
    for (int n = 0; n < 6; ++n)
        builder.records.push_back(
            ThreePhaseTrendRecord(Time(9, 3, 4, 12, 0, (n + (firstIsHalf ? 1 : 0)) / 2),
                static_cast<std::uint16_t>(17600 + 10 * n), static_cast<std::uint16_t>(4990 + n)));
    return builder;
}

} // namespace

// Whether a record was never received (the download leaves its place zero) or bears an
// impossible time, every other record keeps the values, the time to the millisecond and the
// curve it has in the whole image; only the events the left-out transition belongs to go.
// Without record 0, by whose curve address every curve is found, the events are kept without
// curves rather than with another event's.
TEST(Decode6280Memory, RecordLeftOutMovesNoOtherRecordsTimeValuesOrCurve)
{
    enum class Damage { Impossible, NotReceived };
    struct Case {
        const char* name;
        LoggerImageBuilder whole;
        std::size_t record; // damaged
        Damage damage;
        std::vector<std::uint32_t> gone; // log records of the whole image that go with it
        bool curvesGo = false;
    };
    // The whole event image gives, in order, each event after its profile: the dip of phase 1
    // (0, 1), the swell of phase 2 (2, 3), the dip of phase 3 (4, 5), the interruption of
    // phase 1 (6, 7).
    const Case cases[] = {
        { "event record 0, impossible time", EventImage(), 0, Damage::Impossible, { 0, 1 } },
        { "event record 0, not received", EventImage(), 0, Damage::NotReceived, { 0, 1 }, true },
        { "middle event record, impossible time", EventImage(), 4, Damage::Impossible, { 2, 3 } },
        { "middle event record, not received", EventImage(), 4, Damage::NotReceived, { 2, 3 } },
        { "last event record, impossible time", EventImage(), 7, Damage::Impossible, { 6, 7 } },
        { "last event record, not received", EventImage(), 7, Damage::NotReceived, { 6, 7 } },
        { "0.5 s, record 0 impossible", HalfSecondImage(false), 0, Damage::Impossible, { 0, 1 } },
        { "0.5 s, record 0 impossible, it the half", HalfSecondImage(true), 0, Damage::Impossible,
            { 0, 1 } },
        { "0.5 s, record 1 not received", HalfSecondImage(false), 1, Damage::NotReceived,
            { 2, 3 } },
        { "0.5 s, record 3 not received", HalfSecondImage(true), 3, Damage::NotReceived, { 6, 7 } },
        { "0.5 s, last record impossible", HalfSecondImage(false), 5, Damage::Impossible,
            { 10, 11 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log whole;
        ASSERT_GT(whole.Decode(c.whole.Build()).count, 0);
        LoggerImageBuilder damaged = c.whole;
        Bytes& record = damaged.records[c.record];
        if (c.damage == Damage::Impossible)
            std::fill(record.begin() + 2, record.begin() + 8, std::uint8_t { 0xFF });
        else
            std::fill(record.begin(), record.end(), std::uint8_t { 0 });
        Log log;
        const LoggerDecodeResult result = log.Decode(damaged.Build());

        std::vector<std::string> expected;
        const std::vector<std::string> wholeTexts = LogTexts(whole.records, !c.curvesGo);
        for (std::uint32_t i = 0; i < wholeTexts.size(); ++i)
            if (std::find(c.gone.begin(), c.gone.end(), i) == c.gone.end() &&
                !(c.curvesGo && whole.records.Get(i)->kindTag == PerfilRMS::KindTag))
                expected.push_back(wholeTexts[i]);
        EXPECT_EQ(LogTexts(log.records, !c.curvesGo), expected);
        // Those never received the download names; only an impossible time is counted here.
        EXPECT_EQ(result.undatedRecords, c.damage == Damage::Impossible ? 1u : 0u);
        EXPECT_EQ(result.notice,
            c.curvesGo ? "The first event record was not received, and the event profiles are "
                         "found by it: the events were kept without their RMS profiles and "
                         "extreme values."
                       : "");
        for (std::uint32_t i = 0; c.curvesGo && i < log.records.Count(); ++i) {
            if (log.records.Get(i)->kindTag != Interrupcion::KindTag) {
                EXPECT_EQ(static_cast<const Dip*>(log.records.Get(i))->extremeValue, -1.0f);
            }
        }
    }
}
