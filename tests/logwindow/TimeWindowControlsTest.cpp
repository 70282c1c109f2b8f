#include "charts/GraficosPanel.h"
#include "logview/PageTable.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/CacheManager.h"
#include "model/Medida.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "model/TimeWindow.h"
#include "platform/chart/Chart.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class PickerHost final : public LogWindowHost {
public:
    PickerHost() { area.show(); }
    // The list is gathered from the MDI area on each call, so the host keeps no window pointers of
    // its own. Sub-windows that hold some other widget are passed over.
    QList<TVen*> logWindows() const override
    {
        QList<TVen*> windows;
        for (QMdiSubWindow* sub : area.subWindowList())
            if (auto* w = qobject_cast<TVen*>(sub->widget()))
                windows.append(w);
        return windows;
    }
    void setTimePickers(double f, double t) override
    {
        // Zero means "leave this picker as it is": setTimePickers(0, t) changes only the To time.
        if (f != 0)
            from = f;
        if (t != 0)
            to = t;
    }
    std::pair<double, double> timePickers() const override { return { from, to }; }
    void limitTimePickers(double first, double last) override { limits = { first, last }; }
    void showError(const QString& text) override { errors << text; }
    QString text(std::string_view name) const override
    {
        // Only this name has a text, which lets the refused-range test compare the exact message;
        // other names give a null string.
        return name == "CadenaInvalidTime" ? QStringLiteral("Invalid time selected") : QString();
    }
    bool maxMinOn() const override { return maxMin; }
    void setMaxMinOn(bool on) override
    {
        maxMin = on;
        // Counts calls, not changes, so switching to the state already held counts too. A test
        // that assigns maxMin directly leaves the count alone.
        ++maxMinSwitches;
    }

    QMdiArea area;
    double from = 0;
    double to = 0;
    std::pair<double, double> limits {};
    QStringList errors;
    bool maxMin = false;
    int maxMinSwitches = 0;
};

// Times are counted in days, so a minute is 1/1440 and adding 1 to a time moves it by a day.
constexpr double kWindowMinute = 1.0 / 1440;
constexpr double kWindowStart = 45000.0;

// A log of `days` days of 10-minute voltage records, prepared on the Voltage and Current page.
TVen* TenMinuteLog(PickerHost& host, int days, double interval = 10 * kWindowMinute)
{
    auto* window = new TVen(host);
    host.area.addSubWindow(window);
    // The configured interval is independent of the records, which stay ten minutes apart below.
    // That is how a zero or NaN interval is tried on an otherwise ordinary log.
    window->Config.interval = interval;
    // A day has 144 ten-minute steps, and the inclusive bound puts the last record exactly `days`
    // after the first: 10 days give 1441 records, the last at 45010.
    for (int i = 0; i <= days * 144; ++i) {
        Base* record = MakeRecord(77).release();
        record->time = kWindowStart + i * 10 * kWindowMinute;
        // One channel in the mask goes with arrays of one slot.
        record->channelMask = 0x01;
        static_cast<Medida*>(record)->sizeArrays(1);
        window->Records.Add(RecordPtr(record));
    }
    window->PrepararVistas();
    return window;
}

struct Bar {
    int maximum, page, position;
    bool enabled;
    friend bool operator==(const Bar&, const Bar&) = default;
};
std::ostream& operator<<(std::ostream& os, const Bar& b)
{
    return os << b.maximum << '/' << b.page << '/' << b.position << (b.enabled ? " on" : " off");
}
Bar BarOf(const TVen& w)
{
    const QScrollBar& b = *w.BarraDesplGrafico;
    // Qt's maximum is the slider's last position, so the page is added to get the bar's whole
    // length: a last position of 1440 with a page of 1440 reads as 2880.
    return { b.maximum() + b.pageStep(), b.pageStep(), b.value(), b.isEnabled() };
}

class TimeWindowControls : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the windows close while the host they
    // were built with still exists.
    void TearDown() override { host.area.closeAllSubWindows(); }
    PickerHost host;
};

