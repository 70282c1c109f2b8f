#include "sheet/core/SheetPrintout.h"

#include "model/Base.h"
#include "sheet/core/PrintLines.h"

#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void printHeader(PrintPage& page)
{
    SheetCanvas& canvas = page.canvas;
    const SheetPrintLog& log = page.log;
    const SheetLog& settings = log.settings();
    const int width = canvas.pageWidth();
    canvas.landscapeHeader("", log.windowCaption());
    page.flags = log.flags();
    page.columns = ChoosePrintColumns(width, page.flags);
    const bool smallest = page.columns.fontSize == 6;
    canvas.setFontSize(std::min(double(page.columns.fontSize), page.fittedPoints));

    const int c = page.columns.width;
    const int L = page.lineHeight;
    // A head keeps a gap to the next column, and the last ones stay inside the frame.
    const int frameRight = PrintLineRight(page);
    const auto putHead = [&](int x, const std::string& text) {
        canvas.textOutWithin(x, page.y, std::min(c, frameRight - x) - c / 10, text);
    };
    const std::string series[] = { settings.caption("CadenaMin"), settings.caption("CadenaAvg"),
        settings.caption("CadenaMax") };
    const auto groupHeads = [&](auto nameOf) {
        int x = page.columns.heads;
        for (int g = 0; g < 4; ++g) {
            if (!page.flags.groups[std::size_t(g)])
                continue;
            const std::string name = nameOf(log.gridHead(3 + 3 * g));
            for (const std::string& s : series) {
                putHead(x, name + " " + s);
                x += c;
            }
        }
        return x;
    };
    page.y = canvas.pageHeight() / 8;
    groupHeads(VoltageHeadName);
    page.y += smallest ? int(0.7 * L) : L;
    canvas.textOut(page.columns.time, page.y, trimmed(log.gridHead(0)));
    canvas.textOut(page.columns.caption, page.y, trimmed(log.gridHead(1)));
    if (page.flags.duration)
        canvas.textOut(page.columns.duration, page.y, trimmed(log.gridHead(2)));
    int x = groupHeads(CurrentHeadName);
    if (page.flags.groups[4]) {
        const std::string total = settings.caption("CadenaTotal");
        for (const std::string& s : series) {
            putHead(x, total + " " + s);
            x += c;
        }
    }
    page.y += L;
    canvas.setPenWidth(1);
    page.y = int(page.y + 0.3 * L);
    canvas.line(int(0.025 * width), page.y, frameRight, page.y);
    page.y = int(page.y + 0.3 * L);
}

// The columns' font size, or a smaller one where some line's texts would reach the next text
// or the frame at that size; every line of the range is measured once beforehand.
double fittedPoints(
    const SheetPrintLog& log, SheetCanvas& canvas, std::size_t first, int lineHeight)
{
    const PrintFlags flags = log.flags();
    const PrintColumns columns = ChoosePrintColumns(canvas.pageWidth(), flags);
    canvas.setFontSize(columns.fontSize);
    if (canvas.textWidth("0") <= 0)
        return columns.fontSize;
    PrintPage probe { log, canvas, flags, columns, lineHeight, 0, {}, 1.0 };
    for (std::size_t i = first; i < log.recordCount() && log.record(i).time <= log.rangeEnd(); ++i)
        PrintRecordLines(probe, log.record(i));
    // Text widths grow with the size in proportion; sizes go in quarter points.
    const double fitted = std::floor(columns.fontSize * *probe.fit * 4) / 4;
    return std::clamp(
        fitted, double(std::min(kSmallestPrintPoints, columns.fontSize)), double(columns.fontSize));
}

} // namespace

int PrintSpreadsheet(const SheetPrintLog& log, SheetCanvas& canvas)
{
    const std::size_t count = log.recordCount();
    const double start = log.rangeStart();
    const double end = log.rangeEnd();
    std::size_t i = 0;
    while (i < count && log.record(i).time < start)
        ++i;
    if (i == count)
        return 0;
    const int lineHeight = canvas.textHeight("1lfgjpAZ");
    PrintPage page { log, canvas, log.flags(), {}, lineHeight, 0, {}, std::nullopt,
        fittedPoints(log, canvas, i, lineHeight) };
    // 0.96 of the height, in integers so that a line ending exactly there breaks; on low paper
    // the border comes first, where the next record's lines (two at most) would reach it.
    const long long pageEnd = 96LL * canvas.pageHeight();
    const int border = int(0.975 * canvas.pageHeight());
    int pages = 0;
    for (; i < count; ++i) {
        const Base& record = log.record(i);
        if (record.time > end)
            break;
        if (page.y == 0) {
            ++pages;
            printHeader(page);
        }
        PrintRecordLines(page, record);
        if (100LL * page.y >= pageEnd || page.y + 2 * page.lineHeight > border) {
            canvas.newPage();
            page.y = 0;
        }
    }
    return pages;
}

} // namespace sheet
