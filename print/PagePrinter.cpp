/*
 * Prints one log page at a time onto the canvas, reading captions, charts and table cells from the
 * PrintedLog. printPage picks a method by page number; that method draws the header through frame_
 * and then places its content below it. Pages with a table lay the table out first, because its
 * top limits the chart, and draw it last. The summary is text alone and flows downwards, each
 * helper returning the y from which the next one continues. Only the summary starts new pages; the
 * other methods draw on the current one.
 */
#include "print/PagePrinter.h"

#include "logview/PageTable.h"
#include "model/Instrument.h"
#include "platform/chart/Chart.h"
#include "print/PrintCanvas.h"
#include "print/TextGrid.h"
#include "print/WrappedText.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// The number of chart positions of a panel that are looked at; missing and hidden ones take no
// room.
constexpr int kPanelCharts = 8;

// Row and column positions of the dip and swell grids, fractions of the page.
// The grids' rows of events without a known voltage follow their classes where the page has
// them: the dips' below the fixed rows, the swells' within them.
constexpr double kGridRowY[] = { 0.79, 0.81, 0.83, 0.85, 0.87, 0.89, 0.91, 0.93 };
// One extra row may follow these, which uses up the eight positions of kGridRowY. More rows would
// need more positions there.
constexpr int kDipRows = 7;
constexpr double kDipColumnX[] = { 0.03, 0.095, 0.13, 0.2, 0.28, 0.36, 0.44, 0.53 };
constexpr double kSwellColumnX[] = { 0.605, 0.675, 0.71, 0.78, 0.85, 0.93 };
constexpr int kSwellRows = 4;

// Takes right and bottom as the first pixels outside the rectangle, while QRect's corner lies
// inside it.
QRect rectOf(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int diagonal(const PrintCanvas& canvas)
{
    const double w = canvas.pageWidth(), h = canvas.pageHeight();
    return pixel(std::sqrt(w * w + h * h));
}

} // namespace

// The parameter texts is moved from, so frame_ takes its texts from the member. That needs texts_
// declared before frame_, since members are initialised in order of declaration.
PagePrinter::PagePrinter(
    PrintCanvas& canvas, const PrintedLog& log, PrintTexts texts, const QImage* logo)
    : canvas_(canvas), log_(log), texts_(std::move(texts)), frame_(canvas, texts_.frame, logo),
      menuColor_(Qt::white)
{
}

QString PagePrinter::pageTitle(int page) const
{
    return log_.pageCaption(page) + QStringLiteral(". ") + texts_.from +
        texts_.dateTime(log_.rangeStart()) + texts_.toWithBlanks + texts_.dateTime(log_.rangeEnd());
}

bool PagePrinter::isPortrait(int page)
{
    return page == LogPage::Summary;
}

// Returns false, with nothing drawn, for the two pages that have no printed form here and for
// numbers outside the page table.
bool PagePrinter::printPage(int page)
{
    switch (page) {
    case LogPage::Summary:
        PrintSummaryPage();
        return true;
    case LogPage::Spreadsheet:
    case LogPage::Screens:
        return false;
    case LogPage::Statistics:
        PrintStatisticsPage();
        return true;
    case LogPage::DipsSwells:
        PrintDipsSwellsPage();
        return true;
    case LogPage::FreqUnbal:
        PrintFreqUnbalPage();
        return true;
    case LogPage::RVC:
        PrintVRTPage();
        return true;
    default:
        if (page < 0 || page >= LogPage::Count)
            return false;
        PrintChartPanel(page);
        return true;
    }
}

void PagePrinter::PrintChartPanel(int page)
{
    printPanel(page, kPanelCharts);
}

// Considers the first two charts alone, whatever else the panel holds.
void PagePrinter::PrintFreqUnbalPage()
{
    printPanel(LogPage::FreqUnbal, 2);
}

// Charts that are absent or hidden are left out before the rows are counted, so the rest share the
// full height: three shown out of eight give three rows, not eight with gaps.
void PagePrinter::printPanel(int page, int considered)
{
    frame_.landscapeHeader(pageTitle(page), log_.caption());
    std::vector<platform::Chart*> shown;
    for (int i = 0; i < considered; ++i)
        if (platform::Chart* chart = log_.chart(page, i); chart && log_.chartShown(page, i))
            shown.push_back(chart);
    // Without a chart the page keeps its header alone.
    if (shown.empty())
        return;
    const int rows = int(shown.size());
    auto cell = [&](int k) {
        return PageFrame::chartCellRect(
            k, 1, rows, canvas_.pageWidth(), canvas_.pageHeight(), frame_.headerBottom());
    };
    // Taken from the first cell and used for all of them. Rounding can make cell heights differ by
    // a pixel, and the charts should still be laid out at one logical size.
    const QSize logical = canvas_.chartPictureSize(cell(0));
    for (int k = 0; k < rows; ++k)
        frame_.drawChartCell(*shown[k], cell(k), logical);
}