TEST_F(TimeWindowControls, ZoomStepsScrollAndRestoreMoveTheBarPickersAndCache)
{
    TVen& w = *TenMinuteLog(host, 10);
    const double last = w.Records.LastTime();
    // Ten days hold 1440 intervals and the window shows them all: the page fills the bar and there
    // is nothing to scroll.
    EXPECT_EQ(BarOf(w), (Bar { 1440, 1440, 0, false }));
    EXPECT_EQ(host.limits, std::make_pair(kWindowStart, last));
    EXPECT_DOUBLE_EQ(host.from, kWindowStart);

    w.ZoomMas();
    EXPECT_EQ(w.ZoomFactor, 2);
    // At zoom 2 a position is worth half an interval. The five days shown are 720 intervals and
    // still make a page of 1440, while the whole log takes 2880.
    EXPECT_EQ(BarOf(w), (Bar { 2880, 1440, 0, true }));
    EXPECT_TRUE(w.PageControl->chrome().zoomOut);
    EXPECT_DOUBLE_EQ(host.from, w.WindowStart);
    EXPECT_DOUBLE_EQ(host.to, w.WindowEnd);

    // Released at the last position: the window shows the log's end.
    w.BarraDesplGrafico->setSliderPosition(1440);
    // The signal is emitted by hand because moving the slider from code involves no mouse release.
    Q_EMIT w.BarraDesplGrafico->sliderReleased();
    EXPECT_DOUBLE_EQ(w.WindowEnd, last);
    EXPECT_EQ(w.BarraDesplGrafico->value(), w.BarraDesplGrafico->maximum());
    EXPECT_DOUBLE_EQ(w.Cache->From(), w.WindowStart);

    // Dragging alone does not move the window.
    const double before = w.WindowStart;
    w.BarraDesplGrafico->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_DOUBLE_EQ(w.WindowStart, before);
    w.BarraDesplGrafico->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_DOUBLE_EQ(w.WindowStart, kWindowStart);

    w.ZoomMenos();
    EXPECT_EQ(w.ZoomFactor, 1);
    EXPECT_FALSE(w.PageControl->chrome().zoomOut);

    // Assigned directly so that the switch count below holds only the window's own calls.
    host.maxMin = true;
    w.ZoomMas();
    w.ZoomMas();
    w.RestaurarZoom();
    EXPECT_EQ(w.ZoomFactor, 1);
    EXPECT_DOUBLE_EQ(w.WindowStart, kWindowStart);
    EXPECT_TRUE(host.maxMin);
    // The count covers the whole test: the zooms made with max/min off added nothing, and the two
    // calls that were made end with it on again.
    EXPECT_EQ(host.maxMinSwitches, 2);
}

TEST_F(TimeWindowControls, ZoomInStopsAtTwoIntervals)
{
    TVen& w = *TenMinuteLog(host, 1);
    int steps = 0;
    // The bound of 40 ends the loop even if zooming in stays allowed; the check after it then
    // fails instead of the test hanging.
    while (w.ZoomInAllowed && steps < 40) {
        w.ZoomMas();
        ++steps;
    }
    EXPECT_LT(steps, 40);
    // The tolerance, under a tenth of a millisecond, absorbs rounding in the difference of two
    // large day counts.
    EXPECT_LE(w.WindowEnd - w.WindowStart, 2 * 10 * kWindowMinute + 1e-9);
    EXPECT_FALSE(w.PageControl->chrome().zoomIn);
}

