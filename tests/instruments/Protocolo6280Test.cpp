/*
 * Drives a logger download protocol through scripted replies and checks what it sends, what it
 * assembles and how it ends. An owner double collects sent commands, log lines, progress and the
 * finish code, while a test feeds it frames or raises time-outs. A download goes from "\r" to the
 * directory, then the header block, then the numbered pieces, and each accepted reply triggers the
 * next command. The image is laid out as soon as the directory is accepted, so pieces are written
 * into places already computed. Much of the rest covers replies that are late, damaged, refused or
 * absent, and how the resulting gaps are described.
 */
#include "LoggerFrames.h"
#include "LoggerImageBuilder.h"
#include "LoggerPieces.h"
#include "LoggerProtocolOwner.h"

#include "instruments/Protocolo6280.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using instruments::Protocolo6280;
using loggertest::Bytes;
using loggertest::LoggerFrame;
using loggertest::Owner6280;

// Builds the directory as the instrument would send it: the offset fields are left zero, because
// the protocol computes them from the counts and the mode. The int parameters are narrowed to 16
// bits, so a test should pass values that fit.
Bytes DirectoryPayload(
    int thumbnails, int screens, int mode, std::uint32_t records, std::uint32_t curves)
{
    Bytes d(decoders::kLoggerDirectoryBytes);
    loggertest::Put16(d, loggertest::kMagic, decoders::ImageMagic);
    loggertest::Put16(d, loggertest::kVersion, decoders::ImageVersion);
    loggertest::Put16(d, loggertest::kThumbnailCount, static_cast<std::uint16_t>(thumbnails));
    loggertest::Put16(d, loggertest::kScreenCount, static_cast<std::uint16_t>(screens));
    loggertest::Put16(d, loggertest::kDirectoryMode, static_cast<std::uint16_t>(mode));
    loggertest::Put32(d, loggertest::kRecordCount, records);
    loggertest::Put32(d, loggertest::kCurveCount, curves);
    return d;
}

// Reads a four-byte field of the protocol's own directory, after it has filled in the offsets. The
// 16-bit count fields need ImageField with width 2 instead.
std::uint32_t DirectoryValue(const Protocolo6280& p, std::size_t offset)
{
    return loggertest::ImageField(Bytes(p.Directory.begin(), p.Directory.end()), offset, 4);
}

// ---- layout ----

TEST(Protocolo6280, DirectoryLaysOutTheImageAndCountsThePieces)
{
    Owner6280 owner;
    owner.toDirectory();
    EXPECT_EQ(owner.sent.back(), "{100,dir,}\r");
    owner.feed(LoggerFrame(DirectoryPayload(2, 3, 1, 10, 0)));
    // The areas follow one another: the directory ends at 46, two thumbnails of 712 bytes reach
    // 1470, three screens of 712 reach 3606, and 96 bytes of settings reach 3702.
    EXPECT_EQ(DirectoryValue(owner.protocol, loggertest::kThumbnailOffset), 46u);
    EXPECT_EQ(DirectoryValue(owner.protocol, loggertest::kScreenOffset), 1470u);
    EXPECT_EQ(DirectoryValue(owner.protocol, loggertest::kSettingsOffset), 3606u);
    EXPECT_EQ(DirectoryValue(owner.protocol, loggertest::kRecordsOffset), 3702u);
    // An area without pieces gets offset 0 here rather than the address where it would have begun.
    EXPECT_EQ(DirectoryValue(owner.protocol, loggertest::kCurvesOffset), 0u);
    // Ten mode 1 records of 52 bytes take 520 bytes, and 3702 + 520 = 4222.
    EXPECT_EQ(owner.protocol.MemoryImage.size(), 4222u);
    // 2 thumbnails + 3 screens + 10 records. The settings block is fetched too but is not counted
    // as a piece.
    EXPECT_EQ(owner.protocol.PiecesExpected, 15u);
    EXPECT_TRUE(std::equal(owner.protocol.Directory.begin(), owner.protocol.Directory.end(),
        owner.protocol.MemoryImage.begin()));
    EXPECT_EQ(owner.sent.back(), "{102,rec,hdr1}\r");
}

