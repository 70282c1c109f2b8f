/*
 * Tests the log window as a whole: which tabs its records bring up, how its controls are set, its
 * time window and cache, activation, screens, closing and the spreadsheet printout. Most tests
 * create a Window on the fixture's AreaHost, add records or screens, and then call PrepararVistas,
 * which builds the views from what is there; so the data and Config must be set before that call.
 * The host counts the window's calls and lets a test supply the reaction to saving and waiting.
 * Windows still open at the end are closed by the fixture.
 */
#include "logwindow/TVen.h"
#include "MadeEventLog.h"

#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/SpreadsheetPrintLog.h"
#include "logwindow/SpreadsheetPrintout.h"
#include "logwindow/pages/ScreensPage.h"
#include "model/CacheManager.h"
#include "model/MapaDeBits.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "print/PageFrame.h"
#include "print/RecordingCanvas.h"
#include "sheet/SpreadsheetPage.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <utility>

namespace {

// Holds the windows in an MDI area and records what they ask of their host, so that tests can
// check the calls as well as the window.
class AreaHost final : public LogWindowHost {
public:
    AreaHost() { area.show(); }
    QList<TVen*> logWindows() const override
    {
        QList<TVen*> windows;
        // Subwindows holding another kind of widget are left out of the list.
        for (QMdiSubWindow* sub : area.subWindowList())
            if (auto* w = qobject_cast<TVen*>(sub->widget()))
                windows.append(w);
        return windows;
    }
    // Without a save function nothing happens and the window's modified mark stays, just as when a
    // save fails.
    void saveLogWindow(TVen& window) override
    {
        if (save)
            save(window);
    }
    void logWindowClosing(TVen&) override { ++closings; }
    void showToolbarsForNewLog(bool timeAndZoom) override { timeAndZoomShown = timeAndZoom; }
    // Reading the flag also clears it, so one request skips one activation.
    bool takeSkipNextActivation() override { return std::exchange(skipNextActivation, false); }
    void refreshActiveLog() override { ++refreshes; }
    // Does not wait: the duration is ignored and the test's hook runs, which makes each wait
    // visible to the test.
    void delay(int) override
    {
        if (onDelay)
            onDelay();
    }

    QMdiArea area;
    std::function<void(TVen&)> save;
    std::function<void()> onDelay;
    int closings = 0;
    int refreshes = 0;
    bool skipNextActivation = false;
    bool timeAndZoomShown = false;
};

// A log window in the area, filled by the test before its views are prepared.
struct Window {
    // The area owns the log window; this struct just points to it and deletes nothing.
    explicit Window(AreaHost& host) : window(new TVen(host)) { host.area.addSubWindow(window); }

    // A time of 0 means the next minute of the clock, so the first record lies one minute after
    // 45000. An explicit time leaves the clock where it was.
    Base* add(std::uint8_t tag, std::uint8_t mask = 0x01, double time = 0)
    {
        Base* record = MakeRecord(tag).release();
        record->time = time != 0 ? time : (clock += 1.0 / 1440);
        record->channelMask = mask;
        // Other layouts have no value arrays, and the cast would be wrong for them. One slot is
        // made whatever the mask.
        if (LayoutOf(tag) == RecordLayout::Medida)
            static_cast<Medida*>(record)->sizeArrays(1);
        window->Records.Add(RecordPtr(record));
        // The list owns the record now; the pointer lets a test fill in values while the record
        // stays there.
        return record;
    }
    pages::ScreensPage& screens() const
    {
        return static_cast<pages::ScreensPage&>(window->PageControl->page(LogPage::Screens));
    }
    // Screens take their times from the same clock as records but go into a list of their own.
    void addScreen()
    {
        auto screen = std::make_unique<MapaDeBits>();
        screen->time = (clock += 1.0 / 1440);
        window->Screens.push_back(std::move(screen));
    }
    // Collects page numbers, not tab positions, so a test can compare them with the LogPage
    // constants.
    std::set<int> visibleTabs() const
    {
        std::set<int> tabs;
        for (int page = 0; page < LogPage::Count; ++page)
            if (window->HojaPestanyas->isTabVisible(page))
                tabs.insert(page);
        return tabs;
    }
    // Finds a widget by its object name; the result is null if there is none, and callers cast or
    // use it without a check.
    QWidget* control(const char* name) const
    {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    }

