#include "print/PagePrinter.h"
#include "FakePrintedLog.h"
#include "print/RecordingCanvas.h"

#include <gtest/gtest.h>

using print::DrawnItem;
using print::pixel;
using print::PrintedGrid;
using print::PrintedText;
using print::RecordingCanvas;

namespace {

print::PrintTexts texts()
{
    print::PrintTexts t;
    t.frame.now = QStringLiteral("now");
    return t;
}

std::vector<QString> chartTitles(const RecordingCanvas& canvas)
{
    std::vector<QString> titles;
    for (const DrawnItem& item : canvas.itemsOf(DrawnItem::Chart))
        titles.push_back(item.text);
    return titles;
}

// The texts of one grid drawn, in drawing order.
std::vector<QString> textsStartingWith(const RecordingCanvas& canvas, const QString& prefix)
{
    std::vector<QString> found;
    for (const DrawnItem& item : canvas.itemsOf(DrawnItem::Text))
        if (item.text.startsWith(prefix))
            found.push_back(item.text);
    return found;
}

} // namespace

TEST(ChartPagePrintout, VisibleChartsShareTheBandWithoutGapsInPanelOrder)
{
    FakePrintedLog log;
    log.addChart(LogPage::Power, 0);
    log.addChart(LogPage::Power, 1, false);
    log.addChart(LogPage::Power, 2);
    log.addChart(LogPage::Power, 5);
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter printer(canvas, log, texts());
    ASSERT_TRUE(printer.printPage(LogPage::Power));

    EXPECT_EQ(chartTitles(canvas), (std::vector<QString> { "c8.0", "c8.2", "c8.5" }));
    const auto charts = canvas.itemsOf(DrawnItem::Chart);
    EXPECT_EQ(charts.front().y, pixel(0.095 * 1400));
    EXPECT_EQ(charts.back().bottom,
        pixel(3 * pixel(0.88 * 1400) / 3 - 0.002 * pixel(0.88 * 1400) + pixel(0.095 * 1400)));
    // Equal heights up to the pixel the integer division drops; one picture size, cell 0's.
    const QSize logical(
        1000, int(1000.0 * (charts[0].bottom - charts[0].y) / (charts[0].right - charts[0].x)));
    for (const DrawnItem& chart : charts) {
        EXPECT_NEAR(chart.bottom - chart.y, charts[0].bottom - charts[0].y, 1);
        EXPECT_EQ(chart.logical, logical);
    }
    // Each chart's edges are masked: two white bars per cell.
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Fill).size(), 6u);
    // The title shows the time range, not a zoomed window.
    const QString title = printer.pageTitle(LogPage::Power);
    EXPECT_EQ(title,
        QStringLiteral("Page8. From ") + texts().dateTime(log.start) + QStringLiteral(" To ") +
            texts().dateTime(log.end));
    EXPECT_NE(canvas.findText(title), nullptr);
}

TEST(ChartPagePrintout, PanelWithoutVisibleChartPrintsTheHeaderAlone)
{
    FakePrintedLog log;
    log.addChart(LogPage::Energy, 0, false);
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter(canvas, log, texts()).printPage(LogPage::Energy);
    EXPECT_TRUE(canvas.itemsOf(DrawnItem::Chart).empty());
    EXPECT_NE(canvas.findText(QStringLiteral("feeder.wzd")), nullptr);
}

TEST(ChartPagePrintout, FrequencyUnbalanceConsidersOnlyItsFirstTwoCharts)
{
    FakePrintedLog log;
    for (int i = 0; i < 4; ++i)
        log.addChart(LogPage::FreqUnbal, i, i != 0);
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter(canvas, log, texts()).printPage(LogPage::FreqUnbal);
    EXPECT_EQ(chartTitles(canvas), (std::vector<QString> { "c7.1" }));
    // One chart fills the whole band.
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Chart)[0].y, pixel(0.095 * 1400));
}

