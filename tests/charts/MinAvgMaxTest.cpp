#include "charts/MinAvgMax.h"

#include "BuilderTestLog.h"
#include "charts/ChannelExtracts.h"
#include "model/CacheManager.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "model/TimeWindow.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace buildertest;
using platform::ChartAxisId;

std::vector<double> valuesOf(const platform::ChartColumn& column)
{
    return column.toDoubles(column.size());
}

// The same values in the same column type.
void expectSameValues(const charts::StairColumns& cut, const charts::StairColumns& one)
{
    const std::pair<const platform::ChartColumn*, const platform::ChartColumn*> columns[] = {
        { &cut.maxColumn, &one.maxColumn }, { &cut.avgColumn, &one.avgColumn },
        { &cut.minColumn, &one.minColumn }
    };
    for (const auto& [a, b] : columns) {
        EXPECT_EQ(a->holdsFloat(), b->holdsFloat());
        EXPECT_EQ(valuesOf(*a), valuesOf(*b));
    }
}

// The records a test extracts from, by value as the cache holds them.
struct Records {
    std::vector<Medida> list;
    void add(Medida* m)
    {
        const RecordPtr owned(m);
        list.push_back(*m);
    }
};

TEST(ExtraerCanal, KeepsWindowEndsAndTheChannelOnly)
{
    Records r;
    r.add(measurement(77, at(0), 0x03, 100));
    r.add(measurement(77, at(1), 0x02, 100)); // without channel 0
    r.add(measurement(77, at(2), 0x03, 100));
    r.add(measurement(77, at(3), 0x03, 100)); // after the window
    r.add(measurement(77, std::nan(""), 0x03, 100));
    const std::int32_t exponents[8] {};
    const charts::StairColumns c = charts::ExtraerCanal(r.list, 77, 0, exponents, at(0), at(2));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c.kindTag, 77);
    EXPECT_EQ(c.times()[0], at(0));
    EXPECT_EQ(c.times()[1], at(2));
    EXPECT_EQ(c.maxColumn[0], 102);
    EXPECT_EQ(c.avgColumn[0], 100);
    EXPECT_EQ(c.minColumn[0], 98);
    // Channel 1 sits at slot 0 of the record without channel 0.
    const charts::StairColumns one = charts::ExtraerCanal(r.list, 77, 1, exponents, at(0), at(3));
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one.avgColumn[1], 110);
}

struct ScaleCase {
    std::uint8_t tag;
    std::uint8_t mask;
    int channel;
    double expectedAverage;
};

class ExtractScaling : public ::testing::TestWithParam<ScaleCase> { };

TEST_P(ExtractScaling, DividesOnlyScaledKindsAndReadsSingleValuesFromSlotZero)
{
    const ScaleCase& s = GetParam();
    Records r;
    r.add(measurement(s.tag, at(0), s.mask, 11000));
    std::int32_t exponents[8] {};
    exponents[s.channel] = 3;
    const charts::StairColumns c =
        charts::ExtraerCanal(r.list, s.tag, s.channel, exponents, at(0), at(0));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_DOUBLE_EQ(c.avgColumn[0], s.expectedAverage) << int(s.tag);
    // The records' floats are kept as they are only where nothing divides them.
    EXPECT_EQ(c.avgColumn.holdsFloat(), s.expectedAverage == 11000.0) << int(s.tag);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExtractScaling,
    ::testing::Values(ScaleCase { 77, 0x01, 0, 11.0 }, // measurement: scaled
        ScaleCase { 71, 0x01, 0, 11.0 }, // half cycle, peak and fundamental: as titled
        ScaleCase { 81, 0x10, 4, 11.04 }, ScaleCase { 100, 0x10, 4, 11.04 },
        ScaleCase { 74, 0x01, 0, 11000.0 }, // crest factor
        ScaleCase { 127, 0x02, 1, 11.01 }, // voltage tolerance, channel 1
        ScaleCase { 38, 0x0F, 2, 11.0 })); // a cost: slot 0 whatever the channel