// The chart is the log window's own object, so its background is changed for the drawing alone.
// Afterwards it gets menuColor_, not the colour it had before.
void PagePrinter::printChartOnWhite(platform::Chart& chart, const QRect& rect)
{
    chart.setBackground(Qt::white);
    canvas_.drawChart(chart, rect, canvas_.chartPictureSize(rect));
    chart.setBackground(menuColor_);
    frame_.maskChartEdges(
        rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

void PagePrinter::PrintDipsSwellsPage()
{
    const int W = canvas_.pageWidth(), H = canvas_.pageHeight();
    frame_.landscapeHeader(pageTitle(LogPage::DipsSwells), log_.caption());

    const auto rowsOf = [this](PrintedGrid grid, int fixed) {
        // Accepts the fixed rows or one more: for the dips a log reporting 12 rows prints 8, one
        // reporting 3 prints 7, and one without a count prints 7.
        return std::clamp(log_.gridRows(grid).value_or(fixed), fixed, fixed + 1);
    };
    const int rows = rowsOf(PrintedGrid::Dips, kDipRows);
    const int swellRows = rowsOf(PrintedGrid::Swells, kSwellRows);
    std::vector<int> rowTops;
    for (int row = 0; row < rows; ++row)
        rowTops.push_back(pixel(kGridRowY[row] * H));
    TextGrid grid(std::move(rowTops));
    const auto lefts = [W](const auto& fractions) {
        std::vector<int> x;
        for (const double f : fractions)
            x.push_back(pixel(f * W));
        return x;
    };
    const int dips = grid.addGroup(lefts(kDipColumnX));
    const int swells = grid.addGroup(lefts(kSwellColumnX));
    // One loop serves both tables, because the swells have fewer rows and columns than the dips:
    // at most 5 rows against at least 7, and 6 columns against 8.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < int(std::size(kDipColumnX)); ++column) {
            // The class labels in the first column and the two heading rows are bold.
            const bool bold = column == 0 || row < 2;
            grid.set(dips, row, column, { log_.cell(PrintedGrid::Dips, row, column), 7, bold });
            if (row < swellRows && column < int(std::size(kSwellColumnX)))
                grid.set(
                    swells, row, column, { log_.cell(PrintedGrid::Swells, row, column), 7, bold });
        }
    // Comes before the chart, because the top of the laid out table decides where the chart must
    // end.
    const int gridTop = grid.layout(canvas_, pixel(kDipColumnX[0] * W), textRight(), textBottom());

    const int top = std::max(pixel(0.1 * H), frame_.headerBottom());
    // The same margin, a twenty-fifth of the page height, is used on the left and the right.
    if (platform::Chart* chart = log_.chart(LogPage::DipsSwells, 0))
        printChartOnWhite(*chart, rectOf(H / 25, top, W - H / 25, chartBottom(top, gridTop)));
    // The header left the pen at a five-hundredth of the diagonal; the table is drawn at half
    // that. It follows the chart, whose white edge bars reach beyond its rectangle.
    canvas_.setPenWidth(diagonal(canvas_) / 1000);
    grid.draw(canvas_);
}

void PagePrinter::PrintVRTPage()
{
    const int W = canvas_.pageWidth(), H = canvas_.pageHeight();
    const int y0 = frame_.portraitHeader(pageTitle(LogPage::RVC), log_.caption());
    const int top = std::max(pixel(1.1 * y0), frame_.headerBottom());
    if (platform::Chart* chart = log_.chart(LogPage::RVC, 0)) {
        // On a page of 1200 by 1600 a top of 200 gives a bottom of 1533. A top of 240 would give
        // 1573, past the frame's margin, and is held at 1558.
        const QRect rect =
            rectOf(H / 25, top, W - H / 25, std::min(pixel(5.0 / 6.0 * H + top), textBottom()));
        frame_.drawChartCell(*chart, rect);
    }
}

void PagePrinter::PrintStatisticsPage()
{
    const int W = canvas_.pageWidth(), H = canvas_.pageHeight();
    frame_.landscapeHeader(pageTitle(LogPage::Statistics), log_.caption());

    // A stretch of rows from one log table, printed as a label column and a value column.
    struct Block {
        QString heading;
        double x;
        PrintedGrid grid;
        int firstRow;
        int lastRow;
        double valueX;
        bool boldHeadRow; // else every label is bold
    };
    // The statistics table is split over two blocks side by side, rows 0 to 7 and 8 to 11. The
    // second has no heading, as it continues the first.
    const Block blocks[] = {
        { texts_.summary, 0.09, PrintedGrid::Statistics, 0, 7, 0.19, false },
        { QString(), 0.31, PrintedGrid::Statistics, 8, 11, 0.41, false },
        { log_.text(PrintedText::LabelTablaMaxs), 0.51, PrintedGrid::Maxs, 0, 5, 0.63, true },
        { log_.text(PrintedText::LabelTablaMins), 0.73, PrintedGrid::Mins, 0, 5, 0.85, true },
    };
    // The headings' row, then the rows of the longest block.
    std::vector<int> rowTops { pixel(0.76 * H) };
    // Eight rows, as many as the longest block needs. A longer block needs more of them, since its
    // rows are numbered into this list.
    for (int i = 0; i < 8; ++i)
        rowTops.push_back(pixel((0.79 + 0.02 * i) * H));
    TextGrid grid(std::move(rowTops));
    for (const Block& block : blocks) {
        const int group = grid.addGroup({ pixel(block.x * W), pixel(block.valueX * W) });
        if (!block.heading.isEmpty())
            grid.set(group, 0, 0, { block.heading, 10, true });
        for (int row = block.firstRow; row <= block.lastRow; ++row) {
            // Row 0 of the printed grid belongs to the headings, so row 8 of the log's table, the
            // first of the second block, lands in row 1.
            const int at = row - block.firstRow + 1;
            grid.set(group, at, 0,
                { log_.cell(block.grid, row, 0), 8, block.boldHeadRow ? row == 0 : true });
            grid.set(
                group, at, 1, { log_.cell(block.grid, row, 1), 8, block.boldHeadRow && row == 0 });
        }
    }
    // Laid out before the chart and drawn after it, as on the dips page.
    const int gridTop = grid.layout(canvas_, pixel(0.03 * W), textRight(), textBottom());

    const int top = std::max(pixel(0.1 * H), frame_.headerBottom());
    if (platform::Chart* chart = log_.chart(LogPage::Statistics, 0))
        printChartOnWhite(*chart, rectOf(H / 25, top, W - H / 25, chartBottom(top, gridTop)));
    grid.draw(canvas_);
}

// Right limit for text, kept inside the border that the frame draws at 0.98 of the width.
int PagePrinter::textRight() const
{
    return pixel(0.98 * canvas_.pageWidth()) - frameMargin();
}

int PagePrinter::textBottom() const
{
    return pixel(0.98 * canvas_.pageHeight()) - frameMargin();
}

// Tied to the diagonal, so it suits either orientation: 10 pixels for a diagonal of 2000.
int PagePrinter::frameMargin() const
{
    return diagonal(canvas_) / 200;
}

// With the table at 912 and a margin of 10 the chart ends at 902 at the lowest, however far down
// it starts.
int PagePrinter::chartBottom(int top, int tableTop) const
{
    // Two thirds of the page high, ending above the table under it.
    return std::min(pixel(2.0 / 3.0 * canvas_.pageHeight() + top), tableTop - frameMargin());
}

// Callers must go on from the returned y, which is a position on the new page if one was started.
// With a step of 20 and the border at 1568, two lines at 1530 would end at 1570 and move over,
// while one line stays. Needs summaryStep_ to be set, and a break changes the canvas's font and
// pen.
int PagePrinter::summaryRoom(int y, int lines)
{
    // Whatever does not fit above the border goes on under a header of its own, so a small
    // or wide paper loses nothing.
    if (y + lines * summaryStep_ <= pixel(0.98 * canvas_.pageHeight()))
        return y;
    canvas_.newPage();
    return frame_.portraitHeader(QString(), log_.caption()) + summaryStep_;
}

// Draws a label and its value side by side, each wrapped within its own column, and returns the y
// of the last line, not of the next free one. Three lines from 100 at a step of 20 return 140.
int PagePrinter::summaryRow(int y, const QString& label, const QString& value, int valueX)
{
    const int labelX = pixel(0.07 * canvas_.pageWidth());
    const int step = summaryStep_;
    canvas_.setFontSize(9);
    canvas_.setBold(true);
    // Wrapped while the font is bold because labels are drawn bold; the values are measured in the
    // plain font for the same reason.
    const QStringList labels = wrappedLines(canvas_, label, valueX - step / 2 - labelX);
    canvas_.setBold(false);
    const QStringList values =
        wrappedLines(canvas_, value, pixel(0.96 * canvas_.pageWidth()) - valueX);
    const int lines = int(std::max(labels.size(), values.size()));
    // Room is asked for the taller of the two columns at once, so a row is not torn between pages.
    y = summaryRoom(y, lines);
    for (int i = 0; i < lines; ++i) {
        canvas_.setBold(true);
        if (i < labels.size())
            canvas_.drawText(labelX, y + i * step, labels[i]);
        canvas_.setBold(false);
        if (i < values.size())
            canvas_.drawText(valueX, y + i * step, values[i]);
    }
    return y + (lines - 1) * step;
}

// Returns the y of the last line drawn, like summaryRow, which is why the step added after the
// final row is taken off again.
int PagePrinter::drawSummaryRows(PrintedGrid grid, int firstRow, int lastRow, int y, int valueX)
{
    for (int row = firstRow; row <= lastRow; ++row)
        y = summaryRow(y, log_.cell(grid, row, 0), log_.cell(grid, row, 1), valueX) + summaryStep_;
    return y - summaryStep_;
}

// On a page 1000 wide with a step of 20, a widest label of 300 puts the values at 70 + 300 + 10 =
// 380 instead of the designed 310. A label of 700 would ask for 780 and is held at 600. The font
// must match the one summaryRow uses for labels, and summaryStep_ must be set first.
int PagePrinter::summaryValueX(double designed, const QStringList& labels)
{
    // Values start at their designed place or just after the widest label; past the middle
    // of the page the longest labels wrap instead.
    const int W = canvas_.pageWidth();
    canvas_.setFontSize(9);
    canvas_.setBold(true);
    int widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, canvas_.textWidth(label));
    const int after = pixel(0.07 * W) + widest + summaryStep_ / 2;
    return std::max(pixel(designed * W), std::min(after, pixel(0.6 * W)));
}

