/*
 * Checks the conversion between calendar parts and day numbers, the time limits for records and
 * screens, and the reading and writing of a stored screen bitmap. Times are doubles whose whole
 * part counts days and whose fraction is the time of day. The bitmap tests work on temporary files
 * and follow the entry's order: a tag byte, which the caller consumes, then the time, the size and
 * the bytes.
 */
#include "model/DateTime.h"
#include "model/MapaDeBits.h"
#include "model/RecordReadError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

// 30 December is day 0 and 31 December day 1, so 1 January 1900 is 2; noon adds 0.5. Refusal is an
// empty result rather than a number, because 0.0 is itself a valid date.
TEST(DateTime, EncodesDaysSince30December1899AndRefusesImpossibleDates)
{
    EXPECT_EQ(EncodeDateTime({ 1899, 12, 30 }), 0.0);
    EXPECT_EQ(EncodeDateTime({ 1900, 1, 1 }), 2.0);
    EXPECT_EQ(EncodeDateTime({ 2000, 1, 1, 12 }), 36526.5);
    EXPECT_EQ(EncodeDateTime({ 2024, 2, 29 }), 45351.0);
    for (const DateTimeParts& impossible : { DateTimeParts { 2023, 2, 29 },
             DateTimeParts { 2024, 0, 1 }, DateTimeParts { 2024, 13, 1 },
             DateTimeParts { 2024, 4, 31 }, DateTimeParts { 2024, 1, 0 },
             DateTimeParts { 2024, 1, 1, 24 }, DateTimeParts { 2024, 1, 1, 0, 60 },
             DateTimeParts { 2024, 1, 1, 0, 0, 60 }, DateTimeParts { 2024, 1, 1, 0, 0, 0, 1000 } })
        EXPECT_FALSE(EncodeDateTime(impossible)) << impossible.month << "/" << impossible.day;
}

TEST(DateTime, DecodesToTheNearestMillisecond)
{
    // Near day 48000 neighbouring doubles lie about 0.0006 ms apart, so the stored time can fall
    // just below the millisecond. Cutting off instead of rounding could then give 998.
    const double t = EncodeDateTime({ 2031, 7, 15, 23, 59, 59, 999 }).value();
    const DateTimeParts parts = DecodeDateTime(t);
    EXPECT_EQ(parts.year, 2031);
    EXPECT_EQ(parts.month, 7);
    EXPECT_EQ(parts.day, 15);
    EXPECT_EQ(parts.hour, 23);
    EXPECT_EQ(parts.minute, 59);
    EXPECT_EQ(parts.second, 59);
    EXPECT_EQ(parts.millisecond, 999);
    EXPECT_EQ(DecodeDateTime(-5.0).year, 1899); // out of range: the epoch, not garbage
}

TEST(DateTime, RecordTimesEndWhereTheCalendarEnds)
{
    const double lastDay = EncodeDateTime({ 9999, 12, 31 }).value();
    const double lastMillisecond = EncodeDateTime({ 9999, 12, 31, 23, 59, 59, 999 }).value();
    // Day 0 is accepted for a screen but not for a record, which starts at day 1. The upper limit
    // is shared. NaN needs its own row because every ordered comparison with it is false, so a
    // test written as "not below and not above" would let it in.
    const struct {
        double time;
        bool record;
        bool screen;
    } cases[] = { { 0, false, true }, { 0.5, false, true }, { 1, true, true },
        { lastDay, true, true }, { lastMillisecond, true, true }, { LastCalendarTime, true, true },
        { lastDay + 1, false, false }, { 1e300, false, false },
        { std::numeric_limits<double>::infinity(), false, false },
        { std::numeric_limits<double>::quiet_NaN(), false, false } };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRecordTime(c.time), c.record) << c.time;
        EXPECT_EQ(IsScreenTime(c.time), c.screen) << c.time;
    }
    // Rounding to the nearest millisecond must not carry the last accepted time into year 10000.
    EXPECT_EQ(DecodeDateTime(LastCalendarTime).year, 9999);
    EXPECT_EQ(DecodeDateTime(LastCalendarTime).millisecond, 999);
}

// Closes the file on each way out of a test, including a failed ASSERT or an exception. unique_ptr
// does not call it for a null pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

TEST(MapaDeBits, ReadsBackWhatItWrote)
{
    MapaDeBits screen;
    screen.time = 45000.75;
    screen.bytes.resize(5);
    for (std::uint8_t i = 0; i < 5; ++i)
        screen.bytes[i] = static_cast<std::uint8_t>('a' + i);
    File file(std::tmpfile());
    screen.Write(file.get());
    // C streams need a repositioning call between writing and reading.
    std::rewind(file.get());
    // Write puts the tag first but Read starts after it, so the tag must be taken off here.
    EXPECT_EQ(std::fgetc(file.get()), 'B');
    MapaDeBits read;
    read.Read(file.get());
    EXPECT_EQ(read.time, 45000.75);
    ASSERT_EQ(read.bytes.size(), 5u);
    EXPECT_EQ(read.bytes[4], 'e');
}

TEST(MapaDeBits, RefusesShortEntriesAndSizesBeyondTheFile)
{
    struct Case {
        std::uint32_t size;
        std::size_t bytesPresent;
    };
    // The second case is one byte short: the entry announces 20 bytes and 19 follow.
    for (const Case c : { Case { 0xFFFFFFF0u, 10 }, Case { 20, 19 } }) {
        File file(std::tmpfile());
        const double stamp = 45000;
        std::fwrite(&stamp, sizeof stamp, 1, file.get());
        std::fwrite(&c.size, sizeof c.size, 1, file.get());
        const std::string body(c.bytesPresent, 'x');
        std::fwrite(body.data(), 1, body.size(), file.get());
        std::rewind(file.get());
        MapaDeBits screen;
        // The two bytes present beforehand must still be there after the throw, so a refused entry
        // does not resize the bitmap.
        screen.bytes.resize(2);
        EXPECT_THROW(screen.Read(file.get()), RecordReadError);
        EXPECT_EQ(screen.bytes.size(), 2u);
    }
    File empty(std::tmpfile());
    MapaDeBits screen;
    EXPECT_THROW(screen.Read(empty.get()), RecordReadError);
}

} // namespace
