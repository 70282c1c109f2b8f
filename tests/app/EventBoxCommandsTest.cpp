/*
 * Drives the event selector of the main window (label, combo box, first/previous/next/last
 * commands) the way a user would, and checks what the active log then shows. Each test builds a
 * log from a string of record tags, or opens one from file, and then picks, types, clicks or
 * changes page. The result is read back from three places that must agree: the log's current
 * event, the combo box and the texts collected in `messages`. The box counts items from 0 while
 * the user types numbers from 1, and for transients and inrush captures the log holds a record
 * index instead.
 */
#include "OpenLogMainWindowTest.h"

#include "MadeEventLog.h"

#include "app/ChartCommands.h"
#include "app/EventBoxCommands.h"
#include "logwindow/PageController.h"
#include "model/EventoVelka.h"
#include "sheet/SheetWindowModel.h"
#include "sheet/SpreadsheetPage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr double Start = 45000.0;
// Record times are in days, so a minute is 1/1440 of one.
constexpr double Minute = 1.0 / 1440;

// Fixture shared by the tests: `made` supplies the active log, `pick` and `type` act on the
// selector, and `messages` keeps what the selector reports. Several logs may be made in one test;
// the window's controls then follow the one activated last.
class EventBoxCommandsTest : public OpenLogMainWindowTest {
protected:
    EventBoxCommandsTest()
    {
        // Message texts are collected here, so a test can compare the exact wording and also prove
        // that nothing was reported.
        logs.eventBox().ShowMessage = [this](const QString& text) { messages << text; };
        // Activation and the spreadsheet's rows need a window on the screen.
        window.show();
    }

    // A log of the records `tags` one minute apart and `screens` stored screens, the active
    // window on `page`.
    TVen* made(std::string_view tags, int screens, int page,
        Instrument instrument = Instrument::Logger6280)
    {
        // The window is registered with `logs` before it is filled, and the tests do not delete it
        // themselves.
        auto* w = new TVen(logs);
        logs.addLogWindow(*w);
        w->Config.interval = Minute;
        w->Config.instrumentType = instrument;
        madelogs::AddTaggedRecords(w->Records, tags, Start, Minute);
        for (int i = 0; i < screens; ++i)
            w->Screens.push_back(madelogs::BitmapScreen(8, 4, Qt::gray));
        // Settings, records and screens are all in place before the views are prepared from them.
        w->PrepararVistas();
        logs.activateLogWindow(*w);
        logs.RefreshActiveLog();
        // The page is chosen last, once this log is the active one, so the page change acts on a
        // filled and active log.
        w->HojaPestanyas->setCurrentIndex(page);
        return w;
    }

    QComboBox& box() { return *window.CBNumGrafica; }
    void pick(int item)
    {
        // Setting the index from code does not emit `activated`, which Qt keeps for a user's
        // choice, so the signal is sent by hand.
        box().setCurrentIndex(item);
        Q_EMIT box().activated(item);
    }
    void type(const QString& text)
    {
        // Setting the text alone commits nothing; the Return key is what enters the number.
        box().lineEdit()->setText(text);
        QTest::keyClick(box().lineEdit(), Qt::Key_Return);
    }

    ChartCommands commands { window, logs };
    QStringList messages;
};

// Records 1, 3, 5, 7 and 9 are the transients numbered 1 to 5.
constexpr std::string_view FiveTransients = "MTMTMTMTMTM";

TEST_F(EventBoxCommandsTest, TransientsArePickedOrTypedByNumber)
{
    TVen* log = made(FiveTransients, 0, LogPage::Transients);
    ASSERT_EQ(box().count(), 5);
    EXPECT_EQ(window.LabelNumGrafica->text(), "Transient No. ");
    EXPECT_EQ(window.BotonEventoSiguiente->toolTip(), "Next transient");
    EXPECT_EQ(window.ToolsLastEvent->text(), "Last transient");

    // Item 2 is the third transient, which is record 5 in the tag string.
    pick(2);
    EXPECT_EQ(log->CurrentTransient, 5);
    EXPECT_TRUE(window.TransientShown);
    // The page switch the pick ran keeps the shown transient's item, so Next steps from it.
    EXPECT_EQ(box().currentIndex(), 2);

    type("4");
    EXPECT_EQ(log->CurrentTransient, 7);
    EXPECT_EQ(box().currentIndex(), 3);
    EXPECT_EQ(box().count(), 5) << "a typed number never becomes an item";

    // Steps from item 3 to item 4, the last transient, at record 9.
    window.BotonEventoSiguiente->trigger();
    EXPECT_EQ(log->CurrentTransient, 9);
    EXPECT_EQ(box().currentIndex(), 4);
    EXPECT_TRUE(messages.isEmpty());

    // One number too high, one too low, an empty text and a non-number all give the same single
    // message. The log stays on record 9 and the box returns to "5", the number of item 4.
    for (const char* text : { "7", "0", "", "x" }) {
        messages.clear();
        type(text);
        EXPECT_EQ(messages, QStringList { "Transient index out of limits (1 -5)" }) << text;
        EXPECT_EQ(log->CurrentTransient, 9) << text;
        EXPECT_EQ(box().currentIndex(), 4) << text;
        EXPECT_EQ(box().currentText(), "5") << text;
    }
}