// The one-pass cut of all channels, alone and through a page build's shared extracts, gives
// what cutting each channel on its own gives: masks that change between records, a record
// outside the window, a NaN time, per-channel exponents of a scaled kind and a single-value
// kind.
// A stair's value ends at a period without measurements that starts after it: a point without
// a value stands at the period's start, a millisecond later where the value was recorded at
// that very millisecond; none where no value reaches the period (before the first point, a
// second period between the same points, a next point at the millisecond the value would end).
TEST(StairBreaks, EndAValueWhereAPeriodStartsAfterIt)
{
    using Breaks = std::vector<std::pair<std::size_t, double>>;
    const std::vector<double> times { at(0), at(10), at(20) };
    const double aMillisecondAfter10 = DateTimeFromMs(DateTimeSpanMs(at(10)) + 1);
    struct Case {
        const char* name;
        std::vector<double> ends;
        Breaks breaks;
    };
    const Case cases[] = {
        { "between points", { at(4) }, { { 1, at(4) } } },
        { "at a point's millisecond", { at(10) }, { { 2, aMillisecondAfter10 } } },
        { "a rounding step before a point", { std::nextafter(at(10), 0.0) },
            { { 2, aMillisecondAfter10 } } },
        { "before the first point", { at(-1) }, {} },
        { "twice between two points", { at(3), at(7) }, { { 1, at(3) } } },
        { "after the last point and between", { at(5), at(25) }, { { 1, at(5) }, { 3, at(25) } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(charts::stairBreaks(times, c.ends), c.breaks) << c.name;
    const std::vector<double> next { at(0), DateTimeFromMs(DateTimeSpanMs(at(0)) + 1) };
    EXPECT_TRUE(charts::stairBreaks(next, std::vector<double> { at(0) }).empty());

    std::vector<double> x { at(0), at(10), at(20) };
    std::vector<double> y { 1, 2, 3 };
    charts::endAtGaps(x, y, std::vector<double> { at(5), at(25) });
    EXPECT_EQ(x, (std::vector<double> { at(0), at(5), at(10), at(20), at(25) }));
    ASSERT_EQ(y.size(), 5u);
    EXPECT_EQ(y[0], 1);
    EXPECT_TRUE(std::isnan(y[1]));
    EXPECT_EQ(y[2], 2);
    EXPECT_EQ(y[3], 3);
    EXPECT_TRUE(std::isnan(y[4]));
}

// The cut of a channel ends at the cache's periods of that channel alone, its shared columns
// taken apart: the other channels hold on.
TEST(AnyadirSeriesMaxMedMin, EndsEachChannelAtItsPeriodsWithoutMeasurements)
{
    qz::vector list;
    for (int n = 0; n < 4; ++n) {
        if (n == 2) {
            RecordPtr gap = MakeRecord(SinMedidas::KindTag);
            gap->time = at(15);
            static_cast<SinMedidas&>(*gap).duration = 5 * kMinute;
            static_cast<SinMedidas&>(*gap).channel = 1;
            list.Add(std::move(gap));
        }
        list.Add(RecordPtr(measurement(77, at(10 * n), 0x0F, float(100 * n))));
    }
    CacheManager cache(at(0), at(30), &list);
    charts::BuilderContext context;
    context.cache = &cache;
    const std::int32_t colors[3] {};
    const MedidaWindow records = cache.ReadMedida(77);
    for (const int channel : { 0, 1 }) {
        platform::Chart chart;
        charts::AnyadirSeriesMaxMedMin(chart, context, colors,
            charts::ExtraerCanales(records, 77, nullptr, at(0), at(30))[std::size_t(channel)],
            ChartAxisId::Left, QStringLiteral("V"), 2);
        ASSERT_EQ(chart.seriesCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const platform::ChartSeries& s = chart.series(i);
            ASSERT_EQ(s.count(), channel == 1 ? 5u : 4u) << channel;
            if (channel == 1) {
                EXPECT_DOUBLE_EQ(s.x(2), at(15));
                EXPECT_TRUE(std::isnan(s.y(2)));
                EXPECT_DOUBLE_EQ(s.x(3), at(20));
            }
        }
    }
}

TEST(ExtraerCanales, MatchesTheCutOfEachChannel)
{
    for (const std::uint8_t tag : { std::uint8_t(77), std::uint8_t(38) }) {
        Records r;
        r.add(measurement(tag, at(0), 0xFF, 100));
        r.add(measurement(tag, at(1), 0x0F, 200));
        r.add(measurement(tag, at(2), 0xF0, 300));
        r.add(measurement(tag, std::nan(""), 0xFF, 400));
        r.add(measurement(tag, at(3), 0x25, 500));
        r.add(measurement(tag, at(9), 0xFF, 600)); // after the window
        const std::int32_t exponents[8] { 0, 1, 2, 3, 0, 1, 2, 3 };
        const MedidaWindow copies { std::span<const Medida>(r.list) };
        const auto all = charts::ExtraerCanales(copies, tag, exponents, at(0), at(3));
        charts::ChannelExtracts shared;
        for (int c = 7; c >= 0; --c) {
            const charts::StairColumns one =
                charts::ExtraerCanal(r.list, tag, c, exponents, at(0), at(3));
            for (const charts::StairColumns& cut :
                { all[std::size_t(c)], shared.take(copies, tag, c, exponents, at(0), at(3)),
                    shared.take(copies, tag, c, exponents, at(0), at(3)) }) {
                EXPECT_EQ(cut.kindTag, one.kindTag) << int(tag) << ' ' << c;
                EXPECT_TRUE(std::ranges::equal(cut.times(), one.times())) << int(tag) << ' ' << c;
                SCOPED_TRACE(testing::Message() << int(tag) << ' ' << c);
                expectSameValues(cut, one);
            }
        }
        // Another window is cut on its own.
        EXPECT_EQ(shared.take(copies, tag, 0, exponents, at(0), at(1)).size(), 2u);
    }
}

// Read where they lie, the log's own records of the cache's window give what their copies
// give: other kinds among them, records outside the window and a cut narrower than it.
TEST(ExtraerCanales, ReadsTheLogsRecordsInPlaceAsTheirCopies)
{
    qz::vector list;
    const std::uint8_t masks[] { 0xFF, 0x0F, 0xF0, 0x25, 0xFF, 0x07 };
    for (int m = 0; m < 6; ++m) {
        list.Add(RecordPtr(measurement(77, at(m), masks[m], float(100 * m))));
        list.Add(RecordPtr(measurement(38, at(m), 0x0F, float(7 * m))));
        if (m == 2)
            list.Add(MakeRecord(68));
    }
    std::set<const Base*> own;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
        own.insert(list.Get(i));
    CacheManager cache(at(1), at(4), &list);
    const std::int32_t exponents[8] { 0, 1, 2, 3, 0, 1, 2, 3 };
    for (const std::uint8_t tag : { std::uint8_t(77), std::uint8_t(38) }) {
        const MedidaWindow inPlace = cache.ReadMedida(tag);
        EXPECT_EQ(inPlace.size(), 4u) << int(tag);
        inPlace.forEach([&](const Medida& r) { EXPECT_TRUE(own.contains(&r)) << int(tag); });
        const auto all = charts::ExtraerCanales(inPlace, tag, exponents, at(0), at(3));
        const std::span<const Medida> copies = cache.GetMedida(tag);
        for (int c = 0; c < 8; ++c) {
            const charts::StairColumns one =
                charts::ExtraerCanal(copies, tag, c, exponents, at(0), at(3));
            const charts::StairColumns& cut = all[std::size_t(c)];
            EXPECT_EQ(cut.kindTag, one.kindTag) << int(tag) << ' ' << c;
            EXPECT_TRUE(std::ranges::equal(cut.times(), one.times())) << int(tag) << ' ' << c;
            SCOPED_TRACE(testing::Message() << int(tag) << ' ' << c);
            expectSameValues(cut, one);
        }
        EXPECT_EQ(cache.ReadMedida(tag), MedidaWindow(copies)) << int(tag);
        // Channels every record of the cut holds share one time column.
        if (tag == 38) {
            ASSERT_NE(all[0].sharedTime.data(), nullptr);
            EXPECT_EQ(all[3].sharedTime.data(), all[0].sharedTime.data());
        }
    }
    EXPECT_TRUE(cache.ReadMedida(68).empty());
    EXPECT_TRUE(CacheManager(at(7), at(9), &list).ReadMedida(77).empty());
}

// The cuts make room for the count the window gives; a count that falls short of the records
// found costs room, never a record or a write past the end.
TEST(ExtraerCanales, TakesEveryRecordWhenTheWindowsCountFallsShort)
{
    qz::vector list;
    for (int m = 0; m < 40; ++m)
        list.Add(RecordPtr(measurement(77, at(m), m < 20 ? 0x03 : 0x01, float(m))));
    const MedidaWindow window(list, 0, 39, 77, 1);
    const std::int32_t exponents[8] {};
    const auto all = charts::ExtraerCanales(window, 77, exponents, at(0), at(39));
    const charts::StairColumns one = charts::ExtraerCanal(window, 77, 0, exponents, at(0), at(39));
    for (const charts::StairColumns* cut : { &all[0], &one }) {
        ASSERT_EQ(cut->size(), 40u);
        EXPECT_EQ(cut->times()[39], at(39));
        EXPECT_EQ(cut->avgColumn[39], 39);
    }
    ASSERT_EQ(all[1].size(), 20u);
    EXPECT_EQ(all[1].times()[19], at(19));
}

TEST(AnyadirSeriesMaxMedMin, AddsMinMaxAvgStairsWithTitlesColoursAndPageFlags)
{
    TestLog log;
    log.add(measurement(77, at(0), 0x01, 230));
    charts::BuilderContext& ctx = log.context();
    ctx.pageSeries[2].min = false;
    const std::int32_t colors[3] = { 0x0000FF, 0x00FF00, 0xFF0000 };
    Records r;
    r.add(measurement(77, at(0), 0x01, 230));
    r.add(measurement(77, at(1), 0x01, 240));
    platform::Chart chart;
    charts::AnyadirSeriesMaxMedMin(chart, ctx, colors,
        charts::columnsOf(r.list, 0, Instrument::Logger6280), ChartAxisId::Right,
        QStringLiteral("Q"), charts::flagsPageOfKind(77));
    ASSERT_EQ(chart.seriesCount(), 3);
    const char* titles[] = { "Q Min", "Q Max", "Q Avg" };
    const QColor expected[] = { Qt::blue, Qt::red, Qt::green };
    const double first[] = { 228, 232, 230 };
    for (int i = 0; i < 3; ++i) {
        const platform::ChartSeries& s = chart.series(i);
        EXPECT_EQ(s.title(), QLatin1String(titles[i]));
        EXPECT_EQ(s.color(), expected[i]) << titles[i];
        EXPECT_EQ(s.verticalAxis(), ChartAxisId::Right);
        EXPECT_TRUE(s.showsInLegend());
        ASSERT_EQ(s.count(), 2u);
        EXPECT_EQ(s.y(0), first[i]);
        EXPECT_EQ(s.x(1), at(1));
    }
    EXPECT_FALSE(chart.series(0).isActive()); // the page's Min flag is off
    EXPECT_TRUE(chart.series(1).isActive());
}

TEST(AnyadirSeriesMaxMedMin, PowerKindsFollowThePowerPageAndIgnorarStaysOutOfTheLegend)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    ctx.pageSeries[8].max = false;
    Records r;
    r.add(measurement(87, at(0), 0x01, 1000));
    const std::int32_t colors[3] {};
    platform::Chart chart;
    const charts::StairColumns values = charts::columnsOf(r.list, 0, Instrument::Logger6280);
    EXPECT_EQ(charts::flagsPageOfKind(87), 8);
    EXPECT_EQ(charts::flagsPageOfKind(0), 2);
    charts::AnyadirSeriesMaxMedMin(chart, ctx, colors, values, ChartAxisId::Left,
        QStringLiteral("ignorar"), charts::flagsPageOfKind(values.kindTag));
    charts::AnyadirSeriesMaxMedMin(
        chart, ctx, colors, values, ChartAxisId::Left, QStringLiteral("ignorar "), 2);
    EXPECT_FALSE(chart.series(1).isActive());
    EXPECT_FALSE(chart.series(0).showsInLegend());
    EXPECT_TRUE(chart.series(3).showsInLegend());
    EXPECT_TRUE(chart.series(4).isActive());
}

TEST(AnyadirSeriesMaxMedMin, ClampMeterReadsItsCurrentFromSlotOne)
{
    Records r;
    r.add(measurement(2, at(0), 0x30, 0)); // channels 4 and 5: channel 4 at slot 0
    EXPECT_EQ(charts::columnsOf(r.list, 4, Instrument::Logger6280).avg[0], 40);
    EXPECT_EQ(charts::columnsOf(r.list, 4, Instrument::ClampMeter582).avg[0], 50);
}

TEST(AnyadirSerie, SingleSeriesFollowThePowerFlags)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    ctx.pageSeries[8].avg = false;
    const std::int32_t colors[3] = { 0x0000FF, 0x00FF00, 0 };
    platform::Chart chart;
    charts::AnyadirSerieMax(
        chart, ctx, colors, {}, ChartAxisId::Left, QStringLiteral("W"), EActiva::KindTag);
    charts::AnyadirSerieMed(
        chart, ctx, colors, {}, ChartAxisId::Left, QStringLiteral("W"), EActiva::KindTag);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("W Max"));
    EXPECT_EQ(chart.series(0).role().values, platform::SeriesValues::Maximum);
    EXPECT_EQ(chart.series(1).role().values, platform::SeriesValues::Average);
    EXPECT_EQ(chart.series(1).role().kind, EActiva::KindTag);
    EXPECT_EQ(chart.series(0).count(), 0u);
    EXPECT_TRUE(chart.series(0).isActive());
    EXPECT_EQ(chart.series(1).title(), QStringLiteral("W Avg"));
    EXPECT_EQ(chart.series(1).color(), Qt::green);
    EXPECT_FALSE(chart.series(1).isActive());
}

