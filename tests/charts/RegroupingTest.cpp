/*
 * Checks how a long log is cut down to one point per time bucket. PasoAgrupacion picks the bucket
 * length from the window and the log interval; the level routines keep a bucket's maximum, minimum
 * and mean, and the increment routine gives the rise of a counter from one bucket to the next.
 * Times are in days, so seconds are multiplied by kSecond. The expected values rest on the made-up
 * readings: channel n lies 10 n above the base, the maximum 2 above the average and the minimum 2
 * below.
 */
#include "charts/Regrouping.h"

#include "BuilderTestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace buildertest;
using charts::AgruparIncrementos;
using charts::AgruparNivel;
using charts::IncrementRoutine;
using charts::LevelRoutine;


// Records held contiguously, handed to the routines as the cache would.
struct RegroupRecords {
    std::vector<Medida> list;

    // Valid until the next add.
    Medida* add(std::uint8_t tag, double time, std::uint8_t mask, float base)
    {
        const std::unique_ptr<Medida> m(measurement(tag, time, mask, base));
        // The list holds a copy, and the original is deleted with m on return. Growing the vector
        // may move earlier copies, so older pointers must not be used afterwards.
        list.push_back(*m);
        return &list.back();
    }
};

TEST(Regrouping, BucketLengthFollowsTheWindowAndNeverUndercutsTheInterval)
{
    // A bound belongs to the longer length: 2 h 59 min gives 0.25 s, 3 h gives 0.5 s. In the last
    // three rows the interval is the longer of the two and wins, so 2 h with a 900 s interval
    // gives 900 s.
    struct Case {
        double span;
        double interval;
        double seconds;
    } cases[] = {
        { 2 * kHour + 59.0 / 1440, 0, 0.25 },
        { 3 * kHour, 0, 0.5 },
        { 5 * kHour, 0, 1 },
        { 23 * kHour + 59.0 / 1440, 0, 5 },
        { 1, 0, 30 },
        { 3 + 23 * kHour, 0, 30 },
        { 4, 0, 60 },
        { 14 + 23 * kHour, 0, 120 },
        { 15, 0, 600 },
        { 2 * kHour, kSecond, 1 },
        { 2 * kHour, 900 * kSecond, 900 },
        { 20, 900 * kSecond, 900 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(charts::PasoAgrupacion(c.span, c.interval), c.seconds * kSecond, 1e-12)
            << "span " << c.span;
}

TEST(Regrouping, LevelBucketsKeepExtremesAndMeanAtTheFirstRecordsTime)
{
    // One record a second for a minute of a 2-hour window with a 1 s log: 1 s buckets would
    // hold one record each, so a 15 s interval makes four buckets of fifteen.
    RegroupRecords r;
    for (int i = 0; i < 60; ++i)
        r.add(87, at(0) + i * kSecond, 0x0F, float(i));
    const double from = at(0);
    const auto out = AgruparNivel(
        LevelRoutine::PActiva, r.list, from, from + 2 * kHour, 87, 2, 15 * kSecond, nullptr);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out.kindTag, 87);
    for (std::size_t b = 0; b < 4; ++b) {
        // For b = 1, records 15 to 29 share a bucket. Channel 2 adds 20, so the mean is 20 + 22 =
        // 42, the maximum 20 + 29 + 2 = 51 and the minimum 20 + 15 - 2 = 33.
        const double first = 15.0 * double(b);
        EXPECT_NEAR(out.time[b], from + first * kSecond, 1e-9);
        EXPECT_FLOAT_EQ(out.avg[b], 20 + first + 7);
        EXPECT_FLOAT_EQ(out.max[b], 20 + first + 14 + 2);
        EXPECT_FLOAT_EQ(out.min[b], 20 + first - 2);
    }
}

TEST(Regrouping, RecordsOneBucketApartEachMakeTheirOwnBucketAndGapsStay)
{
    RegroupRecords r;
    // 1-day window: 30 s buckets; records 30 s apart, a little early, then a gap.
    for (int i = 0; i < 5; ++i)
        r.add(87, at(0) + (30 * i - 0.005) * kSecond, 0x01, float(i));
    r.add(87, at(60), 0x01, 100);
    const auto out =
        AgruparNivel(LevelRoutine::PActiva, r.list, at(-1), at(-1) + 1, 87, 0, 0, nullptr);
    // Empty buckets in the gap yield no points, so the sixth point is the record at minute 60.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(out.time[5], at(60), 1e-9);
}

TEST(Regrouping, DividesOnlyTheRoutinesKindsAndSkipsNumbersThatAreNot)
{
    const std::int32_t exponents[8] = { 3, 3, 3, 3 };
    struct Case {
        LevelRoutine routine;
        std::uint8_t kind;
        double divisor;
    } cases[] = {
        { LevelRoutine::PActiva, 87, 1000 },
        { LevelRoutine::PActiva, 49, 1 },
        { LevelRoutine::PActiva, 148, 1000 }, // in/out and distortion power carry a prefix
        { LevelRoutine::PActiva, 101, 1000 },
        { LevelRoutine::CosenoPhi, 51, 1 },
        { LevelRoutine::EfficiencyFactor, 18, 1000 },
    };
    for (const Case& c : cases) {
        RegroupRecords r;
        r.add(c.kind, at(0), 0x0F, 4000);
        // This record shares a 30 s bucket with the one before. A NaN in the sum would make the
        // mean NaN; skipped, it leaves 4000.
        r.add(c.kind, at(0) + kSecond, 0x0F, 4000)->avgValues[0] =
            std::numeric_limits<float>::quiet_NaN();
        const auto out = AgruparNivel(c.routine, r.list, at(0), at(0) + 1, c.kind, 0, 0, exponents);
        ASSERT_EQ(out.size(), 1u) << int(c.kind);
        EXPECT_DOUBLE_EQ(out.avg[0], 4000 / c.divisor) << int(c.kind);
        EXPECT_DOUBLE_EQ(out.max[0], 4002 / c.divisor) << int(c.kind);
    }
}

TEST(Regrouping, RecordsWithoutTheChannelOrKindEmitNothing)
{
    RegroupRecords r;
    // Kind 87 has channel 0 and kind 86 has channel 1. Asking for kind 87 on channel 1 needs both
    // in the same record, so nothing comes out.
    r.add(87, at(0), 0x01, 1);
    r.add(86, at(1), 0x02, 1);
    EXPECT_TRUE(
        AgruparNivel(LevelRoutine::PActiva, r.list, at(0), at(5), 87, 1, 0, nullptr).empty());
    EXPECT_TRUE(AgruparNivel(LevelRoutine::PActiva, {}, at(0), at(5), 87, 0, 0, nullptr).empty());
}

TEST(Regrouping, UnbalancePowerTakesEveryRecordOfTheKind)
{
    std::vector<UnbalanceVn> list(3);
    for (int i = 0; i < 3; ++i) {
        UnbalanceVn& u = list[std::size_t(i)];
        u.kindTag = 13;
        // Just the middle record has the bit of channel 3, yet the maximum expected below, 3002 /
        // 1000, comes from the third: the mask does not filter here.
        u.channelMask = std::uint8_t(i == 1 ? 0x08 : 0x00);
        u.time = at(i);
        u.maxValue = 3000.0f + float(i);
        u.avgValue = 2000;
        u.minValue = 1000;
    }
    const std::int32_t exponents[8] = { 0, 0, 0, 3 };
    // A 15-day window gives 600 s buckets, so minutes 0, 1 and 2 share one.
    const auto out = charts::AgruparUnbalanceVn(list, at(0), at(0) + 15, 13, 3, 0, exponents);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.kindTag, 13);
    EXPECT_DOUBLE_EQ(out.max[0], 3.002);
    EXPECT_DOUBLE_EQ(out.min[0], 1.0);
}