TEST(Protocolo6280, CurvePiecesOfModeFourLieTwelveBytesApart)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 0, 4, 0, 4));
    for (int n = 0; n < 4; ++n) {
        ASSERT_EQ(owner.sent.back(), "{102,rec,crv" + std::to_string(n) + "}\r");
        // Each payload is 16 bytes long although mode 4 pieces lie 12 bytes apart, so the last
        // four bytes of a payload must not survive in the next piece's place. The fill value tells
        // the pieces apart.
        owner.feed(LoggerFrame(Bytes(16, static_cast<std::uint8_t>(0xA0 + n))));
    }
    ASSERT_EQ(owner.finished, 'F');
    const auto& image = owner.protocol.MemoryImage;
    const std::size_t curves = DirectoryValue(owner.protocol, loggertest::kCurvesOffset);
    // Space is reserved at 16 bytes a piece, 4 * 16 = 64, whatever the spacing used within it.
    ASSERT_EQ(image.size(), curves + 64);
    // The four pieces take 4 * 12 = 48 bytes; byte 25, for example, belongs to piece 25 / 12 = 2
    // and holds 0xA2.
    for (std::size_t i = 0; i < 48; ++i)
        EXPECT_EQ(image[curves + i], 0xA0 + i / 12) << i;
    // The 64 - 48 = 16 reserved bytes that no piece reaches stay zero, including after the last
    // piece with its 16-byte payload.
    EXPECT_TRUE(std::all_of(image.end() - 16, image.end(), [](auto b) { return b == 0; }));
}

// ---- the whole download ----

TEST(Protocolo6280, DownloadAssemblesTheImageTheInstrumentHolds)
{
    for (const int mode : { 0, 5, 7, 16 }) {
        loggertest::LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(mode);
        for (int n = 0; n < 3; ++n) {
            // Mode 16 records are empty: nothing to stamp.
            Bytes record = mode == 16
                ? Bytes()
                : loggertest::Record(mode, loggertest::Time(9, 3, 4, 10, 0, n));
            // The first ten bytes are kept as Record made them; the rest gets a value of its own
            // per record, so records stored in the wrong order would show up in the comparison.
            if (!record.empty())
                std::fill(record.begin() + 10, record.end(), static_cast<std::uint8_t>(n + 1));
            builder.records.push_back(record);
        }
        builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 11, 0, 0)));
        builder.thumbnails.push_back(Bytes(decoders::kLoggerScreenBytes, 0x33));
        // Mode 5 pieces are 8 bytes wide: two of them fill 16 of the 32 bytes reserved, so the
        // downloaded image is 16 bytes longer than the built one.
        if (mode == 5)
            builder.curvePieces.assign(2, Bytes(8, 0xF0));
        const Bytes image = builder.Build();

        Owner6280 owner;
        owner.serve(image);
        owner.protocol.Start();
        owner.pump();
        ASSERT_EQ(owner.finished, 'F') << mode;
        // A copy, so that cutting it to the built image's length below leaves the protocol's own
        // image alone.
        Bytes got = owner.protocol.MemoryImage;
        // The curve area is laid out at 16 bytes a piece; the narrower pieces leave zeros.
        ASSERT_GE(got.size(), image.size()) << mode;
        EXPECT_TRUE(std::all_of(got.begin() + image.size(), got.end(), [](auto b) { return !b; }));
        got.resize(image.size());
        EXPECT_EQ(got, image) << mode;
        EXPECT_EQ(owner.progress.back(), 100);
        EXPECT_EQ(owner.protocol.PiecesReceived, owner.protocol.PiecesExpected);
    }
}

TEST(Protocolo6280, FirstRecordReportsOneShareOfTheExpectedPieces)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 1, 0, 6, 0));
    // Drops whatever was reported on the way to the records, so that front() is the report for the
    // first record.
    owner.progress.clear();
    owner.feed(LoggerFrame(Bytes(64, 1)));
    ASSERT_FALSE(owner.progress.empty());
    // Six records and one screen make seven pieces, and integer division gives 100 / 7 = 14.
    EXPECT_EQ(owner.progress.front(), 100 / 7);
}

// ---- frames on the line ----

