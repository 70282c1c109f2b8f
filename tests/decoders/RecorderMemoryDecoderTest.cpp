#include "decoders/RecorderMemoryDecoder.h"
#include "decoders/RecorderDecoder.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "tests/instruments/RecorderRecordGenerator.h"
#include "tests/support/ProgramGerman.h"
#include "tests/support/RecordsInArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace recorder_image;

constexpr double Minute = 1.0 / 1440;
constexpr double Tolerance = 1e-3 / 86400; // a millisecond
constexpr double Offset = 1.0 / 24; // the computer runs an hour ahead of the recorder

const Stamp T { 12, 11, 10, 12, 0, 0 };

double At(const Stamp& s, double minutes = 0)
{
    return *EncodeDateTime({ s.year == 99 ? 1999 : 2000 + s.year, s.month, s.day, s.hour, s.minute,
               s.second }) +
        minutes * Minute;
}

Stamp Later(const Stamp& s, int minutes)
{
    Stamp later = s;
    later.minute += minutes % 60;
    later.hour += minutes / 60;
    return later;
}

struct Decoded {
    Configuration configuration;
    qz::vector records;
    bool result = false;
    texts::NumberRuns undated;

    Decoded(const std::vector<std::uint8_t>& image, const std::string& firmware,
        int intervalMinutes, const std::vector<decoders::ImageGap>& gaps = {})
    {
        configuration.instrumentType = Instrument::Recorder6250;
        configuration.firmware = firmware;
        configuration.interval = intervalMinutes * Minute;
        configuration.PT = 1;
        configuration.ST = 1000;
        result = DecodeRecorderMemory(configuration, records, image, Offset, &undated, gaps);
        EXPECT_TRUE(EveryRecordInTheLogsArena(records));
    }

    std::vector<Base*> OfKind(std::uint8_t tag) const
    {
        std::vector<Base*> found;
        for (std::uint32_t i = 0; i < records.Count(); ++i)
            if (records.Get(i)->kindTag == tag)
                found.push_back(records.Get(i));
        return found;
    }
};

// ---- images without records ----

TEST(RecorderMemoryDecoder, ImagesWithoutWholeRecordsGiveNothing)
{
    for (const std::vector<std::uint8_t>& image :
        { std::vector<std::uint8_t> {}, std::vector<std::uint8_t>(5, 0x06) }) {
        Decoded d(image, "1.25", 1);
        EXPECT_FALSE(d.result);
        EXPECT_EQ(d.records.Count(), 0u);
    }
}

TEST(RecorderMemoryDecoder, ValuesWithoutATimeBaseAreSkipped)
{
    Image image;
    image << HalfCycle(0, 100, 100, 100) << ThreeFields(23, 0, 0, 0, 0) // before any stamp
          << TimeStamp(10, T) // an end without a start
          << TimeStamp(9, T) << TimeStamp(6, T) << TimeStamp(10, Later(T, 1))
          << HalfCycle(0, 1, 1, 1) << Flicker(0, 1, 0); // after the end, before the next stamp
    Decoded d(image.bytes(), "1.25", 1);
    ASSERT_EQ(d.records.Count(), 1u);
    const auto& gap = static_cast<const Interrupcion&>(*d.records.Get(0));
    EXPECT_EQ(gap.kindTag, Interrupcion::KindTag);
    EXPECT_NEAR(gap.time, At(T) + Offset, Tolerance);
    EXPECT_NEAR(gap.duration, Minute, Tolerance);
}

// ---- main time stamps and gaps ----

TEST(RecorderMemoryDecoder, OlderFirmwareDatesAValueAtTheEndOfItsInterval)
{
    Image image;
    image << TimeStamp(6, T) << HalfCycle(0, 2000, 1900, 1800);
    Decoded d(image.bytes(), "1.25", 1);
    ASSERT_TRUE(d.result);
    ASSERT_EQ(d.records.Count(), 1u);
    const auto& value = static_cast<const MedidaHalfCycle&>(*d.records.Get(0));
    EXPECT_NEAR(value.time, At(T) + Offset, Tolerance);
    EXPECT_FLOAT_EQ(value.maxValues[0], 250.0f); // 2000 counts x 1 x 125 / 1000
}

