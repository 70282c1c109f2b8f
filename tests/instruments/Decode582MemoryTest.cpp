/*
 * Builds synthetic memory images of a clamp meter, decodes them and checks the resulting log.
 * Entries of a given size are filled field by field, put into a clamp::Image and turned into
 * bytes, which Decode() passes to Decode582Memory together with a Decoded's log. Values set in
 * that log's configuration beforehand show what decoding keeps and what it overwrites. The tests
 * then compare the string of record tags and read single records by index, which relies on the
 * order that string shows. Screens go through a drawing callback supplied by the test, so no real
 * drawing is needed.
 */
#include "ClampImageBuilder.h"

#include "decoders/Decode582Memory.h"
#include "model/DateTime.h"
#include "model/Info.h"
#include "model/InrushCurrent.h"
#include "model/MapaDeBits.h"
#include "model/MedidaRecords.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "tests/support/RecordsInArena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using decoders::ClampDecodeResult;
using decoders::ClampScreenDrawer;
using decoders::Decode582Memory;

// The texts overrun or upset their fields on purpose: the model is cut to 18 characters, the
// serial number to 12, and the letter after the firmware's digits becomes a space.
const decoders::ClampIdentity kIdentity { "Clamp 582 with a long model name", "V1.23,b456x",
    "SN-0123456789XYZ" };

struct Decoded {
    LogDocument log;
    ClampDecodeResult outcome;

    // One character per record in list order, so a single comparison covers number, kinds and
    // order.
    std::string kinds() const
    {
        std::string out;
        for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
            out += static_cast<char>(log.Records.Get(i)->kindTag);
        return out;
    }
    // The cast is unchecked: the caller must know the kind at this index, usually from an
    // assertion on kinds() just before.
    template<class Record> const Record& at(std::uint32_t i) const
    {
        return *static_cast<const Record*>(log.Records.Get(i));
    }
};

// Takes the Decoded by reference so that a test can preset its configuration. Each decode also
// checks where the records live, so the tests need not repeat that. Without a drawer an empty
// function is passed.
void Decode(Decoded& d, const std::vector<std::uint8_t>& image, const ClampScreenDrawer& draw = {})
{
    d.outcome = Decode582Memory(d.log.Config, d.log.Records, d.log.Screens, image, kIdentity, draw);
    EXPECT_TRUE(EveryRecordInTheLogsArena(d.log.Records));
}

// The arguments must form a real date, because the encoded result is dereferenced without a check.
double Stamp(int year, int month, int day, int hour, int minute, int second)
{
    return *EncodeDateTime({ year, month, day, hour, minute, second, 0 });
}

// An entry with a valid date at offset 6 and its other fields left as the builder makes them.
// Tests of bad dates overwrite the same field.
clamp::Entry Timed(std::size_t size)
{
    clamp::Entry entry(size);
    entry.time(6, 2024, 3, 4, 10, 20, 30);
    return entry;
}

// ---- header, identity and configuration ----

TEST(Decode582Memory, ImageWithNothingGivesOnlyTheIdentityAndKeepsIntervalAndHarmonicScale)
{
    Decoded d;
    // With no entries to supply them, interval and Armon must survive. The mode is different: it
    // comes from the image's function word, so the 9 must turn into 0.
    d.log.Config.interval = 0.5;
    d.log.Config.Armon = 2;
    d.log.Config.appMode = 9;
    Decode(d, clamp::Image {}.bytes());
    EXPECT_EQ(d.outcome.result, 1);
    EXPECT_FALSE(d.outcome.incomplete);
    EXPECT_FALSE(d.outcome.holdsScreens);
    EXPECT_EQ(d.kinds(), "l");
    EXPECT_EQ(d.log.Config.instrumentType, Instrument::ClampMeter582);
    EXPECT_EQ(d.log.Config.Topol, 5);
    EXPECT_EQ(d.log.Config.interval, 0.5);
    EXPECT_EQ(d.log.Config.Armon, 2);
    EXPECT_EQ(d.log.Config.appMode, 0);
    const auto& info = d.at<Info>(0);
    EXPECT_EQ(std::string(info.model.begin(), info.model.end()), "Clamp 582 with a l");
    EXPECT_EQ(std::string(info.firmware.begin(), info.firmware.end()), "V1.23,b456 ");
    EXPECT_EQ(std::string(info.serial.begin(), info.serial.end()), "SN-012345678");
}

