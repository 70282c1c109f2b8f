/*
 * Builds log windows in memory, fills them with made-up records and checks what each page draws
 * and which shared commands it leaves enabled. Most tests go through one fixture: records are
 * added first, prepare() then builds and shows the window, and tab switches or button clicks drive
 * the page controller. Results are read back from the charts, from the per-page series choices and
 * from the chrome state. One test replaces the bare chrome state with real widgets of a main
 * window and checks that state and clicks pass both ways. The order matters throughout, because
 * records and configuration are put in place before the window prepares its views.
 */
#include "logwindow/PageController.h"

#include "charts/GraficosPanel.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageChromeBinding.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/LogWindowPage.h"
#include "model/ChannelMask.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <bit>
#include <memory>

namespace {

class PageControllerTest : public ::testing::Test {
protected:
    // Each test starts with an empty window of its own, so records and page state never carry over
    // from one test to the next.
    void SetUp() override { window = std::make_unique<TVen>(host); }

    // Voltages V1-V3 and currents I1-I3 of kind `tag` every minute for ten minutes.
    void addMeasurements(std::uint8_t tag, std::uint8_t mask = 0x77)
    {
        for (int i = 0; i < 10; ++i) {
            // The cast is unchecked, so `tag` must be a kind for which MakeRecord yields a Medida.
            // The raw pointer owns the record until RecordPtr takes it over at the end of the loop
            // body.
            auto* m = static_cast<Medida*>(MakeRecord(tag).release());
            // Times count in days, so i / 1440.0 is i minutes; the ten records run from 45000.0 to
            // nine minutes later.
            m->time = 45000.0 + i / 1440.0;
            m->channelMask = mask;
            // One value slot per bit set in the mask: 0x77 gives 6, 0x0F gives 4 and 0x08 gives 1.
            // The arrays are sized to that count before the loop below writes to them.
            m->channelCount = std::popcount(mask);
            m->sizeArrays(m->channelCount);
            // Slots are packed, so the index is not the channel number: with 0x77 the slots are 0
            // to 5 while the highest channel bit is 6. All three values are equal and rise by one
            // per record, from 230 to 239.
            for (int s = 0; s < m->channelCount; ++s)
                m->avgValues[std::size_t(s)] = m->maxValues[std::size_t(s)] =
                    m->minValues[std::size_t(s)] = 230.0f + float(i);
            window->Records.Add(RecordPtr(m));
        }
    }

    void prepare()
    {
        // Call after the records are added, since the tests expect the opening page to be drawn
        // already when this returns. The fixed size gives the layout checks a real height to
        // measure.
        window->PrepararVistas();
        window->resize(1000, 700);
        window->show();
    }

