/*
 * These tests fill a log with measurement records, draw a window of it through
 * charts::GraficarWaveform and check the series, their points and the title. A point's x is the
 * record's position in the log, not its time. Record zero has a special role: its channels decide
 * which series exist, its values decide between maxima and averages, and its time makes the title,
 * so the order in which a test adds records matters.
 */
#include "charts/Waveform.h"

#include "BuilderTestLog.h"
#include "model/Pst.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;

constexpr std::uint8_t kWaveform = 55;

class WaveformPage : public ::testing::Test {
protected:
    WaveformPage() { drawn.fill(true); }

    // `count` waveform records of V1 and I1 (channel c: maximum 10 c + i + 2).
    void addRecords(int count, std::uint8_t mask = 0x11)
    {
        // Time and values restart at i = 0 on each call, so records from two calls can be told
        // apart only by position.
        for (int i = 0; i < count; ++i)
            log.add(measurement(kWaveform, kStart + i * kMillisecond, mask, float(i)));
    }

    void build(int first = 0, int end = 300)
    {
        charts::GraficarWaveform(chart, log.context(), drawn, first, end);
    }

    TestLog log;
    std::array<bool, 8> drawn {};
    platform::Chart chart;
};

TEST_F(WaveformPage, MaximaBySlotUnlessRecordZeroIsAllZero)
{
    addRecords(3);
    build();
    ASSERT_EQ(chart.seriesCount(), 2);
    const platform::ChartSeries& current = chart.series(1);
    EXPECT_EQ(current.title(), QStringLiteral("L1(A)"));
    EXPECT_EQ(current.verticalAxis(), platform::ChartAxisId::Right);
    // I1 is channel 4 but the second one present in mask 0x11, so its maximum sits in slot 1: 10 *
    // 4 + 2 + 2 = 44 for record 2.
    EXPECT_DOUBLE_EQ(current.y(2), 42 + 2); // slot 1 of the maxima
    EXPECT_EQ(chart.series(0).verticalAxis(), platform::ChartAxisId::Left);

    // Average mode reads entry 4 for I1, whatever the channels present.
    for (std::uint32_t i = 0; i < log.records.Count(); ++i) {
        auto* m = static_cast<Medida*>(log.records.Get(i));
        // Entry 4 must exist before it is written, and two channels alone do not need that many
        // entries.
        m->sizeArrays(8);
        m->avgValues[4] = 100.0f + float(i);
    }
    auto* first = static_cast<Medida*>(log.records.Get(0));
    // Average mode is expected once record zero has a zero maximum and minimum here; the later
    // records keep their averages of 100 + i.
    first->maxValues[0] = first->minValues[0] = 0.0f;
    EXPECT_TRUE(charts::waveformAverageMode(log.records));
    build();
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_DOUBLE_EQ(chart.series(1).y(2), 102.0);
}

TEST_F(WaveformPage, WindowIsClampedToTheLogAndOtherKindsLeaveGaps)
{
    addRecords(120);
    auto* other = static_cast<Pst*>(MakeRecord(Pst::KindTag).release());
    other->time = kStart;
    log.add(other); // position 120
    addRecords(10); // positions 121-130
    // The end is exclusive and the record at 120 gives no point: 100 to 125 spans 25 positions and
    // yields 24 points. A window wholly past the log still yields both series, empty.
    struct Case {
        int first, end;
        std::size_t points;
        double firstX, lastX;
    } cases[] = {
        { 0, 300, 130, 0, 130 },
        { 100, 125, 24, 100, 124 },
        { -20, 10, 10, 0, 9 },
        { 200, 300, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        build(c.first, c.end);
        ASSERT_EQ(chart.seriesCount(), 2);
        const platform::ChartSeries& v1 = chart.series(0);
        ASSERT_EQ(v1.count(), c.points) << c.first;
        // With no points, count - 1 would wrap around, as it is unsigned.
        if (c.points == 0)
            continue;
        EXPECT_EQ(v1.x(0), c.firstX);
        EXPECT_EQ(v1.x(c.points - 1), c.lastX);
    }
    build(110, 125);
    // Points 0-9 are positions 110-119, so the next point jumps over 120.
    EXPECT_EQ(chart.series(0).x(10), 121.0); // 120 is no waveform record
}

TEST_F(WaveformPage, SeriesForChannelsOfRecordZeroThatAreSwitchedOn)
{
    // Record zero holds V1 alone, so switching V1 off leaves nothing to draw although later
    // records have more channels.
    addRecords(1, 0x01);
    addRecords(5, 0x13); // V2 and I1 appear later only
    drawn[0] = false;
    build();
    EXPECT_EQ(chart.seriesCount(), 0);
    drawn[0] = true;
    build();
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("L1N(V)"));
}

TEST_F(WaveformPage, EveryChannelIsDrawnFromItsOwnEntry)
{
    // Channels with a gap (V1, V3, I2), and a delta recording whose currents skip one entry
    // (V1-V3 in entries 0-2, I1-I3 in entries 4-6).
    for (const auto& [mask, entries] : { std::pair { 0x25, 3 }, std::pair { 0x77, 7 } }) {
        // A fresh log for each mask makes record zero carry that mask.
        TestLog sampled;
        for (int i = 0; i < 3; ++i) {
            auto* m = measurement(kWaveform, kStart + i * kMillisecond, std::uint8_t(mask), 0);
            m->sizeArrays(entries);
            for (int c = 0; c < 8; ++c) {
                if (!TestChannelBit(unsigned(c), std::uint8_t(mask)))
                    continue;
                // With three entries the values are packed, so channel 5 of mask 0x25 goes to
                // entry 2; with seven, the channel number is the entry and 3 stays unused.
                const auto at = std::size_t(entries > 3 ? c : ChannelSlot(c, std::uint8_t(mask)));
                // Minimum, average and maximum agree, so the check does not depend on the mode:
                // channel 5 in record 2 reads 503. The + 1 keeps channel 0 of record zero from
                // being zero.
                m->minValues[at] = m->avgValues[at] = m->maxValues[at] = 100.0f * c + float(i) + 1;
            }
            sampled.add(m);
        }
        charts::GraficarWaveform(chart, sampled.context(), drawn, 0, 300);
        ASSERT_EQ(chart.seriesCount(), std::popcount(unsigned(mask))) << mask;
        int series = 0;
        for (int c = 0; c < 8; ++c) {
            if (!TestChannelBit(unsigned(c), std::uint8_t(mask)))
                continue;
            const platform::ChartSeries& s = chart.series(series++);
            ASSERT_EQ(s.count(), 3u);
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_DOUBLE_EQ(s.y(i), 100.0 * c + double(i) + 1) << mask << " channel " << c;
        }
    }
}

TEST_F(WaveformPage, TitleIsTheTimeOfRecordZeroWithItsMilliseconds)
{
    log.add(measurement(kWaveform, kStart + 123 * kMillisecond, 0x01, 1.0f));
    addRecords(3);
    // The window starts at position 2, whose time has 1 ms, so 123 can only come from record zero.
    build(2, 300);
    EXPECT_TRUE(chart.title().endsWith(QStringLiteral("123msec"))) << chart.title().toStdString();
    EXPECT_TRUE(chart.title().startsWith(QLatin1Char(' ')));
}

} // namespace