TEST(RecorderMemoryDecoder, GapBetweenStampsBecomesAPeriodWithoutMeasurements)
{
    struct Case {
        const char* firmware;
        int values;
        std::vector<double> valueMinutes;
        bool gap;
        double gapMinutes;
    };
    const Case cases[] = {
        { "1.25", 1, { 0 }, true, 20 },
        { "1.25", 2, { 0, 10 }, false, 0 },
        // New firmware dates values at the stamp itself and allows for a late stamp.
        { "1.26", 2, { 0, 0 }, true, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware + std::to_string(c.values));
        Image image;
        image << TimeStamp(6, T);
        for (int i = 0; i < c.values; ++i)
            image << HalfCycle(0, 100, 100, 100);
        image << TimeStamp(6, Later(T, 30));
        Decoded d(image.bytes(), c.firmware, 10);
        const auto values = d.OfKind(MedidaHalfCycle::KindTag);
        ASSERT_EQ(values.size(), c.valueMinutes.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i]->time, At(T, c.valueMinutes[i]) + Offset, Tolerance);
        const auto gaps = d.OfKind(SinMedidas::KindTag);
        ASSERT_EQ(gaps.size(), c.gap ? 1u : 0u);
        if (c.gap) {
            const auto& gap = static_cast<const SinMedidas&>(*gaps[0]);
            EXPECT_NEAR(gap.time, At(T) + Offset, Tolerance);
            EXPECT_NEAR(gap.duration, c.gapMinutes * Minute, Tolerance);
        }
    }
}

TEST(RecorderMemoryDecoder, RecordsAreSavedInTimeOrder)
{
    // A swell inside a gap, and a no-measurement period that only its closing stamp reveals.
    Image image;
    image << TimeStamp(7, T) << TimeStamp(6, T) << HalfCycle(0, 100, 100, 100)
          << DipOrSwell(16, 0, 6, 47, 2000, 10) << Flicker(0, 1, 0)
          << TimeStamp(6, Later(T, 30)) << HalfCycle(0, 100, 100, 100);
    Decoded d(image.bytes(), "1.26", 10);
    ASSERT_EQ(d.OfKind(SinMedidas::KindTag).size(), 1u);
    ASSERT_EQ(d.OfKind(Swell::KindTag).size(), 1u);
    for (std::uint32_t i = 1; i < d.records.Count(); ++i)
        EXPECT_LE(d.records.Get(i - 1)->time, d.records.Get(i)->time) << i;
}

TEST(RecorderMemoryDecoder, TwoDecodesInARowGiveTheSameTimes)
{
    Image image;
    image << TimeStamp(6, T) << HalfCycle(0, 100, 100, 100) << TimeStamp(6, Later(T, 30))
          << HalfCycle(0, 100, 100, 100);
    Decoded first(image.bytes(), "1.25", 10);
    Decoded second(image.bytes(), "1.25", 10);
    ASSERT_EQ(first.records.Count(), second.records.Count());
    for (std::uint32_t i = 0; i < first.records.Count(); ++i)
        EXPECT_EQ(first.records.Get(i)->time, second.records.Get(i)->time);
}

TEST(RecorderMemoryDecoder, EventTimesKeepTheCenturyAndHundredths)
{
    struct Case {
        int year;
        int hundredths;
        int expectedYear;
        int expectedMillisecond;
    };
    for (const Case& c :
        { Case { 99, 0, 1999, 0 }, Case { 12, 45, 2012, 450 }, Case { 12, 120, 2012, 999 } }) {
        Stamp s = T;
        s.year = c.year;
        s.hundredths = c.hundredths;
        const auto record = TimeStamp(9, s);
        const auto time = DecodeEventTime(PackedRecord(record));
        ASSERT_TRUE(time);
        const DateTimeParts parts = DecodeDateTime(*time);
        EXPECT_EQ(parts.year, c.expectedYear);
        EXPECT_EQ(parts.millisecond, c.expectedMillisecond);
    }
    Stamp impossible = T;
    impossible.month = 13;
    RecorderTimeTable table {};
    const auto record = TimeStamp(6, impossible);
    EXPECT_FALSE(SetTimestampTable(PackedRecord(record), 0, table));
    EXPECT_EQ(table[0], 0.0);
}

// ---- values ----

TEST(RecorderMemoryDecoder, FrequencyCodeOneIsSixtyHertzAndSetsTheNominalFrequency)
{
    Image image;
    image << TimeStamp(6, T) << ThreeFields(23, 1, 0, 0, 0);
    Decoded d(image.bytes(), "1.25", 1);
    ASSERT_EQ(d.records.Count(), 1u);
    const auto& f = static_cast<const Frecuencia&>(*d.records.Get(0));
    EXPECT_EQ(f.kindTag, Frecuencia::KindTag);
    EXPECT_FLOAT_EQ(f.maxValue, 60.0f);
    EXPECT_FLOAT_EQ(f.avgValue, 60.0f);
    EXPECT_FLOAT_EQ(f.minValue, 60.0f);
    EXPECT_FLOAT_EQ(d.configuration.FNom, 60.0f);
}

TEST(RecorderMemoryDecoder, DipInAnEarlierMinuteBelongsToTheNextHour)
{
    Stamp base = Later(T, 50);
    Image image;
    image << TimeStamp(6, base) << DipOrSwell(4, 1, 55, 7, 1000, 200)
          << DipOrSwell(16, 1, 5, 0, 2000, 0);
    Decoded d(image.bytes(), "1.26", 1);
    ASSERT_EQ(d.records.Count(), 2u);
    const auto& dip = static_cast<const Dip&>(*d.OfKind(Dip::KindTag).at(0));
    const auto& swell = static_cast<const Dip&>(*d.OfKind(Swell::KindTag).at(0));
    EXPECT_NEAR(dip.time, At(T, 55) + 7.0 / 86400 + Offset, Tolerance);
    EXPECT_EQ(dip.channel, 1);
    EXPECT_NEAR(dip.duration, 1.0 / 86400, Tolerance); // 200 quarter cycles at 50 Hz
    EXPECT_NEAR(swell.time, At(T, 65) + Offset, Tolerance);
}