TEST(Decode582Memory, ImageShorterThanItsCountsDecodesNothing)
{
    Decoded d;
    // One byte too few: the truncation test starts at 15 bytes and already gets the identity
    // record, while here not even that is added.
    Decode(d, std::vector<std::uint8_t>(14, 0));
    EXPECT_EQ(d.outcome.result, 0);
    EXPECT_EQ(d.log.Records.Count(), 0u);
}

TEST(Decode582Memory, IntervalIsASpanOfTimeAlsoAboveAnHour)
{
    // The image holds seconds and the log a fraction of a day: 7265 seconds become about 0.0841.
    // The values around 3600 would expose a conversion that treats the interval as a clock time
    // and loses the hour.
    for (int seconds : { 1, 900, 3599, 3600, 7265 }) {
        clamp::Image image;
        image.interval = static_cast<std::uint16_t>(seconds);
        image.records.push_back(Timed(clamp::kTrendEntry));
        Decoded d;
        Decode(d, image.bytes());
        EXPECT_DOUBLE_EQ(d.log.Config.interval * 86400.0, seconds) << seconds;
    }
}

// ---- record entries ----

TEST(Decode582Memory, EntriesWhoseDateBytesFormNoDateAreLeftOutAndTheirRecordsCounted)
{
    struct Case {
        std::uint16_t function;
        std::size_t entry;
        std::uint32_t recordsPerEntry;
    };
    const Case cases[] = { { 0, clamp::kTrendEntry, 3 }, { 3, clamp::kHarmonicEntry, 4 },
        { 4, clamp::kPowerEntry, 8 }, { 6, clamp::kInrushEntry, 1 } };
    for (const Case& c : cases) {
        clamp::Image image;
        image.function = c.function;
        image.records.push_back(Timed(c.entry));
        for (int n = 0; n < 2; ++n) {
            auto undated = Timed(c.entry);
            // Month 13 makes the date impossible. The two bad entries lie between good ones, so
            // the decoder has to step over them by their full size to reach the last entry.
            undated.time(6, 2024, 13, 4, 10, 20, 30);
            image.records.push_back(undated);
        }
        image.records.push_back(Timed(c.entry));
        Decoded d;
        Decode(d, image.bytes());
        // Two entries' records, as many as the two dated entries gave (the identity aside).
        EXPECT_EQ(d.outcome.undated, 2 * c.recordsPerEntry) << c.function;
        EXPECT_EQ(d.log.Records.Count() - 1, 2 * c.recordsPerEntry) << c.function;
        // The loop includes the identity record at the end, which carries the same time as the
        // entries.
        for (std::uint32_t i = 0; i < d.log.Records.Count(); ++i)
            EXPECT_EQ(d.log.Records.Get(i)->time, Stamp(2024, 3, 4, 10, 20, 30))
                << c.function << " " << i;
    }
}

TEST(Decode582Memory, TrendEntriesFillTheMeasuredChannelAndMarkTheOther)
{
    for (int function : { 0, 1 }) {
        clamp::Image image;
        image.function = static_cast<std::uint16_t>(function);
        auto entry = Timed(clamp::kTrendEntry);
        // Byte 14 is a signed power of ten, with a further division by 1000: 0xFE is -2, so 2200
        // becomes 2200 * 10^-5 = 0.022. A triple is given as minimum, maximum, average.
        // Frequencies are in tenths, so 500 is 50.0.
        entry.u8(14, 0xFE)
            .triple(16, 2200, 2400, 2300)
            .triple(22, -5, 7, 1)
            .triple(64, 499, 501, 500);
        image.records.push_back(entry);
        Decoded d;
        Decode(d, image.bytes());
        ASSERT_EQ(d.kinds(), "MFml");
        EXPECT_EQ(d.log.Config.appMode, function);
        // Function 0 fills slot 0 and function 1 slot 1. The other slot is present in the mask but
        // holds -666, the mark for a channel that was not measured.
        const int slot = function;
        for (std::uint32_t i : { 0u, 2u }) {
            const auto& m = d.at<Medida>(i);
            EXPECT_EQ(m.channelMask, 0x11);
            EXPECT_EQ(m.maxValues[1 - slot], -666.0f);
            EXPECT_EQ(m.time, Stamp(2024, 3, 4, 10, 20, 30));
        }
        EXPECT_FLOAT_EQ(d.at<Medida>(0).minValues[slot], 0.022f);
        EXPECT_FLOAT_EQ(d.at<Medida>(0).avgValues[slot], 0.023f);
        EXPECT_FLOAT_EQ(d.at<Medida>(2).minValues[slot], -0.00005f);
        EXPECT_FLOAT_EQ(d.at<Frecuencia>(1).avgValue, 50.0f);
        EXPECT_EQ(d.at<Info>(3).time, Stamp(2024, 3, 4, 10, 20, 30));
    }
}

