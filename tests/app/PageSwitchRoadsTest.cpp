// Every road to a page shows that page's own tool bars, graph boxes, channel boxes, event
// selector, menu items and scroll bars, whichever page was left: a click on its whole tab or on
// its tab cut at either end of a scrolled bar, the arrow keys on the tab bar, its View > Pages
// item, and the Windows menu bringing forward a window that shows it. Power Unbalance reached
// from Wave Event kept the Events tool bar ("Wave Event No.") and lacked the time window's and
// the Maximum, Average and Minimum bars; Energy Losses kept the previous page's Graphic Control
// bar; every page with the time bar kept Wave Event's scroll bar under it, which moved nothing.
#include "OpenLogMainWindowTest.h"
#include "TabBarClicks.h"

#include "charts/WaveEvent.h"
#include "platform/chart/Chart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <ostream>
#include <vector>

namespace {

// What the main window shows for the active page: which page bars are in sight and, on those,
// the state of their boxes and texts; the page-dependent commands and the page checked in
// View > Pages.
struct Controls {
    std::vector<bool> bars; // Time & Zoom, Graphic Control, Channels, Events
    std::vector<bool> scrollBars; // the log window's time bar and Wave Event's bar
    std::vector<bool> commands; // enabled
    // checked + 2 x enabled (+ 4 x visible for menu items), of the boxes on the bars in sight
    // and of the View > Channels items while that menu is enabled
    std::vector<int> boxes;
    // The channel captions, the event label and selector on the bars in sight, the View >
    // Channels items' texts.
    QStringList texts;
    int pagesItem = -1;
    bool operator==(const Controls&) const = default;
};

void PrintTo(const Controls& c, std::ostream* out)
{
    const auto list = [out](const auto& values) {
        for (const auto v : values)
            *out << int(v);
        *out << ' ';
    };
    *out << "bars ";
    list(c.bars);
    *out << "scroll bars ";
    list(c.scrollBars);
    *out << "commands ";
    list(c.commands);
    *out << "boxes ";
    list(c.boxes);
    *out << "texts \"" << c.texts.join(QStringLiteral("|")).toStdString() << "\" page item "
         << c.pagesItem;
}

enum class Road { WholeTab, TabCutAtLeftEnd, TabCutAtRightEnd, ArrowKeys, PagesMenu, WindowsMenu };

const char* nameOf(Road road)
{
    switch (road) {
    case Road::WholeTab:
        return "WholeTab";
    case Road::TabCutAtLeftEnd:
        return "TabCutAtLeftEnd";
    case Road::TabCutAtRightEnd:
        return "TabCutAtRightEnd";
    case Road::ArrowKeys:
        return "ArrowKeys";
    case Road::PagesMenu:
        return "PagesMenu";
    case Road::WindowsMenu:
        return "WindowsMenu";
    }
    return "";
}

void PrintTo(Road road, std::ostream* out)
{
    *out << nameOf(road);
}

class PageSwitchRoadsTest : public OpenLogMainWindowTest, public testing::WithParamInterface<Road> {
protected:
    Controls shown()
    {
        Controls c;
        for (const QToolBar* bar : { window.TimeIntZoomToolbar, window.GraphControlToolbar,
                 window.ChannelsToolbar, window.EventsToolbar })
            c.bars.push_back(bar->isVisible());
        const TVen& log = *logs.ActiveLog();
        c.scrollBars = { log.BarraDesplGrafico->isVisible(), log.ScrollBarPowerWave->isVisible() };
        for (const QAction* command : { window.BotonZoomMas, window.BotonZoomMenos,
                 window.BotonRestoreZoom, window.TransientsRestoreZoom, window.BtnApplyTime,
                 window.EditColorPref, window.PopupExportWaveform, window.ViewCursors,
                 window.ViewLegend, window.ViewMaxMinValues, window.EditCut, window.EditCopy,
                 window.EditPaste, window.ViewChannels->menuAction() })
            c.commands.push_back(command->isEnabled());
        for (const QWidget* picker : std::initializer_list<const QWidget*> {
                 window.DtpFromDate, window.DtpFromTime, window.DtpToDate, window.DtpToTime })
            c.commands.push_back(picker->isEnabled());
        const auto boxes = [&c](const auto& list) {
            for (const QCheckBox* box : list)
                c.boxes.push_back(int(box->isChecked()) + 2 * int(box->isEnabled()));
        };
        if (c.bars[1])
            boxes(std::vector<const QCheckBox*> { window.MaximumGraph, window.AverageGraph,
                window.MinimumGraph, window.EventsGraph });
        if (c.bars[2]) {
            c.boxes.push_back(window.ChannelsToolbar->isEnabled());
            boxes(window.ChannelBoxes());
            for (const QCheckBox* box : window.ChannelBoxes())
                c.texts << box->text();
        }
        if (c.bars[3]) {
            c.texts << window.LabelNumGrafica->text() << window.CBNumGrafica->currentText()
                    << QString::number(window.CBNumGrafica->count());
            for (const QAction* button : { window.BotonPrimerEvento, window.BotonEventoAnterior,
                     window.BotonEventoSiguiente, window.BotonUltimoEvento })
                c.boxes.push_back(button->isEnabled());
        }
        if (window.ViewChannels->menuAction()->isEnabled())
            for (const QAction* item : window.ViewChannels->actions()) {
                c.boxes.push_back(int(item->isChecked()) + 2 * int(item->isEnabled()) +
                    4 * int(item->isVisible()));
                c.texts << item->text();
            }
        for (int page = 0; page < LogPage::Count; ++page)
            if (window.PageItems[std::size_t(page)] &&
                window.PageItems[std::size_t(page)]->isChecked())
                c.pagesItem = page;
        return c;
    }

