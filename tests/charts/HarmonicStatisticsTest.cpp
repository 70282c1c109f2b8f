/*
 * Checks the averages and extremes gathered over a time window, for single channel values and for
 * each harmonic order, together with the order counts and line looks. WindowStatistic takes values
 * one by one, while addChannelValues() and addHarmonicOrders() feed such statistics from records
 * that lie in the window and hold the channel. Extremes come from the records' averages unless
 * OwnExtremes asks for their stored maxima and minima.
 */
#include "charts/HarmonicStatistics.h"

#include "BuilderTestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace buildertest;
using charts::Extremes;
using charts::OrderStatistics;
using charts::WindowStatistic;

// Harmonic record whose channel `channel` holds `orders` orders; order n averages base + n.
std::unique_ptr<VHarm> harmonics(double time, int channel, int orders, float base)
{
    // Only the one channel gets orders; with `orders` at 0 it stays empty. Maximum and minimum lie
    // 1 either side of the average: base 100 gives order 3 an average of 103 between 102 and 104.
    auto r = std::make_unique<VHarm>();
    r->time = time;
    auto& held = r->orders[std::size_t(channel)];
    held.resize(std::uint32_t(orders));
    for (int n = 0; n < orders; ++n) {
        held[std::size_t(n)].average = { base + float(n), 10.0f * float(n) };
        held[std::size_t(n)].maximum = { base + float(n) + 1, 0 };
        held[std::size_t(n)].minimum = { base + float(n) - 1, 0 };
    }
    return r;
}

TEST(WindowStatistic, MeanAndExtremesOfThdRecords)
{
    WindowStatistic thd;
    for (double v : { 22.0, 24.0, 26.0 })
        thd.add(v);
    EXPECT_DOUBLE_EQ(thd.mean(), 24.0);
    EXPECT_DOUBLE_EQ(thd.shownMinimum(), 22.0);
    EXPECT_DOUBLE_EQ(thd.shownMaximum(), 26.0);
}

TEST(WindowStatistic, ValuesBeyondTenThousandAreKeptAndEmptyShowsZero)
{
    WindowStatistic rms;
    rms.add(12000.0);
    rms.add(15000.0);
    EXPECT_DOUBLE_EQ(rms.shownMinimum(), 12000.0);
    EXPECT_DOUBLE_EQ(rms.shownMaximum(), 15000.0);
    // A maximum that started from 0 or from a bound such as -10000 would hide this value; the
    // first value added has to replace the start.
    WindowStatistic negative;
    negative.add(-20000.0);
    EXPECT_DOUBLE_EQ(negative.shownMaximum(), -20000.0);
    // With no values the mean must not divide by zero, and no internal start value may show
    // through.
    const WindowStatistic none;
    EXPECT_EQ(none.mean(), 0.0);
    EXPECT_EQ(none.shownMinimum(), 0.0);
    EXPECT_EQ(none.shownMaximum(), 0.0);
}

TEST(ChannelValues, OnlyRecordsHoldingTheChannelInsideTheWindowCount)
{
    // THD of V1-V3 only: a current chart gets nothing; the record after the window neither.
    TestLog log;
    log.add(measurement(72, at(0), 0x07, 20.0f));
    log.add(measurement(72, at(1), 0x07, 30.0f));
    log.add(measurement(72, at(5), 0x07, 90.0f));
    // Called for its effect and not its result, as the cache it works on is read next.
    log.context();
    const std::span<const Medida> records = log.cache->GetMedida(72);
    WindowStatistic v2, i1;
    // Mask 0x07 holds channels 0 to 2, so channel 1 is found and channel 4 is not. The record at
    // minute 5 would raise the mean if the window's end were ignored.
    charts::addChannelValues(v2, records, 1, at(0), at(2));
    charts::addChannelValues(i1, records, 4, at(0), at(2));
    EXPECT_EQ(v2.count, 2);
    EXPECT_DOUBLE_EQ(v2.mean(), 35.0); // 30 and 40: base + 10 x channel
    EXPECT_EQ(i1.count, 0);

    WindowStatistic own;
    charts::addChannelValues(own, records, 0, at(0), at(2), Extremes::OwnExtremes);
    // Channel 0 averages 20 and 30, and each record's own extremes lie 2 beyond its average: 30 +
    // 2 = 32 and 20 - 2 = 18.
    EXPECT_DOUBLE_EQ(own.mean(), 25.0);
    EXPECT_DOUBLE_EQ(own.shownMaximum(), 32.0);
    EXPECT_DOUBLE_EQ(own.shownMinimum(), 18.0);
}

