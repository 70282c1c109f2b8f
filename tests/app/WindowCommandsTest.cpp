// The commands that steer log windows, pages and tool bars.
#include "AppTestSupport.h"
#include "TestPaths.h"

#include "app/LogWindowBase.h"
#include "app/TSplashScreen.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "platform/TempFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>

#include <optional>
#include <set>
#include <vector>

namespace {

// A log window with just the state the main window reads.
class FakeLogWindow : public LogWindowBase {
public:
    // The selector and the menu action are children of the window, so Qt deletes them with it.
    explicit FakeLogWindow(QWidget* parent = nullptr)
        : LogWindowBase(parent), phases_(new QComboBox(this))
    {
        WindowMenuItem = new QAction(this);
    }

    int ActivePage() const override { return page; }
    void ShowPage(int p) override { page = p; }
    bool IsPageVisible(int p) const override { return !hiddenPages.count(p); }
    QComboBox* PhaseSelector() const override { return phases_; }
    EventPositions Events() const override { return events; }
    // The record accessors do not check their index: i must lie between 0 and RecordCount() - 1.
    int RecordCount() const override { return int(records.size()); }
    std::uint8_t RecordKind(int i) const override { return records[i].first; }
    double RecordTime(int i) const override { return records[i].second; }
    // Returning false here is how a log window vetoes the closing of the program.
    bool MayClose() override { return !refuseClose; }

    int page = LogPage::Summary;
    bool refuseClose = false;
    // Holds the pages that are not shown, so an empty set means that every page is visible.
    std::set<int> hiddenPages;
    EventPositions events;
    // Kind tag and time in days; the position in the vector is the index that the transient fields
    // of EventPositions refer to.
    std::vector<std::pair<std::uint8_t, double>> records;

private:
    QComboBox* phases_;
};

class WindowCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Cleared before show(), so that the window already finds no splash pending when it
        // appears.
        window_.SplashPending = false;
        window_.show();
    }

    // Adds a log window the way the tests need it: placed in the main window, shown and listed in
    // the window menu. The caller gets a plain pointer for steering the fake and must not delete
    // it.
    FakeLogWindow* Open(const QString& caption)
    {
        auto* log = new FakeLogWindow;
        window_.AddLogWindow(log)->show();
        window_.AddWindowMenuItem(log, caption);
        return log;
    }

    bool EventsBackward() const
    {
        // The tool bar button and the menu item must agree, so the helper can return the state of
        // one for both. ASSERT_EQ would not compile here, because it returns without a value from
        // a function that returns bool.
        EXPECT_EQ(window_.BotonPrimerEvento->isEnabled(), window_.ToolsPreviousEvent->isEnabled());
        return window_.BotonEventoAnterior->isEnabled();
    }
    bool EventsForward() const
    {
        EXPECT_EQ(window_.BotonUltimoEvento->isEnabled(), window_.ToolsNextEvent->isEnabled());
        return window_.BotonEventoSiguiente->isEnabled();
    }

    // GoogleTest builds a new fixture for each test, so no test sees the log windows or menu
    // states of another.
    TVP window_;
};

TEST_F(WindowCommandsTest, NewestWindowItemIsTheOnlyCheckedOne)
{
    FakeLogWindow* first = Open("a.wzd");
    FakeLogWindow* second = Open("b.wzd");
    EXPECT_FALSE(first->WindowMenuItem->isChecked());
    EXPECT_TRUE(second->WindowMenuItem->isChecked());
    EXPECT_EQ(window_.MenuWindows->actions().last(), second->WindowMenuItem);

    // Triggering the item must both activate its window and move the check mark, which a plain
    // QAction would not do by itself.
    first->WindowMenuItem->trigger();
    EXPECT_EQ(window_.ActiveLogWindow(), first);
    EXPECT_TRUE(first->WindowMenuItem->isChecked());
    EXPECT_FALSE(second->WindowMenuItem->isChecked());
}

TEST_F(WindowCommandsTest, ToggleBringsTheBottomWindowToTheFront)
{
    FakeLogWindow* bottom = Open("a");
    Open("b");
    // Three windows are needed: with two, the bottom window would also be the one active before,
    // and the test could not tell the two rules apart.
    FakeLogWindow* top = Open("c");
    ASSERT_EQ(window_.ActiveLogWindow(), top);
    window_.WindowsToggle->trigger();
    EXPECT_EQ(window_.ActiveLogWindow(), bottom);
}

