// Logs reach the main window by drop, command line and second start, and the batch check runs
// the real program without a window.
#include "AppTestSupport.h"
#include "TestPaths.h"

#include "LogOpeningTestData.h"
#include "MovedNominalFrequencyLog.h"
#include "app/LogOpeningMainWindow.h"
#include "app/ProgramRequests.h"
#include "app/TFrmLoading.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "logfile/WzdReader.h"
#include "logfile/WzdxFile.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/LogDocument.h"
#include "print/PrintProgressDialog.h"
#include "tests/support/MadeLogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Calls back for every event of one object.
class EventHook : public QObject {
public:
    // The watched object is held by a bare pointer and must outlive the hook, whose destructor
    // still calls it.
    EventHook(QObject* watched, std::function<void(QEvent*)> onEvent)
        : watched_(watched), onEvent_(std::move(onEvent))
    {
        watched_->installEventFilter(this);
    }
    ~EventHook() override { watched_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        onEvent_(event);
        // False lets the event go on to the watched object, so the hook observes and changes
        // nothing.
        return false;
    }

private:
    QObject* watched_;
    std::function<void(QEvent*)> onEvent_;
};

class LogOpeningMainWindowTest : public MainWindowTest {
protected:
    // The batch setting is not part of the fixture's objects, so the destructor has to switch it
    // off again for the tests that follow.
    LogOpeningMainWindowTest() { SetBatchMessages(true); }
    ~LogOpeningMainWindowTest() override
    {
        // This body runs before the members are destroyed, so the window and its logs are still
        // there. Clearing Modified keeps a changed log from asking to be saved while it is closed.
        for (TVen* w : logs.logWindows())
            w->Modified = 0;
        window.MdiArea->closeAllSubWindows();
        SetBatchMessages(false);
    }

    // Copies a fixture into the temporary folder under the given name and returns the path.
    // QFile::copy does not overwrite, so a name used again keeps its first content: within a test,
    // one name must stay with one source.
    QString log(const QString& name, const char* source = "families_v42.wzd")
    {
        const QString path = TempPath() + QLatin1Char('/') + name;
        QFile::copy(WzdFixture(source), path);
        return path;
    }

    // Builds the file URLs a desktop would send and hands them straight to the drop handler,
    // without a real drag.
    void drop(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        logs.DropFilesMessage(data);
    }