    // Whether Wave Event's thumb stands over the samples its chart shows: moved to where it
    // stands, the bar would show the same view; a bar without a page to move shows the whole
    // capture.
    static bool thumbOverView(TVen& log)
    {
        const QScrollBar& bar = *log.ScrollBarPowerWave;
        const int current = log.View.CurrentWaveEvent;
        if (current < 0 || std::size_t(current) >= log.WaveEvents.size())
            return false;
        const EventoVelka& event = *log.WaveEvents[std::size_t(current)];
        const platform::ChartAxis& axis = log.panelOf(LogPage::WaveEvent).Graficos[0]->bottomAxis();
        if (bar.pageStep() == 0)
            return bar.maximum() == 0 && !event.timeAxis.empty() &&
                axis.minimum() == event.timeAxis[0] &&
                axis.maximum() == event.timeAxis[event.timeAxis.size() - 1];
        const auto range = charts::waveEventScrollRange(event, bar.value(), bar.pageStep());
        return range && range->first == axis.minimum() && range->second == axis.maximum();
    }

    // Gives the log's first wave event a capture of 1,000 samples, a millisecond apart, over
    // which the bar moves; the others keep the four samples of the made log.
    static void lengthenFirstCapture(TVen& log)
    {
        EventoVelka& event = *log.WaveEvents.front();
        const double start = event.timeAxis.empty() ? 45000.0 : event.timeAxis[0];
        event.timeAxis.resize(1000);
        for (std::size_t i = 0; i < 1000; ++i)
            event.timeAxis[i] = start + double(i) / 86400000.0;
        for (WavData2& wave : event.waves) {
            wave.samples.resize(1000);
            for (std::size_t i = 0; i < 1000; ++i)
                wave.samples[i] = std::sin(double(i) / 10.0);
        }
    }

    // The pages with a tab, in tab order.
    static std::vector<int> tabbedPages(const TVen& log)
    {
        std::vector<int> pages;
        for (int page = 0; page < LogPage::Count; ++page)
            if (log.HojaPestanyas->isTabVisible(page))
                pages.push_back(page);
        return pages;
    }

    static void switchTo(TVen& log, int page) { log.HojaPestanyas->setCurrentIndex(page); }

    // The calls a switch leaves for the event loop, without painting: a repaint of the whole
    // main window for each of the many switches here took most of the time.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // Whether `road` leads from `from` to `page` of the active log.
    bool leads(Road road, TVen& log, int from, int page)
    {
        QTabBar& bar = *log.HojaPestanyas->tabBar();
        const int tab = tabbar::TabOfPage(log, page);
        switch (road) {
        case Road::WholeTab:
        case Road::WindowsMenu:
            return true;
        case Road::TabCutAtLeftEnd:
        case Road::TabCutAtRightEnd:
            return tabbar::CutAtEnd(bar, tab, road == Road::TabCutAtLeftEnd);
        case Road::ArrowKeys:
            // The keys step to a neighbour only.
            return std::abs(tabbar::TabOfPage(log, from) - tab) == 1;
        case Road::PagesMenu:
            return window.PageItems[std::size_t(page)] &&
                window.PageItems[std::size_t(page)]->isVisible();
        }
        return false;
    }