TEST(RecorderMemoryDecoder, HalfCycleChannelsFillTheLastRecordOnly)
{
    Image image;
    image << TimeStamp(6, T) << HalfCycle(1, 5, 5, 5) // no record to fill yet
          << HalfCycle(0, 8, 8, 8) << HalfCycle(2, 16, 16, 16)
          << HalfCycle(9, 24, 24, 24); // no such channel
    Decoded d(image.bytes(), "1.26", 1);
    ASSERT_EQ(d.records.Count(), 1u);
    const auto& value = static_cast<const MedidaHalfCycle&>(*d.records.Get(0));
    EXPECT_FLOAT_EQ(value.maxValues[0], 1.0f);
    EXPECT_FLOAT_EQ(value.maxValues[2], 2.0f);
}

TEST(RecorderMemoryDecoder, TransientTakesItsSamplesUpToTheLimit)
{
    Image image;
    image << TimeStamp(21, T, 2);
    for (int i = 0; i < 430; ++i) // 1290 samples offered
        image << TransientSamples(1, -1, 0x1FFF);
    Decoded d(image.bytes(), "1.25", 1);
    ASSERT_EQ(d.records.Count(), 1u);
    const auto& t = static_cast<const Transitorio&>(*d.records.Get(0));
    EXPECT_EQ(t.sampleCount, Transitorio::MaxSamples);
    EXPECT_EQ(t.channelMask, 1u << 2);
    const float scale = 2500.0f / 1000.0f;
    EXPECT_FLOAT_EQ(t.samples[2][0], 4 * scale);
    EXPECT_FLOAT_EQ(t.samples[2][1], -4 * scale);
    EXPECT_FLOAT_EQ(t.samples[2][2], 0x1FFF * 4 * scale);
}

// ---- gaps the download left ----

// Bytes the download did not get, given by records: from `first` for `count` records, with
// `skew` bytes cut off each end, so that a gap may begin and end inside a record.
decoders::ImageGap GapOver(std::size_t first, std::size_t count, std::size_t skew = 0)
{
    return { first * 6 + skew, (first + count) * 6 - skew };
}