TEST(Decode582Memory, HarmonicEntriesFollowTheirSourceAndReference)
{
    struct Case {
        std::uint16_t source, reference;
        const char* kinds;
        int slot, armon;
    };
    for (const Case& c : { Case { 0, 0, "MHF\\l", 0, 0 }, Case { 1, 1, "MHF]l", 1, 1 },
             Case { 1, 7, "MHF]l", 1, 2 }, Case { 2, 0, "l", 0, 0 } }) {
        clamp::Image image;
        image.function = 3;
        image.harmonicSource = c.source;
        image.referenceWord = c.reference;
        auto entry = Timed(clamp::kHarmonicEntry);
        // An exponent of 3 cancels the division by 1000, so the triple 1, 2, 3 is kept as it is.
        // THD and harmonics are in tenths of a percent: 60 gives 6.0 and 123 gives 12.3. The raw
        // limits 32767 and -32767 stand for 100 and 0.
        entry.u8(14, 3)
            .triple(210, 1, 2, 3)
            .triple(198, 50, 60, 55)
            .i16(78, 1000)
            .i16(84, 32767)
            .i16(90, -32767)
            .i16(196, 123);
        image.records.push_back(entry);
        image.screens.push_back(clamp::ScreenEntry());
        Decoded d;
        // A value other than 0 and 1, so the cases with those references prove that Armon is
        // really written. This holds for the unknown source too, although it yields no records.
        d.log.Config.Armon = 2;
        int drawn = 0;
        Decode(d, image.bytes(), [&](const std::uint8_t*, std::uint8_t*) {
            ++drawn;
            return std::uint16_t { 0 };
        });
        ASSERT_EQ(d.kinds(), c.kinds) << c.source << ' ' << c.reference;
        EXPECT_EQ(d.log.Config.Armon, c.armon);
        // Entries of an unknown source cannot be stepped over: the screen walk starts on them.
        EXPECT_EQ(drawn, c.source > 1 ? 0 : 1);
        // Only the identity record exists here, so the typed reads below would treat it as
        // something else.
        if (c.source > 1)
            continue;
        EXPECT_FLOAT_EQ(d.at<Medida>(0).avgValues[c.slot], 3.0f);
        EXPECT_EQ(d.at<Medida>(0).avgValues[1 - c.slot], -666.0f);
        EXPECT_FLOAT_EQ(d.at<THD>(1).maxValues[c.slot], 6.0f);
        EXPECT_EQ(d.at<THD>(1).minValues[1 - c.slot], -666.0f);
        const auto& orders = d.at<VHarm>(3).orders[0];
        ASSERT_EQ(orders.size(), 41u);
        EXPECT_FLOAT_EQ(orders[0].average.magnitude, 100.0f);
        EXPECT_FLOAT_EQ(orders[1].average.magnitude, 100.0f);
        EXPECT_FLOAT_EQ(orders[2].average.magnitude, 0.0f);
        EXPECT_FLOAT_EQ(orders[40].average.magnitude, 12.3f);
        // The last order has an average only; its maximum stays 0.
        EXPECT_EQ(orders[40].maximum.magnitude, 0.0f);
        EXPECT_EQ(d.at<VHarm>(3).channelMask & 0x01, 0x01);
    }
}