TEST(Protocolo6280, FrameInSeveralPartsIsHandledOnceWhenComplete)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 0, 0, 2, 0));
    const std::string frame = LoggerFrame(Bytes(64, 9));
    // Taken after the request for record 0 went out, so any growth means that the protocol has
    // acted on the frame.
    const std::size_t before = owner.sent.size();
    // Five bytes end inside the nine-character "{102,dat," head, so the protocol has to wait
    // before it can even tell what kind of reply this is.
    owner.feed(frame.substr(0, 5));
    owner.feed(frame.substr(5, 30));
    EXPECT_EQ(owner.sent.size(), before);
    owner.feed(frame.substr(35));
    ASSERT_EQ(owner.sent.size(), before + 1);
    EXPECT_EQ(owner.sent.back(), "{102,rec,rec1}\r");
}

TEST(Protocolo6280, GarbageBeforeAFrameIsWornAwayOneByteAnArrival)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 0, 0, 2, 0));
    const std::string frame = LoggerFrame(Bytes(64, 9));
    // Two stray bytes need two arrivals to go: the first takes the "x", the second the "y", and
    // the third part then completes a frame that starts at the front of the buffer. Fed in one
    // part, the same bytes would not exercise this.
    owner.feed("xy" + frame.substr(0, 20));
    owner.feed(frame.substr(20, 20));
    owner.feed(frame.substr(40));
    EXPECT_EQ(owner.sent.back(), "{102,rec,rec1}\r");
    // With no thumbnails or screens, record 0 starts right after the 46-byte directory and the
    // 96-byte settings.
    const auto record = owner.protocol.MemoryImage.begin() + 46 + 96;
    EXPECT_TRUE(std::all_of(record, record + 64, [](auto b) { return b == 9; }));
}

TEST(Protocolo6280, SwappedCrcAsksForTheSameRecordAgain)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 0, 0, 2, 0));
    Bytes record(64, 0);
    // If both CRC bytes were equal, swapping them would leave the frame valid and nothing would be
    // tested.
    record[0] = 1; // makes the two CRC bytes differ
    owner.feed(loggertest::SwapCrc(LoggerFrame(record)));
    // A sentence, not the frame's bytes.
    EXPECT_EQ(owner.log.back(), "CRC Mismatch: record 1 of 2 is asked for again");
    EXPECT_TRUE(std::none_of(owner.log.begin(), owner.log.end(),
        [](const std::string& line) { return line.find("{102") != std::string::npos; }));
    EXPECT_EQ(owner.sent.back(), "{102,rec,rec0}\r");
    // The index already points past the piece being waited for, so it is 1 while rec0 is
    // outstanding. A repeat must leave it there. The log counts from one, hence "record 1" for
    // rec0.
    EXPECT_EQ(owner.protocol.PieceIndex, 1);
    owner.feed(LoggerFrame(record));
    EXPECT_EQ(owner.sent.back(), "{102,rec,rec1}\r");
}

TEST(Protocolo6280, MoreBytesThanTheFrameAnnouncesWaitForTheTimeOut)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 0, 0, 2, 0));
    const std::size_t before = owner.sent.size();
    // The surplus makes the length wrong, so the frame is neither stored nor answered with a new
    // command at once; asking again is left to the timer.
    owner.feed(LoggerFrame(Bytes(64, 9)) + "}\r");
    EXPECT_EQ(owner.sent.size(), before);
    EXPECT_TRUE(owner.logged("Too Many Bytes received"));
}

TEST(Protocolo6280, FrameLongerThanTheReceiveBufferIsDropped)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 0, 0, 2, 0));
    std::string head = "{102,dat,";
    // The explicit length 4 is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    head += std::string("\xFF\xFF\x00\x00", 4);
    owner.feed(head + std::string(20, 'a') + "}\r");
    // The buffer is emptied, so the bytes of the oversized frame cannot sit in front of the next
    // reply.
    EXPECT_EQ(owner.protocol.ReceivedCount, 0u);
    EXPECT_TRUE(owner.logged("Frame too long for the receive buffer"));
}

// ---- refusals and bounds ----

