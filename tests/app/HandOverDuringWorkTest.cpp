// A file handed over by a later start while a command's dialog, question, box or progress is up
// opens once that work has ended, and every view keeps the legends, cursors and max/min values
// its options say.
#include "AppTestSupport.h"
#include "WindowsShown.h"

#include "LogOpeningTestData.h"
#include "app/LogOpening.h"
#include "app/PortSelector.h"
#include "app/ProgramWindow.h"
#include "app/Utilities.h"
#include "charts/GraficosPanel.h"
#include "logwindow/TVen.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "print/PrintProgressDialog.h"
#include "print/TDlgReport.h"
#include "sheet/SpreadsheetPage.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What a set of legends, cursors and max/min values shows, as the View menu names them.
std::string optionsText(bool legend, bool cursors, bool maxMin)
{
    return std::string("legend ") + (legend ? "on" : "off") + ", cursors " +
        (cursors ? "on" : "off") + ", max/min " + (maxMin ? "on" : "off");
}

class HandOverDuringWorkTest : public MainWindowTest {
public:
    struct Row {
        const char* work;
        int page = LogPage::VoltsAmps;
        // Sets the work up; a row that hands over from inside the work calls handOver itself.
        std::function<void(HandOverDuringWorkTest&, TVen&)> setUp = {};
        std::function<void(HandOverDuringWorkTest&, TVen&)> command = {};
        // The dialog or box the file is handed over under.
        std::function<bool(QWidget*)> handOverAt = {};
        // Answers a dialog or box of the work as the user would; false leaves it to the default
        // (Cancel, Escape). Each is answered once.
        std::function<bool(HandOverDuringWorkTest&, QWidget*)> answer = {};
    };

    HandOverDuringWorkTest()
    {
        // Boxes show only while the work runs, where the test answers them.
        SetBatchMessages(true);
        vp.SplashPending = false;
        // The test drives the window without the application's loop.
        vp.IdleLoopLevel = 0;
        vp.resize(1024, 700);
        vp.show();
        wzdgen::LogSpec spec;
        spec.count = 500;
        spec.kinds = { 77 };
        made_ = QString::fromStdString(
            madelogs::WriteLogFile(spec, TempPath().toStdString(), "made").string());
    }
    ~HandOverDuringWorkTest() override
    {
        closeLogs();
        SetBatchMessages(false);
        LogOpening::SaveProgressDelayMs = 250;
        LogOpening::LargeLogBytes = 524'288'000;
    }

    void closeLogs()
    {
        for (TVen* w : program.logs.logWindows())
            w->Modified = 0;
        vp.MdiArea->closeAllSubWindows();
        QCoreApplication::processEvents();
    }

    // A copy of the made log under `name`, in the test's folder.
    QString logNamed(const QString& name)
    {
        const QString path = folder() + QLatin1Char('/') + name;
        QFile::remove(path);
        QFile::copy(made_, path);
        return path;
    }

    QString folder() const { return TempPath(); }

    void handOver()
    {
        handedOver_ = true;
        vp.AcceptHandOver(handed_);
    }

    TVen* logOf(const QString& path)
    {
        for (TVen* log : program.logs.logWindows())
            if (log->windowTitle().endsWith(QFileInfo(path).fileName()))
                return log;
        return nullptr;
    }

    std::string menuOptions() const
    {
        const bool legend = vp.ViewLegend->isChecked();
        const bool cursors = vp.ViewCursors->isChecked();
        const bool maxMin = vp.ViewMaxMinValues->isChecked();
        if (vp.PopupLegend->isChecked() != legend || vp.PopupCursors->isChecked() != cursors ||
            vp.PopupMaxMin->isChecked() != maxMin)
            return "the pop-up items disagree with View";
        return optionsText(legend, cursors, maxMin);
    }

