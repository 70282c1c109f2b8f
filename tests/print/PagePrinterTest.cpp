/*
 * Prints whole log pages and the summary from a FakePrintedLog onto a RecordingCanvas, then checks
 * which cells and charts were drawn, where, and on which page. The first tests use large round
 * page sizes, where positions can be worked out as fractions of width and height. The later ones
 * repeat the layouts on real paper proportions and check relations instead: nothing overlaps,
 * leaves the border or gets lost. Grid cells carry a prefix with their row number, so a recorded
 * text can be traced back to its cell.
 */
#include "print/PagePrinter.h"
#include "FakePrintedLog.h"
#include "print/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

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

// A recorded chart carries its title as text, so the "c<page>.<index>" titles given by addChart
// tell which charts were drawn and in which order.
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
    // All texts of all pages are searched, header included, so a prefix must not match the start
    // of a header text.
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
    // Chart 1 exists but is hidden, and 3 and 4 do not exist. Neither kind may leave a hole: the
    // three others share the band as cells 0, 1 and 2.
    log.addChart(LogPage::Power, 1, false);
    log.addChart(LogPage::Power, 2);
    log.addChart(LogPage::Power, 5);
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter printer(canvas, log, texts());
    ASSERT_TRUE(printer.printPage(LogPage::Power));

    EXPECT_EQ(chartTitles(canvas), (std::vector<QString> { "c8.0", "c8.2", "c8.5" }));
    const auto charts = canvas.itemsOf(DrawnItem::Chart);
    // The cells must span the whole band: the first starts at 133, and the last ends at 1232 -
    // 2.464 + 133, about 1362.5.
    EXPECT_EQ(charts.front().y, pixel(0.095 * 1400));
    EXPECT_EQ(charts.back().bottom,
        pixel(3 * pixel(0.88 * 1400) / 3 - 0.002 * pixel(0.88 * 1400) + pixel(0.095 * 1400)));
    // Equal heights up to the pixel the integer division drops; one picture size, cell 0's.
    const QSize logical(
        1000, int(1000.0 * (charts[0].bottom - charts[0].y) / (charts[0].right - charts[0].x)));
    for (const DrawnItem& chart : charts) {
        // The band's 1232 pixels do not divide by three. With cells starting at offsets 0, 410 and
        // 821, the first chart comes out one pixel lower than the others. The shared logical size
        // keeps their contents at the same scale all the same.
        EXPECT_NEAR(chart.bottom - chart.y, charts[0].bottom - charts[0].y, 1);
        EXPECT_EQ(chart.logical, logical);
    }
    // Each chart's edges are masked: two white bars per cell.
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Fill).size(), 6u);
    // The title shows the time range, not a zoomed window.
    const QString title = printer.pageTitle(LogPage::Power);
    // The caption comes from pageCaption and the two times from rangeStart and rangeEnd of the
    // log.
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
    // With no visible chart there is no cell to compute, and the page still has to come out with
    // its header.
    print::PagePrinter(canvas, log, texts()).printPage(LogPage::Energy);
    EXPECT_TRUE(canvas.itemsOf(DrawnItem::Chart).empty());
    EXPECT_NE(canvas.findText(QStringLiteral("feeder.wzd")), nullptr);
}

