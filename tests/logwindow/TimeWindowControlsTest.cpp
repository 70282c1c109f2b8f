#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/CacheManager.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "model/TimeWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class PickerHost final : public LogWindowHost {
public:
    PickerHost() { area.show(); }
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
        return name == "CadenaInvalidTime" ? QStringLiteral("Invalid time selected") : QString();
    }
    bool maxMinOn() const override { return maxMin; }
    void setMaxMinOn(bool on) override
    {
        maxMin = on;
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

constexpr double kWindowMinute = 1.0 / 1440;
constexpr double kWindowStart = 45000.0;

// A log of `days` days of 10-minute voltage records, prepared on the Voltage and Current page.
TVen* TenMinuteLog(PickerHost& host, int days, double interval = 10 * kWindowMinute)
{
    auto* window = new TVen(host);
    host.area.addSubWindow(window);
    window->Config.interval = interval;
    for (int i = 0; i <= days * 144; ++i) {
        Base* record = MakeRecord(77).release();
        record->time = kWindowStart + i * 10 * kWindowMinute;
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
    return { b.maximum() + b.pageStep(), b.pageStep(), b.value(), b.isEnabled() };
}

class TimeWindowControls : public ::testing::Test {
protected:
    void TearDown() override { host.area.closeAllSubWindows(); }
    PickerHost host;
};

TEST_F(TimeWindowControls, ZoomStepsScrollAndRestoreMoveTheBarPickersAndCache)
{
    TVen& w = *TenMinuteLog(host, 10);
    const double last = w.Records.LastTime();
    EXPECT_EQ(BarOf(w), (Bar { 1440, 1440, 0, false }));
    EXPECT_EQ(host.limits, std::make_pair(kWindowStart, last));
    EXPECT_DOUBLE_EQ(host.from, kWindowStart);

    w.ZoomMas();
    EXPECT_EQ(w.ZoomFactor, 2);
    EXPECT_EQ(BarOf(w), (Bar { 2880, 1440, 0, true }));
    EXPECT_TRUE(w.PageControl->chrome().zoomOut);
    EXPECT_DOUBLE_EQ(host.from, w.WindowStart);
    EXPECT_DOUBLE_EQ(host.to, w.WindowEnd);

    // Released at the last position: the window shows the log's end.
    w.BarraDesplGrafico->setSliderPosition(1440);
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

    host.maxMin = true;
    w.ZoomMas();
    w.ZoomMas();
    w.RestaurarZoom();
    EXPECT_EQ(w.ZoomFactor, 1);
    EXPECT_DOUBLE_EQ(w.WindowStart, kWindowStart);
    EXPECT_TRUE(host.maxMin);
    EXPECT_EQ(host.maxMinSwitches, 2);
}

TEST_F(TimeWindowControls, ZoomInStopsAtTwoIntervals)
{
    TVen& w = *TenMinuteLog(host, 1);
    int steps = 0;
    while (w.ZoomInAllowed && steps < 40) {
        w.ZoomMas();
        ++steps;
    }
    EXPECT_LT(steps, 40);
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
    for (const Case c : { Case { 2, 5 }, Case { 3, 4 }, Case { 1, 10 } }) {
        host.from = kWindowStart + 1;
        host.to = kWindowStart + 1 + c.days;
        ASSERT_TRUE(w.AplicarTiempo());
        EXPECT_EQ(w.ZoomFactor, c.zoom) << c.days;
        EXPECT_DOUBLE_EQ(w.WindowStart, kWindowStart + 1);
        EXPECT_DOUBLE_EQ(w.RangeEnd, kWindowStart + 1 + c.days);
        EXPECT_DOUBLE_EQ(w.Cache->To(), w.WindowEnd);
    }

    // A From before the log is moved to its first record.
    host.from = kWindowStart - 3;
    host.to = kWindowStart + 2;
    ASSERT_TRUE(w.AplicarTiempo());
    EXPECT_DOUBLE_EQ(host.from, kWindowStart);
    EXPECT_DOUBLE_EQ(w.WindowStart, kWindowStart);

    const double shown = w.WindowStart;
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
    host.from = host.to = kWindowStart + 1;
    EXPECT_TRUE(zero.AplicarTiempo());
    EXPECT_EQ(zero.ZoomFactor, 1);
    zero.BarraDesplGraficoScroll(7);

    TVen& damaged = *TenMinuteLog(host, 1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(damaged.BarraDesplGrafico->isEnabled());
    host.from = kWindowStart;
    host.to = kWindowStart + 0.5;
    EXPECT_TRUE(damaged.AplicarTiempo());
    EXPECT_EQ(damaged.ZoomFactor, 1);
    damaged.ZoomMas();
    damaged.BarraDesplGraficoScroll(3);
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
    const Case cases[] = {
        { 10, 1, 10, 1, 1, { 9, 9, 0, false } },
        { 10, 1, 5, 1, 2, { 18, 8, 0, true } },
        { 10, 1, 10, 0, 1, {} },
        { 10, 1, 10, nan, 1, {} },
        { nan, 1, 10, 1, 1, {} },
        { inf, 1, 10, 1, 1, { 2147483647, 9, 0, true } },
        { 10, 1, 10, 1e-300, 1, { 2147483647, 2147483647, 0, false } },
        { 10, 0, 10, 1, 1, {} },
    };
    for (const Case& c : cases) {
        const TimeBar bar = TimeBarFor(1, c.last, c.start, c.end, c.interval, c.zoom);
        EXPECT_EQ(bar.maximum, c.bar.maximum) << c.last << ' ' << c.interval;
        EXPECT_EQ(bar.page, c.bar.page) << c.last << ' ' << c.interval;
        EXPECT_EQ(bar.position, c.bar.position);
        EXPECT_EQ(bar.enabled, c.bar.enabled) << c.last << ' ' << c.interval;
    }
    EXPECT_EQ(ZoomFactorForRange(0, 10, 3, 3, 1), 1);
    EXPECT_EQ(ZoomFactorForRange(0, 10, 3, 4, 0), 1);
    EXPECT_EQ(ZoomFactorForRange(0, nan, 3, 4, 1), 1);
    EXPECT_EQ(ZoomFactorForRange(0, 1e300, 0, 1e-300, 1), 1 << 30);
    EXPECT_EQ(DoubledZoom(1 << 30), 1 << 30);
    EXPECT_DOUBLE_EQ(WindowStartAt(5, 0, 4, 9), 5);
}

} // namespace
