/*
 * Each test fills synthetic events with sample values that reveal their own channel and index,
 * draws one of them through charts::GraficarWaveEvent and reads the result back from the chart and
 * the returned view. The fixture carries the state: addEvent appends an event, build draws the one
 * at a given index, and the chart keeps what earlier calls in the same test drew. Events must
 * therefore be added before the build that names them. The last test skips drawing and asks
 * charts::waveEventScrollRange for time ranges directly.
 */
#include "charts/WaveEvent.h"

#include "BuilderTestLog.h"
#include "model/EventoVelka.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;

class WaveEventPage : public ::testing::Test {
protected:
    // All eight channels are switched on, so what an event holds decides which series appear.
    WaveEventPage() { drawn.fill(true); }

    // An event of `samples` samples 0.2 ms apart on the channels given.
    EventoVelka* addEvent(std::size_t samples, std::initializer_list<int> channels)
    {
        // extra takes the zero-based position because it is read before the event is stored: the
        // first event gets 0.
        auto event = std::make_unique<EventoVelka>();
        event->time = kStart;
        event->extra = std::uint32_t(events_.size());
        event->timeAxis.resize(samples);
        for (std::size_t k = 0; k < samples; ++k)
            event->timeAxis[k] = kStart + double(k) * 0.2 * kMillisecond;
        // A channel not listed keeps an empty samples vector, which is how these tests express an
        // absent channel.
        event->waves.resize(8);
        for (int ch : channels) {
            auto& s = event->waves[std::size_t(ch)].samples;
            s.resize(samples);
            // The value names its source: sample 7 of channel 4 is 40007, so a series drawn from
            // the wrong channel or index shows at once.
            for (std::size_t k = 0; k < samples; ++k)
                s[k] = double(ch * 10000) + double(k);
        }
        // The vector owns the events through unique_ptr, so their addresses hold while it grows
        // and references kept by a test stay valid.
        events_.push_back(std::move(event));
        pointers.push_back(events_.back().get());
        return pointers.back();
    }

    charts::WaveEventView build(int current, float nominal = 50.0f)
    {
        // The nominal frequency has to be in the configuration before the draw, as it decides the
        // page shown.
        log.config.FNom = nominal;
        return charts::GraficarWaveEvent(chart, log.context(), pointers, current, drawn);
    }

    TestLog log;
    std::array<bool, 8> drawn {};
    std::vector<EventoVelka*> pointers;
    platform::Chart chart;

private:
    std::vector<std::unique_ptr<EventoVelka>> events_;
};

TEST_F(WaveEventPage, EventWithoutSamplesIsTitledAndHidesTheBar)
{
    addEvent(0, {});
    const charts::WaveEventView view = build(0);
    EXPECT_EQ(view.selectorItem, 0);
    EXPECT_FALSE(view.scroll.visible);
    EXPECT_EQ(chart.seriesCount(), 0);
    EXPECT_EQ(chart.title(), QStringLiteral("Wave Event No. 1"));
}

TEST_F(WaveEventPage, NoCurrentEventLeavesTheChartEmpty)
{
    addEvent(100, { 0 });
    // This draw puts content on the chart first, so the empty results below prove that it was
    // cleared. With one event, -1 and 1 lie just outside the valid indexes.
    build(0);
    for (int current : { -1, 1 }) {
        const charts::WaveEventView view = build(current);
        EXPECT_EQ(view.selectorItem, -1);
        EXPECT_FALSE(view.scroll.visible);
        EXPECT_EQ(chart.seriesCount(), 0);
    }
}