    // What the Voltage and Current charts of `log` show, once it is the active window.
    std::string shownOptions(TVen& log)
    {
        program.logs.activateLogWindow(log);
        log.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        const charts::GraficosPanel& panel = log.panelOf(LogPage::VoltsAmps);
        std::vector<std::string> each;
        for (int i = 0; i < charts::kChartsPerPanel; ++i)
            if (panel.Visible[i] && panel.Graficos[i]) {
                platform::Chart& chart = *panel.Graficos[i];
                bool marks = false;
                for (int s = 0; s < chart.seriesCount(); ++s)
                    marks = marks || chart.series(s).title() == platform::kTitleSuperior;
                each.push_back(
                    optionsText(chart.legend().isVisible(), chart.cursor().isActive(), marks));
            }
        if (each.empty())
            return "no chart";
        for (const std::string& chart : each)
            if (chart != each.front())
                return "charts disagree: " + each.front() + " / " + chart;
        return each.front();
    }

    // The default answer: Cancel, No, Escape.
    static void cancel(QWidget* modal)
    {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    void run(const Row& row)
    {
        SCOPED_TRACE(row.work);
        closeLogs();
        // Files of their own for each row: a log of the row before that is still closing
        // would make the same name's opening ask whether to open it again.
        ++rowNumber_;
        TVen* log = program.logs.opening().OpenChosenFile(
            logNamed(QStringLiteral("work-%1.wzd").arg(rowNumber_)));
        ASSERT_NE(log, nullptr);
        // The user's options: no legend, cursors and max/min values on.
        if (vp.ViewLegend->isChecked())
            vp.ViewLegend->trigger();
        if (!vp.ViewCursors->isChecked())
            vp.ViewCursors->trigger();
        if (!vp.ViewMaxMinValues->isChecked())
            vp.ViewMaxMinValues->trigger();
        const std::string options = menuOptions();
        ASSERT_EQ(options, optionsText(false, true, true));
        ASSERT_EQ(shownOptions(*log), options);
        log->HojaPestanyas->setCurrentIndex(row.page);
        vp.showNormal();
        QCoreApplication::processEvents();

        handed_ = logNamed(QStringLiteral("handed-%1.wzd").arg(rowNumber_));
        handedOver_ = false;
        if (row.setUp)
            row.setUp(*this, *log);
        bool working = false;
        bool openedInside = false;
        bool maximisedInside = false;
        const QMetaObject::Connection opening =
            QObject::connect(&vp, &TVP::LogFileRequested, [&](const QString& path) {
                if (path == handed_)
                    openedInside = working || QApplication::activeModalWidget();
            });
        std::vector<QPointer<QWidget>> answered;
        QElapsedTimer handedFor;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // An opening the row's command did not begin is the handed-over log's, whose
            // progress shows on a loaded machine: no work to answer.
            if (!modal || (!working && vp.OpeningLog && vp.OpeningLog()))
                return;
            if (!handedOver_ && row.handOverAt && row.handOverAt(modal)) {
                handOver();
                handedFor.start();
                return;
            }
            // The time a file opened at once would take to show.
            if (handedFor.isValid() && handedFor.elapsed() < 300)
                return;
            for (const QPointer<QWidget>& done : answered)
                if (done == modal)
                    return;
            answered.emplace_back(modal);
            maximisedInside = maximisedInside || vp.isMaximized();
            if (!(row.answer && row.answer(*this, modal)))
                cancel(modal);
        });
        // A short work's progress may come and go between two polls on a loaded machine: the
        // file is handed over at the progress's next turn of the event loop, as a later start's
        // message would be read there.
        const WindowsShown shown([&](QWidget* window) {
            if (handedOver_ || !row.handOverAt || !row.handOverAt(window))
                return;
            QTimer::singleShot(0, &vp, [&, window = QPointer<QWidget>(window)] {
                if (!handedOver_ && window && window == QApplication::activeModalWidget()) {
                    handOver();
                    handedFor.start();
                }
            });
        });
        poll.start();
        working = true;
        SetBatchMessages(false);
        row.command(*this, *log);
        // A dialog shown without its own event loop (the communication preferences) is the
        // work until it closes.
        working = false;
        EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        SetBatchMessages(true);
        poll.stop();
        QObject::disconnect(opening);