TEST(RecorderMemoryDecoder, NothingIsJoinedAcrossAGap)
{
    struct Case {
        const char* name;
        Image image;
        decoders::ImageGap gap;
        std::function<void(const Decoded&)> check;
    };
    const Case cases[] = {
        { "a value after the gap waits for the next stamp",
            Image() << TimeStamp(6, T) << HalfCycle(0, 8, 8, 8) << ThreeFields(2, 0, 1, 1, 1)
                    << TimeStamp(6, Later(T, 1)) << HalfCycle(0, 16, 16, 16)
                    << HalfCycle(0, 24, 24, 24) << TimeStamp(6, Later(T, 2))
                    << HalfCycle(0, 32, 32, 32),
            GapOver(3, 2, 2), // the second stamp and value, and part of the third value
            [](const Decoded& d) {
                const auto values = d.OfKind(MedidaHalfCycle::KindTag);
                ASSERT_EQ(values.size(), 2u);
                EXPECT_NEAR(values[0]->time, At(T) + Offset, Tolerance);
                EXPECT_NEAR(values[1]->time, At(T, 2) + Offset, Tolerance);
                EXPECT_FLOAT_EQ(static_cast<const Medida&>(*values[1]).maxValues[0], 4.0f);
                // The gap shows as a period without measurements at its place.
                const auto gaps = d.OfKind(SinMedidas::KindTag);
                ASSERT_EQ(gaps.size(), 1u);
                EXPECT_NEAR(gaps[0]->time, At(T) + Offset, Tolerance);
                EXPECT_NEAR(static_cast<const SinMedidas&>(*gaps[0]).duration, Minute, Tolerance);
            } },
        // Its samples may go on into the gap: a wave with a hole or a cut end is no record.
        { "a transient whose samples the gap cut is left out",
            Image() << TimeStamp(21, T) << TransientSamples(1, 2, 3) << TransientSamples(1, 2, 3)
                    << TransientSamples(1, 2, 3) << TimeStamp(21, Later(T, 1))
                    << TransientSamples(4, 5, 6),
            GapOver(2, 1),
            [](const Decoded& d) {
                const auto transients = d.OfKind(Transitorio::KindTag);
                ASSERT_EQ(transients.size(), 1u);
                EXPECT_NEAR(transients[0]->time, At(T, 1) + Offset, Tolerance);
                EXPECT_EQ(static_cast<const Transitorio&>(*transients[0]).sampleCount, 3);
            } },
        { "an interruption's end is not paired with a start before the gap",
            Image() << TimeStamp(9, T) << TimeStamp(6, T) << TimeStamp(10, Later(T, 3)),
            GapOver(1, 1),
            [](const Decoded& d) { EXPECT_TRUE(d.OfKind(Interrupcion::KindTag).empty()); } },
        // A set the gap cut is left out, even the first, whose size nothing tells.
        { "flicker after the gap starts a set of its own",
            Image() << TimeStamp(7, T) << Flicker(0, 1, 0) << Flicker(1, 9, 0)
                    << TimeStamp(7, Later(T, 10)) << Flicker(1, 2, 0),
            GapOver(2, 1),
            [](const Decoded& d) {
                const auto psts = d.OfKind(Pst::KindTag);
                ASSERT_EQ(psts.size(), 1u);
                EXPECT_NEAR(psts[0]->time, At(T, 10) + Offset, Tolerance);
                EXPECT_FLOAT_EQ(static_cast<const Pst&>(*psts[0]).values[1], 2.0f);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = c.image.bytes();
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(c.gap.begin),
            bytes.begin() + static_cast<std::ptrdiff_t>(c.gap.end), 0); // as the download leaves it
        Decoded d(bytes, "1.26", 1, { c.gap });
        c.check(d);
    }
}

// ---- THD and flicker sets ----

TEST(RecorderMemoryDecoder, OlderFirmwareAlternatesTheThdPeriodsOfAFifteenMinuteInterval)
{
    Image image;
    image << TimeStamp(6, T);
    for (int set = 0; set < 3; ++set)
        image << HalfCycle(0, 1, 1, 1) << Harmonics(0, 0, { 10, 10, 10, 10 });
    Decoded d(image.bytes(), "1.25", 15);
    const auto thds = d.OfKind(THD::KindTag);
    const auto harmonics = d.OfKind(VHarm::KindTag);
    ASSERT_EQ(thds.size(), 3u);
    ASSERT_EQ(harmonics.size(), 3u);
    const double expected[] = { 0 - 5, 15 - 10, 30 - 5 }; // the values are at 0, 15 and 30
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(
            thds[static_cast<std::size_t>(i)]->time, At(T, expected[i]) + Offset, Tolerance);
        EXPECT_EQ(
            harmonics[static_cast<std::size_t>(i)]->time, thds[static_cast<std::size_t>(i)]->time);
    }
}

TEST(RecorderMemoryDecoder, SetsWithoutATimeOfTheirOwnAreLeftOutAndCounted)
{
    // A damaged image: the first set lost its start, the second is whole. Newer firmware
    // dates sets by the flicker stamp, which the second image lacks.
    Image damaged;
    damaged << TimeStamp(6, T) << Harmonics(1, 0, { 10, 10, 10, 10 })
            << Harmonics(2, 0, { 10, 10, 10, 10 }) << HalfCycle(0, 1, 1, 1)
            << Harmonics(0, 0, { 10, 10, 10, 10 }) << Harmonics(1, 0, { 10, 10, 10, 10 });
    Image unstamped;
    unstamped << TimeStamp(6, T) << Harmonics(0, 0, { 10, 10, 10, 10 }) << Flicker(0, 1, 0)
              << HalfCycle(0, 1, 1, 1);
    struct Case {
        const char* name;
        const Image& image;
        const char* firmware;
        std::size_t sets;
        std::uint32_t undated;
    };
    for (const Case& c : { Case { "lost start", damaged, "1.25", 1, 1 },
             Case { "no flicker stamp", unstamped, "1.26", 0, 2 } }) {
        Decoded d(c.image.bytes(), c.firmware, 1);
        EXPECT_EQ(d.OfKind(THD::KindTag).size(), c.sets) << c.name;
        EXPECT_EQ(d.OfKind(VHarm::KindTag).size(), c.sets) << c.name;
        EXPECT_EQ(d.undated.Count(), c.undated) << c.name;
        for (std::uint32_t i = 0; i < d.records.Count(); ++i)
            EXPECT_NEAR(d.records.Get(i)->time, At(T) + Offset, Tolerance) << c.name;
    }
}

