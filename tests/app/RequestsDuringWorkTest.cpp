// Closes and hand-overs given while a long work shows its progress are kept in the order given
// and carried out after the work, each as if given then. A close asks every log window first
// and closes none until all agree: then the program ends and opens nothing more, a later start
// hearing that it is closing; after Cancel every window, the temporary folder and the
// handed-over log stand as the order given says.
#include "AppTestSupport.h"
#include "FinishingProtocol.h"
#include "IdentificationSimulator.h"
#include "WindowsShown.h"

#include "app/ExportCommand.h"
#include "app/LogOpening.h"
#include "app/PortSelector.h"
#include "app/ProgramWindow.h"
#include "app/TDialDescarga.h"
#include "app/Utilities.h"
#include "export/TDlgExport.h"
#include "logwindow/TVen.h"
#include "platform/BlockedCloseRequests.h"
#include "platform/TempFolder.h"
#include "print/PrintProgressDialog.h"
#include "print/TDlgReport.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::HandOverAnswer;

enum class Given { Close, HandOver };

struct Scenario {
    const char* name;
    std::vector<Given> given;
    // The answer to the question about b_log; a_log and any other unsaved log are answered No.
    QMessageBox::StandardButton second = QMessageBox::No;
};

const Scenario kScenarios[] = {
    { "a close alone", { Given::Close } },
    { "a hand-over, then a close", { Given::HandOver, Given::Close } },
    { "a close, then a hand-over", { Given::Close, Given::HandOver } },
    { "two closes", { Given::Close, Given::Close } },
    { "a close answered No, then Cancel, and a hand-over", { Given::Close, Given::HandOver },
        QMessageBox::Cancel },
};

class RequestsDuringWorkTest : public MainWindowTest {
public:
    struct Work {
        const char* name;
        // The log the work runs on.
        wzdgen::LogSpec log;
        // Runs the work to its end, answering its own dialogs. The requests are given as its
        // progress shows, or where it calls give().
        std::function<void(RequestsDuringWorkTest&, TVen&)> run;
        // A close stops it, as its Cancel does (an opening): what it would open stays shut.
        bool closeStops = false;
        // Log windows the work adds when it runs to its end, and how many of them are unsaved.
        int adds = 0;
        int unsavedAdds = 0;
    };

    RequestsDuringWorkTest() { SetBatchMessages(true); }
    ~RequestsDuringWorkTest() override
    {
        program_.reset();
        SetBatchMessages(false);
        LogOpening::SaveProgressDelayMs = delay_;
    }

    TVP& vp() { return program_->window; }
    ProgramWindow& program() { return *program_; }
    QString folder() const { return TempPath(); }

    QString madeLog(const wzdgen::LogSpec& spec, const std::string& stem)
    {
        return QString::fromStdString(
            madelogs::WriteLogFile(spec, TempPath().toStdString(), stem).string());
    }

    // The requests of the scenario, as the window system and a later start give them.
    void give()
    {
        if (given_)
            return;
        given_ = true;
        givenInWork_ = working_;
        auto* blocked = vp().findChild<platform::BlockedCloseRequests*>();
        ASSERT_NE(blocked, nullptr);
        for (const Given request : scenario_->given)
            if (request == Given::Close)
                Q_EMIT blocked->closeRequested();
            else
                vp().AcceptHandOver(
                    handed_, [this](HandOverAnswer answer) { answers_.push_back(answer); });
    }

    void runAll(const Work& work)
    {
        for (const Scenario& scenario : kScenarios)
            run(work, scenario);
    }

