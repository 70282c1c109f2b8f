// The logger's event records: transitions paired into dips, swells and interruptions, with
// RMS profiles from the curve pieces.
#include "LoggerImageBuilder.h"

#include "decoders/LoggerEventRecords.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/PerfilRMS.h"
#include "model/RecordList.h"
#include "tests/support/RecordsInArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace decoders;
using namespace loggertest;

namespace {

constexpr std::uint32_t kFirstAddress = 100000;

struct Transition {
    int second;
    int blocks;
    int cycles;
    int transition;
    int phase;
    int piece; // curve piece where the event's samples begin
    int year = 9; // after 2000
    int month = 3;
};

struct EventLog {
    qz::vector records;
    LoggerScales scales;
    LoggerRecordsLeftOut leftOut;

    // `pieceMinima[i]`: the minimum count of every phase in curve piece i (maxima: + 400).
    // The pieces numbered in `lost` lie zero and are said lost, as the download leaves one it
    // never received; those in `zero` came with zero bytes. `room` zero bytes follow the last
    // piece, as the download keeps 16 bytes a piece.
    EventLog(int mode, const std::vector<Transition>& transitions,
        const std::vector<std::uint16_t>& pieceMinima, std::uint16_t marker = CurveMarker,
        const std::vector<std::size_t>& lost = {}, std::size_t room = 0,
        const std::vector<std::size_t>& zero = {})
    {
        LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(mode);
        const std::uint32_t pieceBytes = LoggerCurvePieceSize(mode);
        const int phases = 3 - (mode - 3);
        for (const Transition& t : transitions) {
            Bytes r = Record(mode, Time(t.year, t.month, 4, 12, 0, t.second));
            Put16(r, 10, static_cast<std::uint16_t>(t.blocks));
            Put(r, 12, static_cast<std::int16_t>(t.cycles));
            Put(r, 14, static_cast<std::int16_t>(t.transition));
            Put(r, 16, static_cast<std::int16_t>(t.phase));
            Put32(r, 18, kFirstAddress - static_cast<std::uint32_t>(t.piece) * pieceBytes);
            builder.records.push_back(r);
        }
        for (std::uint16_t minimum : pieceMinima) {
            Bytes piece(pieceBytes);
            Put16(piece, 0, marker);
            for (int p = 0; p < phases; ++p) {
                Put16(piece, 2 + 2 * static_cast<std::size_t>(p), minimum);
                Put16(piece, 2 + 2 * static_cast<std::size_t>(phases + p),
                    static_cast<std::uint16_t>(
                        minimum == OverRangeCount ? minimum : minimum + 400));
            }
            builder.curvePieces.push_back(piece);
        }
        for (const auto& pieces : { lost, zero })
            for (std::size_t n : pieces)
                std::fill(builder.curvePieces[n].begin(), builder.curvePieces[n].end(), 0);
        Bytes image = builder.Build();
        image.resize(image.size() + room);
        scales = MakeLoggerScales(builder.settings, 0);
        const LoggerDirectory directory = *ReadLoggerDirectory(image);
        std::vector<ImageGap> gaps;
        for (std::size_t n : lost)
            gaps.push_back({ directory.curvesOffset + n * pieceBytes,
                directory.curvesOffset + (n + 1) * pieceBytes });
        leftOut = DecodeEventRecords(image, records, directory, builder.settings, scales, {}, gaps);
        EXPECT_TRUE(EveryRecordInTheLogsArena(records));
    }

    std::vector<std::uint8_t> Tags() const
    {
        std::vector<std::uint8_t> tags;
        for (std::uint32_t i = 0; i < records.Count(); ++i)
            tags.push_back(records.Get(i)->kindTag);
        return tags;
    }
    template<class T> const T& At(std::uint32_t i) const
    {
        return *static_cast<const T*>(records.Get(i));
    }
};

DateTimeParts Parts(double time)
{
    return DecodeDateTime(time);
}

int Milliseconds(double duration)
{
    return static_cast<int>(std::lround(duration * 86400000.0));
}

const std::vector<std::uint16_t> kFlat(40, 2200);

} // namespace