    charts::GraficosPanel& voltsAmps() { return window->panel(0); }
    PageChrome& chrome() { return window->PageControl->chrome(); }
    QAbstractButton* option(const char* name)
    {
        // Looks the button up by object name and gives null if none matches, so callers must pass
        // a name that one of the window's pages really uses.
        return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // Declared before `window` because members are destroyed in reverse order: the window, which
    // is built on this host, goes first.
    LogWindowHost host; // a window on its own: no main window
    std::unique_ptr<TVen> window;
};

TEST_F(PageControllerTest, OpeningBuildsTheVoltageAndCurrentPageOnce)
{
    addMeasurements(77);
    prepare();
    ASSERT_EQ(window->IndiceHoja(), LogPage::VoltsAmps);
    // The chart index is the channel's bit in the mask. 0x77 sets bits 0 to 2 and 4 to 6, so those
    // six charts exist and slot 3 stays empty. The ASSERT ends the test before a missing chart
    // could be dereferenced.
    for (int c : { 0, 1, 2, 4, 5, 6 }) {
        ASSERT_TRUE(voltsAmps().Graficos[c]) << c;
        EXPECT_GE(voltsAmps().Graficos[c]->seriesCount(), 3) << c;
        EXPECT_EQ(voltsAmps().Graficos[c]->series(0).count(), 10u) << c;
    }
    EXPECT_FALSE(voltsAmps().Graficos[3]);
    EXPECT_TRUE(option("RBNormalPeriod")->isChecked());
    EXPECT_TRUE(option("RBHalfCycle")->isHidden());
    EXPECT_TRUE(chrome().graphControlToolbar);
    EXPECT_TRUE(chrome().channelsToolbar);
    EXPECT_TRUE(chrome().channels[charts::Canal1].checked);
    EXPECT_FALSE(chrome().channels[charts::Canal4].enabled);
    EXPECT_FALSE(chrome().channels[charts::Canal12].enabled);

    // A later switch back shows the charts as they are; a new time window builds them again.
    platform::Chart& chart = *voltsAmps().Graficos[0];
    // The extra series is a probe: a rebuild drops it, while showing the finished chart again
    // keeps it. With three series of its own the chart would count 4 here, still 4 after a plain
    // switch, and 3 after the rebuild. The reference stays usable because a rebuild refills the
    // same chart object.
    chart.addSeries(platform::SeriesKind::Line).setTitle(QStringLiteral("marker"));
    const int withMarker = chart.seriesCount();
    window->HojaPestanyas->setCurrentIndex(LogPage::Summary);
    window->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    EXPECT_EQ(chart.seriesCount(), withMarker);
    window->PageControl->ClearDrawnPages();
    // Leaving the page and returning is needed, because setting the tab index to its present value
    // is no change and would not show the page anew.
    window->HojaPestanyas->setCurrentIndex(LogPage::Summary);
    window->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    EXPECT_EQ(chart.seriesCount(), withMarker - 1);
}

TEST_F(PageControllerTest, SummaryTurnsOffTheChartCommands)
{
    addMeasurements(77);
    prepare();
    window->HojaPestanyas->setCurrentIndex(LogPage::Summary);
    const PageChrome& c = chrome();
    EXPECT_FALSE(c.timeRange);
    EXPECT_FALSE(c.zoomIn || c.zoomOut || c.restoreZoom);
    EXPECT_FALSE(c.cursors || c.legend || c.maxMinValues || c.colorPreferences);
    EXPECT_FALSE(c.graphControlToolbar || c.channelsToolbar || c.eventsToolbar);
    EXPECT_TRUE(c.cut && c.copy && c.paste);
    EXPECT_EQ(c.pagesItem, LogPage::Summary);
    // Asks whether the bar would be visible whenever the window is, so the answer rests on the
    // bar's own hidden state and not on the window's.
    EXPECT_FALSE(window->BarraDesplGrafico->isVisibleTo(window.get()));
}

TEST_F(PageControllerTest, TimeScrollBarTakesFourteenPixelsOfThePageControl)
{
    addMeasurements(77);
    prepare();
    QWidget* body = window->HojaPestanyas->parentWidget();
    const auto pageControlHeight = [&] {
        // Applies the pending layout at once. Without it the height would still be the one from
        // before the page switch, as Qt otherwise waits for the event loop to lay out again.
        body->layout()->activate();
        return window->HojaPestanyas->height();
    };
    EXPECT_EQ(pageControlHeight(), body->height() - 14);
    window->HojaPestanyas->setCurrentIndex(LogPage::Summary);
    EXPECT_EQ(pageControlHeight(), body->height());
}

TEST_F(PageControllerTest, PowerPageSwitchesAndDrawsItsDefaultQuantity)
{
    addMeasurements(77);
    addMeasurements(87, 0x0F);
    prepare();
    int notified = 0;
    // Installed after prepare(), so notifications sent while the opening page was built are not
    // counted.
    window->PageControl->chromeChanged = [&notified](const PageChrome&) { ++notified; };
    window->HojaPestanyas->setCurrentIndex(LogPage::Power);
    // The page's controls, then its first build's vertical-scale items (W alone: no right one).
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(chrome().leftVertScale);
    EXPECT_FALSE(chrome().rightVertScale);
    const charts::GraficosPanel& power = window->panel(1);
    ASSERT_TRUE(power.Graficos[0]);
    EXPECT_GE(power.Graficos[0]->seriesCount(), 3);
    const auto* watts = window->findChild<QAbstractButton*>(QStringLiteral("CheckPActiva"));
    ASSERT_TRUE(watts);
    EXPECT_TRUE(watts->isChecked());
    EXPECT_TRUE(chrome().channels[charts::Canal1].enabled);
    EXPECT_FALSE(chrome().channels[charts::Canal12].enabled);
    EXPECT_FALSE(chrome().graph[EventsGraph].enabled);
    // The mark that keeps the page from being built again until ClearDrawnPages resets it.
    EXPECT_TRUE(window->PageControl->page(LogPage::Power).drawnForWindow);
}

TEST_F(PageControllerTest, PowerUnbalanceBoxesRebuildOrHideTheSystemChart)
{
    addMeasurements(77);
    // Mask 0x08 has just bit 3 set, so each of these records carries a single value, and the chart
    // to look at is number 3.
    addMeasurements(20, 0x08);
    addMeasurements(21, 0x08);
    prepare();
    window->HojaPestanyas->setCurrentIndex(LogPage::PowerUnbalance);
    charts::GraficosPanel& panel = window->panel(Pages[LogPage::PowerUnbalance].panel);
    ASSERT_TRUE(panel.Graficos[3]);
    const platform::Chart& chart = *panel.Graficos[3];
    // Two kinds with three series each; unchecking one kind's box below leaves three.
    EXPECT_EQ(platform::valueSeriesIndices(chart).size(), 6u);
    EXPECT_TRUE(chrome().leftVertScale && chrome().rightVertScale);

    // Off one at a time: the chart follows each click and hides with the last box of a held
    // kind; the checked boxes of kinds the log lacks do not keep it.
    option("CheckActUnbAngle")->click();
    EXPECT_EQ(platform::valueSeriesIndices(chart).size(), 3u);
    option("CheckActUnb")->click();
    EXPECT_FALSE(panel.Visible[3]);
    // setChecked() does not emit clicked(), unlike click() above, so these boxes go off without
    // passing through the click path.
    for (const char* name : { "CheckReactUnb", "CheckIndUnb", "CheckCapUnb", "CheckTotalUnb",
             "CheckReactUnbAngle", "CheckIndUnbAngle", "CheckCapUnbAngle", "CheckTotalUnbAngle" })
        option(name)->setChecked(false);
    // Every box is now off and the chart is forced visible. The redraw must not leave it empty: it
    // checks CheckActUnb again and draws that kind's three series, while the angle box stays off.
    panel.Visible[3] = true;
    window->PageControl->RedibujarPagina();
    EXPECT_TRUE(option("CheckActUnb")->isChecked());
    EXPECT_FALSE(option("CheckActUnbAngle")->isChecked());
    EXPECT_EQ(platform::valueSeriesIndices(chart).size(), 3u);
}

TEST_F(PageControllerTest, EnergyLossesDrawsTheFirstModeAndItsKinds)
{
    addMeasurements(77);
    addMeasurements(32, 0x08);
    addMeasurements(37, 0x08);
    addMeasurements(44, 0x08);
    prepare();
    window->HojaPestanyas->setCurrentIndex(LogPage::EnergyLosses);
    auto* modes = window->findChild<QComboBox*>(QStringLiteral("CBEnergyLosses"));
    ASSERT_TRUE(modes);
    ASSERT_EQ(modes->count(), 2);
    EXPECT_EQ(modes->currentText(), QStringLiteral("Power Loss"));
    charts::GraficosPanel& panel = window->panel(Pages[LogPage::EnergyLosses].panel);
    ASSERT_TRUE(panel.Graficos[3]);
    platform::Chart& chart = *panel.Graficos[3];
    // The title lists one unit for each checked kind: two kinds give "(W, W)", and one left gives
    // "(W)". With the second box off as well, nothing is left to draw and the chart hides.
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (W, W)"));
    EXPECT_EQ(platform::valueSeriesIndices(chart).size(), 6u);

    option("CheckELActive")->click();
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (W)"));
    option("CheckELTotal")->click();
    EXPECT_FALSE(panel.Visible[3]);

    modes->setCurrentIndex(1);
    // A combo box emits activated() for a choice made by the user, not for setCurrentIndex(), so
    // the test emits it by hand to act out that choice.
    Q_EMIT modes->activated(1);
    EXPECT_TRUE(panel.Visible[3]);
    // Changing the mode starts its boxes afresh: the one unchecked in the first mode is on again,
    // and the chart hidden with the last box comes back.
    EXPECT_TRUE(option("CheckELActive")->isChecked());
    EXPECT_TRUE(option("CheckELTotal")->isHidden());
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (Wh)"));
}

TEST_F(PageControllerTest, ChannelAndSeriesBoxesRedrawThePage)
{
    addMeasurements(77);
    prepare();
    PageController& pages = *window->PageControl;
    // The new box state is written first and the click reported afterwards, because CanalClick
    // receives just the channel and not its state. Canal2 belongs to chart 1, so its neighbour at
    // 0 must stay visible.
    chrome().channels[charts::Canal2].checked = false;
    pages.CanalClick(charts::Canal2);
    EXPECT_FALSE(voltsAmps().Visible[1]);
    EXPECT_FALSE(voltsAmps().Graficos[1]->isVisibleTo(window.get()));
    EXPECT_TRUE(voltsAmps().Graficos[0]->isVisibleTo(window.get()));

    chrome().graph[MinimumGraph].checked = false;
    pages.GraphBoxClicked(MinimumGraph);
    // The choice is stored as a number per page and series, and the series is switched inactive
    // instead of being removed, so series(0) is still the minimum.
    EXPECT_EQ(window->PageSeries[0][MinimumGraph], 0);
    const platform::ChartSeries& min = voltsAmps().Graficos[0]->series(0);
    EXPECT_TRUE(min.title().endsWith(QStringLiteral("Min")));
    EXPECT_FALSE(min.isActive());

    // Stored per page: another page's choice leaves this one alone.
    window->HojaPestanyas->setCurrentIndex(LogPage::FreqUnbal);
    EXPECT_TRUE(chrome().graph[MinimumGraph].checked);
    window->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    EXPECT_FALSE(chrome().graph[MinimumGraph].checked);
}

TEST_F(PageControllerTest, HalfCycleLogChecksItsOptionAndTheOptionClickRedraws)
{
    // There are no records of kind 77 here, so the normal period option is hidden and the page
    // opens on the half cycle one, the reverse of the opening test.
    addMeasurements(71);
    addMeasurements(81);
    prepare();
    EXPECT_TRUE(option("RBHalfCycle")->isChecked());
    EXPECT_TRUE(option("RBNormalPeriod")->isHidden());
    EXPECT_EQ(voltsAmps().Graficos[0]->series(0).title(), QStringLiteral("Half Cycle Voltage Min"));
    option("RBPeak")->click();
    // One click redraws both halves of the page: chart 0 holds a voltage and chart 4 a current.
    EXPECT_EQ(voltsAmps().Graficos[0]->series(0).title(), QStringLiteral("Peak Voltage Min"));
    EXPECT_EQ(voltsAmps().Graficos[4]->series(0).title(), QStringLiteral("Peak Current Min"));
}

// A main window of the shared controls the pages set, handed over by the main window.
TEST(PageChromeBinding, MainWindowControlsFollowTheActiveWindowAndReachItsPages)
{
    LogWindowHost host; // outlives the window, which the main window deletes
    QWidget main;
    auto* layout = new QVBoxLayout(&main);
    QMdiArea* area = new QMdiArea;
    layout->addWidget(area);
    PageChromeWidgets widgets;
    widgets.mainWindow = &main;
    widgets.area = area;
    const auto makeBox = [&main](const char* name) {
        auto* b = new QCheckBox(&main);
        // The object name is what findChild() uses further down to fetch the box again.
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    int n = 0;
    // The position in the list becomes the array index, so the names must stay in the order of the
    // graph constants.
    for (const char* name : { "MaximumGraph", "AverageGraph", "MinimumGraph", "EventsGraph" })
        widgets.graphBoxes[std::size_t(n++)] = makeBox(name);
    n = 0;
    // The same rule for channels: Canal1 lands at 0, Canal12 at 8 and Canal31 at 10. The counter
    // has to restart from zero for this second array.
    for (const char* name : { "Canal1", "Canal2", "Canal3", "Canal4", "Canal5", "Canal6", "Canal7",
             "Canal8", "Canal12", "Canal23", "Canal31" })
        widgets.channelBoxes[std::size_t(n++)] = makeBox(name);
    auto* graphBar = new QToolBar(&main);
    widgets.graphControlToolbar = graphBar;
    auto* fromDate = new QWidget(&main);
    widgets.timePickers = { fromDate };
    const auto pageItem = [&main](const char* name) {
        auto* item = new QAction(&main);
        item->setObjectName(QString::fromLatin1(name));
        // An action that is not checkable ignores setChecked(), so the page marks tested at the
        // end would never show.
        item->setCheckable(true);
        return item;
    };
    QAction* summaryItem = pageItem("PagesSummary");
    QAction* voltsAmpsItem = pageItem("PagesVoltsAmps");
    widgets.pageItems[LogPage::Summary] = summaryItem;
    widgets.pageItems[LogPage::VoltsAmps] = voltsAmpsItem;
    main.resize(1000, 800);
    main.show();

    auto* window = new TVen(host);
    for (int i = 0; i < 10; ++i) {
        auto* m = static_cast<Medida*>(MakeRecord(77).release());
        m->time = 45000.0 + i / 1440.0;
        m->channelMask = 0x77;
        // The six bits of 0x77, written out. The values themselves are not filled in, since this
        // test looks at controls and not at plotted numbers.
        m->channelCount = 6;
        m->sizeArrays(6);
        window->Records.Add(RecordPtr(m));
    }
    QMdiSubWindow* sub = area->addSubWindow(window);
    // Bound before the views are prepared and before the subwindow is made active, so the controls
    // are already connected when the first page sets its state.
    BindPageChrome(widgets, *window);
    window->PrepararVistas();
    sub->show();
    area->setActiveSubWindow(sub);

    const auto box = [&main](const char* name) {
        return main.findChild<QCheckBox*>(QString::fromLatin1(name));
    };
    EXPECT_TRUE(box("Canal2")->isChecked());
    EXPECT_FALSE(box("Canal4")->isEnabled());
    EXPECT_FALSE(box("Canal12")->isEnabled());
    EXPECT_TRUE(box("MinimumGraph")->isChecked());
    EXPECT_FALSE(graphBar->isHidden());

    // A real click has to travel from the widget through the binding to the page, which hides the
    // chart at index 1.
    box("Canal2")->click();
    EXPECT_FALSE(window->panel(0).Visible[1]);
    box("MinimumGraph")->click();
    EXPECT_EQ(window->PageSeries[0][MinimumGraph], 0);

    EXPECT_TRUE(fromDate->isEnabled());
    EXPECT_TRUE(voltsAmpsItem->isChecked());
    window->HojaPestanyas->setCurrentIndex(LogPage::Summary);
    EXPECT_TRUE(graphBar->isHidden());
    // The time range is not the Summary page's; View > Pages checks one item at a time.
    EXPECT_FALSE(fromDate->isEnabled());
    EXPECT_TRUE(summaryItem->isChecked());
    EXPECT_FALSE(voltsAmpsItem->isChecked());
    window->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    EXPECT_TRUE(fromDate->isEnabled());
    EXPECT_FALSE(summaryItem->isChecked());
    window->Modified = 0;
}

// Each instrument that records events, at 50 and 60 Hz: every event page draws them.
TEST_F(PageControllerTest, EventPagesDrawTheEventsOfEveryInstrument)
{
    // The two flags decide both which events are added to the log and which event pages are
    // visited afterwards.
    struct Case {
        Instrument instrument;
        float frequency;
        bool transients; // the analysers keep transients off their pages
        bool profiles;
    } cases[] = {
        { Instrument::Logger6280, 50, false, true },
        { Instrument::Logger6280, 60, false, true },
        { Instrument::Recorder6250, 50, true, false },
        { Instrument::AnalyserQ56, 60, false, false },
    };
    constexpr double kDay = 45000.0;
    for (const Case& c : cases) {
        // Names the failing case in the output. An ASSERT that fails inside the loop ends the
        // whole test, so the remaining cases are then not run.
        SCOPED_TRACE(int(c.instrument));
        SCOPED_TRACE(c.frequency);
        // Replaces the window from SetUp, or from the previous case, so that each case has a log
        // and a configuration of its own. Both are set before prepare().
        window = std::make_unique<TVen>(host);
        window->Config.instrumentType = c.instrument;
        window->Config.FNom = c.frequency;
        window->Config.interval = 1.0 / 1440; // an analyser's first window spans intervals
        addMeasurements(77);
        const auto add = [this](std::uint8_t tag, double minute, std::uint8_t mask = 0x01) {
            RecordPtr owned = MakeRecord(tag);
            // Kept because the move hands the record to the list. The object itself stays where it
            // is on the heap, so callers can go on filling in its fields through this pointer;
            // they must cast it to the type that matches the tag.
            Base* r = owned.get();
            r->time = kDay + minute / 1440.0;
            r->channelMask = mask;
            window->Records.Add(std::move(owned));
            return r;
        };
        auto* dip = static_cast<Dip*>(add(Dip::KindTag, 10));
        // Durations are in days as well: 0.3 / 86400.0 is 0.3 seconds, which the chart's x value
        // below gives back as 300'000.
        dip->duration = 0.3 / 86400.0;
        dip->extremeValue = 172.5f;
        static_cast<VRT*>(add(VRT::KindTag, 11))->value = 12;
        if (c.transients) {
            // Mask 0x11 sets bits 0 and 4, matching the two sample arrays filled here. That gives
            // the two series expected on the Transients page and the checked Canal5, which is bit
            // 4.
            auto* t = static_cast<Transitorio*>(add(Transitorio::KindTag, 12, 0x11));
            t->samples[0].resize(64);
            t->samples[4].resize(64);
        }
        if (c.profiles) {
            auto* p = static_cast<PerfilRMS*>(add(PerfilRMS::KindTag, 13));
            // Bit 0 announces maxima[0], the one array filled, so the profile page gets a single
            // series of 30 points.
            p->profileMask = 0x01;
            p->hasValues = 1;
            p->maxima[0].assign(30, 230.0f);
        }
        prepare();
        window->HojaPestanyas->setCurrentIndex(LogPage::DipsSwells);
        platform::Chart& dips = *window->DipsSwells->GrDipsSwells;
        // An ASSERT, because series(4) is read next and exists only if the count is right.
        ASSERT_EQ(dips.seriesCount(), 7);
        EXPECT_EQ(dips.series(4).count(), 1u);
        EXPECT_EQ(dips.series(4).x(0), 300'000);
        // Both minimums equal one mains cycle in whole milliseconds: 1000 / 50 is 20, and 1000 /
        // 60 is 16.67, cut to 16.
        EXPECT_EQ(dips.topAxis().minimum(), c.frequency == 60 ? 16 : 20);
        EXPECT_EQ(window->DipsSwells->RejillaDips->item(3, 3)->text(), QStringLiteral("1"));

        window->HojaPestanyas->setCurrentIndex(LogPage::RVC);
        ASSERT_EQ(window->GrVRT->seriesCount(), 4);
        EXPECT_EQ(window->GrVRT->series(3).count(), 1u);

        if (c.transients) {
            window->HojaPestanyas->setCurrentIndex(LogPage::Transients);
            const charts::GraficosPanel& panel = window->panel(9);
            ASSERT_TRUE(panel.Graficos[0]);
            ASSERT_EQ(panel.Graficos[0]->seriesCount(), 2);
            EXPECT_EQ(panel.Graficos[0]->series(1).count(), 64u);
            EXPECT_TRUE(chrome().channels[charts::Canal5].checked);
        }
        if (c.profiles) {
            window->HojaPestanyas->setCurrentIndex(LogPage::EventProf);
            const charts::GraficosPanel& panel = window->panel(4);
            ASSERT_TRUE(panel.Graficos[0]);
            ASSERT_EQ(panel.Graficos[0]->seriesCount(), 1);
            EXPECT_EQ(panel.Graficos[0]->series(0).count(), 30u);
        }
        window->Modified = 0;
        window->close();
    }
}

} // namespace

namespace {

// Every page its row leaves to the first showing is built then, once per time window; a page
// that builds itself at every switch or fills views of its own is not marked.
TEST_F(PageControllerTest, PagesLeftToTheFirstShowingAreBuiltThenOnce)
{
    addMeasurements(77);
    addMeasurements(87, 0x0F);
    prepare();
    // Walks every page in tab order, including those for which this log has no records.
    for (int p = 0; p < LogPage::Count; ++p) {
        window->HojaPestanyas->setCurrentIndex(p);
        // The expected value comes from the page's own row in the table, so changing how a page is
        // drawn there changes what is required of it here.
        EXPECT_EQ(window->PageControl->page(p).drawnForWindow,
            Pages[std::size_t(p)].drawing == PageDrawing::FirstShowing)
            << Pages[std::size_t(p)].sheetName;
    }
}

} // namespace