    void run(const Work& work, const Scenario& scenario)
    {
        SCOPED_TRACE(std::string(work.name) + ": " + scenario.name);
        scenario_ = &scenario;
        given_ = givenInWork_ = workStopped_ = false;
        answers_.clear();
        events_.clear();
        ++case_;

        program_.reset();
        program_ = std::make_unique<ProgramWindow>();
        vp().SplashPending = false;
        vp().IdleLoopLevel = 0; // the test runs no application loop
        vp().resize(1024, 700);
        vp().show();
        const QString tag = QString::number(case_);
        TVen* log =
            program().logs.opening().OpenChosenFile(madeLog(work.log, "work" + tag.toStdString()));
        ASSERT_NE(log, nullptr);
        for (const char* name : { "a_log", "b_log" }) {
            wzdgen::LogSpec small;
            small.count = 50;
            TVen* edited = program().logs.opening().OpenChosenFile(madeLog(small, name));
            ASSERT_NE(edited, nullptr);
            edited->Modified = 1;
        }
        program().logs.activateLogWindow(*log);
        QCoreApplication::processEvents();
        wzdgen::LogSpec small;
        small.count = 50;
        handed_ = madeLog(small, "handed" + tag.toStdString());
        const int before = int(program().logs.logWindows().size());

        // What happens, in order: a question about a log, the handed-over log opened, the end.
        QObject::connect(&vp(), &TVP::LogFileRequested, &vp(), [this](const QString& path) {
            if (path == handed_)
                events_ << QStringLiteral("handed opened");
        });
        bool ended = false;
        const WindowsShown shown([&](QWidget* window) {
            // Given at the progress's first turn, while it still shows: where a first stretch of
            // the work ended within that turn, at the next progress's.
            if (!given_ && working_ && qobject_cast<print::PrintProgressDialog*>(window))
                QTimer::singleShot(0, &vp(), [this, progress = QPointer<QWidget>(window)] {
                    if (progress && progress->isVisible())
                        give();
                });
        });
        QTimer watch;
        std::vector<QPointer<QMessageBox>> answered;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!ended && !platform::TempFolder::Path().isEmpty() &&
                !QDir(platform::TempFolder::Path()).exists()) {
                ended = true;
                events_ << QStringLiteral("ended");
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const QPointer<QMessageBox>& done : answered)
                if (done == box)
                    return;
            answered.emplace_back(box);
            const QString text = box->text();
            // The work's own notices (a Kelmarind export's about the events file) are read.
            if (!text.startsWith(QStringLiteral("Save changes to"))) {
                QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
                return;
            }
            const bool second = text.contains(QStringLiteral("b_log"));
            events_ << (text.contains(QStringLiteral("a_log")) ? QStringLiteral("a_log?")
                    : second                                   ? QStringLiteral("b_log?")
                                                               : QStringLiteral("other?"));
            QAbstractButton* button = box->button(second ? scenario.second : QMessageBox::No);
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        });
        watch.start(5);

        working_ = true;
        work.run(*this, *log);
        working_ = false;
        ASSERT_TRUE(given_) << "the work showed no progress to give the requests under";
        EXPECT_TRUE(givenInWork_);

        const bool ends = scenario.second != QMessageBox::Cancel;
        if (ends)
            EXPECT_TRUE(WaitUntil([&] { return ended; }));
        else
            EXPECT_TRUE(WaitUntil([&] {
                return events_.contains(QStringLiteral("handed opened")) &&
                    !QApplication::activeModalWidget();
            }));
        // Whatever was still to come has come.
        WaitUntil([] { return false; }, 400);
        watch.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QStringList expected;
        const bool handedFirst = scenario.given.front() == Given::HandOver;
        if (handedFirst)
            expected << QStringLiteral("handed opened");
        expected << QStringLiteral("a_log?") << QStringLiteral("b_log?");
        if (ends) {
            for (int i = 0; i < work.unsavedAdds; ++i)
                expected << QStringLiteral("other?");
            expected << QStringLiteral("ended");
        } else {
            expected << QStringLiteral("handed opened");
        }
        EXPECT_EQ(events_.join(QStringLiteral(", ")).toStdString(),
            expected.join(QStringLiteral(", ")).toStdString());
        const bool handedTaken = handedFirst || !ends;
        EXPECT_EQ(answers_,
            std::vector<HandOverAnswer>(
                std::count(scenario.given.begin(), scenario.given.end(), Given::HandOver),
                handedTaken ? HandOverAnswer::Taken : HandOverAnswer::Closing));
        if (work.closeStops) {
            EXPECT_TRUE(workStopped_) << "the close waited for the work's end";
        }
        const QList<TVen*> windows = program().logs.logWindows();
        if (ends) {
            EXPECT_FALSE(vp().isVisible());
            EXPECT_TRUE(windows.isEmpty());
            EXPECT_FALSE(QDir(platform::TempFolder::Path()).exists());
            return;
        }
        EXPECT_TRUE(vp().isVisible());
        EXPECT_TRUE(QDir(platform::TempFolder::Path()).exists());
        EXPECT_EQ(windows.size(), before + (work.closeStops ? 0 : work.adds) + 1);
        int unsaved = 0;
        for (TVen* window : windows)
            unsaved += window->Modified;
        EXPECT_EQ(unsaved, 2 + work.unsavedAdds) << "a log asked about went, or was saved";
    }

    // Every parameter of the work's log into a text file, or its Kelmarind files.
    void exportTo(const QString& name, bool kelmarind)
    {
        QTimer::singleShot(0, &vp(), [this, name, kelmarind] {
            TDlgExport& dialog = *program().logs.exportCommand().Dialog();
            if (kelmarind) {
                if (!dialog.chkKelmarind->isEnabled()) {
                    ADD_FAILURE() << "the log offers no Kelmarind export";
                    dialog.reject();
                    return;
                }
                dialog.chkKelmarind->setChecked(true);
            } else {
                dialog.BotonAll->click();
            }
            dialog.EditFilename->setText(folder() + QLatin1Char('/') + name);
            dialog.BotonBrowse->setFocus();
            dialog.BotonOKClick();
        });
        vp().FileExport->trigger();
    }

    // The report dialog, answered at its showing by `choose`, then OK.
    void report(const std::function<void(print::TDlgReport&)>& choose)
    {
        QTimer::singleShot(0, &vp(), [this, choose] {
            print::TDlgReport& dialog = program().reportCommand.Dialog();
            choose(dialog);
            dialog.BotonOK->click();
        });
        vp().FilePrintReport->trigger();
    }

    bool given() const { return given_; }

    bool workStopped_ = false;