// A piece refused or failing its check five times in a row is left out: the download goes on.
// Records and curve pieces keep their places, the missing one's bytes zero; the screens after
// it close the gap, and the image's directory counts those that arrived.
TEST(Protocolo6280, PieceRejectedFiveTimesIsLeftOutAndTheDownloadGoesOn)
{
    Bytes badCrc(64, 0);
    badCrc[0] = 1; // makes the two CRC bytes differ
    // One row per way of losing piece 0 of two. For records and curve pieces the count stays 2 and
    // piece 1 is looked for in slot 1; for screens the count drops to 1 and piece 1 moves to slot
    // 0.
    struct Case {
        const char* name;
        Bytes directory; // two pieces of the kind
        std::string reply; // to piece 0, each time
        std::uint32_t pieceBytes;
        std::size_t countField, countWidth, offsetField;
        std::uint32_t countAfter; // in the image's directory
        std::uint32_t slot; // where piece 1 lies
        const char* lacking;
    };
    const Case cases[] = {
        { "record {fail}", DirectoryPayload(0, 0, 0, 2, 0), "{fail}\r\n", 64,
            loggertest::kRecordCount, 4, loggertest::kRecordsOffset, 2, 1,
            "Records the logger did not send were left out of the log: no. 1 of 2" },
        { "record swapped CRC", DirectoryPayload(0, 0, 0, 2, 0),
            loggertest::SwapCrc(LoggerFrame(badCrc)), 64, loggertest::kRecordCount, 4,
            loggertest::kRecordsOffset, 2, 1,
            "Records whose data from the instrument kept failing its check were left out of "
            "the log: no. 1 of 2" },
        { "screen {empty}", DirectoryPayload(0, 2, 0, 0, 0), "{empty}\r\n", 712,
            loggertest::kScreenCount, 2, loggertest::kScreenOffset, 1, 0,
            "Screens the logger did not send were left out of the log: no. 1 of 2" },
        { "curve piece {fail}", DirectoryPayload(0, 0, 4, 0, 2), "{fail}\r\n", 12,
            loggertest::kCurveCount, 4, loggertest::kCurvesOffset, 2, 1,
            "Curve pieces the logger did not send were left out of the log: no. 1 of 2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner6280 owner;
        owner.toRecords(c.directory);
        // The request for piece 0, which must come back unchanged after each rejection until the
        // limit is reached.
        const std::string command = owner.sent.back();
        for (int n = 0; n < Protocolo6280::PieceRepeatLimit; ++n) {
            EXPECT_EQ(owner.sent.back(), command);
            owner.feed(c.reply);
        }
        // The last rejection makes the protocol move on to piece 1 instead of repeating or ending.
        ASSERT_NE(owner.sent.back(), command);
        owner.feed(LoggerFrame(Bytes(c.pieceBytes, 0x5A)));
        ASSERT_EQ(owner.finished, 'F');
        // A piece given up on counts as received here, since otherwise the total would never be
        // reached and progress would stop short of 100.
        EXPECT_EQ(owner.protocol.PiecesReceived, owner.protocol.PiecesExpected);
        const Bytes& image = owner.protocol.MemoryImage;
        EXPECT_EQ(loggertest::ImageField(image, c.countField, c.countWidth), c.countAfter);
        // For the curve row this is the area's offset + 1 * 12; for the screen row it is the
        // offset itself, because the second screen has taken the first one's place.
        const std::size_t at =
            loggertest::ImageField(image, c.offsetField, 4) + c.slot * c.pieceBytes;
        EXPECT_TRUE(std::all_of(image.begin() + at, image.begin() + at + c.pieceBytes,
            [](auto b) { return b == 0x5A; }));
        // The wording depends on the cause: a refusal reads as not sent, a failed CRC as data that
        // kept failing its check.
        EXPECT_EQ(owner.protocol.Lacking(), c.lacking);
    }
}

// A record the logger never gives is left zero in its own place, and every other record lies
// where the whole image has it: a record's place sets its half-second, and record 0's curve
// address is where every event's curve is found from.
TEST(Protocolo6280, RecordNeverReceivedLeavesItsPlaceEmptyAndMovesNoOther)
{
    for (const int mode : { 0, 3 }) {
        for (const std::uint32_t lost : { 0u, 1u, 2u }) {
            SCOPED_TRACE(std::to_string(mode) + ": record " + std::to_string(lost));
            loggertest::LoggerImageBuilder builder;
            builder.settings.applicationMode = static_cast<std::int16_t>(mode);
            builder.settings.intervalCode = 100;
            for (int n = 0; n < 3; ++n) {
                // n / 2 gives seconds 0, 0 and 1, so two records share a second and only their
                // order tells the halves apart. Closing a gap would therefore shift the time of
                // the records behind it.
                Bytes record = loggertest::Record(mode, loggertest::Time(9, 3, 4, 10, 0, n / 2));
                std::fill(record.begin() + 10, record.end(), static_cast<std::uint8_t>(n + 1));
                builder.records.push_back(record);
            }
            builder.curvePieces.assign(2, Bytes(16, 0xF0));
            const Bytes image = builder.Build();

            Owner6280 owner;
            owner.serveRefusing(image, { "{102,rec,rec" + std::to_string(lost) + "}" });
            owner.protocol.Start();
            owner.pump();
            ASSERT_EQ(owner.finished, 'F');
            Bytes expected = image;
            const std::size_t size = builder.records[0].size();
            const std::size_t at =
                loggertest::ImageField(image, loggertest::kRecordsOffset, 4) + lost * size;
            // The expected image is the complete one with just the lost record blanked. With
            // 64-byte records and record 2 lost, the zeros start 128 bytes into the record area.
            std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(at), size, 0);
            Bytes got = owner.protocol.MemoryImage;
            got.resize(expected.size());
            EXPECT_EQ(got, expected);
            EXPECT_EQ(owner.protocol.Lacking(),
                "Records the logger did not send were left out of the log: no. " +
                    std::to_string(lost + 1) + " of 3");
        }
    }
}