TEST_F(TimeWindowControls, UpdateTimeTakesTheRangeAndRoundsTheZoomUp)
{
    TVen& w = *TenMinuteLog(host, 10);
    struct Case {
        double days;
        int zoom;
    };
    // The ten-day log divided by the range, rounded up: 10 / 2 = 5, 10 / 3 = 3.33 gives 4, 10 / 1
    // = 10.
    for (const Case c : { Case { 2, 5 }, Case { 3, 4 }, Case { 1, 10 } }) {
        host.from = kWindowStart + 1;
        host.to = kWindowStart + 1 + c.days;
        ASSERT_TRUE(w.AplicarTiempo());
        EXPECT_EQ(w.ZoomFactor, c.zoom) << c.days;
        EXPECT_DOUBLE_EQ(w.WindowStart, kWindowStart + 1);
        EXPECT_DOUBLE_EQ(w.RangeEnd, kWindowStart + 1 + c.days);
        // The cache is compared with WindowEnd and the picked To with RangeEnd; the test does not
        // require those two to be equal.
        EXPECT_DOUBLE_EQ(w.Cache->To(), w.WindowEnd);
    }

    // A From before the log is moved to its first record.
    host.from = kWindowStart - 3;
    host.to = kWindowStart + 2;
    ASSERT_TRUE(w.AplicarTiempo());
    EXPECT_DOUBLE_EQ(host.from, kWindowStart);
    EXPECT_DOUBLE_EQ(w.WindowStart, kWindowStart);

    const double shown = w.WindowStart;
    // A From later than To is refused: the call returns false, reports one error and leaves the
    // window where it was.
    host.from = kWindowStart + 5;
    host.to = kWindowStart + 4;
    EXPECT_FALSE(w.AplicarTiempo());
    EXPECT_EQ(host.errors, QStringList { "Invalid time selected" });
    EXPECT_DOUBLE_EQ(w.WindowStart, shown);
}