TEST(Regrouping, IncrementsOfACounterDropTheBucketWithoutAPreviousReading)
{
    RegroupRecords r;
    for (int i = 0; i < 300; ++i)
        r.add(87, at(0) + i * kSecond, 0x01, float(i));
    // Exponent 1 divides by 10. The counter gains 60 from one bucket to the next, which gives 6.0.
    const std::int32_t exponents[8] = { 1 };
    const auto out = AgruparIncrementos(IncrementRoutine::PActiva, r.list, at(0), at(10), 87, 0,
        60 * kSecond, 0, exponents, Instrument::Logger6280);
    // Five buckets, the first without a previous reading.
    ASSERT_EQ(out.size(), 4u);
    for (std::size_t b = 0; b < 4; ++b) {
        // Point b belongs to bucket b + 1, since the first bucket is dropped.
        EXPECT_NEAR(out.time[b], at(0) + 60.0 * double(b + 1) * kSecond, 1e-9);
        EXPECT_DOUBLE_EQ(out.max[b], 6.0);
    }
}

TEST(Regrouping, IncrementsEdgeCases)
{
    RegroupRecords r;
    r.add(87, at(0), 0x01, 5);
    r.add(87, at(1), 0x01, 7);
    // A single bucket has nothing to rise from.
    EXPECT_TRUE(AgruparIncrementos(IncrementRoutine::PActiva, r.list, at(0), at(5), 87, 0, 1, 0,
        nullptr, Instrument::Logger6280)
                    .empty());
    // No record of the kind at or after the window's start.
    EXPECT_TRUE(AgruparIncrementos(IncrementRoutine::PActiva, r.list, at(2), at(5), 87, 0, kMinute,
        0, nullptr, Instrument::Logger6280)
                    .empty());
    // A channel without readings gives nothing, not zeros.
    EXPECT_TRUE(AgruparIncrementos(IncrementRoutine::PActiva, r.list, at(0), at(5), 87, 1, kMinute,
        0, nullptr, Instrument::Logger6280)
                    .empty());
    // A length of zero takes the log interval; analyser log-store logs read the average.
    const auto out = AgruparIncrementos(IncrementRoutine::PActiva, r.list, at(0), at(5), 87, 0, 0,
        kMinute, nullptr, Instrument::AnalyserLogStore);
    // Two one-minute buckets leave one rise, 7 - 5 = 2.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out.avg[0], 2.0);
}

TEST(Regrouping, LoadUnbalanceIncrementsKeepThreeTotals)
{
    RegroupRecords r;
    r.add(20, at(0), 0x01, 10);
    r.add(20, at(1), 0x01, 15);
    // A minimum far from the average tells the totals apart: it rises from 15 - 2 = 13 to 100,
    // while the average rises by 25 - 15 = 10.
    r.add(20, at(2), 0x01, 25)->minValues[0] = 100;
    const auto out = AgruparIncrementos(IncrementRoutine::ActLoadUnbalance, r.list, at(0), at(5),
        20, 0, kMinute, 0, nullptr, Instrument::AnalyserQ56);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.kindTag, 20);
    EXPECT_DOUBLE_EQ(out.avg[1], 10.0);
    EXPECT_DOUBLE_EQ(out.min[1], 100.0 - 13.0);
}

} // namespace