TEST(Protocolo6280, DirectoriesThatCannotBeLaidOutEndTheDownload)
{
    // An empty finished value means the download has not ended on this first reply: the directory
    // request is still the last command sent and may be repeated.
    struct Case {
        const char* name;
        std::string reply;
        std::optional<int> finished;
    };
    Bytes shortDirectory = DirectoryPayload(0, 0, 0, 1, 0);
    // One byte fewer than the 38 that are enough for the fields in use.
    shortDirectory.resize(37);
    // Modes 6 and 17 are refused because records are present and their size is not known. The huge
    // count needs arithmetic wider than 32 bits: with 64-byte records, for instance, 142 +
    // 0xFFFFFFFF * 64 would wrap to 78 and look like a small image.
    const Case cases[] = {
        { "busy", "{busy}\r\n", Protocolo6280::FinishedBusy },
        { "mode 6 with records", LoggerFrame(DirectoryPayload(0, 0, 6, 1, 0)),
            Protocolo6280::FinishedUnknownLayout },
        { "mode 17 with records", LoggerFrame(DirectoryPayload(0, 0, 17, 1, 0)),
            Protocolo6280::FinishedUnknownLayout },
        { "gigabytes of records", LoggerFrame(DirectoryPayload(0, 0, 7, 0xFFFFFFFF, 0)),
            Protocolo6280::FinishedDamagedDirectory },
        { "directory of 37 bytes", LoggerFrame(shortDirectory), std::nullopt },
        { "fail", "{fail}\r\n", std::nullopt },
    };
    for (const Case& c : cases) {
        Owner6280 owner;
        owner.toDirectory();
        owner.feed(c.reply);
        EXPECT_EQ(owner.finished, c.finished) << c.name;
        EXPECT_EQ(owner.sent.back(), "{100,dir,}\r") << c.name;
        EXPECT_TRUE(owner.protocol.MemoryImage.empty()) << c.name;
    }
}

TEST(Protocolo6280, LongerDirectoryIsReadFromItsFirstFields)
{
    Bytes longer = DirectoryPayload(2, 3, 1, 10, 0);
    // The 0xEE tail would disturb the offsets or the image size if anything beyond the known
    // fields were used; the results have to equal those for the directory of normal length.
    longer.resize(longer.size() + 14, 0xEE);
    Owner6280 owner;
    owner.toDirectory();
    owner.feed(LoggerFrame(longer));
    EXPECT_FALSE(owner.finished);
    EXPECT_EQ(owner.sent.back(), "{102,rec,hdr1}\r");
    EXPECT_EQ(DirectoryValue(owner.protocol, loggertest::kRecordsOffset), 3702u);
    EXPECT_EQ(owner.protocol.MemoryImage.size(), 4222u);
    EXPECT_EQ(owner.protocol.PiecesExpected, 15u);
}