TEST(ChartPagePrintout, FrequencyUnbalanceConsidersOnlyItsFirstTwoCharts)
{
    FakePrintedLog log;
    // Chart 0 is hidden and 1 to 3 are shown. Only chart 1 may print, because 2 and 3 lie outside
    // the first two even though they are visible.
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
    // No row count on screen is set, so the default of 7 dip rows and 4 swell rows applies. The
    // swells grid is larger than what prints, 9 by 9, to show that the rest is left out.
    log.grids[PrintedGrid::Dips] = std::vector<QStringList>(7, QStringList(8, QStringLiteral("d")));
    log.grids[PrintedGrid::Swells] =
        std::vector<QStringList>(9, QStringList(9, QStringLiteral("s")));
    log.grids[PrintedGrid::Dips][0][0] = QStringLiteral("corner");
    log.grids[PrintedGrid::Dips][2][1] = QStringLiteral("plain");
    log.grids[PrintedGrid::Dips][6][7] = QString(); // empty cells print too
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter(canvas, log, texts()).printPage(LogPage::DipsSwells);

    // Of the 56 dip cells three were changed above to texts that do not start with "d", which
    // leaves 53.
    EXPECT_EQ(textsStartingWith(canvas, QStringLiteral("d")).size(), 56u - 3);
    // Counts every text but the swells: 56 dip cells, the empty one among them, and six texts of
    // the header. A skipped empty cell would make it 61.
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
    // Row 2 stands at 0.83 of the height. Rows are 0.02 apart, 28 pixels here, so row 0 is at 0.79
    // and row 6 at 0.91.
    EXPECT_EQ(QPoint(plain->x, plain->y), QPoint(pixel(0.095 * 2000), pixel(0.83 * 1400)));
    const DrawnItem chart = canvas.itemsOf(DrawnItem::Chart).at(0);
    // The chart leaves 1400 / 25 = 56 pixels free on either side and ends near 1073, above the
    // first table row at 0.79 · 1400 = 1106.
    EXPECT_EQ(QRect(QPoint(chart.x, chart.y), QPoint(chart.right, chart.bottom)),
        QRect(QPoint(1400 / 25, 140), QPoint(2000 - 1400 / 25, pixel(2.0 / 3.0 * 1400 + 140))));
}

// The row of events without a known voltage is printed where the grid on screen has it: below
// the dips' classes, and below the swells' within the dips' rows.
TEST(ChartPagePrintout, DipsSwellsPrintsTheRowsOfEventsWithoutAKnownVoltage)
{
    struct Case {
        int dipRows, swellRows;
        std::size_t dips, swells; // cells printed
    };
    // Each grid grows on its own: an eighth dip row adds 8 cells to the 56, a fifth swell row adds
    // 6 to the 24.
    for (const Case& c : { Case { 7, 4, 56, 24 }, Case { 8, 4, 64, 24 }, Case { 7, 5, 56, 30 },
             Case { 8, 5, 64, 30 } }) {
        SCOPED_TRACE(std::to_string(c.dipRows) + "/" + std::to_string(c.swellRows));
        FakePrintedLog log;
        log.addChart(LogPage::DipsSwells, 0);
        log.grids[PrintedGrid::Dips] =
            std::vector<QStringList>(std::size_t(c.dipRows), QStringList(8, QStringLiteral("d")));
        log.grids[PrintedGrid::Swells] =
            std::vector<QStringList>(std::size_t(c.swellRows), QStringList(6, QStringLiteral("s")));
        // Still starts with "d", so the marked cell stays within the count of dips below.
        log.grids[PrintedGrid::Dips].back()[0] = QStringLiteral("dlast");
        log.rowsOnScreen = { { PrintedGrid::Dips, c.dipRows },
            { PrintedGrid::Swells, c.swellRows } };
        RecordingCanvas canvas(2000, 1400);
        print::PagePrinter(canvas, log, texts()).printPage(LogPage::DipsSwells);
        EXPECT_EQ(textsStartingWith(canvas, QStringLiteral("d")).size(), c.dips);
        EXPECT_EQ(textsStartingWith(canvas, QStringLiteral("s")).size(), c.swells);
        const DrawnItem* last = canvas.findText(QStringLiteral("dlast"));
        ASSERT_NE(last, nullptr);
        // The eighth row goes one step of 0.02 below the seventh, and the rows above it keep their
        // places.
        EXPECT_EQ(last->y, pixel((c.dipRows == 8 ? 0.93 : 0.91) * 1400));
    }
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
    // The chart's place follows from the height of the header, not from the band used on other
    // pages: the header ends at 132, and the chart starts a tenth lower, near 145.
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Chart).at(0).y, pixel(1.1 * y0));
}