    int openWindows() const { return static_cast<int>(logs.logWindows().size()); }

public:
    // These three are public because the lambdas of kRoads call them from outside the class.
    void openChosen(const QString& path) { logs.opening().OpenChosenFile(path); }
    void dropOne(const QString& path) { drop({ path }); }
    void handOver(const QString& path) { window.AcceptHandOver(path); }

protected:
    // Closing leaves the deletion of the windows to the event loop, which does not run between the
    // steps of a test. Delivering the deferred deletions here lets the next count of windows start
    // from none.
    void closeAll()
    {
        window.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The order matters: logs is built on window, so window comes first and is destroyed last.
    TVP window;
    LogOpeningMainWindow logs { window };
};

TEST_F(LogOpeningMainWindowTest, DropOpensOnlyLogsAndNeverMoreThanFiveFiles)
{
    const QString text = TempPath() + QStringLiteral("/notes.txt");
    QFile(text).open(QIODevice::WriteOnly);
    QStringList six;
    for (int i = 0; i < 6; ++i)
        six << log(QStringLiteral("l%1.wzd").arg(i));
    struct Case {
        const char* name;
        QStringList files;
        int windows;
    };
    // Six files are refused as a whole, not cut down to five. The text file is passed over and the
    // log beside it opens, while a damaged log in first place keeps the sound one after it from
    // opening.
    for (const Case& c : { Case { "six files", six, 0 }, Case { "five files", six.mid(0, 5), 5 },
             Case { "text beside a log", { text, six.front() }, 1 },
             Case { "a damaged log ends the drop",
                 { log("bad.wzd", "bad_cut_body.wzd"), six.front() }, 0 } }) {
        drop(c.files);
        EXPECT_EQ(openWindows(), c.windows) << c.name;
        closeAll();
    }
}

TEST_F(LogOpeningMainWindowTest, CommandLineOpensOnlyAWzdLog)
{
    const QString wzd = log(QStringLiteral("cmd.wzd"));
    struct Case {
        const char* name;
        QStringList arguments;
        int windows;
    };
    // The first argument stands for the program's own name. With "-wifi" the log after it is not
    // opened, though the same path alone opens in the last case.
    for (const Case& c : { Case { "-wifi", { "prog", "-wifi", wzd }, 0 },
             Case { "wzdx", { "prog", TempPath() + "/cmd.wzdx" }, 0 },
             Case { "none", { "prog" }, 0 }, Case { "wzd", { "prog", wzd }, 1 } }) {
        window.ProgramArguments = c.arguments;
        window.OpenFromCommandLine();
        EXPECT_EQ(openWindows(), c.windows) << c.name;
        // The page took its zoom state after the open allowed zooming.
        for (TVen* log : logs.logWindows())
            EXPECT_TRUE(log->PageControl->chrome().zoomIn) << c.name;
        closeAll();
    }
}

TEST_F(LogOpeningMainWindowTest, SecondStartOpensItsLogAndLastCloseDisablesTheLogCommands)
{
    // Called directly with the path, as if a second start had handed it over.
    window.AcceptHandOver(log(QStringLiteral("handed.wzd")));
    ASSERT_EQ(openWindows(), 1);
    TVen* opened = logs.logWindows().front();
    EXPECT_TRUE(opened->windowTitle().endsWith(QStringLiteral(" -- handed.wzd")));
    EXPECT_TRUE(window.FileSaveAs->isEnabled());
    EXPECT_TRUE(window.MenuWindows->actions().contains(opened->WindowMenuItem));

    // The pointer to the opened log is dead from here on, so what concerns its window and menu
    // item is checked above.
    closeAll();
    EXPECT_EQ(openWindows(), 0);
    EXPECT_FALSE(window.FileSaveAs->isEnabled());
    EXPECT_FALSE(window.FileCloseAll->isEnabled());
}

// The roads by which a log arrives while others are open.
struct Road {
    const char* name;
    // The fixture is a parameter because the table is built before any test object exists.
    std::function<void(LogOpeningMainWindowTest&, const QString&)> open;
};

// The order is relied on: ClosingDuringPreparationTest picks a road by its index, and the names of
// its cases assume 0 for Open, 1 for drop and 2 for second start.
const Road kRoads[] = {
    { "Open", [](LogOpeningMainWindowTest& t, const QString& path) { t.openChosen(path); } },
    { "drop", [](LogOpeningMainWindowTest& t, const QString& path) { t.dropOne(path); } },
    { "second start", [](LogOpeningMainWindowTest& t, const QString& path) { t.handOver(path); } },
};

TEST_F(LogOpeningMainWindowTest, TheNewLogIsTheActiveOneOnEveryRoad)
{
    for (const Road& road : kRoads) {
        openChosen(log(QStringLiteral("old.wzd")));
        // The logs are listed in the order they were opened, so the old one is at the front and
        // the new one at the back. This holds for each road because closeAll empties the list at
        // the end of the round.
        TVen* old = logs.logWindows().front();
        road.open(*this, log(QStringLiteral("new.wzd")));
        ASSERT_EQ(openWindows(), 2) << road.name;
        TVen* added = logs.logWindows().back();
        EXPECT_EQ(logs.ActiveLog(), added) << road.name << ": Save as and Close act on it";
        ASSERT_NE(window.MdiArea->activeSubWindow(), nullptr) << road.name;
        // The active subwindow is the frame around the log's window, so the test asks for ancestry
        // and not for equality.
        EXPECT_TRUE(window.MdiArea->activeSubWindow()->isAncestorOf(added)) << road.name;
        EXPECT_TRUE(added->WindowMenuItem->isChecked()) << road.name;
        EXPECT_FALSE(old->WindowMenuItem->isChecked()) << road.name;
        closeAll();
    }
}

// A long log shows its progress while it is read and while its window draws; Escape at either
// stage leaves no trace of the opening: no window, the other log in front as it was, no dialog,
// form or busy cursor, and the file as it was, which then opens whole.
TEST_F(LogOpeningMainWindowTest, AnOpeningCancelledLeavesNoWindowAndTheOtherLogsAsTheyWere)
{
    window.show();
    openChosen(log(QStringLiteral("first.wzd")));
    TVen* first = logs.ActiveLog();
    ASSERT_NE(first, nullptr);
    const QString firstTitle = first->windowTitle();
    wzdgen::LogSpec spec;
    // Long enough for the reading to pass several progress steps.
    spec.count = 3 * logfile::ReadProgressStep;
    spec.kinds = { 77 };
    const QString path = QString::fromStdString(
        madelogs::WriteLogFile(spec, TempPath().toStdString(), "long").string());
    // A file that cannot be opened reads as empty, so a log deleted by the cancelled opening would
    // differ from the content kept before.
    const auto contentOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = contentOf(path);
    // With no delay the progress shows at once, however fast the machine is. The value is static
    // and outlives the test, so the old one is put back before the assertion at the end, which
    // could leave the function early.
    const int delay = std::exchange(LogOpening::SaveProgressDelayMs, 0);
    const auto progressShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
            return qobject_cast<const print::PrintProgressDialog*>(w) && w->isVisible();
        });
    };
    // The first round stops the opening while records are read, the second while the charts are
    // drawn; the second text comes from the window's text table.
    for (const QString& stage :
        { QStringLiteral("Reading record "), window.Text("CadenaDrawingGraphs") }) {
        SCOPED_TRACE(stage.toStdString());
        QString stoppedAt;
        QTimer watch;
        // OpenChosenFile returns only when the opening is over, so the Escape has to come from
        // inside it. A timer of zero fires whenever the opening turns the event loop, and each
        // time looks at the dialog then in front.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog =
                qobject_cast<print::PrintProgressDialog*>(QApplication::activeModalWidget());
            // After the Escape the dialog may stay up for some turns; a second key would go to an
            // opening that is already stopping.
            if (!dialog || dialog->cancelRequested())
                return;
            const QString status = dialog->statusLabel()->text();
            // In the second round this lets the reading stage pass untouched until the drawing
            // begins.
            if (!status.startsWith(stage))
                return;
            stoppedAt = status;
            // The progress takes the keys as it shows: Escape there stops the opening.
            EXPECT_EQ(dialog->focusWidget(), dialog->cancelButton());
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        });
        watch.start(0);
        EXPECT_EQ(logs.opening().OpenChosenFile(path), nullptr);
        watch.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Proves that Escape was pressed at this stage; without it, an opening that failed for
        // another reason would pass as cancelled.
        EXPECT_FALSE(stoppedAt.isEmpty());
        EXPECT_EQ(openWindows(), 1);
        EXPECT_EQ(logs.ActiveLog(), first);
        EXPECT_EQ(first->windowTitle(), firstTitle);
        EXPECT_FALSE(progressShown());
        // Null only when each busy cursor set during the opening has been taken off again.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(window.FrmLoading && window.FrmLoading->isVisible());
        EXPECT_EQ(contentOf(path), before);
    }
    // The same file once more, now with no timer pressing Escape: two cancelled openings must not
    // keep it from opening with all its records.
    TVen* opened = logs.opening().OpenChosenFile(path);
    LogOpening::SaveProgressDelayMs = delay;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Records.Count(), std::uint32_t(spec.count));
    EXPECT_EQ(openWindows(), 2);
}

