#include "FakePrintedLog.h"
#include "platform/chart/ChartSeries.h"
#include "print/PagePrinter.h"
#include "print/PainterCanvas.h"
#include "tests/support/PdfTestPrinter.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

void fillChart(platform::Chart& chart, const QString& name)
{
    platform::ChartSeries& series = chart.addSeries(platform::SeriesKind::Line);
    series.setTitle(name);
    std::vector<double> x, y;
    for (int i = 0; i < 500; ++i) {
        x.push_back(i);
        y.push_back(230 + 5 * std::sin(i / 40.0));
    }
    series.setData(std::move(x), std::move(y));
    chart.leftAxis().setTitle(QStringLiteral("Volts"));
}

} // namespace

// A chart page on a real PDF: one landscape A4 page whose words carry the log's time range
// in the title, the file name in the header, and the charts' own texts as text.
TEST(PdfPrintout, ChartPageIsOneLandscapePageWithTitleAndChartsAsText)
{
    QTemporaryDir dir;
    // LUMARIX_KEEP_PDF=1 keeps the file for a look.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("LUMARIX_KEEP_PDF"));
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    FakePrintedLog log;
    fillChart(log.addChart(LogPage::VoltsAmps, 0), QStringLiteral("V1 avg"));
    fillChart(log.addChart(LogPage::VoltsAmps, 1), QStringLiteral("V2 avg"));
    auto printer = testsupport::makePdfPrinter(path);
    printer->setDocName(QStringLiteral("Power Quality Monitor report"));
    print::PrintTexts texts;
    texts.frame.now = QStringLiteral("12/05/2026 10:00:00");
    {
        print::PainterCanvas canvas(*printer);
        ASSERT_TRUE(canvas.isActive());
        canvas.setFontFamily(QStringLiteral("Arial"));
        print::PagePrinter(canvas, log, texts).printPage(LogPage::VoltsAmps);
        ASSERT_TRUE(canvas.finish());
    }
    EXPECT_EQ(testsupport::pdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(testsupport::pdfInfoField(path, QStringLiteral("Page size"))
                    .startsWith(QStringLiteral("842 x 595")));
    EXPECT_EQ(testsupport::pdfInfoField(path, QStringLiteral("Title")),
        QStringLiteral("Power Quality Monitor report"));

    const QString words = testsupport::runPdfTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    for (const QString& word : { texts.dateTime(log.start).section(QLatin1Char(' '), 0, 0),
             texts.dateTime(log.end).section(QLatin1Char(' '), 0, 0), QStringLiteral("feeder.wzd"),
             QStringLiteral("Volts"), QStringLiteral("Page2.") })
        EXPECT_TRUE(words.contains(QStringLiteral(">") + word + QStringLiteral("<")))
            << word.toStdString();
    // The title sits centred near the top: its first word lies within the upper tenth.
    const QRegularExpression titleWord(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>Page2\\.<"));
    const auto match = titleWord.match(words);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_LT(match.captured(1).toDouble(), 595 * 0.1);
    if (!dir.autoRemove())
        std::printf("kept %s\n", qPrintable(path));
}
