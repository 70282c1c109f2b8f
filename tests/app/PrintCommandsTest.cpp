// "Print current page" and "Print report" through the main window over a made one-day log,
// printed to PDF files in place of the print dialog's printer.
#include "OpenLogMainWindowTest.h"

#include "app/PageFileCommands.h"
#include "app/ReportCommand.h"
#include "platform/chart/Chart.h"
#include "print/TDlgReport.h"
#include "stats/StatsPage.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>

#include <gtest/gtest.h>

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