TEST(Decode582Memory, ThdAtItsLimitsTakesTheLimitForAllThreeValues)
{
    struct Case {
        int rawMaximum;
        float all;
    };
    for (const Case& c : { Case { 32767, 100.0f }, Case { -32767, 0.0f }, Case { -32768, 0.0f } }) {
        clamp::Image image;
        image.function = 3;
        auto entry = Timed(clamp::kHarmonicEntry);
        entry.triple(198, 50, c.rawMaximum, 55);
        image.records.push_back(entry);
        Decoded d;
        Decode(d, image.bytes());
        const auto& thd = d.at<THD>(1);
        EXPECT_EQ(thd.minValues[0], c.all);
        EXPECT_EQ(thd.maxValues[0], c.all);
        EXPECT_EQ(thd.avgValues[0], c.all);
    }
}

TEST(Decode582Memory, PowerEntriesGiveEightRecordsWithFactorByReference)
{
    struct Case {
        std::uint16_t function, reference;
        const char* kinds;
    };
    for (const Case& c : { Case { 4, 0, "MWVC1wvFl" }, Case { 5, 3, "MWVC2wvFl" } }) {
        clamp::Image image;
        image.function = c.function;
        image.referenceWord = c.reference;
        auto entry = Timed(clamp::kPowerEntry);
        // Bytes 14 to 17 are exponents for different quantities, each with the same division by
        // 1000: 3 leaves 230 as it is, 0 turns 2000 into 2.0, 6 turns 3 into 3000, and 0xFF, which
        // is -1, turns 1234 into 0.1234.
        entry.u8(14, 3)
            .u8(15, 0)
            .u8(16, 6)
            .u8(17, 0xFF)
            .triple(20, 229, 231, 230)
            .triple(26, 1000, 3000, 2000)
            .triple(38, 1, 2, 3)
            .triple(44, 4, 5, 6)
            .triple(50, 7, 8, 9)
            .triple(56, 32767, -32767, 500)
            .i16(68, 1234)
            .i16(72, -50)
            .triple(32, 499, 501, 500);
        image.records.push_back(entry);
        Decoded d;
        Decode(d, image.bytes());
        ASSERT_EQ(d.kinds(), c.kinds);
        EXPECT_FLOAT_EQ(d.at<Medida>(0).avgValues[0], 230.0f);
        EXPECT_FLOAT_EQ(d.at<Medida>(0).avgValues[1], 2.0f);
        EXPECT_FLOAT_EQ(d.at<Medida>(1).avgValues[0], 3000.0f); // active
        // The image stores apparent power (offset 44) before reactive power (offset 50), but the
        // records come out with reactive first.
        EXPECT_FLOAT_EQ(d.at<Medida>(2).avgValues[0], 9000.0f); // reactive
        EXPECT_FLOAT_EQ(d.at<Medida>(3).avgValues[0], 6000.0f); // apparent
        const auto& factor = d.at<Medida>(4);
        // Unlike THD, the factor applies its limits value by value: 32767 gives 1, -32767 gives 0,
        // and 500 is an ordinary 0.5 in thousandths.
        EXPECT_EQ(factor.minValues[0], 1.0f);
        EXPECT_EQ(factor.maxValues[0], 0.0f);
        EXPECT_FLOAT_EQ(factor.avgValues[0], 0.5f);
        EXPECT_FLOAT_EQ(d.at<Medida>(5).maxValues[0], 0.1234f);
        EXPECT_EQ(d.at<Medida>(5).avgValues[0], 0.0f);
        EXPECT_FLOAT_EQ(d.at<Medida>(6).maxValues[0], -0.005f);
        EXPECT_FLOAT_EQ(d.at<Frecuencia>(7).minValue, 49.9f);
    }
}