TEST(LoggerEventRecords, EventMilliseconds)
{
    struct Case {
        int blocks, cycles, frequencyCode, ms;
    };
    const Case cases[] = { { 3, 5, 53, 650 }, { 3, 5, 54, 641 }, { 0, 3, 54, 24 },
        { 5, 0, 53, 999 }, { 0, -3, 53, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(
            EventMilliseconds(static_cast<std::uint16_t>(c.blocks),
                static_cast<std::int16_t>(c.cycles), static_cast<std::int16_t>(c.frequencyCode)),
            c.ms)
            << c.blocks << "/" << c.cycles << "/" << c.frequencyCode;
}

TEST(LoggerEventRecords, TransitionSequences)
{
    const std::uint8_t D = Dip::KindTag, P = Swell::KindTag, I = Interrupcion::KindTag,
                       R = PerfilRMS::KindTag;
    struct Case {
        const char* name;
        std::vector<Transition> transitions;
        std::vector<std::uint8_t> tags;
    };
    const Case cases[] = {
        { "dip", { { 0, 1, 0, 0, 1, 0 }, { 2, 0, 0, 3, 1, 2 } }, { R, D } },
        { "dip then swell", { { 0, 1, 0, 0, 2, 0 }, { 2, 1, 0, 1, 2, 2 }, { 4, 0, 0, 3, 2, 4 } },
            { R, D, R, P } },
        { "swell then dip", { { 0, 1, 0, 1, 1, 0 }, { 2, 1, 0, 0, 1, 2 }, { 4, 0, 0, 3, 1, 4 } },
            { R, P, R, D } },
        { "interruption", { { 0, 1, 0, 2, 1, 0 }, { 2, 3, 0, 3, 1, 2 } }, { R, I } },
        { "dip into interruption",
            { { 0, 0, 0, 0, 1, 0 }, { 1, 2, 0, 2, 1, 1 }, { 3, 0, 0, 3, 1, 3 } }, { R, I } },
        { "open at the end", { { 0, 0, 0, 0, 1, 0 } }, {} },
        { "phase outside 1-3", { { 0, 0, 0, 0, 4, 0 }, { 1, 0, 0, 3, 4, 1 } }, {} },
    };
    for (const Case& c : cases) {
        const EventLog log(3, c.transitions, kFlat);
        EXPECT_EQ(log.Tags(), c.tags) << c.name;
    }

    const EventLog dipSwell(3, cases[1].transitions, kFlat);
    const auto& dip = dipSwell.At<Dip>(1);
    const auto& swell = dipSwell.At<Dip>(3);
    EXPECT_EQ(dip.channel, 1);
    EXPECT_EQ(Milliseconds(dip.duration), 2000);
    EXPECT_EQ(swell.time, dip.time + dip.duration);
    EXPECT_EQ(Parts(swell.time).millisecond, 200);

    const EventLog interruption(3, cases[3].transitions, kFlat);
    const auto& gap = interruption.At<Interrupcion>(1);
    EXPECT_EQ(Parts(gap.time).millisecond, 200);
    EXPECT_EQ(Milliseconds(gap.duration), 1800); // ends at 12:00:02.000, not .600

    const EventLog dipInto(3, cases[4].transitions, kFlat);
    EXPECT_EQ(Parts(dipInto.At<Interrupcion>(1).time).second, 1);
    EXPECT_EQ(Parts(dipInto.At<Interrupcion>(1).time).millisecond, 400);
}

TEST(LoggerEventRecords, DipEndingDecadesAfterOrBeforeItsStartIsKept)
{
    // More seconds than an int holds, both ways: a clock set while recording, or damage.
    for (const auto& [start, end] : { std::pair { 9, 99 }, std::pair { 99, 9 } }) {
        const EventLog log(3, { { 0, 1, 0, 0, 1, 0, start }, { 2, 0, 0, 3, 1, 2, end } }, kFlat);
        ASSERT_EQ(log.Tags(), (std::vector<std::uint8_t> { PerfilRMS::KindTag, Dip::KindTag }));
        const auto& dip = log.At<Dip>(1);
        EXPECT_EQ(Parts(dip.time).year, 2000 + start);
        EXPECT_EQ(Parts(dip.time + dip.duration).year, 2000 + end);
        // Ending after its start, the whole profile is searched for the extreme.
        if (end > start) {
            EXPECT_TRUE(std::isfinite(dip.extremeValue));
        }
    }
}

TEST(LoggerEventRecords, ProfileAndExtremes)
{
    // A 0.3 s dip: its minimum comes from samples 19 and 20 only.
    std::vector<std::uint16_t> minima(40, 2200);
    minima[18] = 100;
    minima[19] = 2000;
    minima[20] = 1900;
    minima[21] = 100;
    const EventLog log(3, { { 0, 0, 0, 0, 1, 0 }, { 0, 1, 10, 3, 1, 0 } }, minima);
    ASSERT_EQ(log.records.Count(), 2u);
    const auto& profile = log.At<PerfilRMS>(0);
    EXPECT_EQ(profile.profileMask, 0x07);
    EXPECT_EQ(profile.hasAverages, 0);
    EXPECT_EQ(profile.hasMinima, 1);
    EXPECT_EQ(profile.hasValues, 1);
    EXPECT_DOUBLE_EQ(profile.sampleInterval * 86400, 1.0);
    EXPECT_EQ(profile.minima[0].size(), 40u);
    EXPECT_TRUE(profile.averages[0].empty());
    EXPECT_FLOAT_EQ(profile.minima[2][20], static_cast<float>(1900 * log.scales.eventVoltage));
    EXPECT_FLOAT_EQ(profile.maxima[2][20], static_cast<float>(2300 * log.scales.eventVoltage));
    EXPECT_FLOAT_EQ(
        log.At<Dip>(1).extremeValue, static_cast<float>(1900 * log.scales.eventVoltage));

    std::vector<std::uint16_t> overRange(40, OverRangeCount);
    const EventLog swell(3, { { 0, 0, 0, 1, 1, 0 }, { 1, 0, 0, 3, 1, 0 } }, overRange);
    EXPECT_FLOAT_EQ(swell.At<Dip>(1).extremeValue, static_cast<float>(1.34 * 230));

    const EventLog unmarked(3, { { 0, 0, 0, 0, 1, 0 }, { 1, 0, 0, 3, 1, 0 } }, kFlat, 0x1234);
    EXPECT_TRUE(unmarked.At<PerfilRMS>(0).minima[0].empty());
}

TEST(LoggerEventRecords, SimultaneousDipsShareOneProfile)
{
    const EventLog log(3,
        { { 0, 0, 0, 0, 1, 0 }, { 0, 0, 0, 0, 2, 0 }, { 1, 0, 0, 3, 1, 1 }, { 2, 0, 0, 3, 2, 2 } },
        kFlat);
    EXPECT_EQ(
        log.Tags(), (std::vector<std::uint8_t> { PerfilRMS::KindTag, Dip::KindTag, Dip::KindTag }));
}

TEST(LoggerEventRecords, SplitPhaseProfileHasTwoChannelsAndKeepsPhaseThreeEvents)
{
    const EventLog log(4,
        { { 0, 0, 0, 0, 3, 0 }, { 0, 0, 0, 0, 1, 0 }, { 1, 0, 0, 3, 3, 1 }, { 1, 0, 0, 3, 1, 1 },
            { 2, 0, 0, 1, 3, 2 }, { 3, 0, 0, 3, 3, 3 }, { 4, 0, 0, 2, 3, 4 },
            { 5, 0, 0, 3, 3, 5 } },
        kFlat);
    ASSERT_EQ(log.Tags(),
        (std::vector<std::uint8_t> { PerfilRMS::KindTag, Dip::KindTag, Dip::KindTag,
            PerfilRMS::KindTag, Swell::KindTag, PerfilRMS::KindTag, Interrupcion::KindTag }));
    EXPECT_EQ(log.At<PerfilRMS>(0).profileMask, 0x03);
    // The third phase has no curve: its events keep their time and channel, and their extreme
    // is what a profile gives for a channel it lacks.
    EXPECT_EQ(log.At<Dip>(1).channel, 2);
    EXPECT_EQ(log.At<Dip>(1).extremeValue, std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.At<Swell>(4).channel, 2);
    EXPECT_EQ(log.At<Swell>(4).extremeValue, 0.0f);
    EXPECT_EQ(log.At<Interrupcion>(6).channel, 2);
    EXPECT_EQ(Parts(log.At<Interrupcion>(6).time).second, 4);
    EXPECT_EQ(log.At<Dip>(2).channel, 0);
    EXPECT_FLOAT_EQ(
        log.At<Dip>(2).extremeValue, static_cast<float>(2200 * log.scales.eventVoltage));
}

TEST(LoggerEventRecords, WindowOutsideTheImageMakesNoProfile)
{
    // The dip's curve address puts its window's start far past the image end.
    const EventLog log(
        3, { { 0, 0, 0, 3, 2, 0 }, { 0, 0, 0, 0, 1, 100000 }, { 1, 0, 0, 3, 1, 0 } }, kFlat);
    ASSERT_EQ(log.Tags(), (std::vector<std::uint8_t> { Dip::KindTag }));
    EXPECT_EQ(log.At<Dip>(0).extremeValue, -1.0f);
}

// A memory with event records but no curve section (its curves offset 0) makes no profile of
// what lies at the image's start, even where a saved thumbnail there looks like a marked piece:
// the events keep their times, and their extremes stay unknown.
TEST(LoggerEventRecords, MemoryWithoutCurvesKeepsItsEventsWithoutExtremes)
{
    for (const int mode : { 3, 4, 5 }) {
        SCOPED_TRACE(mode);
        LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(mode);
        Bytes thumbnail = LoggerImageBuilder::Screen(Time(9, 3, 4, 11, 0, 0));
        for (std::size_t at = 2; at + 16 <= thumbnail.size(); at += 16) {
            Put16(thumbnail, at, CurveMarker);
            for (std::size_t v = 2; v < 14; v += 2)
                Put16(thumbnail, at + v, 2000);
        }
        builder.thumbnails.push_back(thumbnail);
        builder.records.push_back(EventRecord(mode, Time(9, 3, 4, 12, 0, 0), 0, 1, 0));
        builder.records.push_back(EventRecord(mode, Time(9, 3, 4, 12, 0, 1), 1, 1, 1));
        builder.records.push_back(EventRecord(mode, Time(9, 3, 4, 12, 0, 3), 3, 1, 2));
        const Bytes image = builder.Build();
        const LoggerDirectory directory = *ReadLoggerDirectory(image);
        ASSERT_EQ(directory.curvesOffset, 0u);
        qz::vector records;
        const LoggerRecordsLeftOut leftOut = DecodeEventRecords(
            image, records, directory, builder.settings, MakeLoggerScales(builder.settings, 0));
        ASSERT_EQ(records.Count(), 2u);
        EXPECT_EQ(records.Get(0)->kindTag, Dip::KindTag);
        EXPECT_EQ(records.Get(1)->kindTag, Swell::KindTag);
        for (std::uint32_t i = 0; i < 2; ++i)
            EXPECT_FALSE(KnownExtreme(*static_cast<const Dip*>(records.Get(i))));
        EXPECT_EQ(Parts(records.Get(1)->time).second, 1);
        EXPECT_TRUE(leftOut.profileGaps.empty());
        EXPECT_FALSE(leftOut.profilesUnplaced);
    }
}

// A transition stamped with an impossible time is left out and counted; the dip it would have
// ended lasts until the next transition of its phase.
TEST(LoggerEventRecords, ImpossibleTimeLeavesOutItsTransitionOnly)
{
    std::vector<Transition> transitions = { { 1, 0, 0, 0, 1, 0 }, { 2, 0, 0, 3, 1, 1 },
        { 4, 0, 0, 3, 1, 2 } };
    transitions[1].month = 13;
    EventLog log(3, transitions, kFlat);
    EXPECT_EQ(log.leftOut.undated.Count(), 1u);
    EXPECT_EQ(log.leftOut.pastEnd, 0u);
    const std::vector<std::uint8_t> tags = log.Tags();
    const auto dip = std::find(tags.begin(), tags.end(), Dip::KindTag);
    ASSERT_NE(dip, tags.end());
    EXPECT_EQ(std::count(tags.begin(), tags.end(), Dip::KindTag), 1);
    const Dip& event = log.At<Dip>(static_cast<std::uint32_t>(dip - tags.begin()));
    EXPECT_EQ(Parts(event.time).second, 1);
    EXPECT_EQ(Milliseconds(event.duration), 3000);
}

// A curve piece the download never received is a second of the profile without a sample: the
// samples after it keep their seconds, the extreme comes from the samples present, and the event
// is named. In every event mode.
TEST(LoggerEventRecords, LostCurvePieceLeavesAGapAtItsOwnSecond)
{
    constexpr std::size_t kLost = 20;
    for (const int mode : { 3, 4, 5 }) {
        for (const int transition : { 0, 1 }) { // dip, swell
            SCOPED_TRACE(std::to_string(mode) + (transition == 0 ? " dip" : " swell"));
            std::vector<std::uint16_t> minima(40);
            for (std::size_t i = 0; i < minima.size(); ++i)
                minima[i] = static_cast<std::uint16_t>(2000 + 10 * i);
            // The event's extreme second, within samples 19-21, and the second after it: moved
            // one second early, that one falsified the extreme.
            minima[21] = transition == 0 ? 1000 : 5000;
            minima[22] = transition == 0 ? 50 : 9000;
            const EventLog log(mode, { { 0, 0, 0, transition, 1, 0 }, { 2, 0, 0, 3, 1, 2 } },
                minima, CurveMarker, { kLost });
            ASSERT_EQ(log.Tags(),
                (std::vector<std::uint8_t> {
                    PerfilRMS::KindTag, transition == 0 ? Dip::KindTag : Swell::KindTag }));
            const auto& profile = log.At<PerfilRMS>(0);
            const int phases = 3 - (mode - 3);
            for (int p = 0; p < phases; ++p) {
                ASSERT_EQ(profile.minima[p].size(), minima.size());
                for (std::size_t i = 0; i < minima.size(); ++i) {
                    if (i == kLost) {
                        EXPECT_TRUE(std::isnan(profile.minima[p][i]));
                        EXPECT_TRUE(std::isnan(profile.maxima[p][i]));
                        continue;
                    }
                    EXPECT_FLOAT_EQ(profile.minima[p][i],
                        static_cast<float>(minima[i] * log.scales.eventVoltage))
                        << i;
                }
            }
            const float extreme =
                static_cast<float>((transition == 0 ? 1000 : 5400) * log.scales.eventVoltage);
            EXPECT_FLOAT_EQ(log.At<Dip>(1).extremeValue, extreme);
            ASSERT_EQ(log.leftOut.profileGaps.size(), 1u);
            const LoggerEventWithGap& gap = log.leftOut.profileGaps[0];
            EXPECT_STREQ(gap.kind, transition == 0 ? "Dip" : "Swell");
            EXPECT_EQ(gap.phase, 1);
            EXPECT_EQ(gap.start, log.At<Dip>(1).time);
            EXPECT_FALSE(gap.extremeLost);
        }
    }
}

// A piece that arrived whole but with zero bytes carries no marker: it is skipped like any
// unmarked piece, the samples after it close up, and no event is said to have a gap. In every
// event mode.
TEST(LoggerEventRecords, CurvePieceThatCameWithZerosIsSkippedNotLost)
{
    for (const int mode : { 3, 4, 5 }) {
        SCOPED_TRACE(mode);
        std::vector<std::uint16_t> minima(40);
        for (std::size_t i = 0; i < minima.size(); ++i)
            minima[i] = static_cast<std::uint16_t>(2000 + 10 * i);
        minima[21] = 5000; // the swell's highest second, read as sample 20
        const EventLog log(mode, { { 0, 0, 0, 1, 1, 0 }, { 1, 0, 0, 3, 1, 1 } }, minima,
            CurveMarker, {}, 0, { 20 });
        ASSERT_EQ(log.Tags(), (std::vector<std::uint8_t> { PerfilRMS::KindTag, Swell::KindTag }));
        const auto& samples = log.At<PerfilRMS>(0).minima[0];
        std::vector<std::uint16_t> expected = minima;
        expected.erase(expected.begin() + 20);
        ASSERT_EQ(samples.size(), expected.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_FLOAT_EQ(samples[i], static_cast<float>(expected[i] * log.scales.eventVoltage))
                << i;
        EXPECT_FLOAT_EQ(
            log.At<Swell>(1).extremeValue, static_cast<float>(5400 * log.scales.eventVoltage));
        EXPECT_TRUE(log.leftOut.profileGaps.empty());
    }
}

// With every second of the event lost the profile gives no extreme: the event keeps none rather
// than the infinity or zero of an empty search. An interruption whose profile has a gap is named.
TEST(LoggerEventRecords, EventWithoutASampleKeepsNoExtremeAndGapsAreNamedForEveryKind)
{
    const EventLog dip(
        3, { { 0, 0, 0, 0, 2, 0 }, { 1, 0, 0, 3, 2, 1 } }, kFlat, CurveMarker, { 19, 20 });
    ASSERT_EQ(dip.Tags(), (std::vector<std::uint8_t> { PerfilRMS::KindTag, Dip::KindTag }));
    EXPECT_EQ(dip.At<Dip>(1).extremeValue, -1.0f);
    ASSERT_EQ(dip.leftOut.profileGaps.size(), 1u);
    EXPECT_EQ(dip.leftOut.profileGaps[0].phase, 2);
    EXPECT_TRUE(dip.leftOut.profileGaps[0].extremeLost);

    const EventLog interruption(
        3, { { 0, 0, 0, 2, 3, 0 }, { 1, 0, 0, 3, 3, 1 } }, kFlat, CurveMarker, { 39 });
    ASSERT_EQ(interruption.Tags(),
        (std::vector<std::uint8_t> { PerfilRMS::KindTag, Interrupcion::KindTag }));
    ASSERT_EQ(interruption.leftOut.profileGaps.size(), 1u);
    EXPECT_STREQ(interruption.leftOut.profileGaps[0].kind, "Interruption");
    EXPECT_EQ(interruption.leftOut.profileGaps[0].phase, 3);
    EXPECT_FALSE(interruption.leftOut.profileGaps[0].extremeLost);

    // The room the download keeps past the last piece of a narrower mode is no lost piece.
    const EventLog whole(5, { { 0, 0, 0, 0, 1, 0 }, { 1, 0, 0, 3, 1, 1 } }, kFlat, CurveMarker,
        {}, kFlat.size() * (16 - 8));
    EXPECT_TRUE(whole.leftOut.profileGaps.empty());
    EXPECT_EQ(whole.At<PerfilRMS>(0).minima[0].size(), kFlat.size());
}