TEST_F(WindowCommandsTest, TileHorizontallyStacksFullWidthWindows)
{
    Open("a");
    Open("b");
    window_.WindowsTileHoriz->trigger();
    // subWindowList() lists windows in creation order by default, so frames[0] is "a" and
    // frames[1] is "b", whichever is active.
    const QList<QMdiSubWindow*> frames = window_.MdiArea->subWindowList();
    const int width = window_.MdiArea->viewport()->width();
    EXPECT_EQ(frames[0]->width(), width);
    EXPECT_EQ(frames[1]->width(), width);
    // QRect::bottom() is the last row inside the rectangle: a frame at y 0 with height 200 ends at
    // 199, and the next one starts at 200.
    EXPECT_EQ(frames[0]->geometry().bottom() + 1, frames[1]->y());
}

TEST_F(WindowCommandsTest, ExitRefusedByALogWindowKeepsPortsAndTemporaryFolder)
{
    // A fixed port list makes the selector independent of the serial ports of the machine that
    // runs the test.
    window_.ListPorts = [](QStringList& texts, QStringList& devices) {
        texts = { "ttyUSB0" };
        devices = { "/dev/ttyUSB0" };
    };
    window_.RefreshPortSelector();
    FakeLogWindow* unsaved = Open("unsaved");
    unsaved->refuseClose = true;

    // The log windows must be asked before anything is released. If the ports or the temporary
    // folder went first, a refused exit would leave a running program without them.
    window_.FileExit->trigger();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(window_.PortDeviceName(0), "/dev/ttyUSB0");
    EXPECT_TRUE(QFileInfo::exists(platform::TempFolder::Path()));

    unsaved->refuseClose = false;
    window_.FileExit->trigger();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_FALSE(QFileInfo::exists(platform::TempFolder::Path()));
}

TEST_F(WindowCommandsTest, PageCommandsActOnTheActiveWindowOnly)
{
    window_.PageItems[LogPage::Flicker]->trigger(); // no log open: nothing happens
    EXPECT_FALSE(window_.PageItems[LogPage::Flicker]->isChecked());

    FakeLogWindow* log = Open("a");
    window_.PageItems[LogPage::Flicker]->trigger();
    EXPECT_EQ(log->page, LogPage::Flicker);
    EXPECT_TRUE(window_.PageItems[LogPage::Flicker]->isChecked());

    // The fake's field changes without telling the main window, so UpdatePagesMenu() has to be
    // called before the items show the new state.
    log->hiddenPages = { LogPage::Flicker };
    window_.UpdatePagesMenu();
    EXPECT_FALSE(window_.PageItems[LogPage::Flicker]->isVisible());
    EXPECT_TRUE(window_.PageItems[LogPage::Power]->isVisible());
}

// A hidden tool bar's item is unchecked; it is disabled where a page brings the bar back, and
// stays enabled for the bars no page shows (the port selector's, the file commands'), which
// come back from the menu alone.
TEST_F(WindowCommandsTest, HiddenToolbarsComeBackFromTheMenuWhereNoPageShowsThem)
{
    Open("a");
    struct Case {
        QAction* item;
        QToolBar* toolbar;
        bool shownByPages;
    };
    const Case cases[] = { { window_.ToolbarsComm, window_.CommToolbar, false },
        { window_.ToolbarsMain, window_.MainToolbar, false },
        { window_.ToolbarsTimeIntZoom, window_.TimeIntZoomToolbar, true },
        { window_.ToolbarsGraphControl, window_.GraphControlToolbar, true },
        { window_.ToolbarsEvents, window_.EventsToolbar, true },
        { window_.ToolbarsChannels, window_.ChannelsToolbar, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolbar->windowTitle().toStdString());
        // Each case starts from a shown bar and a refreshed menu, so the trigger below is certain
        // to hide the bar and not to show it.
        c.toolbar->show();
        window_.UpdateToolbarsMenu();
        ASSERT_TRUE(c.item->isChecked());
        ASSERT_TRUE(c.item->isEnabled());
        c.item->trigger();
        // isHidden() reports the bar's own explicit state, whereas isVisible() would also depend
        // on its parents being shown.
        EXPECT_TRUE(c.toolbar->isHidden());
        window_.UpdateToolbarsMenu();
        EXPECT_FALSE(c.item->isChecked());
        EXPECT_EQ(c.item->isEnabled(), !c.shownByPages);
        // Bars that pages bring back have a disabled item by now, so the way back through the menu
        // is tried for the others only.
        if (c.shownByPages)
            continue;
        c.item->trigger();
        EXPECT_FALSE(c.toolbar->isHidden());
        window_.UpdateToolbarsMenu();
        EXPECT_TRUE(c.item->isChecked());
    }
}

