// The capture pages' own zooms: the Transients chart's rubber band, the Screens page's
// magnification, the Wave Event page's scroll bar.
#include "MadeEventLog.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageChromeBinding.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/ScreensPage.h"
#include "logwindow/pages/TransientsPage.h"
#include "model/EventoVelka.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Gives log windows a visible parent and supplies a pop-up menu for the Transients page only;
// other pages get null. The area owns the sub-windows added to it and, through them, their TVen,
// so a window added here is not deleted by hand.
class CaptureHost final : public LogWindowHost {
public:
    CaptureHost()
    {
        // The area has its size and is shown before a window is added, so a maximised log window
        // is laid out at a real size and the plot has room for the drags.
        area.resize(1000, 700);
        area.show();
    }
    QMenu* pagePopupMenu(int page) const override
    {
        return page == LogPage::Transients ? transientsMenu : nullptr;
    }
    QMdiArea area;
    QMenu* transientsMenu = nullptr;
};

constexpr double Start = 45000.0;
// Times are counted in days, so a minute is 1/1440.
constexpr double Minute = 1.0 / 1440;

// A log of records of the kinds in `tags`, in a maximised window, at 50 Hz; a transient holds
// one cycle and a half of a 325 V sine on channel 1.
TVen* CaptureLog(CaptureHost& host, std::string_view tags)
{
    auto* window = new TVen(host);
    host.area.addSubWindow(window)->showMaximized();
    window->Config.interval = Minute;
    window->Config.FNom = 50;
    // Settings, records and samples are all in place before PrepararVistas makes the views ready
    // from them.
    madelogs::AddTaggedRecords(window->Records, tags, Start, Minute);
    for (std::uint32_t i = 0; i < window->Records.Count(); ++i) {
        Base* record = window->Records.Get(i);
        // The tag is checked before the downcast below, which is valid only for a Transitorio.
        if (record->kindTag != Transitorio::KindTag)
            continue;
        auto& samples = static_cast<Transitorio*>(record)->samples[0];
        // The sine's argument k / 32 is in radians, so a period takes about 201 samples and the
        // last one, k = 299, stands near 9.34 radians, just short of one and a half cycles.
        samples.resize(300);
        for (std::size_t k = 0; k < samples.size(); ++k)
            samples[k] = float(325.0 * std::sin(double(k) / 32.0));
    }
    window->PrepararVistas();
    return window;
}

// Holds the bottom axis's minimum and maximum, then the left axis's. The defaulted equality
// compares the doubles exactly, so a restored zoom must bring back identical values, not merely
// close ones.
struct AxisRanges {
    std::array<double, 4> values;
    friend bool operator==(const AxisRanges&, const AxisRanges&) = default;
};

AxisRanges rangesOf(const platform::Chart& chart)
{
    // The axes are reached through a non-const reference, but their ranges are only read.
    auto& c = const_cast<platform::Chart&>(chart);
    return { { c.bottomAxis().minimum(), c.bottomAxis().maximum(), c.leftAxis().minimum(),
        c.leftAxis().maximum() } };
}

// Opens a log with a single transient on its page and keeps the untouched axis ranges in
// `original`, against which the tests compare after a refused or restored zoom.
class TransientsZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.transientsMenu = &menu;
        window = CaptureLog(host, "MTM");
        // Transients are numbered from 1. Pending events are then processed so that layout has
        // settled before the plot is measured.
        window->IrATransitorio(1);
        QApplication::processEvents();
        chart = transients().chart();
        ASSERT_NE(chart, nullptr);
        ASSERT_GT(chart->seriesCount(), 0);
        // The mouse events go to the child widget at the plot's centre, because QTest delivers
        // them straight to the widget it is given.
        plot = chart->childAt(chart->plotRect().center());
        ASSERT_NE(plot, nullptr);
        original = rangesOf(*chart);
    }

    // Drags with the left button from one point to another by way of the midpoint. The points come
    // from inPlot in chart coordinates and are passed to `plot` unchanged, so the two widgets must
    // share an origin.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(plot, Qt::LeftButton, {}, from);
        QTest::mouseMove(plot, (from + to) / 2);
        QTest::mouseMove(plot, to);
        // Read before the release, since the band's cursor lasts only as long as the drag.
        cursorWhileDrawn = chart->QWidget::cursor().shape();
        QTest::mouseRelease(plot, Qt::LeftButton, {}, to);
    }

    // A point a fraction of the way across and down the plot.
    QPoint inPlot(double across, double down) const
    {
        // Pixels grow downwards while axis values grow upwards, so a smaller `down` means a higher
        // value on the left axis.
        const QRect r = chart->plotRect();
        return QPoint(r.left() + int(across * r.width()), r.top() + int(down * r.height()));
    }

    const PageChrome& chrome() const { return window->PageControl->chrome(); }
    pages::TransientsPage& transients() const
    {
        return static_cast<pages::TransientsPage&>(
            window->PageControl->page(LogPage::Transients));
    }

    // Declared before `host` so that it outlives the host, which keeps a pointer to it.
    QMenu menu;
    CaptureHost host;
    TVen* window = nullptr;
    platform::Chart* chart = nullptr;
    QWidget* plot = nullptr;
    AxisRanges original {};
    Qt::CursorShape cursorWhileDrawn = Qt::ArrowCursor;
};