// Asked by the window system while a save shows its progress (Qt drops it, the progress being
// modal), the close of the main window waits for the save, which the close's own questions and
// the log's going must not cut short: the file is whole and the program ends after it.
TEST_F(LogOpeningMainWindowTest, AClosePutWhileASaveShowsItsProgressComesAfterTheSave)
{
    window.show();
    wzdgen::LogSpec spec;
    spec.count = 3 * logfile::ReadProgressStep;
    spec.kinds = { 77 };
    openChosen(QString::fromStdString(
        madelogs::WriteLogFile(spec, TempPath().toStdString(), "long").string()));
    TVen* log = logs.ActiveLog();
    ASSERT_NE(log, nullptr);
    const int delay = std::exchange(LogOpening::SaveProgressDelayMs, 0);
    bool asked = false;
    QTimer watch;
    // Waits for the first progress dialog of the save and asks for the close once. The request
    // goes directly to the main window's requests, since a close event would be dropped under a
    // modal dialog.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (asked || !qobject_cast<print::PrintProgressDialog*>(QApplication::activeModalWidget()))
            return;
        asked = true;
        window.Requests().Close(true);
    });
    watch.start(0);
    const QString saved = TempPath() + QStringLiteral("/saved.wzd");
    // True although the close was asked for in the middle: the save ran to its end.
    EXPECT_TRUE(logs.opening().SaveAs(*log, saved));
    watch.stop();
    LogOpening::SaveProgressDelayMs = delay;
    EXPECT_TRUE(asked);
    // The close has been put off, not carried out inside the save. The window goes only when
    // WaitUntil lets the event loop run.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(WaitUntil([this] { return !window.isVisible(); }));
    LogDocument reread;
    // Reading the saved file back and counting its records shows that the close did not cut it
    // short.
    EXPECT_TRUE(logfile::LoadWzdFile(saved.toStdString(), reread));
    EXPECT_EQ(reread.Records.Count(), std::uint32_t(spec.count));
}

