// "Print current page" and "Print report" through the main window over a made one-day log,
// printed to PDF files in place of the print dialog's printer.
#include "OpenLogMainWindowTest.h"

#include "MadeEventLog.h"
#include "TestPaths.h"
#include "app/PageFileCommands.h"
#include "app/ReportCommand.h"
#include "platform/chart/Chart.h"
#include "print/PrintProgressDialog.h"
#include "print/TDlgReport.h"
#include "stats/StatsPage.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

QString pdfText(const QString& path)
{
    return testsupport::runPdfTool(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
}

bool isLandscape(const QString& path)
{
    // "Page size: 841.89 x 595.276 pts (A4)"
    const QStringList size = testsupport::pdfInfoField(path, QStringLiteral("Page size"))
                                 .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return size.size() > 2 && size[0].toDouble() > size[2].toDouble();
}

class PrintCommandsTest : public OpenLogMainWindowTest {
protected:
    // A logger's voltages every 10 minutes over one day.
    TVen* openDay()
    {
        wzdgen::LogSpec spec;
        spec.count = 144;
        spec.kinds = { 77 };
        const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "day");
        window.AcceptHandOver(QString::fromStdString(path.string()));
        return logs.logWindows().isEmpty() ? nullptr : logs.logWindows().front();
    }

    // A logger's voltages every second, its Spreadsheet page shown: a printout of many pages.
    TVen* openSheet(int records)
    {
        wzdgen::LogSpec spec;
        spec.count = records;
        spec.kinds = { 77 };
        const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "long");
        TVen* log = logs.opening().OpenChosenFile(QString::fromStdString(path.string()));
        if (log)
            log->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
        return log;
    }

    // A file that a printout to it must leave as it is.
    QString earlierFile(const QString& folder)
    {
        QDir().mkpath(folder);
        QFile earlier(folder + QStringLiteral("/sheet.pdf"));
        earlier.open(QIODevice::WriteOnly);
        earlier.write("earlier");
        return earlier.fileName();
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PageFileCommands files { window, logs };
    ReportCommand report { window, logs };
};

TEST_F(PrintCommandsTest, CurrentPagePrintsItsOwnPrintoutInLandscape)
{
    TVen* log = openDay();
    ASSERT_NE(log, nullptr);
    struct Case {
        int page;
        QString expected; // a text only that page's printout holds
    };
    for (const Case& c : { Case { LogPage::VoltsAmps, QStringLiteral("From ") },
             Case { LogPage::Spreadsheet, QStringLiteral("msec") } }) {
        log->HojaPestanyas->setCurrentIndex(c.page);
        ASSERT_EQ(log->IndiceHoja(), c.page);
        const QString pdf = TempPath() + QStringLiteral("/page%1.pdf").arg(c.page);
        // The user's orientation comes back after the page's own.
        auto printer = testsupport::makePdfPrinter(pdf, QPageLayout::Portrait);
        ASSERT_TRUE(files.PrintCurrentPage(*printer, false)) << c.page;
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_TRUE(isLandscape(pdf)) << c.page;
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1"))) << c.page;
        EXPECT_TRUE(text.contains(QStringLiteral("day.wzd"))) << c.page;
        EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
    }
    // 144 lines at 8 points do not fit on one landscape page.
    EXPECT_GT(testsupport::pdfInfoField(
                  TempPath() + QStringLiteral("/page%1.pdf").arg(LogPage::Spreadsheet),
                  QStringLiteral("Pages"))
                  .toInt(),
        1);
}

// A page printed over an earlier PDF on a disk that fills part way: the printer ends the cut
// document as if it were whole, yet the earlier file stays byte for byte, nothing is left
// beside it, and the user is told that the disk is full.
TEST_F(PrintCommandsTest, APagePrintedOnAFullDiskKeepsTheEarlierFileAndSaysSo)
{
    TVen* log = openDay();
    ASSERT_NE(log, nullptr);
    std::vector<QString> shown;
    files.ShowError = [&](const QString& text) { shown.push_back(text); };
    log->Screens.push_back(madelogs::BitmapScreen(64, 32, Qt::blue));
    log->CurrentScreen = 0;
    for (int page : { int(LogPage::VoltsAmps), int(LogPage::Spreadsheet), int(LogPage::Screens) }) {
        SCOPED_TRACE(page);
        log->HojaPestanyas->setTabVisible(page, true);
        log->HojaPestanyas->setCurrentIndex(page);
        ASSERT_EQ(log->IndiceHoja(), page);
        const QString folder = TempPath() + QStringLiteral("/full%1").arg(page);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString pdf = folder + QStringLiteral("/page.pdf");
        auto printer = testsupport::makePdfPrinter(pdf);
        ASSERT_TRUE(files.PrintCurrentPage(*printer, false));
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray earlier = file.readAll();
        file.close();

        shown.clear();
        {
            const testsupport::FileSizeLimit full(std::uint64_t(earlier.size()) / 2);
            EXPECT_FALSE(files.PrintCurrentPage(*printer, false));
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("The disk is full.")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(pdf)) << shown[0].toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
        file.close();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("page.pdf") });
    }
}