TEST(StatisticsPrintout, BlocksSitSideBySideAndKeepBlankRows)
{
    FakePrintedLog log;
    log.addChart(LogPage::Statistics, 0);
    log.fillGrid(PrintedGrid::Statistics, 12, QStringLiteral("st"));
    // Rows 0 to 2 exist. The page prints a heading and five extremes, six rows in all, so three of
    // them have no data.
    log.fillGrid(PrintedGrid::Maxs, 3, QStringLiteral("mx")); // fewer than five extremes
    log.fillGrid(PrintedGrid::Mins, 6, QStringLiteral("mn"));
    log.texts[PrintedText::LabelTablaMaxs] = QStringLiteral("Upper extreme values");
    RecordingCanvas canvas(2000, 1400);
    print::PagePrinter(canvas, log, texts()).PrintStatisticsPage();

    const DrawnItem* row0 = canvas.findText(QStringLiteral("stL0"));
    const DrawnItem* row8 = canvas.findText(QStringLiteral("stL8"));
    const DrawnItem* row11 = canvas.findText(QStringLiteral("stV11"));
    ASSERT_TRUE(row0 && row8 && row11);
    // Statistics run in two blocks of eight rows. Row 8 starts the second block level with row 0,
    // and row 11 is the fourth line there, at 0.79 + 0.06 of the height.
    EXPECT_EQ(row8->y, row0->y);
    EXPECT_EQ(row8->x, pixel(0.31 * 2000));
    EXPECT_EQ(row11->x, pixel(0.41 * 2000));
    EXPECT_EQ(row11->y, pixel((0.79 + 0.02 * 3) * 1400));
    // In the statistics the label is bold and the value plain. In the tables of extremes it goes
    // by row instead: row 0 is the heading and bold, and the rows below are plain.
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
    // Row 0 prints only for types '4' and '5', and the last row differs as well: '1' goes on to 11
    // and '5' to 21, the end of the grid. The grid always has all 22 rows, so it is the type that
    // limits what prints.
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
        // Compared as a whole list, so a row that is missing, doubled or out of order fails as
        // well. The "L" in the prefix picks the label column, giving one text per row.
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

    // The line step is 0.95 of the text height, so lines stand slightly closer than their boxes
    // are high: 20.9 against 22 pixels.
    const int L = pixel(0.95 * 22); // text height at size 11 on the recording canvas
    const int header = pixel(90 + 0.03 * 2000);
    const DrawnItem* heading = canvas.findText(QStringLiteral("Instrument Information"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->y, header + L);
    EXPECT_TRUE(heading->bold);
    EXPECT_EQ(heading->fontSize, 11);
    const DrawnItem* row0 = canvas.findText(QStringLiteral("inL0"));
    ASSERT_NE(row0, nullptr);
    // The heading sits one step below the header and the first row two steps below the heading,
    // which leaves an empty line between them.
    EXPECT_EQ(row0->y, header + 3 * L);
    EXPECT_EQ(row0->x, pixel(0.07 * 1400));
    EXPECT_EQ(canvas.findText(QStringLiteral("inV1"))->x, pixel(0.31 * 1400));

    const DrawnItem* notes = canvas.findText(QStringLiteral("Notes"));
    const DrawnItem* one = canvas.findText(QStringLiteral("one"));
    const DrawnItem* three = canvas.findText(QStringLiteral("three"));
    ASSERT_TRUE(notes && one && three);
    // The memo starts beside its label, not under it, and each line break in the text moves one
    // step down.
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
        // Type '5' prints 22 measurement rows, and a page 1400 high has no room for the events
        // after them, while one 2000 high has.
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
    // 120 lines at a step of about 20.9 pixels need some 2500, more than a whole page of 2000, so
    // the memo must break wherever it starts.
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("line%1").arg(i);
    log.texts[PrintedText::MemoNotes] = lines.join(QLatin1Char('\n'));
    RecordingCanvas canvas(1400, 2000);
    print::PagePrinter(canvas, log, texts()).PrintSummaryPage();
    for (const DrawnItem& item : canvas.itemsOf(DrawnItem::Text))
        EXPECT_LE(item.bottom, pixel(0.98 * 2000)) << item.text.toStdString();
    // The memo ends on page 2, which moves the rest of the summary to page 3, where a short memo
    // would leave two pages in all.
    EXPECT_EQ(canvas.findText(QStringLiteral("line119"))->page, 2);
    EXPECT_EQ(canvas.pageNumber(), 3);
}

namespace {

// Papers as the recording canvas sees them, about 4.9 pixels a millimetre: there its text
// (size·2 pixels) stands as high against the page as real type does on that paper.
struct Paper {
    const char* name;
    int width;
    int height;
};
// At this scale A4's 210 mm come to about 1030 pixels. The order counts: the title test picks A5
// landscape by its index.
constexpr Paper kPapers[] = {
    { "A4 portrait", 1030, 1455 },
    { "A4 landscape", 1455, 1030 },
    { "A5 portrait", 725, 1030 },
    { "A5 landscape", 1030, 725 },
    { "Letter portrait", 1058, 1367 },
    { "Letter landscape", 1367, 1058 },
};

} // namespace

TEST(SummaryPrintout, EveryPaperGetsEveryRowAboveTheBorderWithoutOverlaps)
{
    for (const Paper& paper : kPapers)
        for (const char type : { 'F', '1', '5' }) {
            const std::string at = std::string(paper.name) + " " + type;
            FakePrintedLog log;
            log.type = type;
            log.fillGrid(PrintedGrid::InstInfo, 3, QStringLiteral("in"));
            log.fillGrid(PrintedGrid::SoftwareInfo, 3, QStringLiteral("sw"));
            log.fillGrid(PrintedGrid::MeasSummary, 22, QStringLiteral("ms"));
            log.fillGrid(PrintedGrid::RecSummary, 10, QStringLiteral("rs"));
            log.fillGrid(PrintedGrid::EventsSummary, 10, QStringLiteral("ev"));
            log.texts[PrintedText::GBEventsSummary] = QStringLiteral("Events Summary");
            log.texts[PrintedText::MemoNotes] = QStringLiteral("one\ntwo\nthree\nfour");
            RecordingCanvas canvas(paper.width, paper.height);
            print::PagePrinter(canvas, log, texts()).PrintSummaryPage();

            for (const char* prefix : { "evL", "rsL", "inL", "swL" }) {
                // Prefixes starting with "e" or "r" belong to the events and recording grids with
                // 10 rows, the other two to grids with 3.
                const int rows = prefix[0] == 'e' || prefix[0] == 'r' ? 10 : 3;
                EXPECT_EQ(int(textsStartingWith(canvas, QString::fromLatin1(prefix)).size()), rows)
                    << at << " " << prefix;
            }
            ASSERT_NE(canvas.findText(QStringLiteral("Events Summary")), nullptr) << at;
            ASSERT_NE(canvas.findText(QStringLiteral("four")), nullptr) << at;
            const std::vector<DrawnItem> rects = canvas.itemsOf(DrawnItem::Rect);
            // The border is the rectangle that starts at 2 % of width and height. A logo frame
            // would start at the same corner, but no logo is set here. The first match, on page 1,
            // serves for all pages because they have the same size.
            const auto border = std::find_if(rects.begin(), rects.end(), [&](const DrawnItem& r) {
                return r.x == pixel(0.02 * paper.width) && r.y == pixel(0.02 * paper.height);
            });
            ASSERT_NE(border, rects.end()) << at;
            // Below the header, above the border, and no row on another one.
            std::map<std::pair<int, int>, int> lastBottom; // (page, x) -> bottom
            for (const DrawnItem& text : canvas.itemsOf(DrawnItem::Text)) {
                // Leaves out empty cells and small print such as the header's size 8 title, so
                // that the rows of the summary are compared with each other.
                if (text.text.isEmpty() || text.fontSize < 9)
                    continue;
                EXPECT_LE(text.bottom, border->bottom) << at << " " << text.text.toStdString();
                // Texts with the same page and left edge form a column. A new column starts from
                // 0, the value a map gives a new entry, so its first text always passes.
                int& previous = lastBottom[{ text.page, text.x }];
                EXPECT_GE(text.y, previous) << at << " " << text.text.toStdString();
                // Two pixels of overlap are allowed because the line step is 0.95 of the text
                // height. At size 11 a row is 22 high and the next starts about 21 below it, which
                // would otherwise count as a collision.
                previous = std::max(previous, text.bottom - 2);
            }
        }
}

// The Filename label and the file name sit inside their box, under the date line, on small
// paper too. Pages with this header are always printed landscape.
TEST(PageFrame, LandscapeHeaderKeepsTheFileBoxClearOfTheDateOnEveryPaper)
{
    for (const Paper& paper : kPapers) {
        if (paper.width < paper.height)
            continue;
        RecordingCanvas canvas(paper.width, paper.height);
        print::PageFrame frame(canvas, print::FrameTexts { .now = QStringLiteral("19/03/2026") });
        frame.landscapeHeader(QStringLiteral("t"), QStringLiteral("/a/feeder.wzd"));
        const DrawnItem* date = canvas.findText(QStringLiteral("19/03/2026"));
        const DrawnItem* label = canvas.findText(QStringLiteral("Filename"));
        const DrawnItem* name = canvas.findText(QStringLiteral("feeder.wzd"));
        ASSERT_TRUE(date && label && name) << paper.name;
        const std::vector<DrawnItem> boxes = canvas.itemsOf(DrawnItem::Rect);
        ASSERT_GE(boxes.size(), 2u);
        // The header draws the date box first and the file box second, so the boxes are taken by
        // position.
        const DrawnItem& dateBox = boxes[0];
        const DrawnItem& fileBox = boxes[1];
        EXPECT_LE(date->bottom, dateBox.bottom) << paper.name;
        EXPECT_GT(label->y, fileBox.y) << paper.name;
        // The chain of checks goes down the page: date, label, name, lower edge of the box. Each
        // must end before the next begins, so a text pushed down on low paper fails here.
        EXPECT_GE(label->y, date->bottom) << paper.name;
        EXPECT_GE(name->y, label->bottom) << paper.name;
        EXPECT_LT(name->bottom, fileBox.bottom) << paper.name;
    }
}

// On low paper the charts would cover the header's file box: they start below it.
TEST(ChartPagePrintout, ChartsStartBelowTheHeaderBoxesOnEveryPaper)
{
    for (const Paper& paper : kPapers) {
        if (paper.width < paper.height)
            continue;
        for (const int page : { LogPage::Power, LogPage::DipsSwells, LogPage::Statistics }) {
            FakePrintedLog log;
            // Two charts are set so that on a page with cells the second one is checked against
            // the lower border as well.
            log.addChart(page, 0);
            log.addChart(page, 1);
            RecordingCanvas canvas(paper.width, paper.height);
            print::PagePrinter(canvas, log, texts()).printPage(page);
            int boxesBottom = 0;
            for (const DrawnItem& rect : canvas.itemsOf(DrawnItem::Rect))
                if (rect.x >= pixel(0.7 * paper.width))
                    boxesBottom = std::max(boxesBottom, rect.bottom);
            const std::vector<DrawnItem> charts = canvas.itemsOf(DrawnItem::Chart);
            ASSERT_FALSE(charts.empty()) << paper.name << " " << page;
            for (const DrawnItem& chart : charts) {
                // On A5 landscape, 725 high, the band would start at 0.095 · 725, about 69, while
                // a file box ending at 0.02 · 725 + 66 reaches to about 80. A fixed fraction of
                // the height is therefore not enough.
                EXPECT_GT(chart.y, boxesBottom) << paper.name << " " << page;
                EXPECT_LE(chart.bottom, pixel(0.98 * paper.height)) << paper.name << " " << page;
            }
        }
    }
}

namespace {

// The box of a recorded text: fontSize pixels a character, twice that high.
QRect boxOf(const DrawnItem& text)
{
    // QRect counts its last pixel as inside, so two texts where one starts exactly where the other
    // ends do not intersect.
    return QRect(text.x, text.y, int(text.text.size()) * text.fontSize, 2 * text.fontSize);
}

// The dip and swell classifications and the statistics as the pages fill them.
void fillUnderChartGrids(FakePrintedLog& log)
{
    const QString dipHeads[] = { QString(), QStringLiteral("t < 10"),
        QStringLiteral("10 <= t <= 200"), QStringLiteral("200 < t <= 500"),
        QStringLiteral("500 < t <= 1000"), QStringLiteral("1000 < t <= 5000"),
        QStringLiteral("5000 < t <= 60000"), QStringLiteral("60000 < t") };
    // References into a std::map stay valid when other keys are added, so each grid can be filled
    // through its own while the next ones are created.
    auto& dips = log.grids[PrintedGrid::Dips];
    // The first heading row is shorter than the table, with gaps; cell() answers the missing
    // columns with empty texts, just as it does the gaps.
    dips = { { QStringLiteral("Residual voltage u[%]"), {}, {}, QStringLiteral("Duration t[ms]") },
        QStringList(std::begin(dipHeads), std::end(dipHeads)) };
    for (const char* depth :
        { "90 > u >= 80", "80 > u >= 70", "70 > u >= 40", "40 > u >= 5", "5 > u" })
        dips.push_back(
            QStringList { QString::fromLatin1(depth) } + QStringList(7, QStringLiteral("0")));
    auto& swells = log.grids[PrintedGrid::Swells];
    swells = { { QStringLiteral("Swell voltage u[%]"), {}, QStringLiteral("Duration t[ms]") },
        { {}, QStringLiteral("t < 10"), QStringLiteral("10 <= t <= 500"),
            QStringLiteral("500 < t <= 5000"), QStringLiteral("5000 < t <= 60000"),
            QStringLiteral("60000 < t") } };
    for (const char* height : { "u >= 120", "120 > u > 110" })
        swells.push_back(
            QStringList { QString::fromLatin1(height) } + QStringList(5, QStringLiteral("0")));

    auto& statistics = log.grids[PrintedGrid::Statistics];
    for (const char* label : { "From", "To", "Maximum value", "At", "Minimum value", "At", "μ", "s",
             "5% percentile", "95% percentile", "% [85% - 110%]", "% [90% - 110%]" })
        statistics.push_back({ QString::fromUtf8(label), QStringLiteral("15/03/2023 00:10:00") });
    for (PrintedGrid grid : { PrintedGrid::Maxs, PrintedGrid::Mins }) {
        log.grids[grid] = { { QStringLiteral("Date / Time"), QStringLiteral("Value") } };
        // Heading plus five rows with full dates, 19 characters each, so the columns are tested at
        // the width real values need.
        for (int row = 1; row <= 5; ++row)
            log.grids[grid].push_back(
                { QStringLiteral("15/03/2023 22:50:00"), QStringLiteral("232.7774") });
    }
    log.texts[PrintedText::LabelTablaMaxs] = QStringLiteral("Upper extreme values");
    log.texts[PrintedText::LabelTablaMins] = QStringLiteral("Lower extreme values");
}

} // namespace

// The tables under the Dips and Swells and Statistics charts: on every paper each text ends
// before the next begins, all stay inside the border, and the chart ends above them.
TEST(ChartPagePrintout, TablesUnderTheChartKeepTheirTextsApartOnEveryPaper)
{
    for (const Paper& paper : kPapers) {
        if (paper.width < paper.height)
            continue;
        for (const int page : { LogPage::DipsSwells, LogPage::Statistics }) {
            const std::string at = std::string(paper.name) + " " + std::to_string(page);
            FakePrintedLog log;
            log.addChart(page, 0);
            fillUnderChartGrids(log);
            RecordingCanvas canvas(paper.width, paper.height);
            print::PagePrinter(canvas, log, texts()).printPage(page);

            const std::vector<DrawnItem>& items = canvas.items();
            // The header is drawn before the chart and the tables after it, so everything from the
            // chart onwards belongs to the tables. That order is what separates the two here.
            const auto chart = std::find_if(items.begin(), items.end(),
                [](const DrawnItem& item) { return item.kind == DrawnItem::Chart; });
            ASSERT_NE(chart, items.end()) << at;
            const QRect border(QPoint(pixel(0.02 * paper.width), pixel(0.02 * paper.height)),
                QPoint(pixel(0.98 * paper.width), pixel(0.98 * paper.height)));
            std::vector<QRect> boxes;
            for (auto item = chart; item != items.end(); ++item)
                if (item->kind == DrawnItem::Text && !item->text.isEmpty()) {
                    const QRect box = boxOf(*item);
                    EXPECT_TRUE(border.contains(box)) << at << " " << item->text.toStdString();
                    // Tables may begin on the chart's last line but not above it; otherwise texts
                    // would be printed over the picture.
                    EXPECT_GE(box.top(), chart->bottom) << at << " " << item->text.toStdString();
                    // Each text is compared with all earlier ones, across both tables and all
                    // columns, so an overlap between neighbouring tables is found too.
                    for (const QRect& other : boxes)
                        EXPECT_FALSE(other.intersects(box))
                            << at << " " << item->text.toStdString();
                    boxes.push_back(box);
                }
            // Every non-empty cell: 49 of the dips, 19 of the swells' first four rows; three
            // headings, 12 statistics rows and 6 rows of each extremes table.
            EXPECT_EQ(boxes.size(), page == LogPage::DipsSwells ? 49u + 19u : 3u + 24u + 24u) << at;
        }
    }
}

// A title too long for the room beside the header's boxes moves left of them, and onto a
// second line where even that room is too short; the charts start below it.
TEST(PageFrame, TitleStaysClearOfTheHeaderBoxes)
{
    const Paper& a5 = kPapers[3];
    ASSERT_STREQ(a5.name, "A5 landscape");
    for (const bool portraitHeader : { false, true }) {
        // At size 8 these are 480 and 720 pixels. Centred on a page 1030 wide, the shorter one
        // would run from 275 to 755 and so into boxes that start at 0.725 · 1030, about 747.
        for (const int length : { 60, 90 }) {
            RecordingCanvas canvas(a5.width, a5.height);
            print::PageFrame frame(canvas, print::FrameTexts { .now = QStringLiteral("now") });
            const QString title =
                QStringLiteral("Words of a title ").repeated(length / 17 + 1).left(length);
            if (portraitHeader)
                frame.portraitHeader(title, QStringLiteral("/a/feeder.wzd"));
            else
                frame.landscapeHeader(title, QStringLiteral("/a/feeder.wzd"));
            int boxesLeft = a5.width;
            // The leftmost header box limits the title. The page border, at 2 % of the width, is
            // kept out by the 5 % bound.
            for (const DrawnItem& rect : canvas.itemsOf(DrawnItem::Rect))
                if (rect.x > pixel(0.05 * a5.width))
                    boxesLeft = std::min(boxesLeft, rect.x);
            QString printed;
            int lowest = 0;
            for (const DrawnItem& text : canvas.itemsOf(DrawnItem::Text))
                if (text.fontSize == 8 && text.x < boxesLeft && text.y < pixel(0.1 * a5.height)) {
                    EXPECT_LT(boxOf(text).right(), boxesLeft) << text.text.toStdString();
                    EXPECT_GT(text.x, pixel(0.02 * a5.width)) << text.text.toStdString();
                    // A second line may not start above the last pixel row of the first.
                    EXPECT_GE(text.y, lowest) << text.text.toStdString();
                    lowest = boxOf(text).bottom();
                    printed += (printed.isEmpty() ? QString() : QStringLiteral(" ")) + text.text;
                }
            // A line break takes the place of a space, so the pieces are joined by one and both
            // sides are simplified, which also drops the space left at the end by the cut. No word
            // may be lost or repeated.
            EXPECT_EQ(printed.simplified(), title.simplified()) << length << portraitHeader;
            // Content placed from headerBottom() must clear the second line too, so the value has
            // to follow the title actually drawn.
            EXPECT_GT(frame.headerBottom(), lowest) << length << portraitHeader;
        }
    }
}