TEST(StairColumns, VariantsReadTheirOwnValues)
{
    Records r;
    r.add(measurement(34, at(0), 0x05, 10)); // channel 2 at slot 1
    r.add(measurement(34, at(1), 0x04, 20)); // channel 2 at slot 0: the first record's slot wins
    const charts::StairColumns stepped = charts::steppedColumnsOf(r.list, 2);
    ASSERT_EQ(stepped.size(), 2u);
    EXPECT_EQ(stepped.avg[0], 30);
    EXPECT_EQ(stepped.avg[1], 0); // slot 1 of a one-channel record holds nothing

    std::vector<RecordPtr> owned;
    auto* u = static_cast<UnbalanceVn*>(MakeRecord(142).release());
    owned.emplace_back(u);
    u->maxValue = 3;
    u->avgValue = 2;
    u->minValue = 1;
    const charts::StairColumns own = charts::columnsOf(std::span<const UnbalanceVn>(u, 1));
    EXPECT_EQ(own.max[0], 3);
    EXPECT_EQ(own.min[0], 1);
    EXPECT_EQ(charts::flagsPageOfUnbalanceKind(142), 8);
    EXPECT_EQ(charts::flagsPageOfUnbalanceKind(70), 7);

    auto* pst = static_cast<Pst*>(MakeRecord(75).release());
    owned.emplace_back(pst);
    pst->values.resize(3);
    pst->values[2] = 0.7f;
    pst->channelMask = 0x04;
    platform::Chart chart;
    charts::AnyadirSerieValor(chart, 0x00FF00, std::span<const Pst>(pst, 1), Instrument::Unknown, 2,
        ChartAxisId::Left, QStringLiteral("Pst"));
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("Pst"));
    EXPECT_FLOAT_EQ(float(chart.series(0).y(0)), 0.7f);
    EXPECT_TRUE(chart.series(0).isActive());
}