TEST_F(WindowCommandsTest, ChannelCaptionsFillTheViewMenuAndThePhaseSelector)
{
    FakeLogWindow* log = Open("a");
    window_.Canal1->setText("AN (V)");
    window_.UpdateChannelCaptions();
    EXPECT_EQ(window_.ViewChannels1->text(), "AN (V)");
    // Nine entries are the prompt at index 0 and eight channels after it, so channel 1 sits at
    // index 1. The assertion keeps the itemText() checks from reading a list of another length.
    ASSERT_EQ(log->PhaseSelector()->count(), 9);
    EXPECT_EQ(log->PhaseSelector()->itemText(0), "- Select phase -");
    EXPECT_EQ(log->PhaseSelector()->itemText(1), "AN (V)");
    EXPECT_EQ(log->PhaseSelector()->currentIndex(), 0);
}

TEST_F(WindowCommandsTest, EventButtonsFollowTheCurrentItemOfThePage)
{
    FakeLogWindow* log = Open("a");
    log->page = LogPage::Screens;
    struct Case {
        int current;
        int count;
        bool backward;
        bool forward;
    };
    // Positions count from 0, so 4 of 5 is the last screen and leaves only the way back. A single
    // screen leaves neither direction.
    const Case cases[] = {
        { 4, 5, true, false },
        { 0, 5, false, true },
        { 2, 5, true, true },
        { 0, 1, false, false },
    };
    for (const Case& c : cases) {
        log->events.CurrentScreen = c.current;
        log->events.ScreenCount = c.count;
        window_.UpdateEventButtons();
        EXPECT_EQ(EventsBackward(), c.backward) << c.current << "/" << c.count;
        EXPECT_EQ(EventsForward(), c.forward) << c.current << "/" << c.count;
    }
    log->page = LogPage::Summary;
    window_.UpdateEventButtons();
    EXPECT_FALSE(EventsBackward());
    EXPECT_FALSE(EventsForward());
}

TEST_F(WindowCommandsTest, TransientButtonsCountOnlyTransientsOfThePickedDays)
{
    FakeLogWindow* log = Open("a");
    log->page = LogPage::Transients;
    // 2026-03-10 is day 46091; the pickers span the 11th to the 12th.
    const double day10 = 46091;
    window_.DtpFromDate->setDate(QDate(2026, 3, 11));
    window_.DtpFromTime->setTime(QTime(12, 0));
    window_.DtpToDate->setDate(QDate(2026, 3, 12));
    window_.DtpToTime->setTime(QTime(8, 0));
    // Confirms that the pickers use the same day numbers as the records: noon on the 11th is day10
    // + 1.5. Without this the record times below would prove nothing.
    ASSERT_DOUBLE_EQ(GetTimeRangePicker(*window_.DtpFromDate, *window_.DtpFromTime), day10 + 1.5);

    // In order: a transient at noon on the 10th, another kind at 02:24 on the 11th, the current
    // transient at 21:36 on the 12th, and a transient at 04:48 on the 13th.
    log->records = { { 'T', day10 + 0.5 }, { 'V', day10 + 1.1 }, { 'T', day10 + 2.9 },
        { 'T', day10 + 3.2 } };
    log->events.FirstTransient = 0;
    log->events.LastTransient = 3;
    // These are indices into the records above, so the search runs back from record 2 towards 0
    // and on towards 3. Record 1 lies within the picked days but is passed over for its kind.
    log->events.CurrentTransient = 2;
    window_.UpdateEventButtons();
    // The earlier transient lies before the From day; the later one after the To day.
    EXPECT_FALSE(EventsBackward());
    EXPECT_FALSE(EventsForward());

    log->records[1] = { 'T', day10 + 1.1 }; // on the From day, before its time: counts
    window_.UpdateEventButtons();
    EXPECT_TRUE(EventsBackward());
}

TEST_F(WindowCommandsTest, ZoomSwitchesMoveButtonAndMenuItemsTogether)
{
    window_.EnableZoomIn(false);
    window_.EnableZoomOut(true);
    window_.EnableRestoreZoom(false);
    // The joined conditions demand that all three controls agree: a single one left enabled fails
    // this check, and a single one left disabled fails the next.
    EXPECT_FALSE(window_.BotonZoomMas->isEnabled() || window_.ToolsZoomIn->isEnabled() ||
        window_.PopupZoomIn->isEnabled());
    EXPECT_TRUE(window_.BotonZoomMenos->isEnabled() && window_.ToolsZoomOut->isEnabled() &&
        window_.PopupZoomOut->isEnabled());
    EXPECT_FALSE(window_.BotonRestoreZoom->isEnabled() || window_.ToolsRestoreZoom->isEnabled() ||
        window_.PopupRestoreZoom->isEnabled());
}