// The user went through the pages of a minimised analyser log from the Pages menu: the
// Spreadsheet page was never drawn, and its printout still names the channel of every column.
TEST_F(PrintCommandsTest, SpreadsheetPrintoutNamesItsChannelsThoughThePageWasNeverShown)
{
    const QString path = TempPath() + QStringLiteral("/Data1.dat");
    ASSERT_TRUE(QFile::copy(LogStoreFixture("trends-events.dat"), path));
    logs.opening().DropFiles({ path });
    ASSERT_EQ(logs.logWindows().size(), 1);
    TVen* log = logs.logWindows().front();
    window.MdiArea->subWindowList().front()->showMinimized();
    for (int page = 0; page < LogPage::Count; ++page)
        if (log->HojaPestanyas->isTabVisible(page)) {
            log->HojaPestanyas->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
    log->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
    const QString pdf = TempPath() + QStringLiteral("/sheet.pdf");
    auto printer = testsupport::makePdfPrinter(pdf);
    ASSERT_TRUE(files.PrintCurrentPage(*printer, false));
    const auto pages = testsupport::readPdfWords(pdf);
    ASSERT_FALSE(pages.empty());

    // The word left of each series head on its line: "L1N(V) Min", "L1(A) Avg", "Total Max";
    // the groups that do not fit beside the others follow on pages of their own, each page's
    // heads after the last page's.
    std::map<std::pair<int, int>, std::vector<std::pair<double, QString>>> namesByLine;
    QStringList fixedHeads;
    for (const testsupport::PdfPage& page : pages) {
        const auto& words = page.words;
        for (const testsupport::PdfWord& head : words) {
            if (head.text != QStringLiteral("Min") && head.text != QStringLiteral("Avg") &&
                head.text != QStringLiteral("Max"))
                continue;
            const testsupport::PdfWord* name = nullptr;
            for (const testsupport::PdfWord& w : words)
                if (std::abs(w.box.top() - head.box.top()) < 1 &&
                    w.box.right() <= head.box.left() &&
                    (!name || w.box.right() > name->box.right()))
                    name = &w;
            namesByLine[{ int(std::lround(head.box.top())), head.page }].emplace_back(
                head.box.left(), name ? name->text : QString());
        }
        if (page.words.front().page == 1)
            for (const testsupport::PdfWord& w : words)
                if (w.text == QStringLiteral("Date") || w.text == QStringLiteral("Function"))
                    fixedHeads << w.text;
    }
    std::map<int, QStringList> lineOf;
    for (auto& [at, names] : namesByLine) {
        std::sort(names.begin(), names.end());
        for (const auto& name : names)
            lineOf[at.first] << name.second;
    }
    std::vector<std::string> lines;
    for (const auto& [top, line] : lineOf)
        lines.push_back(line.join(QLatin1Char(' ')).toStdString());
    const auto thrice = [](std::initializer_list<const char*> names) {
        std::string heads;
        for (const char* name : names)
            for (int series = 0; series < 3; ++series) {
                if (!heads.empty())
                    heads += ' ';
                heads += name;
            }
        return heads;
    };
    EXPECT_EQ(lines,
        (std::vector<std::string> { thrice({ "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)" }),
            thrice({ "L1(A)", "L2(A)", "L3(A)", "N(A)", "Total" }) }));
    EXPECT_EQ(fixedHeads, (QStringList { QStringLiteral("Date"), QStringLiteral("Function") }));
}

// A long Spreadsheet printout shows its progress and hears the user while it counts its pages
// and while it prints them: Cancel, Escape and the close button each stop it, and the file it
// was printing to keeps what it held, with nothing left beside it.
TEST_F(PrintCommandsTest, ASpreadsheetPrintoutCancelledKeepsTheEarlierFile)
{
    TVen* log = openSheet(6000);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->IndiceHoja(), LogPage::Spreadsheet);
    std::vector<QString> shown;
    files.ShowError = [&](const QString& text) { shown.push_back(text); };
    using Stop = std::function<void(print::PrintProgressDialog&)>;
    const std::pair<const char*, Stop> stops[] = {
        { "Cancel", [](print::PrintProgressDialog& d) { d.cancelButton()->click(); } },
        { "Escape", [](print::PrintProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); } },
        { "close button", [](print::PrintProgressDialog& d) { d.close(); } },
    };
    for (const bool whilePrinting : { false, true })
        for (const auto& [how, stop] : stops) {
            SCOPED_TRACE(testing::Message() << how << (whilePrinting ? " printing" : " counting"));
            const QString folder = TempPath() + QStringLiteral("/%1%2").arg(how).arg(whilePrinting);
            const QString pdf = earlierFile(folder);
            auto printer = testsupport::makePdfPrinter(pdf);
            QString statusAtStop;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto* dialog =
                    qobject_cast<print::PrintProgressDialog*>(QApplication::activeModalWidget());
                if (!dialog || dialog->cancelRequested() ||
                    dialog->statusLabel()->text().startsWith(QStringLiteral("Printing page")) !=
                        whilePrinting)
                    return;
                statusAtStop = dialog->statusLabel()->text();
                stop(*dialog);
                EXPECT_TRUE(dialog->isVisible()); // until the document is dropped
            });
            watch.start(0);
            EXPECT_FALSE(files.PrintCurrentPage(*printer, false));
            watch.stop();
            EXPECT_FALSE(statusAtStop.isEmpty());
            EXPECT_EQ(contentOf(pdf), "earlier");
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                QStringList { QStringLiteral("sheet.pdf") });
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(printer->outputFileName(), pdf);
        }
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
}