// A page that charts one value set per record reads any layout by its layout's way to values:
// a set per slot, one value standing for all three, a record with nothing there passed over.
TEST(StairColumns, ValueColumnsReadEachLayoutByItsWay)
{
    std::vector<RecordPtr> owned;
    auto* m = static_cast<Medida*>(MakeRecord(Medida::KindTag).release());
    owned.emplace_back(m);
    m->time = at(0);
    m->channelMask = 0x01;
    m->channelCount = 1;
    for (auto* values : { &m->minValues, &m->avgValues, &m->maxValues })
        values->resize(1);
    m->minValues[0] = 1;
    m->avgValues[0] = 2;
    m->maxValues[0] = 3;
    const charts::StairColumns slots =
        charts::valueColumnsOf(std::span<const Medida>(m, 1), ValuePlace { 0, 0, 0 });
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots.kindTag, Medida::KindTag);
    EXPECT_EQ(slots.max[0], 3);
    EXPECT_EQ(slots.avg[0], 2);
    EXPECT_EQ(slots.min[0], 1);
    EXPECT_TRUE(charts::valueColumnsOf(std::span<const Medida>(m, 1), ValuePlace { 1, 0, 0 })
                    .empty());

    auto* pst = static_cast<Pst*>(MakeRecord(Pst::KindTag).release());
    owned.emplace_back(pst);
    pst->time = at(1);
    pst->values.resize(1);
    pst->values[0] = 0.5f;
    const charts::StairColumns one =
        charts::valueColumnsOf(std::span<const Pst>(pst, 1), ValuePlace { 0, 0, 0 });
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.max[0], 0.5);
    EXPECT_EQ(one.min[0], 0.5);
}