// Lays out the summary in two parts, each with one value column shared by its sections. Sections
// are chained through y: every step starts from the last line of the previous one, so a page break
// inside a section carries over to all that follows.
void PagePrinter::PrintSummaryPage()
{
    const QString caption = log_.caption();
    auto rule = [this](int y, int pen) {
        canvas_.setPenWidth(pen);
        canvas_.drawLine(
            pixel(0.04 * canvas_.pageWidth()), y, pixel(0.96 * canvas_.pageWidth()), y);
    };
    auto heading = [this](int y, PrintedText name) {
        canvas_.setFontSize(11);
        canvas_.setBold(true);
        canvas_.drawText(pixel(0.04 * canvas_.pageWidth()), y, log_.text(name));
    };
    // A heading never stays alone at the foot of a page: it keeps its first row with it.
    auto section = [&](int y, PrintedText name) {
        // Three steps cover the heading and its first row, which starts two steps below it. The
        // returned y matters, because the rule and the heading must go to the new page together.
        y = summaryRoom(y, 3);
        rule(y, 3);
        heading(y, name);
        return y;
    };
    auto labelsOf = [this](std::initializer_list<SummaryRows> ranges) {
        QStringList labels;
        for (const SummaryRows& rows : ranges)
            for (int row = rows.first; row <= rows.last; ++row)
                labels << log_.cell(rows.grid, row, 0);
        return labels;
    };

    // First page: instrument, software and general information.
    int y = frame_.portraitHeader(QString(), caption);
    // The header left a smaller font, so the size is set before the line step is measured. The
    // step has to be known before summaryValueX and section, which both use it.
    canvas_.setFontSize(11);
    const int L = pixel(0.95 * canvas_.textHeight(QStringLiteral("ABJLpqlf")));
    summaryStep_ = L;
    // Collects the labels of all three sections, so that their values line up in one column.
    QStringList firstLabels =
        labelsOf({ { PrintedGrid::InstInfo, 0, 2 }, { PrintedGrid::SoftwareInfo, 0, 2 } });
    firstLabels << log_.text(PrintedText::LabelRecLoc) << log_.text(PrintedText::LabelClient)
                << log_.text(PrintedText::LabelNotes);
    const int firstValueX = summaryValueX(0.31, firstLabels);
    y += L;
    y = section(y, PrintedText::GBInstInfo);
    // The rows start two steps below the heading, and two more steps from their last line lead to
    // the next section.
    y = drawSummaryRows(PrintedGrid::InstInfo, 0, 2, y + 2 * L, firstValueX) + 2 * L;
    y = section(y, PrintedText::GBSoftwareInfo);
    y = drawSummaryRows(PrintedGrid::SoftwareInfo, 0, 2, y + 2 * L, firstValueX) + 2 * L;
    y = section(y, PrintedText::GBGeneralInfo);
    auto labelled = [&](int at, PrintedText label, const QString& value) {
        return summaryRow(at, log_.text(label), value, firstValueX);
    };
    y = labelled(y + 2 * L, PrintedText::LabelRecLoc, log_.text(PrintedText::EditRecLoc));
    y = labelled(y + L, PrintedText::LabelClient, log_.text(PrintedText::EditClient));
    // The first line of the notes stands beside the label, and the others follow as rows with an
    // empty label, so long notes can run on to further pages. value(0) gives an empty string if
    // there is no line.
    const QStringList notes = log_.text(PrintedText::MemoNotes).split(QLatin1Char('\n'));
    y = labelled(y + L, PrintedText::LabelNotes, notes.value(0)) + L;
    for (int i = 1; i < notes.size(); ++i)
        y = summaryRow(y, QString(), notes[i], firstValueX) + L;
    canvas_.newPage();

    // Second page: measurement, recording and events summaries.
    const Instrument type = InstrumentFromCode(log_.instrumentType());
    // For these three instruments row 0 of the measurement summary is left out, both here and when
    // the label widths are measured.
    const bool firstMeasRow = type != Instrument::Recorder6250 && type != Instrument::Logger6280 &&
        type != Instrument::ClampMeter582;
    const bool extended = type == Instrument::Recorder6250 || type == Instrument::AnalyserQ56;
    // Rows after 8 exist for two instruments: up to 11 for the Recorder6250 and up to 21 for the
    // AnalyserQ56.
    const int lastMeasRow = !extended ? 8 : type == Instrument::Recorder6250 ? 11 : 21;
    const int secondValueX = summaryValueX(0.48,
        labelsOf({ { PrintedGrid::MeasSummary, firstMeasRow ? 0 : 1, lastMeasRow },
            { PrintedGrid::RecSummary, 0, 9 }, { PrintedGrid::EventsSummary, 0, 9 } }));
    y = frame_.portraitHeader(QString(), caption);
    // A page has just begun, so no room is asked for. The heading sits one step below the rule,
    // and the rows again start two steps below the heading.
    rule(y, 2);
    heading(y + L, PrintedText::GBMeasSummary);
    int row = y + 3 * L;
    if (firstMeasRow)
        row = drawSummaryRows(PrintedGrid::MeasSummary, 0, 0, row, secondValueX) + L;
    row = drawSummaryRows(PrintedGrid::MeasSummary, 1, 8, row, secondValueX);
    // Adding one step to the last line's y continues directly on the following line.
    if (extended)
        row = drawSummaryRows(PrintedGrid::MeasSummary, 9, lastMeasRow, row + L, secondValueX);
    y = section(row + (extended ? 3 : 2) * L, PrintedText::GBRecSummary);
    y = drawSummaryRows(PrintedGrid::RecSummary, 0, 9, y + 2 * L, secondValueX);
    // The AnalyserQ56 has the longest measurement table, so on a page wider than high its events
    // section starts on a page of its own.
    if (type == Instrument::AnalyserQ56 && canvas_.pageWidth() > canvas_.pageHeight()) {
        canvas_.newPage();
        y = frame_.portraitHeader(QString(), caption);
    } else {
        y += L;
    }
    // Without a new page the distance from the last recording row is three steps, one from the
    // branch above and two here.
    y = section(y + 2 * L, PrintedText::GBEventsSummary);
    drawSummaryRows(PrintedGrid::EventsSummary, 0, 9, y + 2 * L, secondValueX);
}

} // namespace print