// A Spreadsheet printout of a From/To range that holds no record (inside a stretch between two
// records ten minutes apart, or one instant there) prints nothing over the chosen file and says
// why, in English and in German; a range whose edge meets a record prints it.
TEST_F(PrintCommandsTest, APrintoutOfARangeWithoutRecordsKeepsTheFileAndSaysWhy)
{
    TVen* log = openDay();
    ASSERT_NE(log, nullptr);
    const wzdgen::LogSpec spec; // openDay's start and interval
    const double record = wzdgen::RecordTime(spec, 10);
    const double next = wzdgen::RecordTime(spec, 11);
    constexpr double millisecond = 1.0 / 86'400'000;
    constexpr double minute = 1.0 / 1440;
    struct Case {
        const char* name;
        double from, to;
        bool printed;
    };
    const Case cases[] = {
        { "between two records", record + minute, record + 9 * minute, false },
        { "one instant between two records", record + 5 * minute, record + 5 * minute, false },
        { "a millisecond off both records", record + millisecond, next - millisecond, false },
        { "one instant on a record", record, record, true },
        { "ending on a record", record - 5 * minute, record, true },
        { "starting on a record", next, next + 5 * minute, true },
    };
    for (const bool german : { false, true }) {
        std::optional<GermanMessages> messages;
        if (german)
            messages.emplace(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
        const std::string why = german ? "enthält keine Datensätze: Es gibt nichts zu drucken."
                                       : "holds no records: there is nothing to print.";
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (german ? ", German" : ""));
            // The range is chosen on a page of charts; the Spreadsheet page prints it.
            log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
            SetTimeRangePicker(*window.DtpFromDate, *window.DtpFromTime, c.from);
            SetTimeRangePicker(*window.DtpToDate, *window.DtpToTime, c.to);
            window.BtnApplyTime->trigger();
            log->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
            ASSERT_NEAR(log->RangeStart, c.from, millisecond / 2);
            ASSERT_NEAR(log->RangeEnd, c.to, millisecond / 2);
            const QString pdf = earlierFile(TempPath() + QStringLiteral("/range"));
            auto printer = testsupport::makePdfPrinter(pdf);
            testing::internal::CaptureStderr();
            EXPECT_EQ(files.PrintCurrentPage(*printer, false), c.printed);
            const std::string said = testing::internal::GetCapturedStderr();
            if (c.printed) {
                EXPECT_EQ(testsupport::pdfInfoField(pdf, QStringLiteral("Pages")).toInt(), 1);
                EXPECT_EQ(said.find(why), std::string::npos) << said;
            } else {
                EXPECT_EQ(contentOf(pdf), "earlier");
                EXPECT_NE(said.find(why), std::string::npos) << said;
            }
            EXPECT_EQ(
                QDir(TempPath() + QStringLiteral("/range")).entryList(QDir::Files | QDir::Hidden),
                QStringList { QStringLiteral("sheet.pdf") });
        }
    }
}