    TVen* window;
    double clock = 45000.0;
};

class TVenTest : public ::testing::Test {
protected:
    // The modified marks are cleared first, because closing a modified log opens a question that
    // would wait for an answer.
    void TearDown() override
    {
        for (TVen* w : host.logWindows())
            w->Modified = 0;
        host.area.closeAllSubWindows();
    }
    // Each test gets a new host, so counters, hooks and flags start from their defaults.
    AreaHost host;
};

TEST_F(TVenTest, TabsFollowTheDataPresent)
{
    using namespace LogPage;
    struct Case {
        const char* name;
        Instrument instrument;
        int appMode;
        std::function<void(Window&)> fill;
        std::set<int> tabs;
    };
    // The fill functions decide the outcome together with instrument and mode: record 55 brings a
    // Waveform tab on the logger, but on the analyser in mode 18 it leaves Summary and
    // Spreadsheet.
    const Case cases[] = {
        { "identity and screens only", Instrument::Logger6280, 0,
            [](Window& w) {
                w.add(108);
                w.addScreen();
            },
            { Summary, Screens } },
        { "voltages", Instrument::Logger6280, 0, [](Window& w) { w.add(77); },
            { Summary, Spreadsheet, VoltsAmps, Statistics } },
        { "inrush hides the spreadsheet", Instrument::Logger6280, 0, [](Window& w) { w.add(48); },
            { Summary, Inrush } },
        { "waveforms hide the spreadsheet", Instrument::Logger6280, 0, [](Window& w) { w.add(55); },
            { Summary, LogPage::Waveform } },
        { "analyser transients have no tab", Instrument::AnalyserQ56, 0,
            [](Window& w) { w.add(84); }, { Summary, Spreadsheet } },
        { "analyser mode 18 has no waveform", Instrument::AnalyserQ56, 18,
            [](Window& w) { w.add(55); }, { Summary, Spreadsheet } },
        { "K-factor of power alone", Instrument::Logger6280, 0, [](Window& w) { w.add(54); },
            { Summary, Spreadsheet } },
        { "dips and swells", Instrument::Logger6280, 0, [](Window& w) { w.add(80); },
            { Summary, Spreadsheet, DipsSwells } },
    };
    for (const Case& c : cases) {
        Window w(host);
        w.window->Config.instrumentType = c.instrument;
        w.window->Config.appMode = c.appMode;
        c.fill(w);
        w.window->PrepararVistas();
        EXPECT_EQ(w.visibleTabs(), c.tabs) << c.name;
        // Closed at once so that the next case does not share the area with it.
        w.window->close();
    }
}

// The arrow keys and the wheel on the tab bar once stepped onto hidden pages, which showed
// nothing under no highlighted tab.
TEST_F(TVenTest, ArrowKeysOnTheTabsSkipHiddenPages)
{
    using namespace LogPage;
    Window w(host);
    w.window->Config.instrumentType = Instrument::Logger6280;
    w.add(80);
    w.window->PrepararVistas();
    // The hidden pages between Spreadsheet and DipsSwells are what the keys must jump over, so the
    // starting set is made certain.
    ASSERT_EQ(w.visibleTabs(), (std::set<int> { Summary, Spreadsheet, DipsSwells }));
    auto* pages = w.window->HojaPestanyas;
    const auto press = [pages](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // The event is delivered directly and handled before the call returns, so the index read
        // next is already the new one.
        QCoreApplication::sendEvent(pages->tabBar(), &event);
        return pages->currentIndex();
    };
    pages->setCurrentIndex(Spreadsheet);
    EXPECT_EQ(press(Qt::Key_Right), DipsSwells);
    // There is no visible tab further right, so the second press stays on the page.
    EXPECT_EQ(press(Qt::Key_Right), DipsSwells);
    EXPECT_EQ(press(Qt::Key_Left), Spreadsheet);
    w.window->close();
}

// The rapid voltage changes have no tab of their own: chosen through the Pages menu, the page
// once showed under no highlighted tab. Its tab now stands in the bar while it is in sight.
TEST_F(TVenTest, APageWithoutATabShowsItsTabOnlyWhileInSight)
{
    using namespace LogPage;
    Window w(host);
    w.window->Config.instrumentType = Instrument::Logger6280;
    w.add(80);
    w.window->PrepararVistas();
    auto& pages = *w.window->HojaPestanyas;
    QTabBar& bar = *pages.tabBar();
    // Reads the bar itself, since its tabs and the page numbers need not have the same positions.
    const auto barTexts = [&bar] {
        QStringList texts;
        for (int tab = 0; tab < bar.count(); ++tab)
            if (bar.isTabVisible(tab))
                texts << bar.tabText(tab);
        return texts;
    };
    const QStringList before = barTexts();
    pages.setCurrentIndex(RVC);
    EXPECT_EQ(pages.currentIndex(), RVC);
    // The bar's own current index is used here, while the page widget is asked by page number; the
    // two answer differently for this page.
    EXPECT_TRUE(bar.isTabVisible(bar.currentIndex()));
    EXPECT_EQ(bar.tabText(bar.currentIndex()), pages.tabText(RVC));
    // The page still counts as one without a tab, although the bar shows one for it while it is
    // current.
    EXPECT_FALSE(pages.isTabVisible(RVC));
    pages.setCurrentIndex(DipsSwells);
    // Going to another page must take the extra tab away and leave the bar as it began.
    EXPECT_EQ(barTexts(), before);
    EXPECT_EQ(bar.tabText(bar.currentIndex()), pages.tabText(DipsSwells));
    w.window->close();
}

TEST_F(TVenTest, PowerHarmonicOptionsShowForKFactorWithoutTheirTab)
{
    Window w(host);
    // Record 54 brings the K-factor alone: the histogram and K-factor controls are enabled, the
    // phase angle is not, and the harmonics tab stays hidden.
    w.add(54);
    w.window->PrepararVistas();
    EXPECT_TRUE(w.control("ArmWHistogram")->isEnabled());
    EXPECT_TRUE(w.control("CheckKFactorW")->isEnabled());
    EXPECT_FALSE(w.control("ArmWPhaseAngle")->isEnabled());
    EXPECT_FALSE(w.window->HojaPestanyas->isTabVisible(LogPage::PowerHarm));
}

TEST_F(TVenTest, AnalyserWaveformsGetNoChartInModeEighteen)
{
    // The same record and instrument are used in both rounds, so the mode alone decides whether
    // the chart is created.
    for (int mode : { 0, 18 }) {
        Window w(host);
        w.window->Config.instrumentType = Instrument::AnalyserQ56;
        w.window->Config.appMode = mode;
        w.add(55);
        w.window->PrepararVistas();
        EXPECT_EQ(w.window->panel(10).Creado[0], mode != 18) << mode;
        w.window->close();
    }
}

TEST_F(TVenTest, EnergyAggregationEditsTakeTheRecordingInterval)
{
    // Seconds are built with the locale because the edit shows a decimal sign that depends on it.
    struct Case {
        double intervalSeconds;
        QString minutes;
        QString seconds;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An interval of 0.2 s is raised to 0.5 s, 600 s becomes 10 minutes, and 3900 s becomes 65
    // minutes with no carry into hours. A NaN or a huge interval must give zeros instead of an
    // overflowing conversion.
    for (const Case& c : { Case { 0.2, "0", QLocale().toString(0.5) }, Case { 600, "10", "0" },
             Case { 3900, "65", "0" }, Case { nan, "0", "0" }, Case { 1e300, "0", "0" } }) {
        Window w(host);
        // Config holds the interval in days, so seconds are divided by 86400.
        w.window->Config.interval = c.intervalSeconds / 86400.0;
        w.add(119);
        w.window->PrepararVistas();
        EXPECT_EQ(static_cast<QLineEdit*>(w.control("MinAgregarE"))->text(), c.minutes);
        EXPECT_EQ(static_cast<QLineEdit*>(w.control("SecAgregarE"))->text(), c.seconds);
        w.window->close();
    }
}

TEST_F(TVenTest, LossSelectorListsPresentModesInOrderAndSetsTheBoxes)
{
    Window w(host);
    // The records are added out of list order, and two of the three share the accumulated-cost
    // mode, so the selector must both sort and merge them into two entries.
    w.add(60, 0x08); // accumulated cost, active
    w.add(33, 0x08); // power loss, reactive
    w.add(91, 0x08); // accumulated cost, total
    w.window->PrepararVistas();
    auto* selector = static_cast<QComboBox*>(w.control("CBEnergyLosses"));
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->itemText(0), QStringLiteral("Power Loss"));
    EXPECT_EQ(selector->itemText(1), QStringLiteral("Accumulated Costs"));
    EXPECT_EQ(selector->currentIndex(), 0);
    // Entry 0 is Power Loss, for which only a reactive record exists; its box is checked, and the
    // active one is disabled even though the cost records include an active one.
    EXPECT_TRUE(static_cast<QCheckBox*>(w.control("CheckELReactive"))->isChecked());
    EXPECT_FALSE(w.control("CheckELActive")->isEnabled());
    // The page shows one chart, number 3 of its panel.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(w.window->panel(13).Creado[c], c == 3) << c;
}

TEST_F(TVenTest, FirstTimeWindowSpansTheLogAndGetsItsCache)
{
    Window w(host);
    w.add(77);
    w.add(77);
    w.add(77);
    w.window->PrepararVistas();
    EXPECT_EQ(w.window->ZoomFactor, 1);
    // At zoom 1 the window runs from the first record to the last, and the cache therefore holds
    // all three records.
    EXPECT_DOUBLE_EQ(w.window->WindowStart, w.window->Records.FirstTime());
    EXPECT_DOUBLE_EQ(w.window->WindowEnd, w.window->Records.LastTime());
    ASSERT_NE(w.window->Cache, nullptr);
    EXPECT_EQ(w.window->Cache->GetMedida(77).size(), 3U);
    EXPECT_TRUE(host.timeAndZoomShown);
    // Set once the views are complete.
    EXPECT_EQ(w.window->ViewsReady, 1);
}

TEST_F(TVenTest, DamagedTimeStampsGiveAWindowOverTheWholeLog)
{
    // The interval is damaged as well as the last time stamp. Neither may stop the window from
    // covering the log or keep the cache from being made.
    for (double late : { 1e300, std::numeric_limits<double>::infinity() }) {
        Window w(host);
        w.window->Config.instrumentType = Instrument::AnalyserQ56;
        w.window->Config.interval = std::numeric_limits<double>::quiet_NaN();
        w.add(77);
        w.add(77, 0x01, late);
        w.window->PrepararVistas();
        EXPECT_EQ(w.window->WindowStart, w.window->Records.FirstTime()) << late;
        // Compared exactly: the damaged time is kept as the end of the window, not replaced.
        EXPECT_EQ(w.window->WindowEnd, late);
        EXPECT_NE(w.window->Cache, nullptr);
        w.window->close();
    }
}

TEST_F(TVenTest, ActivationRefreshesOnlyAmongSeveralWindowsAndNotRightAfterCreation)
{
    Window first(host);
    first.add(77);
    first.window->PrepararVistas();
    // With one log window open there is nothing to switch from, so no refresh is asked for.
    first.window->VentanaActivada();
    EXPECT_EQ(host.refreshes, 0) << "a single window";

    Window second(host);
    second.add(77);
    // This activation comes before the second window's views are prepared, as happens when a new
    // window is put in front.
    second.window->VentanaActivada();
    EXPECT_EQ(host.refreshes, 0) << "the first activation after creation";
    second.window->PrepararVistas();
    // Preparing may itself add refreshes, so the count is taken again and the next check looks at
    // the difference.
    const int refreshes = host.refreshes;
    first.window->VentanaActivada();
    EXPECT_EQ(host.refreshes, refreshes + 1);

    // The flag suppresses one refresh and is used up by it, as the last two checks show.
    host.skipNextActivation = true;
    second.window->VentanaActivada();
    EXPECT_EQ(host.refreshes, refreshes + 1) << "skipped after a print";
    EXPECT_FALSE(host.skipNextActivation);
}

TEST_F(TVenTest, LogOfScreensOnlyHasNoTimeWindowAndShowsItsFirstScreen)
{
    Window w(host);
    w.addScreen();
    w.addScreen();
    // Set to true beforehand, so that false at the end proves the window reported it.
    host.timeAndZoomShown = true;
    w.window->PrepararVistas();
    // Screens lie outside Records, so there is no time span to cache, although two screens are
    // counted.
    EXPECT_EQ(w.window->Cache, nullptr);
    EXPECT_EQ(w.window->WindowStart, 0);
    // The first screen is chosen without any action by the user.
    EXPECT_EQ(w.window->CurrentScreen, 0);
    EXPECT_EQ(w.screens().zoom(), 1);
    EXPECT_EQ(w.window->count(CountScreens), 2);
    EXPECT_FALSE(host.timeAndZoomShown);
}

TEST_F(TVenTest, EachScreenReplacesThePictureAtThePagesZoom)
{
    Window w(host);
    w.window->Screens.push_back(madelogs::BitmapScreen(320, 240));
    w.window->Screens.push_back(madelogs::BitmapScreen(100, 50));
    // A screen without picture data, to see that it clears the label.
    w.window->Screens.push_back(std::make_unique<MapaDeBits>());
    w.window->PrepararVistas();
    const QLabel* picture = w.window->BitmapPantalla;
    EXPECT_EQ(picture->pixmap().size(), QSize(320, 240));
    // The zoom goes from 1 to 2 and belongs to the page, so the next screen of 100 x 50 appears as
    // 200 x 100.
    w.screens().stepZoom(1);
    w.window->IrAPantalla(1);
    EXPECT_EQ(picture->pixmap().size(), QSize(200, 100));
    w.window->IrAPantalla(2);
    // The picture of the screen before must not remain in view when the new one has none.
    EXPECT_TRUE(picture->pixmap().isNull());
}

TEST_F(TVenTest, ClosingAsksOnlyForModifiedLogsAndCancelKeepsTheWindow)
{
    Window w(host);
    w.add(77);
    w.window->PrepararVistas();
    w.window->Modified = 1;
    // The question is modal and holds up close(), so the click is queued beforehand and runs in
    // the message box's own event loop. It must be queued anew before each close that asks.
    const auto answer = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(button)->click();
        });
    };
    answer(QMessageBox::Cancel);
    EXPECT_FALSE(w.window->close());
    EXPECT_EQ(host.logWindows().size(), 1);

    // Yes with a save that writes nothing keeps it open too.
    host.save = [](TVen&) {};
    answer(QMessageBox::Yes);
    // The window looks at the modified mark after saving; as it is still set, the log would be
    // lost by closing.
    EXPECT_FALSE(w.window->close());

    host.save = [](TVen& window) { window.Modified = 0; };
    answer(QMessageBox::Yes);
    EXPECT_TRUE(w.window->close());
    // The two refused attempts did not tell the host of a closing; the successful one did so once.
    EXPECT_EQ(host.closings, 1);
}