TEST(Protocolo6280, DirectoryEndingAfterItsUsedFieldsIsRead)
{
    // 38 bytes end just before the four-byte field at 38, and 40 bytes end in the middle of it, so
    // both a missing and a half-sent field are covered.
    for (const std::size_t size : { 38u, 40u }) {
        Bytes shorter = DirectoryPayload(2, 3, 1, 10, 0);
        shorter.resize(size);
        Owner6280 owner;
        owner.toDirectory();
        owner.feed(LoggerFrame(shorter));
        EXPECT_FALSE(owner.finished) << size;
        EXPECT_EQ(owner.sent.back(), "{102,rec,hdr1}\r") << size;
        EXPECT_EQ(DirectoryValue(owner.protocol, loggertest::kRecordsOffset), 3702u) << size;
        EXPECT_EQ(owner.protocol.MemoryImage.size(), 4222u) << size;
        // The reserved fields it lacks are zeros, not what the frame's tail left there.
        EXPECT_EQ(DirectoryValue(owner.protocol, 38), 0u) << size;
        EXPECT_EQ(DirectoryValue(owner.protocol, 42), 0u) << size;
    }
}

TEST(Protocolo6280, ShortDirectoryIsAskedForAgainThenEndsAsDamaged)
{
    Bytes shorter = DirectoryPayload(0, 0, 0, 1, 0);
    shorter.resize(30);
    Owner6280 owner;
    owner.toDirectory();
    // The first request plus four repeats make five; the fifth short reply ends the download as
    // damaged without a sixth request.
    for (int n = 0; n < 5; ++n) {
        ASSERT_FALSE(owner.finished) << n;
        owner.feed(LoggerFrame(shorter));
    }
    EXPECT_EQ(std::count(owner.sent.begin(), owner.sent.end(), "{100,dir,}\r"), 5);
    EXPECT_EQ(owner.finished, Protocolo6280::FinishedDamagedDirectory);

    // A short directory and then silence is a broken line, told by the timer.
    Owner6280 silent;
    silent.toDirectory();
    silent.feed(LoggerFrame(shorter));
    EXPECT_TRUE(silent.timerArmed);
    // Stops as soon as the download has ended, so no time-out is raised on a finished protocol.
    for (int n = 0; n < 5 && !silent.finished; ++n)
        silent.protocol.TimedOut();
    // Code 0 stands for a line gone silent. The earlier short reply must not turn this ending into
    // a damaged directory.
    EXPECT_EQ(silent.finished, 0);
}