        ASSERT_TRUE(handedOver_) << "the work showed no dialog to hand over under";
        EXPECT_FALSE(openedInside) << "the file opened inside the work";
        EXPECT_FALSE(maximisedInside) << "the window was maximised over the work";
        ASSERT_TRUE(WaitUntil([&] { return logOf(handed_) != nullptr; }));
        EXPECT_TRUE(vp.isMaximized());
        EXPECT_EQ(menuOptions(), options);
        EXPECT_EQ(shownOptions(*logOf(handed_)), options) << "the handed-over log";
        EXPECT_EQ(shownOptions(*log), options) << "the log worked on";
    }

    // The spreadsheet printout of the working log, to a PDF file, without the print dialog.
    void printSheet(TVen&)
    {
        auto printer = testsupport::makePdfPrinter(TempPath() + QStringLiteral("/sheet.pdf"));
        program.pageCommands.PrintCurrentPage(*printer, false);
    }

    ProgramWindow program;
    TVP& vp = program.window;
    QString made_;
    QString handed_;
    bool handedOver_ = false;
    int rowNumber_ = 0;
};

template<typename W> bool is(QWidget* widget)
{
    return qobject_cast<W*>(widget) != nullptr;
}

// Answers a save dialog with a new file in the test's folder.
bool saveTo(const QString& path, QWidget* modal)
{
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    if (!chooser)
        return false;
    chooser->selectFile(path);
    QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    return true;
}