TEST(SplashScreen, VersionLineNamesProgramLibraryAndBuild)
{
    EXPECT_EQ(SplashVersionLine("Classic 4.6", "1.2.3.4", 4600),
        "Version Classic 4.6 | 582-DLL: 11.20.2006 | Q56-DLL: 1.2.3.4| Build: 4600");
    // The clamp meter's library date, day first in German.
    const GermanMessages german(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
    EXPECT_EQ(SplashVersionLine("Classic 4.6", "1.2.3.4", 4600),
        "Version Classic 4.6 | 582-DLL: 20.11.2006 | Q56-DLL: 1.2.3.4| Build: 4600");
}

// The About box stated no licence.
TEST(SplashScreen, AboutBoxStatesTheLicenceInTheUsersLanguage)
{
    struct Case {
        bool german;
        const char* noWarranty;
        const char* where;
    };
    for (const Case& c : { Case { false, "NO WARRANTY", "Help > License Agreement" },
             Case { true, "OHNE JEDE GEW\u00c4HRLEISTUNG", "Hilfe > Lizenzvereinbarung" } }) {
        // The optional installs the German texts only for the German case and removes them at the
        // end of the pass, so they do not reach later cases.
        std::optional<GermanMessages> german;
        if (c.german)
            german.emplace(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
        // Built after the language is chosen, because the licence text is read right after
        // construction. As the later local it is also destroyed first, while the German texts are
        // still in place.
        TSplashScreen splash;
        const QString licence = splash.MemoLicence->text();
        EXPECT_TRUE(licence.contains(QStringLiteral("GPL-3.0-or-later"))) << c.german;
        // fromUtf8 is needed for the German text, whose umlaut takes two bytes in UTF-8.
        EXPECT_TRUE(licence.contains(QString::fromUtf8(c.noWarranty))) << licence.toStdString();
        EXPECT_TRUE(licence.contains(QString::fromUtf8(c.where))) << licence.toStdString();
    }
}

TEST(SplashScreen, ClosingHintsAtTheLoggerOnlyForIt)
{
    for (const char* type : { "6280", "1", "" }) {
        TSplashScreen splash;
        // Stays empty unless the click calls ShowHint, so an empty text below means that no hint
        // was given.
        QString hint;
        splash.LoggerHint = "switch on first";
        // The type is supplied as a function, so it can be asked for when the splash closes and
        // need not be known when it is built.
        splash.InstrumentType = [type] { return QString(type); };
        splash.ShowHint = [&](const QString& text) { hint = text; };
        splash.ImageClick();
        EXPECT_EQ(hint, QString(type) == "6280" ? "switch on first" : "") << type;
    }
}

// The splash is modal to the main window: behind it, the main window would ignore every click
// with nothing in sight to say why.
TEST(SplashScreen, StaysInFrontOfTheMainWindow)
{
    QWidget main;
    TSplashScreen splash(&main);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Window flags also carry the window type, so setting the two hints must not turn the dialog
    // into another kind of window.
    EXPECT_EQ(splash.windowType(), Qt::Dialog);
    main.show();
    // open() makes the dialog modal and returns at once, unlike exec(), which would block the test
    // until the splash closed.
    splash.open();
    EXPECT_TRUE(splash.isModal());
    EXPECT_TRUE(splash.isVisible());
    splash.ImageClick();
}

// A start-up message read for longer than three seconds must not use up the splash's time
// before it shows; the About box that follows closes only on a click.
TEST(SplashScreen, ItsThreeSecondsStartWhenItIsFirstShown)
{
    TSplashScreen splash;
    EXPECT_FALSE(splash.Timer->isActive());
    splash.show();
    EXPECT_TRUE(splash.Timer->isActive());
    EXPECT_EQ(splash.Timer->interval(), 3000);
    // Calls the timeout handler directly instead of waiting three seconds for the timer.
    splash.TimerTimer();
    EXPECT_FALSE(splash.isVisible());
    // The second showing stands for the About box: the timer must stay off, so that only the click
    // below closes it.
    splash.show();
    EXPECT_FALSE(splash.Timer->isActive());
    splash.ImageClick();
    EXPECT_FALSE(splash.isVisible());
}

} // namespace