TEST(HarmonicOrders, EachOrderAveragesOnlyTheRecordsHoldingIt)
{
    // `owned` keeps the records alive, while the plain pointers collected from it are what the
    // function takes. The records hold 51, 51, 26 and no orders, so order 30 exists in two of them
    // and order 5 in three.
    std::vector<std::unique_ptr<VHarm>> owned;
    owned.push_back(harmonics(at(0), 0, 51, 100.0f));
    owned.push_back(harmonics(at(1), 0, 51, 200.0f));
    owned.push_back(harmonics(at(2), 0, 26, 900.0f));
    owned.push_back(harmonics(at(3), 0, 0, 0.0f)); // no orders for the channel
    std::vector<VHarm*> records;
    for (auto& r : owned)
        records.push_back(r.get());
    OrderStatistics orders {};
    charts::addHarmonicOrders(orders, records, Instrument::Unknown, 0, 51, at(0), at(3));
    EXPECT_DOUBLE_EQ(orders[30].mean(), 180.0); // (130 + 230) / 2
    EXPECT_DOUBLE_EQ(orders[5].mean(), (105.0 + 205.0 + 905.0) / 3);
    // The empty record neither resets extremes nor counts.
    EXPECT_DOUBLE_EQ(orders[5].shownMinimum(), 105.0);
    EXPECT_DOUBLE_EQ(orders[5].shownMaximum(), 905.0);
    EXPECT_EQ(orders[5].count, 3);

    OrderStatistics limited {};
    charts::addHarmonicOrders(limited, records, Instrument::Unknown, 0, 26, at(0), at(3));
    // The limit of 26 admits orders 0 to 25. Order 26 stays empty although two records hold it.
    EXPECT_EQ(limited[25].count, 3);
    EXPECT_EQ(limited[26].count, 0);

    OrderStatistics own {};
    charts::addHarmonicOrders(own, records, Instrument::Unknown, 0, 51, at(0), at(1), Extremes::OwnExtremes);
    // Order 3 averages 103 and 203, and the stored extremes extend this to 102 and 204. The 204
    // comes from the record at at(1), so the end of the window is included.
    EXPECT_DOUBLE_EQ(own[3].shownMaximum(), 204.0);
    EXPECT_DOUBLE_EQ(own[3].shownMinimum(), 102.0);
}

TEST(HarmonicOrders, OrderCountsByInstrument)
{
    EXPECT_EQ(charts::harmonicOrderCount(Instrument::ClampMeter582), 41);
    EXPECT_EQ(charts::harmonicOrderCount(Instrument::Logger6280), 26);
    EXPECT_EQ(charts::harmonicOrderCount(InstrumentFromCode('f')), 26);
    EXPECT_EQ(charts::harmonicOrderCount(Instrument::AnalyserQ56), 51);
    // The two limits are separate: the same clamp meter gives 41 from one function and 51 from the
    // other, whereas the logger gives 26 from both.
    EXPECT_EQ(charts::recordOrderLimit(Instrument::ClampMeter582), 51);
    EXPECT_EQ(charts::recordOrderLimit(Instrument::Logger6280), 26);
}

TEST(HarmonicOrders, ColoursComeInPairsAndOddOrdersAreWider)
{
    namespace color = charts::color;
    struct Case {
        int order;
        std::int32_t firstColor;
        std::int32_t color;
        int width;
    };
    // An even order and the odd one after it share a colour, as 4 and 5 do, but order 1 takes the
    // given first colour instead of order 0's black. The colours fit a cycle of seven pairs: 16,
    // 30 and 44 are 14 apart and all blue, like 3, and 15 is black again. Odd orders are 2 wide,
    // even ones 1.
    const Case cases[] = {
        { 0, color::Red, color::Black, 1 },
        { 1, color::Red, color::Red, 2 },
        { 1, color::Green, color::Green, 2 },
        { 3, color::Red, color::Blue, 2 },
        { 4, color::Red, color::Red, 1 },
        { 5, color::Red, color::Red, 2 },
        { 15, color::Red, color::Black, 2 },
        { 16, color::Red, color::Blue, 1 },
        { 30, color::Red, color::Blue, 1 },
        { 44, color::Red, color::Blue, 1 },
        { 50, color::Green, color::Aqua, 1 },
    };
    for (const Case& c : cases) {
        const charts::OrderLook look = charts::orderLook(c.order, c.firstColor);
        EXPECT_EQ(look.color, c.color) << "order " << c.order;
        EXPECT_EQ(look.width, c.width) << "order " << c.order;
    }
}

} // namespace