TEST_F(WaveEventPage, VoltagesAreFilledBandsAndCurrentsWideLines)
{
    addEvent(1000, { 0, 4 });
    const charts::WaveEventView view = build(0);
    ASSERT_EQ(chart.seriesCount(), 3);
    const platform::ChartSeries& odd = chart.series(0);
    const platform::ChartSeries& even = chart.series(1);
    const platform::ChartSeries& current = chart.series(2);
    EXPECT_EQ(odd.title(), QStringLiteral("NoName"));
    EXPECT_FALSE(odd.showsInLegend());
    EXPECT_EQ(even.title(), QStringLiteral("L1N(V)"));
    // The 1000 samples of channel 0 are split by parity into two series of 500, so point 1 is
    // sample 2 in the even one and sample 3 in the odd one.
    ASSERT_EQ(even.count(), 500u);
    ASSERT_EQ(odd.count(), 500u);
    EXPECT_EQ(even.y(1), 2.0);
    EXPECT_EQ(odd.y(1), 3.0);
    EXPECT_EQ(current.count(), 1000u);
    EXPECT_EQ(current.verticalAxis(), platform::ChartAxisId::Right);

    // 50 Hz: the middle fifth, a 200-sample page with its thumb over it, labels every 90 ms.
    EXPECT_TRUE(view.scroll.visible);
    // A fifth of 1000 samples is 200, and the middle fifth starts after two of them, at 400.
    EXPECT_EQ(view.scroll.maximum, 1000);
    EXPECT_EQ(view.scroll.pageSize, 200);
    EXPECT_EQ(view.scroll.position, 400);
    const EventoVelka& e = *pointers[0];
    EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum(), e.timeAxis[400]);
    EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum(), e.timeAxis[600]);
    EXPECT_NEAR(chart.bottomAxis().increment(), 90 * kMillisecond, 1e-15);
    EXPECT_TRUE(chart.title().startsWith(QStringLiteral("Wave Event No. 1 --- ")));

    // A second draw replaces the lines and their fill.
    build(0);
    EXPECT_EQ(chart.seriesCount(), 3);
}

TEST_F(WaveEventPage, FourHundredHertzShowsTheWholeCapture)
{
    addEvent(1000, { 1 }); // no channel 0: the first channel present counts
    const charts::WaveEventView view = build(0, 400.0f);
    EXPECT_TRUE(view.scroll.visible);
    EXPECT_EQ(view.scroll.pageSize, 0);
    EXPECT_EQ(view.scroll.maximum, 0);
    const EventoVelka& e = *pointers[0];
    EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum(), e.timeAxis[0]);
    EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum(), e.timeAxis[999]);
    EXPECT_NEAR(chart.bottomAxis().increment(), 2 * kMillisecond, 1e-15); // 1.63 ms rounded
}

// Fewer than five samples leave no fifth to move over: the bar stood live with a page of no
// samples and the axis kept the previous capture's range.
TEST_F(WaveEventPage, CaptureShorterThanFiveSamplesIsShownWholeUnderAStillBar)
{
    for (const std::size_t samples : { std::size_t(2), std::size_t(4) }) {
        // A full capture is drawn before each short one, so a range left over from it would fail
        // the axis checks.
        addEvent(1000, { 0 });
        build(int(pointers.size()) - 1);
        const EventoVelka& e = *addEvent(samples, { 0, 4 });
        const charts::WaveEventView view = build(int(pointers.size()) - 1);
        EXPECT_TRUE(view.scroll.visible);
        EXPECT_EQ(view.scroll.pageSize, 0);
        EXPECT_EQ(view.scroll.maximum, 0);
        EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum(), e.timeAxis[0]) << samples;
        EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum(), e.timeAxis[samples - 1]) << samples;
    }
}

TEST_F(WaveEventPage, ScrollRangeStaysInsideTheCapture)
{
    const EventoVelka& e = *addEvent(1000, { 0 });
    auto range = charts::waveEventScrollRange(e, 300, 200);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, e.timeAxis[300]);
    EXPECT_EQ(range->second, e.timeAxis[500]);
    // A page of 200 from 900 would end at 1100, past the last index 999. The window slides back to
    // 799-999 and keeps its width.
    range = charts::waveEventScrollRange(e, 900, 200);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, e.timeAxis[799]);
    EXPECT_EQ(range->second, e.timeAxis[999]);
    // No range comes back for an empty page, nor below for a page of 200 on an axis of 10 samples.
    EXPECT_FALSE(charts::waveEventScrollRange(e, 10, 0));
    const EventoVelka& shortAxis = *addEvent(10, { 0 });
    EXPECT_FALSE(charts::waveEventScrollRange(shortAxis, 0, 200));
}

} // namespace