// Three events of each page: picked as item 1, typed as "3", and "4" out of limits.
TEST_F(EventBoxCommandsTest, ProfilesInrushAndScreensArePickedOrTypedByNumber)
{
    struct Case {
        std::string_view tags;
        int screens;
        int page;
        const char* label;
        const char* message;
        // A pointer to member lets one loop read a different current-event field for each page.
        std::int32_t LogView::*current;
        std::array<int, 2> picked; // the current index after the pick and after "3"
    };
    // Profiles and screens count from 0, so item 1 gives 1 and a typed "3" gives 2.
    const Case cases[] = {
        { "MRMRMRM", 0, LogPage::EventProf, "Event Profile No. ",
            "Event Profile index out of limits (1 -3)", &LogView::CurrentProfile, { 1, 2 } },
        // The current inrush capture is a record index: 3 and 5 here.
        { "M0M0M0M", 0, LogPage::Inrush, "Inrush Current No. ",
            "Inrush Current index out of limits (1 -3)", &LogView::CurrentInrush, { 3, 5 } },
        { "M", 3, LogPage::Screens, "Screen No. ", "Screen index out of limits (1 -3)",
            &LogView::CurrentScreen, { 1, 2 } },
    };
    // Each pass makes another log, so the box must also take over the new log's three events. The
    // list is compared whole after "4", which shows that the pick and the "3" reported nothing.
    for (const Case& c : cases) {
        messages.clear();
        TVen* log = made(c.tags, c.screens, c.page);
        ASSERT_EQ(box().count(), 3) << c.label;
        EXPECT_EQ(window.LabelNumGrafica->text(), c.label);
        pick(1);
        EXPECT_EQ(log->View.*c.current, c.picked[0]) << c.label;
        EXPECT_EQ(box().currentIndex(), 1) << c.label;
        type("3");
        EXPECT_EQ(log->View.*c.current, c.picked[1]) << c.label;
        type("4");
        EXPECT_EQ(messages, QStringList { c.message });
        EXPECT_EQ(log->View.*c.current, c.picked[1]) << c.label;
        EXPECT_EQ(box().currentText(), "3") << c.label;
    }
}

TEST_F(EventBoxCommandsTest, InrushSelectorShowsWholeFrom1280PixelsOn)
{
    for (const int width : { 1280, 1600 }) {
        window.resize(width, 900);
        made("M0M0M0M", 0, LogPage::Inrush);
        // Lets pending layout and show events run before visibility is asked for.
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.EventsToolbar->isVisible()) << width;
        // A control the bar has no room for is hidden there and offered in its overflow menu.
        EXPECT_TRUE(window.CBNumGrafica->isVisible()) << width;
        for (QAction* button : { window.BotonPrimerEvento, window.BotonEventoAnterior,
                 window.BotonEventoSiguiente, window.BotonUltimoEvento })
            EXPECT_TRUE(window.EventsToolbar->widgetForAction(button)->isVisible())
                << width << " " << button->objectName().toStdString();
        for (QToolBar* bar :
            { window.TimeIntZoomToolbar, window.GraphControlToolbar, window.ChannelsToolbar })
            for (QAction* control : bar->isVisible() ? bar->actions() : QList<QAction*>()) {
                // An action may have no widget, or be hidden on purpose; only a visible action
                // whose widget is not shown counts as squeezed out.
                QWidget* shown = bar->widgetForAction(control);
                if (shown && control->isVisible()) {
                    EXPECT_TRUE(shown->isVisible())
                        << width << " " << bar->objectName().toStdString();
                }
            }
    }
}

