#include "print/PagePrinter.h"

#include "logview/PageTable.h"
#include "model/Instrument.h"
#include "platform/chart/Chart.h"
#include "print/PrintCanvas.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

constexpr int kPanelCharts = 8;

// Row and column positions of the dip and swell grids, fractions of the page.
constexpr double kGridRowY[] = { 0.79, 0.81, 0.83, 0.85, 0.87, 0.89, 0.91 };
constexpr double kDipColumnX[] = { 0.03, 0.095, 0.13, 0.2, 0.28, 0.36, 0.44, 0.53 };
constexpr double kSwellColumnX[] = { 0.605, 0.675, 0.71, 0.78, 0.85, 0.93 };
constexpr int kSwellRows = 4;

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

void PagePrinter::PrintFreqUnbalPage()
{
    printPanel(LogPage::FreqUnbal, 2);
}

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
    const QSize logical = chartPictureSize(cell(0));
    for (int k = 0; k < rows; ++k)
        frame_.drawChartCell(*shown[k], cell(k), logical);
}

void PagePrinter::printChartOnWhite(platform::Chart& chart, const QRect& rect)
{
    chart.setBackground(Qt::white);
    canvas_.drawChart(chart, rect, chartPictureSize(rect));
    chart.setBackground(menuColor_);
    frame_.maskChartEdges(
        rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

void PagePrinter::PrintDipsSwellsPage()
{
    const int W = canvas_.pageWidth(), H = canvas_.pageHeight();
    frame_.landscapeHeader(pageTitle(LogPage::DipsSwells), log_.caption());
    const int top = std::max(pixel(0.1 * H), frame_.headerBottom());
    if (platform::Chart* chart = log_.chart(LogPage::DipsSwells, 0))
        printChartOnWhite(*chart, rectOf(H / 25, top, W - H / 25, pixel(2.0 / 3.0 * H + top)));

    canvas_.setFontSize(7);
    canvas_.setPenWidth(diagonal(canvas_) / 1000);
    for (int row = 0; row < int(std::size(kGridRowY)); ++row) {
        const int y = pixel(kGridRowY[row] * H);
        for (int column = 0; column < int(std::size(kDipColumnX)); ++column) {
            canvas_.setBold(column == 0 || row < 2);
            canvas_.drawText(
                pixel(kDipColumnX[column] * W), y, log_.cell(PrintedGrid::Dips, row, column));
            if (row < kSwellRows && column < int(std::size(kSwellColumnX)))
                canvas_.drawText(pixel(kSwellColumnX[column] * W), y,
                    log_.cell(PrintedGrid::Swells, row, column));
        }
    }
}

void PagePrinter::PrintVRTPage()
{
    const int W = canvas_.pageWidth(), H = canvas_.pageHeight();
    const int y0 = frame_.portraitHeader(pageTitle(LogPage::RVC), log_.caption());
    const int top = pixel(1.1 * y0);
    if (platform::Chart* chart = log_.chart(LogPage::RVC, 0)) {
        const QRect rect = rectOf(H / 25, top, W - H / 25, pixel(5.0 / 6.0 * H + top));
        frame_.drawChartCell(*chart, rect);
    }
}

void PagePrinter::PrintStatisticsPage()
{
    const int W = canvas_.pageWidth(), H = canvas_.pageHeight();
    frame_.landscapeHeader(pageTitle(LogPage::Statistics), log_.caption());
    const int top = std::max(pixel(0.1 * H), frame_.headerBottom());
    if (platform::Chart* chart = log_.chart(LogPage::Statistics, 0))
        printChartOnWhite(*chart, rectOf(H / 25, top, W - H / 25, pixel(2.0 / 3.0 * H + top)));

    struct Block {
        QString heading;
        double x;
        PrintedGrid grid;
        int firstRow;
        int lastRow;
        double valueX;
        bool boldHeadRow; // else every label is bold
    };
    const Block blocks[] = {
        { texts_.summary, 0.09, PrintedGrid::Statistics, 0, 7, 0.19, false },
        { QString(), 0.31, PrintedGrid::Statistics, 8, 11, 0.41, false },
        { log_.text(PrintedText::LabelTablaMaxs), 0.51, PrintedGrid::Maxs, 0, 5, 0.63, true },
        { log_.text(PrintedText::LabelTablaMins), 0.73, PrintedGrid::Mins, 0, 5, 0.85, true },
    };
    for (const Block& block : blocks) {
        if (!block.heading.isEmpty()) {
            canvas_.setFontSize(10);
            canvas_.setBold(true);
            canvas_.drawText(pixel(block.x * W), pixel(0.76 * H), block.heading);
        }
        canvas_.setFontSize(8);
        for (int row = block.firstRow; row <= block.lastRow; ++row) {
            const int i = row - block.firstRow;
            const int y = pixel((0.79 + 0.02 * i) * H);
            canvas_.setBold(block.boldHeadRow ? row == 0 : true);
            canvas_.drawText(pixel(block.x * W), y, log_.cell(block.grid, row, 0));
            canvas_.setBold(block.boldHeadRow && row == 0);
            canvas_.drawText(pixel(block.valueX * W), y, log_.cell(block.grid, row, 1));
        }
    }
}

int PagePrinter::summaryRoom(int y, int lines)
{
    // Whatever does not fit above the border goes on under a header of its own, so a small
    // or wide paper loses nothing.
    if (y + lines * summaryStep_ <= pixel(0.98 * canvas_.pageHeight()))
        return y;
    canvas_.newPage();
    return frame_.portraitHeader(QString(), log_.caption()) + summaryStep_;
}

int PagePrinter::drawSummaryRows(PrintedGrid grid, int firstRow, int lastRow, int y, int valueX)
{
    const int labelX = pixel(0.07 * canvas_.pageWidth());
    const int step = summaryStep_;
    for (int row = firstRow; row <= lastRow; ++row, y += step) {
        y = summaryRoom(y, 1);
        canvas_.setFontSize(9);
        canvas_.setBold(true);
        canvas_.drawText(labelX, y, log_.cell(grid, row, 0));
        canvas_.setBold(false);
        canvas_.drawText(valueX, y, log_.cell(grid, row, 1));
    }
    return y - step;
}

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
        y = summaryRoom(y, 3);
        rule(y, 3);
        heading(y, name);
        return y;
    };

    // First page: instrument, software and general information.
    int y = frame_.portraitHeader(QString(), caption);
    canvas_.setFontSize(11);
    const int L = pixel(0.95 * canvas_.textHeight(QStringLiteral("ABJLpqlf")));
    summaryStep_ = L;
    const int firstValueX = pixel(0.31 * canvas_.pageWidth());
    y += L;
    y = section(y, PrintedText::GBInstInfo);
    y = drawSummaryRows(PrintedGrid::InstInfo, 0, 2, y + 2 * L, firstValueX) + 2 * L;
    y = section(y, PrintedText::GBSoftwareInfo);
    y = drawSummaryRows(PrintedGrid::SoftwareInfo, 0, 2, y + 2 * L, firstValueX) + 2 * L;
    y = section(y, PrintedText::GBGeneralInfo);
    const int labelX = pixel(0.07 * canvas_.pageWidth());
    auto labelled = [&](int at, PrintedText label, const QString& value) {
        at = summaryRoom(at, 1);
        canvas_.setFontSize(9);
        canvas_.setBold(true);
        canvas_.drawText(labelX, at, log_.text(label));
        canvas_.setBold(false);
        canvas_.drawText(firstValueX, at, value);
        return at;
    };
    y = labelled(y + 2 * L, PrintedText::LabelRecLoc, log_.text(PrintedText::EditRecLoc));
    y = labelled(y + L, PrintedText::LabelClient, log_.text(PrintedText::EditClient));
    const QStringList notes = log_.text(PrintedText::MemoNotes).split(QLatin1Char('\n'));
    y = labelled(y + L, PrintedText::LabelNotes, notes.value(0)) + L;
    for (int i = 1; i < notes.size(); ++i, y += L) {
        y = summaryRoom(y, 1);
        canvas_.setFontSize(9);
        canvas_.setBold(false);
        canvas_.drawText(firstValueX, y, notes[i]);
    }
    canvas_.newPage();

    // Second page: measurement, recording and events summaries.
    const Instrument type = InstrumentFromCode(log_.instrumentType());
    const int secondValueX = pixel(0.48 * canvas_.pageWidth());
    y = frame_.portraitHeader(QString(), caption);
    rule(y, 2);
    heading(y + L, PrintedText::GBMeasSummary);
    int row = y + 3 * L;
    if (type != Instrument::Recorder6250 && type != Instrument::Logger6280 &&
        type != Instrument::ClampMeter582)
        row = drawSummaryRows(PrintedGrid::MeasSummary, 0, 0, row, secondValueX) + L;
    row = drawSummaryRows(PrintedGrid::MeasSummary, 1, 8, row, secondValueX);
    bool extended = false;
    if (type == Instrument::Recorder6250 || type == Instrument::AnalyserQ56) {
        row = drawSummaryRows(PrintedGrid::MeasSummary, 9,
            type == Instrument::Recorder6250 ? 11 : 21, row + L, secondValueX);
        extended = true;
    }
    y = section(row + (extended ? 3 : 2) * L, PrintedText::GBRecSummary);
    y = drawSummaryRows(PrintedGrid::RecSummary, 0, 9, y + 2 * L, secondValueX);
    if (type == Instrument::AnalyserQ56 && canvas_.pageWidth() > canvas_.pageHeight()) {
        canvas_.newPage();
        y = frame_.portraitHeader(QString(), caption);
    } else {
        y += L;
    }
    y = section(y + 2 * L, PrintedText::GBEventsSummary);
    drawSummaryRows(PrintedGrid::EventsSummary, 0, 9, y + 2 * L, secondValueX);
}

} // namespace print