// The time base code sets the interval: 1 gives 12.5 ms and 5 gives 1250 ms, while the unknown
// code 9 gives 0 and the points are still decoded. A count of 255 is cut to 240.
TEST(Decode582Memory, InrushEntrySetsTheIntervalFromItsTimeBaseAndKeepsAtMost240Points)
{
    struct Case {
        std::uint8_t code, count;
        double intervalMs;
        int points;
    };
    for (const Case& c :
        { Case { 1, 3, 12.5, 3 }, Case { 9, 240, 0, 240 }, Case { 5, 255, 1250, 240 } }) {
        clamp::Image image;
        image.function = 6;
        auto entry = Timed(clamp::kInrushEntry);
        // The word at 22 uses the exponent at 24: 150 * 10^(2-3) = 15. The word at 30 and the
        // trace points use the exponent at 28: -20 * 10^(1-3) = -0.2, and 300 gives 3.0.
        entry.i16(20, 42)
            .i16(22, 150)
            .u8(24, 2)
            .u8(26, c.code)
            .u8(27, c.count)
            .u8(28, 1)
            .i16(30, -20);
        // Each point takes four bytes, first its trace1 value and then its trace2 value. The word
        // at 32 + 4 * 239 therefore belongs to the 240th point, the last one kept.
        entry.i16(32, 300).i16(34, -300).i16(32 + 4 * 239, 77);
        image.records.push_back(entry);
        Decoded d;
        Decode(d, image.bytes());
        ASSERT_EQ(d.kinds(), "0l");
        const auto& inrush = d.at<InrushCurrent>(0);
        EXPECT_NEAR(d.log.Config.interval * 86400000.0, c.intervalMs, 1e-9);
        EXPECT_EQ(inrush.extra1, 42);
        EXPECT_EQ(inrush.extra2, c.points);
        EXPECT_EQ(inrush.extra3, c.code);
        EXPECT_FLOAT_EQ(inrush.extra4, 15.0f);
        EXPECT_FLOAT_EQ(inrush.extra5, -0.2f);
        EXPECT_EQ(inrush.byte1, 1);
        EXPECT_EQ(inrush.byte2, 1);
        ASSERT_EQ(inrush.trace1.size(), static_cast<std::uint32_t>(c.points));
        EXPECT_FLOAT_EQ(inrush.trace1[0], 3.0f);
        EXPECT_FLOAT_EQ(inrush.trace2[0], -3.0f);
        if (c.points == 240) {
            EXPECT_FLOAT_EQ(inrush.trace1[239], 0.77f);
        }
    }
}

// ---- screens ----