private:
    std::unique_ptr<ProgramWindow> program_;
    const Scenario* scenario_ = nullptr;
    QString handed_;
    std::vector<HandOverAnswer> answers_;
    QStringList events_;
    bool working_ = false;
    bool given_ = false;
    bool givenInWork_ = false;
    int case_ = 0;
    // Progress from the work's first step, so that requests meet it shown.
    const int delay_ = std::exchange(LogOpening::SaveProgressDelayMs, 0);
};

using T = RequestsDuringWorkTest;

wzdgen::LogSpec loggerLog(int count)
{
    wzdgen::LogSpec spec;
    spec.count = count;
    spec.kinds = { 77, 87 };
    return spec;
}

// An analyser's log whose unbalance records span six years: a Kelmarind trend of 320,000 rows,
// whose export outlasts the progress's first showing on an idle machine too.
wzdgen::LogSpec kelmarindLog()
{
    wzdgen::LogSpec spec;
    spec.instrument = '4';
    spec.appMode = 1;
    spec.wiring = 0;
    spec.kinds = { 'U' };
    spec.count = 224;
    spec.interval = 10;
    return spec;
}

TEST_F(RequestsDuringWorkTest, DuringATextExport)
{
    runAll({ "a text export", loggerLog(30'000),
        [](T& t, TVen&) { t.exportTo(QStringLiteral("export.txt"), false); } });
}

TEST_F(RequestsDuringWorkTest, DuringAKelmarindExport)
{
    runAll({ "a Kelmarind export", kelmarindLog(),
        [](T& t, TVen&) { t.exportTo(QStringLiteral("kelmarind.txt"), true); } });
}

TEST_F(RequestsDuringWorkTest, DuringSaves)
{
    for (const char* name : { "saved.wzd", "saved.wzdx" })
        runAll({ name, loggerLog(10'000), [name](T& t, TVen& log) {
                    t.program().logs.opening().SaveAs(log, t.folder() + QLatin1Char('/') + name);
                } });
}

TEST_F(RequestsDuringWorkTest, DuringAPagePrintout)
{
    runAll({ "a page printout", loggerLog(300), [](T& t, TVen& log) {
                log.HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
                QCoreApplication::processEvents();
                t.program().pageCommands.ManyPages = INT_MAX;
                t.program().pageCommands.PrintCurrentPage(
                    *testsupport::makePdfPrinter(t.folder() + QStringLiteral("/sheet.pdf")), false);
            } });
}

TEST_F(RequestsDuringWorkTest, DuringAReport)
{
    runAll({ "a report", loggerLog(500), [](T& t, TVen&) {
                t.program().reportCommand.AskPrinter = [&t](QPrinter& printer) {
                    testsupport::setUpPdfPrinter(
                        printer, t.folder() + QStringLiteral("/report.pdf"), QPageLayout::Portrait);
                    // At the report's first turn of the event loop.
                    QTimer::singleShot(0, &t.vp(), [&t] { t.give(); });
                    return true;
                };
                t.report([](print::TDlgReport& dialog) {
                    dialog.ReportTabs->setCurrentIndex(0);
                    dialog.CBSummary->setChecked(true);
                    dialog.CBVoltsAmps->setChecked(true);
                });
            } });
}

TEST_F(RequestsDuringWorkTest, DuringAnEn50160Report)
{
    runAll({ "an EN 50160 report", loggerLog(500), [](T& t, TVen&) {
                En50160Run& run = t.program().reportCommand.En50160();
                run.setOpener([](const QUrl&) { return true; });
                // The report written on the main thread a while after the requests, the dialog
                // waiting for it meanwhile.
                run.setLauncher([&t](std::function<int()> work, std::function<void()> finished) {
                    QTimer::singleShot(0, &t.vp(), [&t, work, finished] {
                        t.give();
                        QTimer::singleShot(200, &t.vp(), [work, finished] {
                            work();
                            finished();
                        });
                    });
                });
                t.report([](print::TDlgReport& dialog) {
                    dialog.ReportTabs->setCurrentIndex(1);
                    dialog.RBOpenReport->setChecked(true);
                });
            } });
}

TEST_F(RequestsDuringWorkTest, DuringAnOpening)
{
    runAll({ "an opening", loggerLog(500),
        [](T& t, TVen&) {
            const QString other = t.madeLog(loggerLog(30'000), "other");
            t.workStopped_ = t.program().logs.opening().OpenChosenFile(other) == nullptr;
        },
        true, 1 });
}

// A suite of its own: it talks to an instrument simulator over a pseudo-terminal.
class RequestsDuringDownloadTest : public RequestsDuringWorkTest { };

// The recorder's question whether it keeps measuring, at the end of its download: the log it
// gave opens after the answer, unsaved.
TEST_F(RequestsDuringDownloadTest, DuringTheRecordersQuestion)
{
    using Sim = test_support::IdentificationSimulator;
    Sim sim(Sim::Kind::Recorder);
    runAll({ "a download's question", loggerLog(500),
        [&sim](T& t, TVen&) {
            TVP& vp = t.vp();
            const QString pty = QString::fromStdString(sim.SlavePath());
            vp.ListPorts = [pty](QStringList& texts, QStringList& devices) {
                texts = QStringList { QStringLiteral("DREXO KS6250") };
                devices = QStringList { pty };
            };
            vp.RefreshPortSelector();
            vp.SelectorPserie->setCurrentIndex(0);
            TDialDescarga& dialog = *vp.DialDescarga;
            dialog.Session().Waits.identified = 20;
            dialog.Session().Waits.close = 100;
            dialog.InstrumentTypeText = QStringLiteral("Q5x");
            for (instruments::InstrumentRow& row : dialog.Instruments)
                if (row.instrument == Instrument::Recorder6250)
                    row.createDownload = [](instruments::DownloadSession&) {
                        return std::make_unique<FinishingProtocol>('1', false);
                    };
            const QString downloaded = t.madeLog(loggerLog(200), "downloaded");
            dialog.OpenDownloadedLog = [&t, downloaded](
                                           const Configuration&, const decoders::DownloadImage&) {
                TVen* log = t.program().logs.opening().OpenChosenFile(downloaded);
                if (log)
                    log->Modified = 1;
                return log ? 1 : 0;
            };
            QTimer question;
            QObject::connect(&question, &QTimer::timeout, &dialog, [&t, &dialog] {
                if (!dialog.BotonNo->isVisible() || t.given())
                    return;
                t.give();
                QTimer::singleShot(200, &dialog, [&dialog] { dialog.BotonNo->click(); });
            });
            question.start(5);
            vp.FileDownloadClick();
            EXPECT_TRUE(WaitUntil(
                [&] {
                    return t.given() && !dialog.isVisible() && !dialog.Closing() && vp.isEnabled();
                },
                20000));
        },
        false, 1, 1 });
}

} // namespace