TEST_F(TransientsZoom, DragZoomsToTheRectangleAndRestoreGoesBackExactly)
{
    const QPoint a = inPlot(0.25, 0.2);
    const QPoint b = inPlot(0.6, 0.7);
    // The expected limits are worked out before the drag, because the zoom changes the scale that
    // valueAt reads. Point a is the upper left corner, so it gives the left axis's maximum, and b
    // gives its minimum.
    const double x0 = chart->bottomAxis().valueAt(a.x());
    const double x1 = chart->bottomAxis().valueAt(b.x());
    const double yTop = chart->leftAxis().valueAt(a.y());
    const double yLow = chart->leftAxis().valueAt(b.y());
    drag(a, b);
    EXPECT_NEAR(chart->bottomAxis().minimum(), x0, 1e-9);
    EXPECT_NEAR(chart->bottomAxis().maximum(), x1, 1e-9);
    EXPECT_NEAR(chart->leftAxis().minimum(), yLow, 1e-9);
    EXPECT_NEAR(chart->leftAxis().maximum(), yTop, 1e-9);
    EXPECT_TRUE(transients().bandZoomed());
    EXPECT_TRUE(chrome().restoreZoom);
    EXPECT_TRUE(chrome().transientsRestoreZoom);
    EXPECT_EQ(cursorWhileDrawn, Qt::BitmapCursor) << "the magnifier";
    // Qt clears this attribute when a widget's own cursor is unset, so the check shows that the
    // cursor was removed and not just replaced by an arrow.
    EXPECT_FALSE(chart->testAttribute(Qt::WA_SetCursor)) << "the magnifier goes at the end";

    // A zoomed chart takes no second band until it is restored.
    const AxisRanges zoomed = rangesOf(*chart);
    drag(inPlot(0.4, 0.4), inPlot(0.5, 0.5));
    EXPECT_EQ(rangesOf(*chart), zoomed);
    EXPECT_EQ(chart->zoomDepth(), 1);

    transients().restoreBandZoom();
    EXPECT_EQ(rangesOf(*chart), original);
    EXPECT_FALSE(transients().bandZoomed());
    EXPECT_FALSE(chrome().transientsRestoreZoom);
    // Restoring the band clears only the Transients flag; the general restore command stays on
    // until the window's RestaurarZoom, as a later test shows.
    EXPECT_TRUE(chrome().restoreZoom);

    // Now a band zooms again; the mirrored drag gives the same rectangle.
    drag(QPoint(b.x(), a.y()), QPoint(a.x(), b.y()));
    EXPECT_NEAR(chart->bottomAxis().minimum(), x0, 1e-9);
    EXPECT_NEAR(chart->bottomAxis().maximum(), x1, 1e-9);
    EXPECT_NEAR(chart->leftAxis().minimum(), yLow, 1e-9);
}