// Pst records of the single-phase recorder carry L-N only: its N-G chart gets no flat 0 line,
// and a record missing a channel leaves a gap rather than a 0.
TEST(AnyadirSerieValor, DrawsOnlyRecordsThatCarryTheChannel)
{
    std::vector<RecordPtr> owned;
    std::vector<Pst> records;
    for (const auto& [mask, size] : { std::pair { 0x01, 1 }, std::pair { 0x09, 4 },
             std::pair { 0x01, 4 }, std::pair { 0x09, 4 } }) {
        Pst r;
        r.time = 45000 + double(records.size());
        r.channelMask = std::uint8_t(mask);
        r.values.resize(std::uint32_t(size));
        for (int c = 0; c < size; ++c)
            r.values[std::uint32_t(c)] = 1.0f + float(c);
        records.push_back(r);
    }
    platform::Chart ng;
    charts::AnyadirSerieValor(ng, 0, std::span<const Pst>(records.data(), 1), Instrument::Unknown, 3,
        ChartAxisId::Left,
        QStringLiteral("Pst"));
    EXPECT_EQ(ng.seriesCount(), 0);

    platform::Chart mixed;
    charts::AnyadirSerieValor(
        mixed, 0, records, Instrument::Unknown, 3, ChartAxisId::Left, QStringLiteral("Pst"));
    ASSERT_EQ(mixed.seriesCount(), 1);
    ASSERT_EQ(mixed.series(0).count(), 2u);
    EXPECT_EQ(mixed.series(0).x(0), 45001);
    EXPECT_EQ(mixed.series(0).x(1), 45003);
    EXPECT_FLOAT_EQ(float(mixed.series(0).y(1)), 4.0f);
}

} // namespace