// Preparing a log turns the event loop; Close all or Exit chosen meanwhile must neither free
// the window its opening still fills nor be forgotten. Exit stops the opening as its Cancel
// does, then ends the program; a program that has ended takes nothing more, so each road's Exit
// has a main window of its own.
class ClosingDuringPreparationTest : public LogOpeningMainWindowTest,
                                     public ::testing::WithParamInterface<std::pair<bool, int>> { };

// The first value of the parameter chooses Exit (true) or Close all (false), the second is an
// index into kRoads. The action is triggered while the second log is being prepared, and both logs
// must be gone in the end.
TEST_P(ClosingDuringPreparationTest, WaitsUntilTheNewLogIsReadyOrStopped)
{
    const auto [exit, roadIndex] = GetParam();
    QAction* action = exit ? window.FileExit : window.FileCloseAll;
    const Road& road = kRoads[roadIndex];
    window.show();
    openChosen(log(QStringLiteral("first.wzd")));
    // Fires in the first turn of the event loop after the new window joined the area.
    bool armed = true;
    // Context of the delayed call below: if the test leaves first, its destruction cancels the
    // call.
    QObject trigger;
    // The area's subwindows are children of its viewport, so a new log shows there as ChildAdded.
    // The hook is set after the first log has opened and therefore reacts to the second alone.
    EventHook hook(window.MdiArea->viewport(), [&](QEvent* event) {
        if (armed && event->type() == QEvent::ChildAdded) {
            armed = false;
            // Not triggered within the event itself, where the window is still being added, but in
            // the next turn of the event loop, which comes while the log is prepared.
            QTimer::singleShot(0, &trigger, [action] { action->trigger(); });
        }
    });
    road.open(*this, log(QStringLiteral("second.wzd")));
    // Still armed would mean that no window joined the area, and the rest would prove nothing
    // about closing during preparation.
    EXPECT_FALSE(armed);
    // Each try first delivers the deferred deletions, so closed windows stop counting. Zero covers
    // the first log as well as the second.
    EXPECT_TRUE(WaitUntil([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return openWindows() == 0;
    }));
    // Close all leaves the main window open; only Exit must also hide it.
    if (exit) {
        EXPECT_TRUE(WaitUntil([this] { return !window.isVisible(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(CloseAllAndExitOnEveryRoad, ClosingDuringPreparationTest,
    ::testing::Values(std::pair { false, 0 }, std::pair { false, 1 }, std::pair { false, 2 },
        std::pair { true, 0 }, std::pair { true, 1 }, std::pair { true, 2 }),
    [](const auto& info) {
        // gtest needs unique names without spaces, so the names of kRoads cannot serve as they
        // are. The pair { true, 1 } becomes ExitDuringDrop.
        return std::string(info.param.first ? "Exit" : "CloseAll") + "During" +
            (info.param.second == 0          ? "Open"
                    : info.param.second == 1 ? "Drop"
                                             : "SecondStart");
    });

TEST_F(LogOpeningMainWindowTest, ToolbarsMenuFollowsTheBarsAPageShows)
{
    // Qt counts a child as visible only when its window is shown, so without this the bars would
    // stay invisible after show().
    window.show();
    openChosen(log(QStringLiteral("bars.wzd")));
    for (auto [bar, item] : { std::pair { window.GraphControlToolbar, window.ToolbarsGraphControl },
             std::pair { window.EventsToolbar, window.ToolbarsEvents },
             std::pair { window.TimeIntZoomToolbar, window.ToolbarsTimeIntZoom },
             std::pair { window.ChannelsToolbar, window.ToolbarsChannels } }) {
        // UpdateToolbarsMenu is not called here: the menu item must follow the bar by itself when
        // it is shown or hidden.
        bar->show();
        EXPECT_TRUE(item->isChecked()) << bar->objectName().toStdString();
        EXPECT_TRUE(item->isEnabled()) << bar->objectName().toStdString();
        bar->hide();
        EXPECT_FALSE(item->isChecked()) << bar->objectName().toStdString();
    }
}

// With no log open, at start and after the last log closed, the View menu still brings back
// the bars no page shows (the port selector needed to download a first log); what acts on a
// log stays disabled.
TEST_F(LogOpeningMainWindowTest, ToolbarsNoPageShowsComeBackWithNoLogOpen)
{
    window.show();
    // The order matters: the state at start can only be tested before the first log is opened. The
    // second round hides the bars again, which the first brought back.
    for (const bool afterALog : { false, true }) {
        SCOPED_TRACE(afterALog ? "after the last log closed" : "at start");
        if (afterALog) {
            openChosen(log(QStringLiteral("bars.wzd")));
            window.CommToolbar->hide();
            window.MainToolbar->hide();
            closeAll();
            ASSERT_EQ(openWindows(), 0);
        } else {
            window.CommToolbar->hide();
            window.MainToolbar->hide();
        }
        // Brings the menu's items up to date with the bars just hidden; the checks below read
        // them.
        window.UpdateToolbarsMenu();
        EXPECT_TRUE(window.MenuView->menuAction()->isEnabled());
        EXPECT_TRUE(window.ViewToolbars->menuAction()->isEnabled());
        for (auto [bar, item] : { std::pair { window.CommToolbar, window.ToolbarsComm },
                 std::pair { window.MainToolbar, window.ToolbarsMain } }) {
            SCOPED_TRACE(bar->objectName().toStdString());
            EXPECT_FALSE(item->isChecked());
            // Fatal, because triggering a disabled action does nothing and the checks after it
            // would only repeat the failure.
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
            // isHidden tells whether the bar itself was hidden, whatever the state of the windows
            // around it.
            EXPECT_FALSE(bar->isHidden());
            window.UpdateToolbarsMenu();
            EXPECT_TRUE(item->isChecked());
        }
        // The counterpart: items for the bars that belong to a page, and for views of a log, must
        // stay disabled in both rounds.
        for (QAction* item : { window.ToolbarsTimeIntZoom, window.ToolbarsEvents,
                 window.ToolbarsGraphControl, window.ToolbarsChannels,
                 window.ViewPages->menuAction(), window.ViewChannels->menuAction(),
                 window.ViewCursors, window.ViewLegend, window.ViewMaxMinValues })
            EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    }
}

// --- the batch check, run as the program --------------------------------------------------------

struct BatchRun {
    // Stays -1 for a run that gave no exit code, which no case expects.
    int exitCode = -1;
    QString output;
};

// Runs the built program on one log with -batch and waits up to a minute for it to end. The exit
// code counts only after a normal end, so a crash is reported as -1.
BatchRun RunProgramBatch(const QString& path)
{
    QProcess program;
    program.setProgram(QStringLiteral(LUMARIX_PROGRAM));
    program.setArguments({ path, QStringLiteral("-batch") });
    // Keeps the error output apart, since the standard output is compared line by line.
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start();
    program.waitForFinished(60000);
    return { program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
        QString::fromLocal8Bit(program.readAllStandardOutput()) };
}

TEST_F(LogOpeningMainWindowTest, BatchRunOfTheProgramReportsEachStepAndEndsByItself)
{
    struct Case {
        const char* source;
        const char* name;
        int exitCode;
        // The whole standard output without its empty lines, letter for letter, so a changed
        // message in the program needs the same change here.
        QStringList lines;
        bool written;
    };
    const QString good = TempPath() + QStringLiteral("/a.WZD");
    const QString bad = TempPath() + QStringLiteral("/b.wzd");
    const QString inLogFolder = TempPath() + QStringLiteral("/c.wzd/c.wzd");
    // QFile::copy creates no folders, so this one must exist before the loop copies the log into
    // it.
    QDir(TempPath()).mkdir(QStringLiteral("c.wzd"));
    const Case cases[] = {
        { "families_v42.wzd", "a.WZD", 0,
            { "Sucess!! : Opening file '" + good + "' passed!",
                "Sucess!! : Saving file '" + good + "' passed!",
                "Sucess!! : Saving to wzdx passed!" },
            true },
        { "bad_cut_body.wzd", "b.wzd", 1, { "Failed!! : Opening file '" + bad + "' failed!!" },
            false },
        // A folder named like a log: the copies go beside the log, in that folder.
        { "families_v42.wzd", "c.wzd/c.wzd", 0,
            { "Sucess!! : Opening file '" + inLogFolder + "' passed!",
                "Sucess!! : Saving file '" + inLogFolder + "' passed!",
                "Sucess!! : Saving to wzdx passed!" },
            true },
    };
    for (const Case& c : cases) {
        const QString path = log(QString::fromLatin1(c.name), c.source);
        const BatchRun run = RunProgramBatch(path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.lines) << c.name;
        // Cuts the four characters of the last extension in either case: "a.WZD" gives the stem
        // "a" and the copies "a_test.wzd" and "a_test.wzdx". For "c.wzd/c.wzd" the folder keeps
        // its name.
        const QString stem = path.left(path.size() - 4);
        // A log that fails to open must leave neither copy behind; a good one must leave both.
        EXPECT_EQ(QFile::exists(stem + "_test.wzd"), c.written) << c.name;
        EXPECT_EQ(QFile::exists(stem + "_test.wzdx"), c.written) << c.name;
    }
}

// The batch check opens the log as the program does, which moves its nominal frequency, and
// both copies it saves open with every sample of the wave event.
TEST_F(LogOpeningMainWindowTest, BatchRunSavesAWaveEventWhoseNominalFrequencyMoved)
{
    const MovedNominalFrequency moved { 60, 5, 900, 50, 50 };
    const QString path = TempPath() + QStringLiteral("/moved.wzd");
    // The log functions take the path as bytes, so it is encoded as Qt encodes file names on this
    // system.
    WriteMovedNominalFrequencyLog(QFile::encodeName(path).toStdString(), moved);
    const BatchRun run = RunProgramBatch(path);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    LogDocument wzd;
    // Fatal, as the checks below would otherwise read an empty document.
    ASSERT_TRUE(logfile::LoadWzdFile(
        QFile::encodeName(TempPath() + QStringLiteral("/moved_test.wzd")).toStdString(), wzd));
    // The saved copy carries the frequency the opening moved to, and the samples are checked
    // against that state.
    EXPECT_EQ(wzd.Config.FNom, moved.movedTo);
    ExpectEverySampleOfTheMovedLog(wzd, moved);
    LogDocument wzdx;
    ASSERT_TRUE(LoadWzdx(
        wzdx, QFile::encodeName(TempPath() + QStringLiteral("/moved_test.wzdx")).toStdString()));
    ExpectEverySampleOfTheMovedLog(wzdx, moved);
}

} // namespace