TEST_F(TimeWindowControls, ZeroIntervalZeroRangeAndDamagedTimesStayUsable)
{
    TVen& zero = *TenMinuteLog(host, 2, 0.0);
    EXPECT_FALSE(zero.BarraDesplGrafico->isEnabled());
    zero.ZoomMas();
    EXPECT_GE(zero.ZoomFactor, 1);
    // An empty range has no length to divide the log by, so the zoom falls back to 1 and the call
    // still succeeds.
    host.from = host.to = kWindowStart + 1;
    EXPECT_TRUE(zero.AplicarTiempo());
    EXPECT_EQ(zero.ZoomFactor, 1);
    zero.BarraDesplGraficoScroll(7);

    // NaN compares false with everything, so a plain test for an interval of zero or less would
    // let it through.
    TVen& damaged = *TenMinuteLog(host, 1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(damaged.BarraDesplGrafico->isEnabled());
    // The pickers belong to the host and both windows share it, so they are set anew for this one.
    // Half of a one-day log would be zoom 2 with a usable interval; here 1 is expected.
    host.from = kWindowStart;
    host.to = kWindowStart + 0.5;
    EXPECT_TRUE(damaged.AplicarTiempo());
    EXPECT_EQ(damaged.ZoomFactor, 1);
    damaged.ZoomMas();
    damaged.BarraDesplGraficoScroll(3);
}

// A log of three-phase voltage records `interval` apart from `first`, and a last record `tail`
// after the last interval's. Their times are the first's plus a count of intervals, or summed
// from the interval as a recorder's memory gives them; either lies a rounding step off.
struct InstrumentLog {
    const char* name;
    Instrument instrument;
    double first;
    double interval;
    int intervals;
    bool summed;
    // Days after the last regular record; zero adds no extra record.
    double tail = 0;
};

TVen* OpenInstrumentLog(PickerHost& host, const InstrumentLog& log)
{
    auto* window = new TVen(host);
    host.area.addSubWindow(window);
    window->Config.instrumentType = log.instrument;
    window->Config.interval = log.interval;
    window->Config.VNom = 230;
    window->Config.FNom = 50;
    const auto add = [&](double time, int i) {
        RecordPtr record = MakeRecord(Medida::KindTag);
        auto& m = static_cast<Medida&>(*record);
        m.time = time;
        m.channelMask = 0x07;
        m.sizeArrays(3);
        for (std::size_t c = 0; c < 3; ++c) {
            // Averages step from 230 to 236 and start over, with the maximum and minimum one unit
            // either side.
            m.avgValues[c] = 230.0f + float(i % 7);
            m.maxValues[c] = m.avgValues[c] + 1;
            m.minValues[c] = m.avgValues[c] - 1;
        }
        window->Records.Add(std::move(record));
    };
    double summed = log.first;
    // Declared outside the loop because the tail is measured from the last record's time,
    // whichever way that was computed.
    double time = log.first;
    for (int i = 0; i <= log.intervals; ++i, summed += log.interval) {
        // Summing gathers a rounding error at each step, while multiplying rounds afresh for each
        // record, so the two give slightly different doubles for the same instant.
        time = log.summed ? summed : log.first + i * log.interval;
        add(time, i);
    }
    if (log.tail > 0)
        add(time + log.tail, log.intervals + 1);
    window->PrepararVistas();
    return window;
}

// Whether the first chart of Voltage and Current draws the record of `time` at its own time.
bool DrawsRecordAt(TVen& w, double time)
{
    const platform::Chart* chart = w.panelOf(LogPage::VoltsAmps).Graficos[0].data();
    if (!chart)
        return false;
    const platform::ChartAxis& axis = chart->axis(platform::ChartAxisId::Bottom);
    // A series may hold points outside the visible axis, so a record beyond its ends does not
    // count as drawn.
    if (!TimeInWindow(time, axis.minimum(), axis.maximum()))
        return false;
    for (int i = 0; i < chart->seriesCount(); ++i) {
        const platform::ChartSeries& s = chart->series(i);
        // Only inverted-stair series are searched. Both the drawn x and the point's own time must
        // match, so a point drawn at one time on behalf of a record from another is not accepted.
        for (std::size_t p = 0; s.stairs() == platform::StairStyle::InvertedStairs && p < s.count();
             ++p)
            if (SameMillisecond(s.x(p), time) && SameMillisecond(s.pointTime(p), time))
                return true;
    }
    return false;
}

// The scroll bar's Home and End show the log's first and last records at every zoom, on logs
// of each instrument with their own intervals and first stamps: spans a whole number of steps
// and not, an analyser's window held to its limit, a log of one record.
TEST_F(TimeWindowControls, HomeAndEndShowTheFirstAndLastRecordAtEveryZoom)
{
    constexpr double second = 1.0 / 86400;
    const double eight = 46083.0 + 8.0 / 24;
    // The first log's 59 intervals of ten minutes are 9 h 50 min, from 08:00 to 17:50; the
    // second's tail of 201.4 s adds 3 min 21.4 s. The eight-day log has 8 * 144 + 5 intervals, so
    // it ends 50 minutes past a whole number of days.
    const InstrumentLog logs[] = {
        { "logger, 08:00 to 17:50", Instrument::Logger6280, eight, 10 * kWindowMinute, 59,
            false },
        { "logger, summed, a last record at 17:53:21.4", Instrument::Logger6280, eight,
            10 * kWindowMinute, 59, true, 201.4 * second },
        { "logger, one record", Instrument::Logger6280, eight, 10 * kWindowMinute, 0, false },
        { "recorder, a minute", Instrument::Recorder6250, eight + 447 * second, kWindowMinute,
            400, true },
        { "clamp meter, five seconds", Instrument::ClampMeter582, eight + 129.5 * second,
            5 * second, 2000, false, 3.25 * second },
        { "analyser, a week's window of eight days", Instrument::AnalyserQ56,
            eight + 0.75 * second, 10 * kWindowMinute, 8 * 144 + 5, false },
        { "analyser, 200 ms", Instrument::AnalyserLogStore, eight - 0.2 * second, 0.2 * second,
            900, true },
    };
    for (const InstrumentLog& log : logs) {
        SCOPED_TRACE(log.name);
        TVen& w = *OpenInstrumentLog(host, log);
        w.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        const double first = w.Records.FirstTime();
        const double last = w.Records.LastTime();
        QScrollBar& bar = *w.BarraDesplGrafico;
        int zooms = 0;
        // The checks come before the test for leaving, so the narrowest zoom is checked as well.
        for (;; ++zooms) {
            SCOPED_TRACE("zoom " + std::to_string(w.ZoomFactor));
            bar.triggerAction(QAbstractSlider::SliderToMaximum);
            // The end is compared to the millisecond because its double may lie a rounding step
            // off; the start below must equal the first record's time exactly.
            EXPECT_TRUE(SameMillisecond(w.WindowEnd, last))
                << DateTimeSpanMs(last - w.WindowEnd) << " ms short";
            EXPECT_TRUE(DrawsRecordAt(w, last));
            EXPECT_EQ(bar.value(), bar.maximum());
            bar.triggerAction(QAbstractSlider::SliderToMinimum);
            EXPECT_EQ(w.WindowStart, first);
            EXPECT_TRUE(DrawsRecordAt(w, first));
            EXPECT_EQ(bar.value(), 0);
            if (!w.ZoomInAllowed)
                break;
            w.ZoomMas();
        }
        // Guards against a loop that leaves too early and so proves little. A single record has no
        // span to zoom into, so it may stop at once.
        EXPECT_GE(zooms, log.intervals > 0 ? 5 : 0);
        host.area.closeAllSubWindows();
    }
}

TEST(TimeBarArithmetic, EdgesGiveADisabledBarOrHeldValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double last, start, end, interval;
        int zoom;
        TimeBar bar;
    };
    // With the first record at 1, the second row shows 1 to 5 of a log ending at 10, at two
    // positions per unit: page 4 * 2 = 8, last position (9 - 4) * 2 = 10. The third row starts at
    // 5, so its position is (5 - 1) * 2 = 8. A zero or NaN interval, a last time that is not
    // finite, or a start before the first record gives the default bar.
    const Case cases[] = {
        { 10, 1, 10, 1, 1, { 0, 9, 0, false } },
        { 10, 1, 5, 1, 2, { 10, 8, 0, true } },
        { 10, 5, 10, 1, 2, { 8, 10, 8, true } },
        { 10, 1, 10, 0, 1, {} },
        { 10, 1, 10, nan, 1, {} },
        { nan, 1, 10, 1, 1, {} },
        { inf, 1, 10, 1, 1, {} },
        { 10, 1, 10, 1e-300, 1, { 0, 2142148760, 0, false } },
        { 10, 0, 10, 1, 1, {} },
    };
    for (const Case& c : cases) {
        const TimeBar bar = TimeBarFor(1, c.last, c.start, c.end, c.interval, c.zoom);
        EXPECT_EQ(bar.lastPosition, c.bar.lastPosition) << c.last << ' ' << c.interval;
        EXPECT_EQ(bar.page, c.bar.page) << c.last << ' ' << c.interval;
        EXPECT_EQ(bar.position, c.bar.position);
        EXPECT_EQ(bar.enabled, c.bar.enabled) << c.last << ' ' << c.interval;
    }
    EXPECT_EQ(ZoomFactorForRange(0, 10, 3, 3, 1), 1);
    // The range is a tenth of the log, yet the zero interval holds the zoom at 1.
    EXPECT_EQ(ZoomFactorForRange(0, 10, 3, 4, 0), 1);
    EXPECT_EQ(ZoomFactorForRange(0, nan, 3, 4, 1), 1);
    EXPECT_EQ(ZoomFactorForRange(0, 1e300, 0, 1e-300, 1), 1 << 30);
    // Doubling 1 << 30 again would overflow a 32-bit int, so the factor stays there.
    EXPECT_EQ(DoubledZoom(1 << 30), 1 << 30);
    EXPECT_DOUBLE_EQ(WindowStartAt(5, 9, 0, 4, 9), 5);
}

} // namespace