// A download of the image through the recorder's decoder, `firmware` (newer by default) at
// `interval`, the gaps' bytes lost (zero, as the download leaves them); in German with German
// dates when asked; the log's records in `records` when given.
decoders::DecodeResult DecodedDownload(const Image& image,
    const std::vector<decoders::ImageGap>& gaps, bool german, double interval,
    const char* firmware = "1.26", std::vector<double>* thdTimes = nullptr)
{
    std::optional<ProgramGerman> inGerman;
    if (german)
        inGerman.emplace();
    std::vector<std::uint8_t> bytes = image.bytes();
    for (const decoders::ImageGap& gap : gaps)
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(gap.begin),
            bytes.begin() + static_cast<std::ptrdiff_t>(gap.end), 0);
    LogDocument log;
    log.Config.instrumentType = Instrument::Recorder6250;
    log.Config.firmware = firmware;
    log.Config.interval = interval;
    log.Config.PT = 1;
    log.Config.ST = 1000;
    decoders::DownloadImage handed { std::as_bytes(std::span(bytes)), Offset };
    handed.gaps = gaps;
    if (german) {
        handed.formats.dateTime.dateSeparator = '.';
        handed.formats.dateTime.shortDate = "dd.mm.yyyy";
    }
    const decoders::DecodeResult result = decoders::RecorderDecoder().Decode(handed, log);
    for (std::uint32_t i = 0; thdTimes && i < log.Records.Count(); ++i)
        if (log.Records.Get(i)->kindTag == THD::KindTag)
            thdTimes->push_back(log.Records.Get(i)->time);
    return result;
}