TEST_F(EventBoxCommandsTest, EventCommandsAreOffOnPagesWithoutEventNavigation)
{
    const std::array<QAction*, 8> commands { window.ToolsFirstEvent, window.ToolsPreviousEvent,
        window.ToolsNextEvent, window.ToolsLastEvent, window.BotonPrimerEvento,
        window.BotonEventoAnterior, window.BotonEventoSiguiente, window.BotonUltimoEvento };
    // Gives one digit per command in the order of the array, so a failure shows which command
    // differs.
    auto enabled = [&] {
        std::string on;
        for (QAction* command : commands)
            on += command->isEnabled() ? '1' : '0';
        return on;
    };
    // A log opened from its file shows Voltage and Current first.
    TVen* opened = open();
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->IndiceHoja(), LogPage::VoltsAmps);
    EXPECT_EQ(enabled(), "00000000");
    // Three profiles.
    TVen* log = made("MRMRMRM", 0, LogPage::VoltsAmps);
    EXPECT_EQ(enabled(), "00000000");
    log->HojaPestanyas->setCurrentIndex(LogPage::EventProf);
    // Item 1 is the middle of three profiles, with a neighbour on either side.
    pick(1);
    EXPECT_EQ(enabled(), "11111111");
    // The event page stands between pages without events, so the commands are seen going off, on
    // and off again.
    for (int page : { LogPage::VoltsAmps, LogPage::Summary, LogPage::Spreadsheet,
             LogPage::DipsSwells, LogPage::EventProf, LogPage::Statistics }) {
        log->HojaPestanyas->setCurrentIndex(page);
        EXPECT_EQ(enabled(), page == LogPage::EventProf ? "11111111" : "00000000") << page;
    }
}

TEST_F(EventBoxCommandsTest, BoxOnAPageWithoutEventsDoesNothing)
{
    TVen* log = made(FiveTransients, 0, LogPage::Transients);
    log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    pick(1);
    // 9 exceeds the five transients, so a box still serving them would report it; likewise the
    // pick of item 1 would have moved the log to record 3.
    type("9");
    EXPECT_EQ(log->CurrentTransient, 1);
    EXPECT_EQ(log->IndiceHoja(), LogPage::VoltsAmps);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EventBoxCommandsTest, SpreadsheetDoubleClickShowsTheTransient)
{
    TVen* log = made(FiveTransients, 0, LogPage::Spreadsheet);
    sheet::SpreadsheetPage& sheet = *log->Spreadsheet;
    QModelIndex third;
    // The outer loop ends after the row in which the cell was found.
    for (int row = 0; row < sheet.model().rowCount() && !third.isValid(); ++row)
        for (int column = 0; column < sheet.model().columnCount(); ++column)
            if (sheet.model().cell(row, column) == "Transient No. 3")
                third = sheet.model().index(row, column);
    ASSERT_TRUE(third.isValid());
    sheet.Rejilla->setCurrentIndex(third);
    // `visualRect` is in viewport coordinates, so the double click goes to the viewport and not to
    // the table itself.
    const QPoint at = sheet.Rejilla->visualRect(third).center();
    QTest::mouseDClick(sheet.Rejilla->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(log->IndiceHoja(), LogPage::Transients);
    EXPECT_EQ(log->CurrentTransient, 5);
    EXPECT_EQ(box().currentIndex(), 2);
}

TEST_F(EventBoxCommandsTest, EventMarkClickShowsItsTransientOrItsWaveEvent)
{
    TVen* log = made(FiveTransients, 0, LogPage::VoltsAmps);
    // The mark is identified by its time, here that of record 5, the third transient.
    host.goToTransient(0, log->Records.Get(5)->time);
    EXPECT_EQ(log->IndiceHoja(), LogPage::Transients);
    EXPECT_EQ(log->CurrentTransient, 5);
    EXPECT_EQ(box().currentIndex(), 2);

    // An analyser shows the wave event recorded with the transient.
    TVen* analyser = made("MT_T_M", 0, LogPage::VoltsAmps, Instrument::AnalyserQ56);
    ASSERT_EQ(analyser->WaveEvents.size(), 2u);
    // Only the second wave event gets the time of the transient at record 3, so index 1 shows that
    // the match was made by time and not by taking the first.
    analyser->WaveEvents[0]->time = Start;
    analyser->WaveEvents[1]->time = analyser->Records.Get(3)->time;
    host.goToTransient(0, analyser->Records.Get(3)->time);
    EXPECT_EQ(analyser->IndiceHoja(), LogPage::WaveEvent);
    EXPECT_EQ(analyser->View.CurrentWaveEvent, 1);
    EXPECT_EQ(box().currentIndex(), 1);
}

} // namespace