    // Takes `road` from the page shown to `page` of the active log.
    void take(Road road, TVen& log, int page)
    {
        QTabBar& bar = *log.HojaPestanyas->tabBar();
        const int tab = tabbar::TabOfPage(log, page);
        switch (road) {
        case Road::WholeTab:
            ASSERT_TRUE(tabbar::ScrollIntoSight(bar, tab));
            tabbar::ClickShownPart(bar, tab);
            break;
        case Road::TabCutAtLeftEnd:
        case Road::TabCutAtRightEnd:
            // Showing the page left scrolled the bar.
            ASSERT_TRUE(tabbar::CutAtEnd(bar, tab, road == Road::TabCutAtLeftEnd));
            tabbar::ClickShownPart(bar, tab);
            break;
        case Road::ArrowKeys:
            QTest::keyClick(&bar,
                tabbar::TabOfPage(log, log.IndiceHoja()) > tab ? Qt::Key_Left : Qt::Key_Right);
            break;
        case Road::PagesMenu:
            window.PageItems[std::size_t(page)]->trigger();
            break;
        case Road::WindowsMenu:
            break;
        }
    }
};

// The pages in the order a road visits them, each step one page change: for the arrow keys from
// the first tab to the last and back, every step to a neighbour; for the other roads a walk over
// every ordered pair, each page to each later one and back, then on to the next.
std::vector<int> walkFor(Road road, const std::vector<int>& pages)
{
    std::vector<int> walk { pages.front() };
    if (road == Road::ArrowKeys) {
        walk.insert(walk.end(), pages.begin() + 1, pages.end());
        walk.insert(walk.end(), pages.rbegin() + 1, pages.rend());
        return walk;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        for (std::size_t j = i + 1; j < pages.size(); ++j) {
            walk.push_back(pages[j]);
            walk.push_back(pages[i]);
        }
        if (i + 1 < pages.size())
            walk.push_back(pages[i + 1]);
    }
    return walk;
}

TEST_P(PageSwitchRoadsTest, EveryPageShowsItsOwnControlsWhicheverPageWasLeft)
{
    const Road road = GetParam();
    TVen* log = openEveryPageLog("first");
    ASSERT_NE(log, nullptr);
    ASSERT_FALSE(log->WaveEvents.empty());
    lengthenFirstCapture(*log);
    const std::vector<int> pages = tabbedPages(*log);
    ASSERT_GE(pages.size(), 17u);

    // Each page's own controls, shown after a page whose tool bars differ from most.
    std::map<int, Controls> own;
    for (const int page : pages) {
        switchTo(*log, LogPage::Summary);
        switchTo(*log, page);
        settle();
        own[page] = shown();
    }
    const Controls& unbalance = own[LogPage::PowerUnbalance];
    EXPECT_EQ(unbalance.bars, (std::vector<bool> { true, true, true, false }));
    // Wave Event's bar stands under its own page only, its thumb over the samples shown.
    for (const auto& [page, controls] : own) {
        EXPECT_EQ(controls.scrollBars[1], page == LogPage::WaveEvent)
            << log->HojaPestanyas->tabText(page).toStdString();
    }
    switchTo(*log, LogPage::WaveEvent);
    settle();
    EXPECT_TRUE(thumbOverView(*log));

    // The Windows menu brings the two windows forward in turn, the one behind showing the page
    // of the next step.
    std::array<TVen*, 2> windows { log, nullptr };
    if (road == Road::WindowsMenu) {
        windows[1] = openEveryPageLog("second");
        ASSERT_NE(windows[1], log);
        lengthenFirstCapture(*windows[1]);
        ASSERT_EQ(tabbedPages(*windows[1]), pages);
        log->WindowMenuItem->trigger();
    }

    const std::vector<int> walk = walkFor(road, pages);
    switchTo(*log, walk.front());
    int taken = 0;
    for (std::size_t step = 1; step < walk.size(); ++step) {
        const int from = walk[step - 1];
        const int page = walk[step];
        const std::string trip = log->HojaPestanyas->tabText(from).toStdString() + " to " +
            log->HojaPestanyas->tabText(page).toStdString();
        if (road == Road::WindowsMenu) {
            TVen& behind = *windows[step % 2];
            switchTo(behind, page);
            behind.WindowMenuItem->trigger();
            ASSERT_EQ(logs.ActiveLog(), &behind) << trip;
        } else if (leads(road, *log, from, page)) {
            take(road, *log, page);
            ASSERT_EQ(log->IndiceHoja(), page) << trip;
        } else {
            switchTo(*log, page);
            continue;
        }
        ++taken;
        settle();
        EXPECT_EQ(shown(), own[page]) << trip;
        if (page == LogPage::WaveEvent) {
            EXPECT_TRUE(thumbOverView(*logs.ActiveLog())) << trip;
        }
    }
    // Each road leads to several pages: a cut tab stands at either end at some scroll position.
    EXPECT_GE(taken, int(pages.size())) << nameOf(road);
}

INSTANTIATE_TEST_SUITE_P(Roads, PageSwitchRoadsTest,
    testing::Values(Road::WholeTab, Road::TabCutAtLeftEnd, Road::TabCutAtRightEnd, Road::ArrowKeys,
        Road::PagesMenu, Road::WindowsMenu),
    [](const testing::TestParamInfo<Road>& info) { return std::string(nameOf(info.param)); });

} // namespace