TEST(Decode582Memory, ScreensAreDrawnFromTheirBytesUntilOneCannotBe)
{
    clamp::Image image;
    auto first = clamp::ScreenEntry(10, 2);
    // Offsets 8 and 1685 are the first and last bytes the drawer must receive, so the marks check
    // both ends of the range passed to it.
    first.u8(8, 0xA1).u8(1685, 0xB2);
    auto undated = clamp::ScreenEntry(10, 7);
    // The last screen has a valid type but stands behind one of type 11, so it must not be drawn.
    image.screens = { first, undated, clamp::ScreenEntry(11), clamp::ScreenEntry(10) };
    std::vector<std::vector<std::uint8_t>> seen;
    Decoded d;
    Decode(d, image.bytes(), [&](const std::uint8_t* screen, std::uint8_t* bitmap) {
        seen.emplace_back(screen, screen + decoders::kClampScreenBytes);
        // Marks at both ends of the buffer show that it has the full bitmap size and that what the
        // drawer wrote reaches the log.
        bitmap[0] = 'B';
        bitmap[decoders::kClampBitmapBytes - 1] = 'Z';
        return std::uint16_t { 0 };
    });
    ASSERT_EQ(seen.size(), 2u) << "the walk stops at the first screen of another type";
    EXPECT_EQ(seen[0].front(), 0xA1);
    EXPECT_EQ(seen[0].back(), 0xB2);
    ASSERT_EQ(d.log.Screens.size(), 2u);
    const auto& bitmap = *d.log.Screens[0];
    ASSERT_EQ(bitmap.bytes.size(), decoders::kClampBitmapBytes);
    EXPECT_EQ(bitmap.bytes[0], 'B');
    EXPECT_EQ(bitmap.bytes[decoders::kClampBitmapBytes - 1], 'Z');
    EXPECT_EQ(bitmap.time, Stamp(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(d.log.Screens[1]->time, 0.0) << "a function word outside 0 to 6 leaves the time";
    EXPECT_EQ(d.kinds(), "l");
    EXPECT_TRUE(d.outcome.holdsScreens);
}

TEST(Decode582Memory, FailedOrMissingDrawingGivesNoBitmapButEveryRecord)
{
    clamp::Image image;
    image.records.push_back(Timed(clamp::kTrendEntry));
    image.screens = { clamp::ScreenEntry(), clamp::ScreenEntry() };
    Decoded failing;
    Decode(failing, image.bytes(),
        [](const std::uint8_t*, std::uint8_t*) { return std::uint16_t { 3 }; });
    Decoded missing;
    Decode(missing, image.bytes());
    for (const Decoded* d : { &failing, &missing }) {
        EXPECT_TRUE(d->log.Screens.empty());
        EXPECT_EQ(d->kinds(), "MFml");
        EXPECT_TRUE(d->outcome.holdsScreens);
        // A screen that could not be drawn is not a cut image: its bytes were there, so the result
        // still counts as complete.
        EXPECT_FALSE(d->outcome.incomplete);
    }
}

// ---- truncated images ----

TEST(Decode582Memory, TruncatedImageKeepsTheWholeEntriesBeforeTheCut)
{
    struct Case {
        std::uint16_t function;
        std::size_t entrySize;
        std::uint32_t recordsPerEntry;
    };
    for (const Case& c : { Case { 0, clamp::kTrendEntry, 3 }, Case { 3, clamp::kHarmonicEntry, 4 },
             Case { 4, clamp::kPowerEntry, 8 }, Case { 6, clamp::kInrushEntry, 1 } }) {
        clamp::Image image;
        image.function = c.function;
        auto entry = Timed(c.entrySize);
        if (c.function == 6)
            entry.u8(27, 240);
        image.records = { entry, entry };
        image.screens = { clamp::ScreenEntry() };
        const auto whole = image.bytes();
        // The entries begin after 26 bytes of header and counts, and the screen follows the second
        // entry.
        const std::size_t screensAt = 26 + 2 * c.entrySize;
        for (std::size_t size = 15; size <= whole.size(); ++size) {
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + size);
            Decoded d;
            Decode(d, cut, [](const std::uint8_t*, std::uint8_t*) { return std::uint16_t { 0 }; });
            // Whole entries that fit after the 26 bytes. The division drops a partial entry, and
            // the limit of 2 keeps the screen's bytes from counting as further entries.
            const std::uint32_t entries =
                size < 26 ? 0 : std::min<std::uint32_t>(2, (size - 26) / c.entrySize);
            // Assertions end the test at the first bad size, which avoids a failure message for
            // each of the many lengths that follow.
            ASSERT_EQ(d.outcome.incomplete, size < whole.size()) << c.function << " at " << size;
            ASSERT_EQ(d.log.Records.Count(), entries * c.recordsPerEntry + 1)
                << c.function << " at " << size;
            EXPECT_EQ(d.log.Records.Last()->kindTag, Info::KindTag);
            // The screen needs its last byte: one byte less and no bitmap is kept. After the jump
            // below, the loop's own increment leaves just the last two sizes to test, one byte
            // short and complete.
            EXPECT_EQ(d.log.Screens.size(), size == whole.size() ? 1u : 0u);
            // The rest of the screen entry cuts like its start; jump to its last bytes.
            if (size > screensAt + 20 && size < whole.size() - 2)
                size = whole.size() - 2;
        }
    }
}

TEST(Decode582Memory, RecordCountAboveTheImageEndsAtItsEnd)
{
    clamp::Image image;
    image.records.push_back(Timed(clamp::kTrendEntry));
    auto bytes = image.bytes();
    bytes[12] = bytes[13] = 0xFF; // claims billions of records
    Decoded d;
    // The decoder must stop at the end of the bytes and not trust the count: the one entry present
    // still gives its three records, and the identity follows as usual.
    Decode(d, bytes);
    EXPECT_TRUE(d.outcome.incomplete);
    EXPECT_EQ(d.kinds(), "MFml");
}

} // namespace