// Records left out for want of a time are named by their place among the memory's records,
// which a lost piece elsewhere does not move, and by the latest time kept before them, in the
// reader's language and date format. Newer firmware without a flicker stamp gives flicker
// values no time.
TEST(RecorderDecoder, RecordsWithoutATimeAreNamedByTheirPlaceInTheMemory)
{
    Image image;
    image << TimeStamp(6, T) << HalfCycle(0, 1, 1, 1) << Flicker(0, 1, 0) // no. 3
          << TimeStamp(6, Later(T, 1)) << HalfCycle(0, 1, 1, 1) // no. 5
          << TimeStamp(6, Later(T, 2)) << HalfCycle(0, 1, 1, 1) << Flicker(0, 1, 0)
          << Flicker(1, 1, 0); // no. 8-9
    struct Case {
        const char* name;
        std::vector<decoders::ImageGap> gaps;
        bool german;
        const char* told; // after what the gaps cost
    };
    const char* const whole =
        "Records without a valid time were left out of the log: no. 3 (after 10/11/2012 "
        "13:00:00), 8-9 (after 10/11/2012 13:02:00) of 9";
    const Case cases[] = {
        { "whole", {}, false, whole },
        { "whole, German", {}, true,
            "Datensätze ohne gültige Zeit wurden nicht in die Aufzeichnung übernommen: Nr. 3 "
            "(nach 10.11.2012 13:00:00), 8-9 (nach 10.11.2012 13:02:00) von 9" },
        { "a value between lost", { GapOver(4, 1) }, false, whole },
        // Up to the next stamp, what follows a gap goes with it and is named with it.
        { "the first one's time lost", { GapOver(0, 2) }, false,
            "Records without a valid time were left out of the log: no. 8-9 (after 10/11/2012 "
            "13:02:00) of 9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const decoders::DecodeResult result = DecodedDownload(image, c.gaps, c.german, Minute);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.undated, 0u); // named in the notice instead
        EXPECT_TRUE(result.notice.ends_with(c.told)) << result.notice;
        EXPECT_EQ(result.notice.find("without"), result.notice.rfind("without")) << result.notice;
    }
}

TEST(RecorderMemoryDecoder, TwelveShortTermValuesMakeALongTermValue)
{
    struct Case {
        std::vector<double> values;
        double plt;
    };
    std::vector<double> mixed(12, 1.0);
    mixed[0] = 2.0;
    const Case cases[] = { { std::vector<double>(12, 1.0), 1.0 },
        { mixed, std::cbrt((8.0 + 11.0) / 12.0) } };
    for (const Case& c : cases) {
        Image image;
        image << TimeStamp(7, T);
        for (double v : c.values)
            image << Flicker(0, static_cast<int>(v), 0);
        Decoded d(image.bytes(), "1.26", 10);
        EXPECT_EQ(d.OfKind(Pst::KindTag).size(), 12u);
        const auto plts = d.OfKind(Plt::KindTag);
        ASSERT_EQ(plts.size(), 1u);
        EXPECT_NEAR(static_cast<const Plt&>(*plts[0]).values[0], c.plt, 1e-6);
        EXPECT_NEAR(plts[0]->time, At(T) + Offset, Tolerance);
    }
}

// Newer firmware, the flicker of two channels every ten minutes from 12:00, each set its stamp
// and two values: 24 sets, four long-term values, each of six sets.
Image TwoChannelFlicker()
{
    Image image;
    for (int k = 0; k < 24; ++k)
        image << TimeStamp(7, Later(T, 10 * k)) << Flicker(0, 1 + k % 3, 0)
              << Flicker(1, 2, 16 * (k % 5));
    return image;
}

// The memory's records of the set: its stamp, then its two values.
decoders::ImageGap GapInSet(int set, std::size_t first, std::size_t count)
{
    return GapOver(static_cast<std::size_t>(3 * set) + first, count);
}

// A gap that held the rest of a set keeps the count of twelve, the next set coming one flicker
// interval later: only the long-term value the lost value belonged to is left out, and named by
// the time the whole memory gives it, also where that was its twelfth. A gap that held a whole
// set leaves the count unknown: the long-term value it cut is left out and the next is made of
// the first twelve values after it, dated by the twelfth, and the loss says so, naming none.
TEST(RecorderMemoryDecoder, LongTermFlickerKeepsItsTwelveOnlyWhereTheGapHeldNoWholeSet)
{
    const Image image = TwoChannelFlicker();
    const Decoded whole(image.bytes(), "1.26", 10);
    const auto plts = whole.OfKind(Plt::KindTag);
    ASSERT_EQ(plts.size(), 4u);
    using TimeAndValue = std::pair<long long, float>;
    const auto ofPlt = [](const Base& plt) {
        return TimeAndValue { std::llround(plt.time * 86400),
            static_cast<const Plt&>(plt).values[1] };
    };
    // The Pst of sets 15 to 20 as the log holds them: the twelve after a whole set lost.
    const auto afresh = [&whole] {
        const auto psts = whole.OfKind(Pst::KindTag);
        double cubes = 0;
        for (int k = 15; k <= 20; ++k)
            for (const float v : static_cast<const Pst&>(*psts[std::size_t(k)]).values)
                cubes += double(v) * v * v;
        return TimeAndValue { std::llround(psts[20]->time * 86400),
            static_cast<float>(std::cbrt(cubes / 12)) };
    };

    struct Case {
        const char* name;
        decoders::ImageGap gap;
        std::vector<std::size_t> kept; // of the whole memory's long-term values
        std::optional<std::size_t> named;
        bool countedAfresh;
    };
    const Case cases[] = {
        { "the 15th set's second value", GapInSet(14, 2, 1), { 0, 1, 3 }, 2, false },
        { "the 12th set's second value, a twelfth", GapInSet(11, 2, 1), { 0, 2, 3 }, 1, false },
        { "the 15th set whole", GapInSet(14, 0, 3), { 0, 1 }, std::nullopt, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = image.bytes();
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(c.gap.begin),
            bytes.begin() + static_cast<std::ptrdiff_t>(c.gap.end), 0);
        std::vector<RecorderGapLoss> losses;
        Configuration configuration = whole.configuration;
        qz::vector records;
        const std::vector<decoders::ImageGap> gaps { c.gap };
        DecodeRecorderMemory(configuration, records, bytes, Offset, nullptr, gaps, &losses);
        std::vector<TimeAndValue> kept, expected;
        for (std::uint32_t i = 0; i < records.Count(); ++i)
            if (records.Get(i)->kindTag == Plt::KindTag)
                kept.push_back(ofPlt(*records.Get(i)));
        for (const std::size_t i : c.kept)
            expected.push_back(ofPlt(*plts[i]));
        if (c.countedAfresh)
            expected.push_back(afresh());
        EXPECT_EQ(kept, expected);
        ASSERT_EQ(losses.size(), 1u);
        EXPECT_EQ(losses[0].longTermFlickerCountedAfresh, c.countedAfresh);
        EXPECT_FALSE(losses[0].longTermFlickerUnknown);
        ASSERT_EQ(losses[0].longTermFlicker.size(), c.named ? 1u : 0u);
        if (c.named) {
            EXPECT_NEAR(losses[0].longTermFlicker[0], plts[*c.named]->time, Tolerance);
        }
    }
}

// The notice names the long-term values a lost block cost by the times the whole memory gives
// them; where the block's share of short-term values is unknown it names none: it says that
// long-term values after it are counted afresh, or, at the memory's end, that they cannot be
// known, in the reader's language.
TEST(RecorderDecoder, TheNoticeNamesTheLongTermValuesABlockCostOrSaysHowFlickerGoesOn)
{
    const Image image = TwoChannelFlicker();
    struct Case {
        const char* name;
        decoders::ImageGap gap;
        bool german;
        const char* told; // the notice's flicker line
    };
    const Case cases[] = {
        // The third long-term value, made at the 18th set (12:00 + 170 min), lost its 6th.
        { "the 15th set's second value lost", GapInSet(14, 2, 1), false,
            "Long-term flicker values made of short-term values that memory block 2 held were "
            "left out of the log: 10/11/2012 15:50:00" },
        { "the 15th set lost", GapInSet(14, 0, 3), false,
            "Long-term flicker is left out of the log from memory block 2 until twelve "
            "short-term values have arrived after it: how many short-term values memory block 2 "
            "held is unknown, so later long-term values are made of twelve counted from memory "
            "block 2 on, which need not be the twelve a download without loss would group." },
        { "the 15th set lost, German", GapInSet(14, 0, 3), true,
            "Langzeit-Flicker fehlt im Protokoll ab dem fehlenden Bereich (Speicherblock 2), bis "
            "danach zwölf Kurzzeitwerte eingetroffen sind: Wie viele Kurzzeitwerte der Bereich "
            "(Speicherblock 2) enthielt, ist unbekannt, daher werden spätere Langzeitwerte aus "
            "zwölf ab dem Bereich (Speicherblock 2) gezählten Kurzzeitwerten gebildet, die nicht "
            "die zwölf sein müssen, die ein Download ohne Verlust zusammenfassen würde." },
        { "the last two sets lost", GapInSet(22, 0, 6), false,
            "Long-term flicker is left out of the log from memory block 2 on: how many "
            "short-term values memory block 2 held is unknown, so the long-term values lost "
            "with them and their times cannot be known." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decoders::ImageGap gap = c.gap;
        gap.name = c.german ? "Speicherblock 2" : "memory block 2";
        const decoders::DecodeResult result =
            DecodedDownload(image, { gap }, c.german, 10 * Minute);
        ASSERT_TRUE(result.ok);
        // The records' line, then the flicker's.
        EXPECT_EQ(std::count(result.notice.begin(), result.notice.end(), '\n'), 1) << result.notice;
        EXPECT_TRUE(result.notice.ends_with(std::string("\n") + c.told)) << result.notice;
    }
}

// Older firmware at a 15-minute interval dates a set that follows a value by one of two
// periods that alternate, whose turn a lost block may have changed: after the block those
// sets are left out and the notice says so, in the reader's language, whether its name stands
// for one block or several; a set dated by its value keeps the whole memory's time.
TEST(RecorderDecoder, SetsOfAlternatingPeriodsAfterALostBlockAreLeftOutAndTold)
{
    // Eight intervals from 12:00, each a value and a set after it (dated 5, 10, 5 ... minutes
    // before the value), every second one a further set dated by the value.
    Image image;
    for (int k = 0; k < 8; ++k) {
        image << TimeStamp(6, Later(T, 15 * k)) << HalfCycle(0, 1, 1, 1)
              << Harmonics(0, 0, { 10, 10, 10, 10 }) << Flicker(0, 1, 0);
        if (k % 2 == 1)
            image << Harmonics(0, 0, { 20, 20, 20, 20 }) << Flicker(0, 2, 0);
    }
    const decoders::ImageGap third = GapOver(10, 4); // the third interval: 12:30
    struct Case {
        const char* name;
        bool german;
        const char* block;
        const char* told;
    };
    const Case cases[] = {
        { "one block", false, "memory block 3",
            "Records from 10/11/2012 13:15:00 to 10/11/2012 13:45:00 that memory block 3 held "
            "or cut were left out of the log.\nAfter memory block 3 the log holds only the THD, "
            "harmonics and short-term flicker whose time is certain: this firmware dates most of "
            "them by periods that alternate from one set to the next, and how many sets memory "
            "block 3 held is unknown." },
        { "one block, German", true, "Speicherblock 3",
            "Messwerte von 10.11.2012 13:15:00 bis 10.11.2012 13:45:00, die im fehlenden Bereich "
            "(Speicherblock 3) lagen oder von ihm angeschnitten wurden, fehlen im Protokoll.\n"
            "Nach dem fehlenden Bereich (Speicherblock 3) enthält das Protokoll nur THD, "
            "Oberschwingungen und Kurzzeit-Flicker, deren Zeit sicher ist: Diese Firmware datiert "
            "die meisten davon nach Zeitabständen, die von einem Datensatz zum nächsten wechseln, "
            "und wie viele Datensätze der Bereich (Speicherblock 3) enthielt, ist unbekannt." },
        { "several blocks, German", true, "Speicherblöcke 3-4",
            "Messwerte von 10.11.2012 13:15:00 bis 10.11.2012 13:45:00, die im fehlenden Bereich "
            "(Speicherblöcke 3-4) lagen oder von ihm angeschnitten wurden, fehlen im Protokoll.\n"
            "Nach dem fehlenden Bereich (Speicherblöcke 3-4) enthält das Protokoll nur THD, "
            "Oberschwingungen und Kurzzeit-Flicker, deren Zeit sicher ist: Diese Firmware datiert "
            "die meisten davon nach Zeitabständen, die von einem Datensatz zum nächsten wechseln, "
            "und wie viele Datensätze der Bereich (Speicherblöcke 3-4) enthielt, ist unbekannt." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decoders::ImageGap gap = third;
        gap.name = c.block;
        std::vector<double> thds;
        const decoders::DecodeResult result =
            DecodedDownload(image, { gap }, c.german, 15 * Minute, "1.25", &thds);
        ASSERT_TRUE(result.ok);
        EXPECT_TRUE(result.notice.starts_with(c.told)) << result.notice;
        // Before the gap every set; after it those dated by their value alone.
        const double kept[] = { -5, 5, 15, 45, 75, 105 };
        ASSERT_EQ(thds.size(), std::size(kept));
        for (std::size_t i = 0; i < thds.size(); ++i)
            EXPECT_NEAR(thds[i], At(T, kept[i]) + Offset, Tolerance) << i;
    }
}

// The span runs from the earliest time a record the gap held can have to the first main stamp
// after it, and takes in every record left out: a transient the gap cut, after a flicker stamp
// that dates its set by the start of the flicker interval and comes as it ends; a set of older
// firmware at 20 minutes that came after the gap before any value, so that whether a value
// (and with it a period of ten minutes before the set) came in the gap is unknown.
TEST(RecorderDecoder, TheNoticesSpanTakesInEveryRecordLeftOut)
{
    Stamp transient = Later(T, 16);
    transient.second = 6;
    transient.hundredths = 49;
    Image cutTransient;
    cutTransient << TimeStamp(6, T) << HalfCycle(0, 1, 1, 1) << TimeStamp(6, Later(T, 10))
                 << HalfCycle(0, 1, 1, 1) << TimeStamp(7, T) << Flicker(0, 1, 0) << Flicker(1, 1, 0)
                 << TimeStamp(21, transient) << TransientSamples(1, 2, 3)
                 << TransientSamples(1, 2, 3) << TransientSamples(1, 2, 3)
                 << TimeStamp(7, Later(T, 10)) << Flicker(0, 1, 0) << Flicker(1, 1, 0)
                 << TimeStamp(6, Later(T, 20)) << HalfCycle(0, 1, 1, 1);
    // Its fifth and sixth records, a stamp and a value, lost: the set after the next stamp goes
    // 10 minutes before that value (a relative change ends the first set, which stays).
    const std::array<std::uint8_t, 4> thd { 10, 10, 10, 10 };
    Image setBeforeAValue;
    setBeforeAValue << TimeStamp(6, T) << HalfCycle(0, 1, 1, 1) << Harmonics(0, 0, thd)
                    << ThreeFields(2, 0, 1, 1, 1) << TimeStamp(6, Later(T, 20))
                    << HalfCycle(0, 1, 1, 1) << TimeStamp(6, Later(T, 40)) << Harmonics(0, 0, thd)
                    << HalfCycle(0, 1, 1, 1) << Harmonics(0, 0, thd);
    struct Case {
        const char* name;
        const Image& image;
        decoders::ImageGap gap;
        const char* firmware;
        int intervalMinutes;
        const char* told;
        std::vector<double> thds; // minutes after 12:00
    };
    const Case cases[] = {
        { "a transient cut", cutTransient, GapOver(9, 2), "1.26", 10,
            "Records from 10/11/2012 13:10:00 to 10/11/2012 13:20:00 that memory block 2 held "
            "or cut were left out of the log.",
            {} },
        { "a set before the first value", setBeforeAValue, GapOver(4, 2), "1.25", 20,
            "Records from 10/11/2012 12:50:00 to 10/11/2012 13:40:00 that memory block 2 held "
            "or cut were left out of the log.",
            { -10, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decoders::ImageGap gap = c.gap;
        gap.name = "memory block 2";
        std::vector<double> thds;
        const decoders::DecodeResult result =
            DecodedDownload(c.image, { gap }, false, c.intervalMinutes * Minute, c.firmware, &thds);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.notice, c.told);
        ASSERT_EQ(thds.size(), c.thds.size());
        for (std::size_t i = 0; i < thds.size(); ++i)
            EXPECT_NEAR(thds[i], At(T, c.thds[i]) + Offset, Tolerance) << i;
    }
}

TEST(RecorderMemoryDecoder, FlickerOfSeveralChannelsSharesOneRecord)
{
    Image image;
    image << TimeStamp(7, T) << Flicker(0, 1, 128) << Flicker(1, 2, 64) << Flicker(0, 3, 0);
    Decoded d(image.bytes(), "1.26", 10);
    const auto psts = d.OfKind(Pst::KindTag);
    ASSERT_EQ(psts.size(), 2u);
    const auto& first = static_cast<const Pst&>(*psts[0]);
    EXPECT_FLOAT_EQ(first.values[0], 1.5f);
    EXPECT_FLOAT_EQ(first.values[1], 2.25f);
}

TEST(RecorderMemoryDecoder, MainAndFlickerRecordsAreMergedByTime)
{
    Image image;
    image << TimeStamp(6, T) << TimeStamp(7, Later(T, 2)) << Flicker(0, 1, 0)
          << HalfCycle(0, 1, 1, 1) << TimeStamp(6, Later(T, 5)) << HalfCycle(0, 1, 1, 1);
    Decoded d(image.bytes(), "1.26", 5);
    ASSERT_EQ(d.records.Count(), 3u);
    EXPECT_EQ(d.records.Get(0)->kindTag, MedidaHalfCycle::KindTag);
    EXPECT_EQ(d.records.Get(1)->kindTag, Pst::KindTag);
    EXPECT_EQ(d.records.Get(2)->kindTag, MedidaHalfCycle::KindTag);
    for (std::uint32_t i = 1; i < d.records.Count(); ++i)
        EXPECT_LE(d.records.Get(i - 1)->time, d.records.Get(i)->time);
}

} // namespace