TEST_F(TransientsZoom, ClickOrFlatDragChangesNothing)
{
    const QPoint p = inPlot(0.5, 0.5);
    QTest::mousePress(plot, Qt::LeftButton, {}, p);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, p);
    EXPECT_EQ(rangesOf(*chart), original);
    EXPECT_EQ(chart->zoomDepth(), 0);
    EXPECT_FALSE(transients().bandZoomed());
    EXPECT_FALSE(chrome().transientsRestoreZoom);
    // A drag along one row or column draws no rectangle.
    drag(p, QPoint(p.x() + 80, p.y()));
    // The first drag has no height and this one no width; neither may zoom.
    drag(p, QPoint(p.x(), p.y() + 80));
    EXPECT_EQ(rangesOf(*chart), original);
    EXPECT_FALSE(transients().bandZoomed());
    // The right button starts no band either; it opens the Transients pop-up.
    QContextMenuEvent request(QContextMenuEvent::Mouse, p, plot->mapToGlobal(p));
    // The context menu request is sent by itself, apart from the right-button drag that follows.
    QApplication::sendEvent(plot, &request);
    EXPECT_TRUE(menu.isVisible());
    // The pop-up is closed first so that it cannot take part in the right-button drag.
    menu.hide();
    QTest::mousePress(plot, Qt::RightButton, {}, p);
    QTest::mouseMove(plot, inPlot(0.8, 0.8));
    QTest::mouseRelease(plot, Qt::RightButton, {}, inPlot(0.8, 0.8));
    EXPECT_EQ(rangesOf(*chart), original);
}

TEST_F(TransientsZoom, BandBeyondTheDataIsCutAtTheBottomAxisEnds)
{
    // Past the plot's right edge the band stops where the axis does.
    const QRect r = chart->plotRect();
    // Read before the drag. The band ends 40 pixels past the plot, which would map to a value
    // beyond this one if it were not cut.
    const double end = chart->bottomAxis().maximum();
    drag(inPlot(0.5, 0.3), QPoint(r.right() + 40, r.top() + r.height() * 6 / 10));
    EXPECT_NEAR(chart->bottomAxis().maximum(), end, 1e-9);
    EXPECT_TRUE(transients().bandZoomed());
}

TEST_F(TransientsZoom, WindowsRestoreZoomAlsoEndsTheChartZoom)
{
    drag(inPlot(0.2, 0.2), inPlot(0.5, 0.5));
    ASSERT_TRUE(transients().bandZoomed());
    // Unlike restoreBandZoom, this turns off both restore flags as well as undoing the chart's
    // zoom.
    window->RestaurarZoom();
    EXPECT_FALSE(transients().bandZoomed());
    EXPECT_FALSE(chrome().transientsRestoreZoom);
    EXPECT_FALSE(chrome().restoreZoom);
    EXPECT_EQ(chart->zoomDepth(), 0);
    EXPECT_EQ(rangesOf(*chart), original);
}

TEST_F(TransientsZoom, RestoreAfterASampleZoomDrawsEverySampleAgain)
{
    const std::size_t all = chart->series(0).count();
    window->PageControl->ZoomSamples(LogPage::Transients, 10, 50);
    window->RefrescarPagina();
    // Makes sure that the sample zoom took effect; otherwise the equal count after the restore
    // would prove nothing.
    ASSERT_LT(chart->series(0).count(), all);
    window->RestaurarZoom();
    EXPECT_EQ(chart->series(0).count(), all) << "the zoomed window's end must not stay";
    EXPECT_FALSE(chrome().restoreZoom);
}

// ---- Screens ----

TEST(ScreenZoom, CommandsMagnifyWithinOneToThreeAndFollowTheLevel)
{
    // The main window's zoom commands, bound as the program binds them.
    QWidget main;
    auto* area = new QMdiArea(&main);
    main.show();
    QAction zoomIn(&main), popupZoomIn(&main), zoomOut(&main), restore(&main);
    PageChromeWidgets widgets;
    widgets.mainWindow = &main;
    widgets.area = area;
    widgets.zoomIn = { &zoomIn, &popupZoomIn };
    widgets.zoomOut = { &zoomOut };
    widgets.restoreZoom = { &restore };
    CaptureHost host;
    auto* window = new TVen(host);
    window->Screens.push_back(madelogs::BitmapScreen(160, 120));
    QMdiSubWindow* sub = area->addSubWindow(window);
    BindPageChrome(widgets, *window);
    window->PrepararVistas();
    sub->show();
    area->setActiveSubWindow(sub);
    window->HojaPestanyas->setCurrentIndex(LogPage::Screens);
    const auto& screens =
        static_cast<const pages::ScreensPage&>(window->PageControl->page(LogPage::Screens));
    // At magnification 1 there is nothing to undo, so only zooming in is offered.
    EXPECT_TRUE(zoomIn.isEnabled() && popupZoomIn.isEnabled());
    EXPECT_FALSE(zoomOut.isEnabled() || restore.isEnabled());

    // A command and the state expected after it: the magnification, and whether zooming in and
    // zooming out or restoring are enabled.
    struct Step {
        QAction* command;
        int zoom;
        bool in, out;
    };
    // The levels run 2, 3, 3, 2, 1, 1. The third step tries to pass the upper limit and the last
    // one the lower limit.
    for (const Step s : { Step { &zoomIn, 2, true, true }, Step { &popupZoomIn, 3, false, true },
             Step { &zoomIn, 3, false, true }, Step { &zoomOut, 2, true, true },
             Step { &restore, 1, true, false }, Step { &zoomOut, 1, true, false } }) {
        // Enabling it by force lets the steps at the limits reach the page, which must hold the
        // level itself and also disable the command again although the level did not change.
        s.command->setEnabled(true); // a disabled command cannot be triggered
        s.command->trigger();
        EXPECT_EQ(screens.zoom(), s.zoom);
        EXPECT_EQ(zoomIn.isEnabled(), s.in) << s.zoom;
        EXPECT_EQ(popupZoomIn.isEnabled(), s.in) << s.zoom;
        EXPECT_EQ(zoomOut.isEnabled(), s.out) << s.zoom;
        EXPECT_EQ(restore.isEnabled(), s.out) << s.zoom;
        // The shown picture scales with the level: at 3 the 160 by 120 screen measures 480 by 360.
        EXPECT_EQ(window->BitmapPantalla->pixmap().size(), QSize(160, 120) * s.zoom);
    }
    window->Modified = 0;
}