// Silence to a piece while the line is up: the logger lacks it, and the download goes on
// without it, asking for every later piece, however many in a row went unanswered before.
// Silence to "\r" too is a broken line.
TEST(Protocolo6280, UnansweredPiecesOnALiveLineAreLeftOut)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 1, 0, 7, 0));
    // Five sends unanswered, then "\r" answered.
    const auto silence = [&owner] {
        for (int n = 0; n < 5; ++n)
            owner.protocol.TimedOut();
        // A failed ASSERT leaves only this lambda, not the test, so the checks after each call are
        // needed as well.
        ASSERT_FALSE(owner.finished);
        ASSERT_EQ(owner.sent.back(), "\r");
        EXPECT_TRUE(owner.timerArmed);
        // The reply to "\r" shows that the line is up, and the protocol then gives up the silent
        // piece and asks for the next one.
        owner.feed("{ok}\r\n");
    };
    const auto record = [](std::uint8_t fill) { return LoggerFrame(Bytes(64, fill)); };
    owner.feed(record(0xA0)); // record 1
    silence(); // record 2, alone
    ASSERT_EQ(owner.sent.back(), "{102,rec,rec2}\r");
    owner.feed(record(0xA2));
    silence(); // record 4
    ASSERT_EQ(owner.sent.back(), "{102,rec,rec4}\r");
    silence(); // record 5
    ASSERT_EQ(owner.sent.back(), "{102,rec,rec5}\r");
    silence(); // record 6: three in a row
    ASSERT_EQ(owner.sent.back(), "{102,rec,rec6}\r");
    owner.feed(record(0xA6));
    ASSERT_EQ(owner.sent.back(), "{102,rec,scr0}\r");
    owner.feed(LoggerFrame(Bytes(712, 0x33)));
    ASSERT_EQ(owner.finished, 'F');
    EXPECT_EQ(owner.progress.back(), 100);
    const Bytes& image = owner.protocol.MemoryImage;
    // The count still says 7 although four records are missing, because records keep their places.
    EXPECT_EQ(loggertest::ImageField(image, loggertest::kRecordCount, 4), 7u);
    const std::size_t records = loggertest::ImageField(image, loggertest::kRecordsOffset, 4);
    EXPECT_EQ(image[records], 0xA0);
    EXPECT_EQ(image[records + 64], 0);
    EXPECT_EQ(image[records + 128], 0xA2);
    // Records 4 to 6 lie from 3 * 64 = 192 up to 6 * 64 = 384 and stay zero.
    EXPECT_TRUE(std::all_of(image.begin() + records + 192, image.begin() + records + 384,
        [](auto b) { return b == 0; }));
    EXPECT_EQ(image[records + 384], 0xA6);
    EXPECT_EQ(owner.protocol.Lacking(),
        "Records the logger did not send were left out of the log: no. 2, 4-6 of 7");

    Owner6280 broken;
    broken.toRecords(DirectoryPayload(0, 0, 0, 3, 0));
    for (int n = 0; n < 5; ++n)
        broken.protocol.TimedOut();
    EXPECT_EQ(broken.sent.back(), "\r");
    // The sixth time-out in a row falls on the "\r" itself, and that ends the download instead of
    // skipping a record.
    broken.protocol.TimedOut();
    EXPECT_EQ(broken.finished, 0);
}

// A logger that leaves a long run of its directory's pieces unanswered would cost 7.5 s a
// piece: after the limit in a row the rest of that kind is not asked for, and said apart, with
// why; the next kind is asked for as ever. An answer in between starts the count again.
TEST(Protocolo6280, LongSilentRunLeavesTheRestOfItsKindUnasked)
{
    constexpr int limit = Protocolo6280::SilentRunLimit;
    Owner6280 owner;
    // The ten records beyond 2 * limit are the ones never asked for. Were the limit 20, records
    // 1-19 would be silent, 20 sent, 21-40 silent and 41-50 unasked.
    owner.toRecords(DirectoryPayload(0, 1, 0, 2 * limit + 10, 0));
    const auto silence = [&owner] {
        for (int n = 0; n < 5; ++n)
            owner.protocol.TimedOut();
        owner.feed("{ok}\r\n");
    };
    for (int n = 0; n < limit - 1; ++n) // records 1 to limit - 1
        silence();
    // Placed one short of the limit: had the count not started again here, the next silent record
    // would already end the run of records.
    owner.feed("{fail}\r\n"); // an answer: refused once, asked again and sent
    owner.feed(LoggerFrame(Bytes(64, 0xA0)));
    for (int n = 0; n < limit; ++n)
        silence();
    ASSERT_EQ(owner.sent.back(), "{102,rec,scr0}\r");
    // Commands count from zero, so rec(2 * limit) is record 2 * limit + 1, the first of those left
    // unasked.
    EXPECT_EQ(std::count(owner.sent.begin(), owner.sent.end(),
                  "{102,rec,rec" + std::to_string(2 * limit) + "}\r"),
        0);
    owner.feed(LoggerFrame(Bytes(712, 0x33)));
    ASSERT_EQ(owner.finished, 'F');
    // Pieces that were never asked for also count as dealt with, so progress still reaches 100.
    EXPECT_EQ(owner.progress.back(), 100);
    const std::string total = std::to_string(2 * limit + 10);
    EXPECT_EQ(owner.protocol.Lacking(),
        "Records the logger did not send were left out of the log: no. 1-" +
            std::to_string(limit - 1) + ", " + std::to_string(limit + 1) + "-" +
            std::to_string(2 * limit) + " of " + total +
            "\nRecords that were not asked for, since the logger had left " +
            std::to_string(limit) + " of them in a row unanswered, were left out of the log: no. " +
            std::to_string(2 * limit + 1) + "-" + total + " of " + total);
}