TEST_F(HandOverDuringWorkTest, AFileHandedOverDuringAnyWorkOpensAfterItWithEveryViewAsItWas)
{
    using T = HandOverDuringWorkTest;
    const std::vector<Row> rows {
        { "the print dialog of Print current page", LogPage::VoltsAmps, {},
            [](T& t, TVen&) { t.vp.FilePrintPage->trigger(); }, &is<QDialog> },
        { "Print current page's progress", LogPage::Spreadsheet, {},
            [](T& t, TVen& log) { t.printSheet(log); }, &is<print::PrintProgressDialog> },
        { "the question \"Print it all?\"", LogPage::Spreadsheet,
            [](T& t, TVen&) { t.program.pageCommands.ManyPages = 1; },
            [](T& t, TVen& log) { t.printSheet(log); }, &is<QMessageBox>,
            [](T&, QWidget* modal) { return is<print::PrintProgressDialog>(modal); } },
        { "a printout of a time range without records", LogPage::Spreadsheet,
            [](T&, TVen& log) {
                // From and To between two records, ten minutes apart.
                wzdgen::LogSpec spec;
                log.RangeStart = wzdgen::RecordTime(spec, 5) + 1.0 / 1440;
                log.RangeEnd = wzdgen::RecordTime(spec, 5) + 2.0 / 1440;
            },
            [](T& t, TVen&) {
                t.program.pageCommands.PrintCurrentPage(
                    *testsupport::makePdfPrinter(t.folder() + "/empty.pdf"), false);
            },
            &is<QMessageBox> },
        { "Print setup", LogPage::VoltsAmps, {},
            [](T& t, TVen&) { t.vp.FilePrintSetup->trigger(); }, &is<QDialog> },
        { "the Print report dialog", LogPage::VoltsAmps, {},
            [](T& t, TVen&) { t.vp.FilePrintReport->trigger(); }, &is<print::TDlgReport> },
        { "a report while it prints", LogPage::VoltsAmps,
            [](T& t, TVen&) {
                t.program.reportCommand.AskPrinter = [&t](QPrinter& printer) {
                    testsupport::setUpPdfPrinter(
                        printer, t.folder() + "/report.pdf", QPageLayout::Portrait);
                    // At the report's first turn of the event loop, with the legends it prints.
                    QTimer::singleShot(0, &t.vp, [&t] { t.handOver(); });
                    return true;
                };
            },
            [](T& t, TVen&) { t.vp.FilePrintReport->trigger(); }, {},
            [](T&, QWidget* modal) {
                auto* report = qobject_cast<print::TDlgReport*>(modal);
                if (!report)
                    return false;
                report->CBSummary->setChecked(true);
                report->CBVoltsAmps->setChecked(true);
                QMetaObject::invokeMethod(
                    report->BotonOK, &QPushButton::click, Qt::QueuedConnection);
                return true;
            } },
        { "the export dialog", LogPage::VoltsAmps, {},
            [](T& t, TVen&) { t.vp.FileExport->trigger(); }, &is<QDialog> },
        { "the Save as dialog", LogPage::VoltsAmps, {},
            [](T& t, TVen&) { t.vp.FileSaveAs->trigger(); }, &is<QFileDialog> },
        { "the Save as box of a large log", LogPage::VoltsAmps,
            [](T&, TVen&) { LogOpening::LargeLogBytes = 0; },
            [](T& t, TVen&) { t.vp.FileSaveAs->trigger(); }, &is<QMessageBox>,
            [](T& t, QWidget* modal) { return saveTo(t.folder() + "/large.wzd", modal); } },
        { "a save's progress", LogPage::VoltsAmps,
            [](T&, TVen&) { LogOpening::SaveProgressDelayMs = 0; },
            [](T& t, TVen& log) {
                t.program.logs.opening().SaveAs(log, t.folder() + "/saved.wzdx");
            },
            &is<print::PrintProgressDialog> },
        { "the Open dialog", LogPage::VoltsAmps, {}, [](T& t, TVen&) { t.vp.FileOpen->trigger(); },
            &is<QFileDialog> },
        { "an opening's progress", LogPage::VoltsAmps,
            [](T&, TVen&) { LogOpening::SaveProgressDelayMs = 0; },
            [](T& t, TVen&) {
                t.program.logs.opening().OpenChosenFile(t.logNamed(QStringLiteral("other.wzd")));
            },
            &is<print::PrintProgressDialog> },
        { "the notice of a damaged analyser file while it opens", LogPage::VoltsAmps, {},
            [](T& t, TVen&) {
                QFile fixture(LogStoreFixture("trends-events.dat"));
                ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
                const QString path = t.folder() + QStringLiteral("/cut.dat");
                QFile cut(path);
                ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
                cut.write(fixture.readAll().left(124)); // the header and a piece of a record
                cut.close();
                t.program.logs.opening().OpenChosenFile(path);
            },
            &is<QMessageBox> },
        { "the box of a download without an instrument", LogPage::VoltsAmps,
            [](T& t, TVen&) { t.vp.SelectorPserie->clear(); },
            [](T& t, TVen&) { t.vp.FileDownload->trigger(); }, &is<QMessageBox> },
        { "the colour preferences", LogPage::VoltsAmps, {},
            [](T& t, TVen&) { t.vp.EditColorPref->trigger(); }, &is<QDialog> },
        { "the communication preferences", LogPage::VoltsAmps, {},
            [](T& t, TVen&) { t.vp.EditCommPref->trigger(); }, &is<QDialog> },
        { "the vertical scale", LogPage::VoltsAmps, {},
            [](T&, TVen& log) {
                const charts::GraficosPanel& panel = log.panelOf(LogPage::VoltsAmps);
                Q_EMIT panel.Graficos[0]->axisClicked(
                    platform::ChartAxisId::Left, Qt::LeftButton, QPoint());
            },
            &is<QDialog> },
        { "the Spreadsheet filter", LogPage::Spreadsheet, {},
            [](T&, TVen& log) { log.Spreadsheet->BtnFilter->click(); }, &is<QDialog> },
    };
    for (const Row& row : rows)
        run(row);
}

} // namespace