// The log is read before its window exists, so preparing it never waits with the event loop
// running: no half-made window can be seen, and the other windows stay as they are.
TEST_F(TVenTest, PreparingShowsTheWholeWindowWithoutTurningTheEventLoop)
{
    Window first(host);
    first.add(77);
    first.window->PrepararVistas();
    EXPECT_TRUE(first.window->isVisible());

    // Records go into a view that has no window yet, the way a log is read before being shown.
    auto view = std::make_unique<LogView>();
    Base* record = MakeRecord(77).release();
    record->time = 45000.0;
    record->channelMask = 0x01;
    if (LayoutOf(77) == RecordLayout::Medida)
        static_cast<Medida*>(record)->sizeArrays(1);
    view->Records.Add(RecordPtr(record));
    // The window takes over the view with its records, so the pointer is empty afterwards.
    auto* second = new TVen(host, std::move(view));
    host.area.addSubWindow(second);
    EXPECT_EQ(second->Records.Count(), 1u);
    bool turned = false;
    // Set after the first window is ready, so the flag concerns the preparation of the second
    // alone.
    host.onDelay = [&] { turned = true; };
    second->PrepararVistas();
    EXPECT_FALSE(turned);
    EXPECT_TRUE(first.window->isVisible());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(TVenTest, SpreadsheetPrintoutReadsTheWindowsRangeAndPage)
{
    Window w(host);
    // These values are exact in binary, so the printed text needs no allowance for rounding.
    for (float volts : { 229.5f, 230.25f, 231.0f }) {
        auto* m = static_cast<Medida*>(w.add(0));
        m->channelCount = 1;
        // Minimum, average and maximum are equal, so each record prints its value three times.
        m->minValues[0] = m->avgValues[0] = m->maxValues[0] = volts;
    }
    w.window->PrepararVistas();
    w.window->Spreadsheet->RellenarRejilla(); // as when the page is shown: boxes and heads set
    // The range starts at the second record, which leaves two records and six values to print.
    w.window->RangeStart = w.window->Records.Get(1)->time;
    const SpreadsheetPrintLog log(*w.window);
    print::RecordingCanvas canvas(4200, 3000);
    print::PageFrame frame(canvas, print::FrameTexts {});
    EXPECT_EQ(PrintSpreadsheetPage(log, frame), 1);
    // Cell values are told from heads and times by the unit at their end, and stay in the order
    // they were drawn.
    std::vector<QString> values;
    for (const auto& item : canvas.itemsOf(print::DrawnItem::Text))
        if (item.text.endsWith(QStringLiteral(" V")))
            values.push_back(item.text);
    // The first record lies before the range; L1 is checked on a wye log.
    EXPECT_EQ(values,
        (std::vector<QString> { QStringLiteral("230.25 V"), QStringLiteral("230.25 V"),
            QStringLiteral("230.25 V"), QStringLiteral("231 V"), QStringLiteral("231 V"),
            QStringLiteral("231 V") }));
    EXPECT_NE(canvas.findText(QStringLiteral("Vrms ph-n")), nullptr);
}

} // namespace