// ---- Wave Event scroll bar ----

// A wave event of `samples` samples on channel 1 with `times` sample times.
void FillWaveEvent(EventoVelka& event, std::uint32_t samples, std::uint32_t times)
{
    // Eight waves are made, but only the first gets samples.
    event.waves.resize(8);
    event.waves[0].samples.resize(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        event.waves[0].samples[i] = std::sin(i / 10.0);
    event.timeAxis.resize(times);
    // Sample times lie one millisecond apart, a day having 86,400,000 of them.
    for (std::uint32_t i = 0; i < times; ++i)
        event.timeAxis[i] = Start + i / 86400000.0;
}

TEST(WaveEventScroll, BarMovesTheWindowAndNeverReadsPastTheTimes)
{
    CaptureHost host;
    TVen* window = CaptureLog(host, "M_M_M");
    ASSERT_EQ(window->WaveEvents.size(), 2u);
    FillWaveEvent(*window->WaveEvents[0], 1000, 1000);
    // The second has fewer sample times than samples.
    FillWaveEvent(*window->WaveEvents[1], 1000, 700);
    window->IrAEventoOnda(0);
    QScrollBar* bar = window->ScrollBarPowerWave;
    // The thumb's last start: a fifth of the samples per page.
    EXPECT_EQ(bar->pageStep(), 200);
    // The bar's range goes beyond the last full window: 801 is allowed, although a page of 200
    // steps from there would end at index 1001.
    EXPECT_EQ(bar->maximum(), 801);
    const EventoVelka& full = *window->WaveEvents[0];
    platform::Chart& chart = *window->panelOf(LogPage::WaveEvent).Graficos[0];
    bar->setValue(100);
    EXPECT_EQ(chart.bottomAxis().minimum(), full.timeAxis[100]);
    EXPECT_EQ(chart.bottomAxis().maximum(), full.timeAxis[300]);
    // The start is held back to 799, so that the window of 200 steps ends at 999, the last of the
    // 1000 times.
    bar->setValue(bar->maximum());
    EXPECT_EQ(chart.bottomAxis().minimum(), full.timeAxis[799]);
    EXPECT_EQ(chart.bottomAxis().maximum(), full.timeAxis[999]);

    window->IrAEventoOnda(1);
    const EventoVelka& cut = *window->WaveEvents[1];
    // This window needs times 250 to 450, which the 700 available ones cover.
    bar->setValue(250);
    EXPECT_EQ(chart.bottomAxis().minimum(), cut.timeAxis[250]);
    EXPECT_EQ(chart.bottomAxis().maximum(), cut.timeAxis[450]);
    // At the end the window would need times the event lacks: the view stays.
    bar->setValue(bar->maximum());
    // The event's times end at index 699, while the last window would reach 999, so the axis keeps
    // the range set at 250.
    EXPECT_EQ(chart.bottomAxis().minimum(), cut.timeAxis[250]);
    EXPECT_EQ(chart.bottomAxis().maximum(), cut.timeAxis[450]);
}

} // namespace