TEST(Protocolo6280, ModeWithoutLayoutButNoRecordsStillDownloadsItsScreens)
{
    Owner6280 owner;
    // Mode 6 ends the download when there are records to lay out; with none, the record size is
    // not needed and the screens can be fetched.
    owner.toRecords(DirectoryPayload(0, 1, 6, 0, 0));
    EXPECT_EQ(owner.sent.back(), "{102,rec,scr0}\r");
}

// A long list of scattered pieces names its first twenty runs and how many were left out in
// all; once it stopped at the "..." and the count was the directory's.
TEST(Protocolo6280, LongListOfLeftOutPiecesSaysHowManyInAll)
{
    Owner6280 owner;
    owner.toRecords(DirectoryPayload(0, 1, 0, 50, 0));
    const auto record = [](std::uint8_t fill) { return LoggerFrame(Bytes(64, fill)); };
    for (int n = 1; n <= 50; n += 2) {
        owner.feed(record(0xA0)); // record n
        // Skips the silence for record 50, so the losses are the even numbers 2 to 48, which makes
        // 24. Each is a run of its own, and an answered record between them keeps the silent-run
        // limit out of play.
        if (n == 49)
            break;
        for (int k = 0; k < 5; ++k) // record n + 1 unanswered, alone
            owner.protocol.TimedOut();
        owner.feed("{ok}\r\n");
    }
    owner.feed(record(0xA0)); // record 50
    ASSERT_EQ(owner.sent.back(), "{102,rec,scr0}\r");
    owner.feed(LoggerFrame(Bytes(712, 0x33)));
    ASSERT_EQ(owner.finished, 'F');
    // Twenty runs reach number 40; the total of 24 stands in front of the list because the four
    // after it are hidden by the "...".
    EXPECT_EQ(owner.protocol.Lacking(),
        "Records the logger did not send were left out of the log: 24, no. 2, 4, 6, 8, 10, 12, "
        "14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, ... of 50");
}

TEST(Protocolo6280, UnansweredCommandIsSentFiveTimesThenTheDownloadEnds)
{
    Owner6280 owner;
    owner.protocol.Start();
    EXPECT_TRUE(owner.timerArmed);
    // Start has sent "\r" once, and four time-outs repeat it, for five sends in all. TimedOut
    // returns true as long as the download goes on.
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(owner.protocol.TimedOut());
    EXPECT_EQ(std::count(owner.sent.begin(), owner.sent.end(), "\r"), 5);
    EXPECT_FALSE(owner.finished);
    // The fifth time-out sends nothing more: it returns false and finishes with 0.
    EXPECT_FALSE(owner.protocol.TimedOut());
    EXPECT_EQ(owner.finished, 0);
}

TEST(Protocolo6280, StrayRepliesToTheDirectoryDoNotKeepTheResendsGoing)
{
    for (const char* reply : { "{102,dir}\r\n", "{fail}\r\n" }) {
        Owner6280 owner;
        owner.toDirectory();
        // Each round has a useless reply followed by a time-out. If such a reply reset the send
        // count, the requests would exceed five and the download would not end.
        for (int n = 0; n < 5 && !owner.finished; ++n) {
            owner.feed(reply);
            owner.protocol.TimedOut();
        }
        EXPECT_EQ(owner.finished, 0) << reply;
        EXPECT_EQ(std::count(owner.sent.begin(), owner.sent.end(), "{100,dir,}\r"), 5) << reply;
    }
}

TEST(Protocolo6280, ClassifiesRepliesByTheirBeginning)
{
    // Negative codes cover refusals and unrecognised text, with -4 for anything that matches no
    // known beginning, the empty string included. The bare "{102,dat," gives 2 although no data
    // follows, since completeness of the frame is not judged here.
    const std::pair<const char*, int> cases[] = {
        { "{ok}\r\n", 1 },
        { "{empty}\r\n", 0 },
        { "{busy}\r\n", -1 },
        { "{fail}\r\n", -2 },
        { "{102,dat,", 2 },
        { "ok", -4 },
        { "", -4 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Protocolo6280::ClassifyReply(text), expected) << text;
}

} // namespace