// A printout of many pages says how many before the first is printed; declined, it prints
// nothing and keeps the earlier file; agreed, it prints as many as it said.
TEST_F(PrintCommandsTest, APrintoutOfManyPagesSaysHowManyFirst)
{
    TVen* log = openSheet(500);
    ASSERT_NE(log, nullptr);
    std::vector<int> asked;
    bool agree = true;
    files.ConfirmPages = [&](int pages) {
        asked.push_back(pages);
        return agree;
    };
    const QString pdf = earlierFile(TempPath() + QStringLiteral("/many"));
    auto printer = testsupport::makePdfPrinter(pdf);
    files.ManyPages = 1;
    ASSERT_TRUE(files.PrintCurrentPage(*printer, false));
    ASSERT_EQ(asked.size(), 1u);
    const int pages = asked.front();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(testsupport::pdfInfoField(pdf, QStringLiteral("Pages")).toInt(), pages);

    struct Case {
        int manyPages;
        bool agree;
        bool asked, printed;
    };
    for (const Case& c : { Case { pages + 1, false, false, true },
             Case { pages, false, true, false }, Case { pages, true, true, true } }) {
        SCOPED_TRACE(testing::Message() << c.manyPages << " " << c.agree);
        const QString earlier = earlierFile(TempPath() + QStringLiteral("/case"));
        printer = testsupport::makePdfPrinter(earlier);
        files.ManyPages = c.manyPages;
        agree = c.agree;
        asked.clear();
        EXPECT_EQ(files.PrintCurrentPage(*printer, false), c.printed);
        EXPECT_EQ(asked, c.asked ? std::vector<int> { pages } : std::vector<int> {});
        if (c.printed)
            EXPECT_EQ(testsupport::pdfInfoField(earlier, QStringLiteral("Pages")).toInt(), pages);
        else
            EXPECT_EQ(contentOf(earlier), "earlier");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(PrintCommandsTest, ReportDialogsOkPrintsTheReportAndCloses)
{
    TVen* log = openDay();
    ASSERT_NE(log, nullptr);
    window.ViewLegend->setChecked(false);
    const QString pdf = TempPath() + QStringLiteral("/report.pdf");
    bool legendWhilePrinting = false;
    report.AskPrinter = [&](QPrinter& printer) {
        testsupport::setUpPdfPrinter(printer, pdf, QPageLayout::Portrait);
        legendWhilePrinting = window.ViewLegend->isChecked();
        return true;
    };
    print::TDlgReport* dialog = report.PrepareDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->CBSummary->setChecked(true);
    dialog->CBVoltsAmps->setChecked(true);
    dialog->CBStatistics->setChecked(true);
    dialog->ComboVA->setCurrentIndex(dialog->ComboVA->findText("1 day"));
    ASSERT_GE(dialog->ComboVA->currentIndex(), 0);
    dialog->BotonOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(window.ViewLegend->isChecked());
    EXPECT_FALSE(legendWhilePrinting); // asked before the report checks it
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Summary"))) << text.toStdString();
    // The Summary page's grids reach paper.
    EXPECT_TRUE(text.contains(QStringLiteral("DREXO 6280"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Voltage"))) << text.toStdString();
    EXPECT_GE(testsupport::pdfInfoField(pdf, QStringLiteral("Pages")).toInt(), 2);
    // The Statistics page was never shown: its histogram still counts the log's values.
    ASSERT_NE(log->Statistics, nullptr);
    const platform::Chart& histogram = *log->Statistics->GrStatistics;
    ASSERT_GT(histogram.seriesCount(), 0);
    EXPECT_GT(histogram.series(0).count(), 0u);

    // A cancelled print dialog prints nothing and keeps the report dialog for another try.
    const QString cancelled = TempPath() + QStringLiteral("/cancelled.pdf");
    report.AskPrinter = [&](QPrinter& printer) {
        testsupport::setUpPdfPrinter(printer, cancelled);
        return false;
    };
    report.PrepareDialog()->setResult(QDialog::Rejected);
    dialog->BotonOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(dialog->BotonOK->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(cancelled));
}

// Escape while the report prints over an earlier PDF: the earlier file is kept whole, and
// nothing of the dropped document stays beside it.
TEST_F(PrintCommandsTest, AReportCancelledOverAnEarlierFileKeepsIt)
{
    ASSERT_NE(openDay(), nullptr);
    const QString folder = TempPath() + QStringLiteral("/reports");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile earlier(folder + QStringLiteral("/report.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    report.AskPrinter = [&](QPrinter& printer) {
        testsupport::setUpPdfPrinter(printer, earlier.fileName(), QPageLayout::Portrait);
        // Heard at the report's first return to the event loop.
        QTimer::singleShot(
            0, &report.Dialog(), [this] { QTest::keyClick(&report.Dialog(), Qt::Key_Escape); });
        return true;
    };
    print::TDlgReport* dialog = report.PrepareDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->CBSummary->setChecked(true);
    dialog->CBVoltsAmps->setChecked(true);
    dialog->setResult(QDialog::Rejected);
    dialog->BotonOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected); // the dialog stays for another try
    EXPECT_EQ(dialog->lblStatus->text(),
        QStringLiteral("The report was cancelled; nothing was printed."));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("report.pdf") });
    // The printer still names the user's file for the next report.
    EXPECT_EQ(report.Printer().outputFileName(), earlier.fileName());
}

TEST_F(PrintCommandsTest, En50160OkOpensTheWrittenReportAndClosesTheDialog)
{
    TVen* log = openDay();
    ASSERT_NE(log, nullptr);
    std::vector<QUrl> opened;
    report.En50160().setOpener([&](const QUrl& file) {
        opened.push_back(file);
        return true;
    });
    print::TDlgReport* dialog = report.PrepareDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->ReportTabs->setCurrentIndex(1);
    dialog->RBOpenReport->setChecked(true);
    dialog->BotonOK->click();
    EXPECT_FALSE(dialog->BotonOK->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !report.En50160().Running(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral(".rtf")));
    EXPECT_TRUE(QFileInfo::exists(opened[0].toLocalFile()));
    // The next showing may start another.
    EXPECT_TRUE(report.PrepareDialog()->BotonOK->isEnabled());
}

TEST_F(PrintCommandsTest, En50160ClosedMidRunOpensNothingAndKeepsOkOffUntilItEnds)
{
    TVen* log = openDay();
    ASSERT_NE(log, nullptr);
    std::vector<QUrl> opened;
    report.En50160().setOpener([&](const QUrl& file) {
        opened.push_back(file);
        return true;
    });
    print::TDlgReport* dialog = report.PrepareDialog();
    dialog->ReportTabs->setCurrentIndex(1);
    dialog->RBOpenReport->setChecked(true);
    dialog->BotonOK->click();
    dialog->BotonCancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    if (report.En50160().Running()) {
        EXPECT_FALSE(report.PrepareDialog()->BotonOK->isEnabled());
    }
    ASSERT_TRUE(WaitUntil([&] { return !report.En50160().Running(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
}

TEST_F(PrintCommandsTest, En50160WriteErrorKeepsTheDialogForAnotherFolder)
{
    TVen* log = openDay();
    ASSERT_NE(log, nullptr);
    QFile plain(TempPath() + QStringLiteral("/plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    std::vector<QString> told;
    report.En50160().setMessenger([&](const QString& text) { told.push_back(text); });
    report.En50160().setFileChooser([&](const QString&, const QString&) {
        return plain.fileName() + QStringLiteral("/report.rtf"); // a file is no folder
    });
    print::TDlgReport* dialog = report.PrepareDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setResult(QDialog::Rejected);
    dialog->ReportTabs->setCurrentIndex(1);
    dialog->RBSaveReport->setChecked(true);
    dialog->BotonOK->click();
    ASSERT_TRUE(WaitUntil([&] { return !report.En50160().Running(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(dialog->BotonOK->isEnabled());
}

} // namespace