TEST(ChartPagePrintout, DipsSwellsPrintsWholeDipGridAndFourBySixOfSwells)
{
    FakePrintedLog log;
    log.addChart(LogPage::DipsSwells, 0);
    log.grids[PrintedGrid::Dips] = std::vector<QStringList>(7, QStringList(8, QStringLiteral("d")));
    log.grids[PrintedGrid::Swells] =
        std::vector<QStringList>(9, QStringList(9, QStringLiteral("s")));
    log.grids[PrintedGrid::Dips][0][0] = QStringLiteral("corner");
    log.grids[PrintedGrid::Dips][2][1] = QStringLiteral("plain");
    log.grids[PrintedGrid::Dips][6][7] = QString(); // empty cells print too
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter(canvas, log, texts()).printPage(LogPage::DipsSwells);

    EXPECT_EQ(textsStartingWith(canvas, QStringLiteral("d")).size(), 56u - 3);
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Text).size() -
            textsStartingWith(canvas, QStringLiteral("s")).size(),
        56u + 6);
    EXPECT_EQ(textsStartingWith(canvas, QStringLiteral("s")).size(), 24u);
    const DrawnItem* corner = canvas.findText(QStringLiteral("corner"));
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->bold);
    EXPECT_EQ(corner->fontSize, 7);
    const DrawnItem* plain = canvas.findText(QStringLiteral("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->bold);
    EXPECT_EQ(QPoint(plain->x, plain->y), QPoint(pixel(0.095 * 2000), pixel(0.83 * 1400)));
    const DrawnItem chart = canvas.itemsOf(DrawnItem::Chart).at(0);
    EXPECT_EQ(QRect(QPoint(chart.x, chart.y), QPoint(chart.right, chart.bottom)),
        QRect(QPoint(1400 / 25, 140), QPoint(2000 - 1400 / 25, pixel(2.0 / 3.0 * 1400 + 140))));
}

TEST(ChartPagePrintout, RapidVoltageChangesUsesThePortraitHeaderOnALandscapePage)
{
    FakePrintedLog log;
    log.addChart(LogPage::RVC, 0);
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter(canvas, log, texts()).printPage(LogPage::RVC);
    // Portrait header: four boxes (date, page, file, border).
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Rect).size(), 4u);
    const int y0 = pixel(90 + 0.03 * 1400);
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Chart).at(0).y, pixel(1.1 * y0));
}

TEST(StatisticsPrintout, BlocksSitSideBySideAndKeepBlankRows)
{
    FakePrintedLog log;
    log.addChart(LogPage::Statistics, 0);
    log.fillGrid(PrintedGrid::Statistics, 12, QStringLiteral("st"));
    log.fillGrid(PrintedGrid::Maxs, 3, QStringLiteral("mx")); // fewer than five extremes
    log.fillGrid(PrintedGrid::Mins, 6, QStringLiteral("mn"));
    log.texts[PrintedText::LabelTablaMaxs] = QStringLiteral("Upper extreme values");
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter(canvas, log, texts()).PrintStatisticsPage();

    const DrawnItem* row0 = canvas.findText(QStringLiteral("stL0"));
    const DrawnItem* row8 = canvas.findText(QStringLiteral("stL8"));
    const DrawnItem* row11 = canvas.findText(QStringLiteral("stV11"));
    ASSERT_TRUE(row0 && row8 && row11);
    EXPECT_EQ(row8->y, row0->y);
    EXPECT_EQ(row8->x, pixel(0.31 * 2000));
    EXPECT_EQ(row11->x, pixel(0.41 * 2000));
    EXPECT_EQ(row11->y, pixel((0.79 + 0.02 * 3) * 1400));
    EXPECT_TRUE(row8->bold);
    EXPECT_FALSE(row11->bold);
    const DrawnItem* maxHead = canvas.findText(QStringLiteral("mxV0"));
    const DrawnItem* maxRow = canvas.findText(QStringLiteral("mxL1"));
    ASSERT_TRUE(maxHead && maxRow);
    EXPECT_TRUE(maxHead->bold);
    EXPECT_FALSE(maxRow->bold);
    EXPECT_EQ(canvas.findText(QStringLiteral("Upper extreme values"))->y, pixel(0.76 * 1400));
    // Rows 3 to 5 of the short grid print as blank texts at their own heights.
    int blankAtMaxColumn = 0;
    for (const DrawnItem& item : canvas.itemsOf(DrawnItem::Text))
        if (item.x == pixel(0.51 * 2000) && item.text.isEmpty())
            ++blankAtMaxColumn;
    EXPECT_EQ(blankAtMaxColumn, 3);
}

TEST(SummaryPrintout, MeasurementRowsFollowTheInstrumentType)
{
    struct Case {
        char type;
        int first;
        int last;
    };
    for (const Case& c : { Case { 'F', 1, 8 }, Case { '3', 1, 8 }, Case { '1', 1, 11 },
             Case { '5', 0, 21 }, Case { '4', 0, 8 } }) {
        FakePrintedLog log;
        log.type = c.type;
        log.fillGrid(PrintedGrid::MeasSummary, 22, QStringLiteral("ms"));
        RecordingCanvas canvas(1400, 2000);
        print::PagePrinter(canvas, log, texts()).PrintSummaryPage();
        std::vector<QString> expected;
        for (int row = c.first; row <= c.last; ++row)
            expected.push_back(QStringLiteral("msL%1").arg(row));
        EXPECT_EQ(textsStartingWith(canvas, QStringLiteral("msL")), expected) << c.type;
        EXPECT_EQ(canvas.pageNumber(), 2) << c.type;
    }
}

TEST(SummaryPrintout, LayoutOfTheFirstPageAndMemoLines)
{
    FakePrintedLog log;
    log.fillGrid(PrintedGrid::InstInfo, 2, QStringLiteral("in")); // row 2 missing: printed empty
    log.texts[PrintedText::GBInstInfo] = QStringLiteral("Instrument Information");
    log.texts[PrintedText::LabelNotes] = QStringLiteral("Notes");
    log.texts[PrintedText::MemoNotes] = QStringLiteral("one\ntwo\nthree");
    RecordingCanvas canvas(1400, 2000);
    print::PagePrinter(canvas, log, texts()).PrintSummaryPage();

    const int L = pixel(0.95 * 22); // text height at size 11 on the recording canvas
    const int header = pixel(90 + 0.03 * 2000);
    const DrawnItem* heading = canvas.findText(QStringLiteral("Instrument Information"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->y, header + L);
    EXPECT_TRUE(heading->bold);
    EXPECT_EQ(heading->fontSize, 11);
    const DrawnItem* row0 = canvas.findText(QStringLiteral("inL0"));
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(row0->y, header + 3 * L);
    EXPECT_EQ(row0->x, pixel(0.07 * 1400));
    EXPECT_EQ(canvas.findText(QStringLiteral("inV1"))->x, pixel(0.31 * 1400));

    const DrawnItem* notes = canvas.findText(QStringLiteral("Notes"));
    const DrawnItem* one = canvas.findText(QStringLiteral("one"));
    const DrawnItem* three = canvas.findText(QStringLiteral("three"));
    ASSERT_TRUE(notes && one && three);
    EXPECT_EQ(one->y, notes->y);
    EXPECT_EQ(three->y, notes->y + 2 * L);
    EXPECT_EQ(three->page, 1);
}

TEST(SummaryPrintout, AnalyserLogOnLandscapeMovesEventsToAThirdPage)
{
    for (const bool landscape : { false, true }) {
        FakePrintedLog log;
        log.type = '5';
        log.texts[PrintedText::GBEventsSummary] = QStringLiteral("Events Summary");
        RecordingCanvas canvas(landscape ? 2000 : 1400, landscape ? 1400 : 2000);
        print::PagePrinter(canvas, log, texts()).PrintSummaryPage();
        EXPECT_EQ(canvas.pageNumber(), landscape ? 3 : 2);
        EXPECT_EQ(canvas.findText(QStringLiteral("Events Summary"))->page, landscape ? 3 : 2);
    }
}

TEST(SummaryPrintout, LongMemoContinuesOnANewPageInsteadOfRunningOff)
{
    FakePrintedLog log;
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("line%1").arg(i);
    log.texts[PrintedText::MemoNotes] = lines.join(QLatin1Char('\n'));
    RecordingCanvas canvas(1400, 2000);
    print::PagePrinter(canvas, log, texts()).PrintSummaryPage();
    for (const DrawnItem& item : canvas.itemsOf(DrawnItem::Text))
        EXPECT_LE(item.bottom, pixel(0.98 * 2000)) << item.text.toStdString();
    EXPECT_EQ(canvas.findText(QStringLiteral("line119"))->page, 2);
    EXPECT_EQ(canvas.pageNumber(), 3);
}
