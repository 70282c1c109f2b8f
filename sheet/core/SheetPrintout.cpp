#include "sheet/core/SheetPrintout.h"

#include "model/Base.h"
#include "model/TimeWindow.h"
#include "sheet/core/PrintLines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace sheet {

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// No line is drawn smaller than this while fewer groups on a page would draw it larger.
constexpr double kReadablePoints = 6;

// The heads of the value columns of one head line (the voltages' or the currents' names and,
// on the currents' line, the total's), each with the room it may take: a gap to the next
// column, and the last ones inside the frame.
template<typename Put> void valueHeads(const PrintPage& page, bool currents, Put put)
{
    const SheetPrintLog& log = page.log;
    const SheetLog& settings = log.settings();
    const int c = page.columns.width;
    const int frameRight = PrintLineRight(page);
    const std::string series[] = { settings.caption("CadenaMin"), settings.caption("CadenaAvg"),
        settings.caption("CadenaMax") };
    int x = page.columns.heads;
    const auto heads = [&](const std::string& name) {
        for (const std::string& s : series) {
            put(x, std::min(c, frameRight - x) - c / 10, name + " " + s);
            x += c;
        }
    };
    for (int g = 0; g < 4; ++g)
        if (page.flags.groups[std::size_t(g)]) {
            const std::string head = log.gridHead(3 + 3 * g);
            heads(currents ? CurrentHeadName(head) : VoltageHeadName(head));
        }
    if (currents && page.flags.groups[4])
        heads(settings.caption("CadenaTotal"));
}

// Where the heads of a page stand: the two head lines, the rule under them and the page's
// first line.
struct HeadLines {
    int first, second, rule, lines;
};

HeadLines headLines(int pageHeight, const PrintColumns& columns, int L)
{
    HeadLines at {};
    at.first = pageHeight / 8;
    at.second = at.first + (columns.fontSize == 6 ? int(0.7 * L) : L);
    at.rule = int(at.second + L + 0.3 * L);
    at.lines = int(at.rule + 0.3 * L);
    return at;
}

// Pages break after the record whose lines reach 0.96 of the height, in integers so that a
// line ending exactly there breaks; on low paper the border comes first, where the next
// record's lines (two at most) would reach it.
class PageBreaks {
public:
    PageBreaks(const SheetCanvas& canvas, int lineHeight)
        : pageEnd_(96LL * canvas.pageHeight()), border_(int(0.975 * canvas.pageHeight())),
          lineHeight_(lineHeight)
    {
    }
    bool after(int y) const { return 100LL * y >= pageEnd_ || y + 2 * lineHeight_ > border_; }

private:
    long long pageEnd_;
    int border_;
    int lineHeight_;
};

// Records between two calls of the pump at most: a few milliseconds of work.
constexpr std::size_t kPumpRecords = 2048;

void printHeader(PrintPage& page)
{
    SheetCanvas& canvas = page.canvas;
    const SheetPrintLog& log = page.log;
    const int width = canvas.pageWidth();
    canvas.landscapeHeader("", log.windowCaption());
    page.columns = ChoosePrintColumns(width, page.flags);
    canvas.setFontSize(std::min(double(page.columns.fontSize), page.fittedPoints));

    const int L = page.lineHeight;
    const HeadLines at = headLines(canvas.pageHeight(), page.columns, L);
    const auto putHead = [&](int x, int room, const std::string& text) {
        canvas.textOutWithin(x, page.y, room, text);
    };
    page.y = at.first;
    valueHeads(page, false, putHead);
    page.y = at.second;
    canvas.textOut(page.columns.time, page.y, trimmed(log.gridHead(0)));
    canvas.textOut(page.columns.caption, page.y, trimmed(log.gridHead(1)));
    if (page.flags.duration)
        canvas.textOut(page.columns.duration, page.y, trimmed(log.gridHead(2)));
    valueHeads(page, true, putHead);
    canvas.setPenWidth(1);
    canvas.line(int(0.025 * width), at.rule, PrintLineRight(page), at.rule);
    page.y = at.lines;
}

// One measuring pass after another over the range's lines, each telling the pump how far it is.
struct Measuring {
    const SheetPrintLog& log;
    SheetCanvas& canvas;
    std::size_t first;
    int lineHeight;
    const SheetPrintPump& pump;
    std::size_t end = 0; // past the range's last record, once a pass has found it
    bool stopped = false;
};

// The columns' font size, or a smaller one where some line's texts or some head would reach the
// next text or the frame at that size; every line of the range is measured once beforehand, and
// the pages it takes at that size counted.
PrintRun fittedRun(Measuring& m, const PrintFlags& flags)
{
    const SheetPrintLog& log = m.log;
    SheetCanvas& canvas = m.canvas;
    const std::size_t first = m.first;
    const PrintColumns columns = ChoosePrintColumns(canvas.pageWidth(), flags);
    canvas.setFontSize(columns.fontSize);
    PrintPage probe { log, canvas, flags, columns, m.lineHeight, 0, {}, 1.0 };
    const PageBreaks breaks(canvas, m.lineHeight);
    const int top = headLines(canvas.pageHeight(), columns, m.lineHeight).lines;
    const std::size_t total = m.end > first ? m.end - first : log.recordCount() - first;
    int pages = 0;
    std::size_t i = first;
    for (; i < log.recordCount() && TimeAtOrBefore(log.record(i).time, log.rangeEnd()); ++i) {
        if ((i - first) % kPumpRecords == 0 && m.pump &&
            !m.pump({ SheetPrintProgress::Measuring, i - first, total })) {
            m.stopped = true;
            return {};
        }
        if (probe.y == 0) {
            ++pages;
            probe.y = top;
        }
        PrintRecordLines(probe, log.record(i));
        if (breaks.after(probe.y))
            probe.y = 0;
    }
    m.end = i;
    // The heads share the size with the lines they stand over.
    for (const bool currents : { false, true })
        valueHeads(probe, currents, [&](int, int room, const std::string& text) {
            if (const int width = canvas.textWidth(text); width > 0)
                probe.fit = std::min(*probe.fit, double(std::max(room, 0)) / width);
        });
    // Text widths grow with the size in proportion; sizes go in quarter points.
    const double fitted = std::floor(columns.fontSize * *probe.fit * 4) / 4;
    return { flags,
        std::clamp(fitted, double(std::min(kSmallestPrintPoints, columns.fontSize)),
            double(columns.fontSize)),
        pages };
}

// The checked groups in as few runs of pages as print each at a readable size (a second run
// is the page a reader lays beside the first). Where no split reaches it (a line's own texts
// are too wide at any count of groups), the fewest runs that print largest: more paper that
// prints no larger helps no one.
std::vector<PrintRun> printRuns(Measuring& m)
{
    const PrintFlags all = m.log.flags();
    std::vector<int> checked;
    for (int g = 0; g < int(all.groups.size()); ++g)
        if (all.groups[std::size_t(g)])
            checked.push_back(g);
    const int most = std::max(1, int(checked.size()));
    std::vector<PrintRun> runs, best;
    double bestPoints = -1;
    // Each measuring pass reads every line of the range: a set of groups that recurs in
    // another split is measured once.
    std::map<unsigned, PrintRun> measured;
    const auto runOf = [&](const PrintFlags& flags) {
        unsigned key = 0;
        for (std::size_t g = 0; g < flags.groups.size(); ++g)
            key |= unsigned(flags.groups[g]) << g;
        const auto [at, fresh] = measured.try_emplace(key);
        if (fresh)
            at->second = fittedRun(m, flags);
        return at->second;
    };
    for (int parts = 1; parts <= most; ++parts) {
        runs.clear();
        bool readable = true;
        double smallest = std::numeric_limits<double>::infinity();
        for (int part = 0; part < parts; ++part) {
            PrintFlags flags = all;
            flags.groups = {};
            // Consecutive groups, the first runs one larger where they do not share evenly.
            const int from = part * most / parts;
            const int to = (part + 1) * most / parts;
            for (int k = from; k < to && k < int(checked.size()); ++k)
                flags.groups[std::size_t(checked[std::size_t(k)])] = true;
            const PrintRun run = runOf(flags);
            if (m.stopped)
                return {};
            const double points = run.points;
            const int columnPoints = ChoosePrintColumns(m.canvas.pageWidth(), flags).fontSize;
            readable = readable && points >= std::min(kReadablePoints, double(columnPoints));
            smallest = std::min(smallest, points);
            runs.push_back(run);
            // Neither readable nor larger than the best so far: the rest cannot change that.
            if (!readable && smallest <= bestPoints)
                break;
        }
        if (readable)
            return runs;
        if (smallest > bestPoints) {
            bestPoints = smallest;
            best = runs;
        }
    }
    return best;
}

} // namespace

std::optional<std::size_t> FirstRecordInRange(const SheetPrintLog& log)
{
    const std::size_t count = log.recordCount();
    const double start = log.rangeStart();
    std::size_t first = 0;
    while (first < count && TimeBefore(log.record(first).time, start))
        ++first;
    if (first == count || TimeAfter(log.record(first).time, log.rangeEnd()))
        return std::nullopt;
    return first;
}

SheetPrintPlan PlanSpreadsheet(
    const SheetPrintLog& log, SheetCanvas& canvas, const SheetPrintPump& pump)
{
    SheetPrintPlan plan;
    const std::optional<std::size_t> first = FirstRecordInRange(log);
    if (!first)
        return plan;
    plan.first = *first;
    plan.lineHeight = canvas.textHeight("1lfgjpAZ");
    Measuring m { log, canvas, *first, plan.lineHeight, pump };
    plan.runs = printRuns(m);
    plan.stopped = m.stopped;
    for (const PrintRun& run : plan.runs)
        plan.pages += run.pages;
    return plan;
}

int PrintSpreadsheet(const SheetPrintLog& log, SheetCanvas& canvas, const SheetPrintPlan& plan,
    const SheetPrintPump& pump)
{
    if (plan.stopped)
        return 0;
    const std::size_t count = log.recordCount();
    const double end = log.rangeEnd();
    const std::size_t first = plan.first;
    const int lineHeight = plan.lineHeight;
    const PageBreaks breaks(canvas, lineHeight);
    const std::size_t total = std::size_t(plan.pages);
    int pages = 0;
    for (const PrintRun& run : plan.runs) {
        PrintPage page { log, canvas, run.flags, {}, lineHeight, 0, {}, std::nullopt, run.points };
        for (std::size_t i = first; i < count; ++i) {
            const Base& record = log.record(i);
            if (TimeAfter(record.time, end))
                break;
            if ((page.y == 0 || (i - first) % kPumpRecords == 0) && pump &&
                !pump({ SheetPrintProgress::Printing, std::size_t(pages), total }))
                return pages;
            // A page is begun only for a line to print on it: lines that fill the last page
            // exactly leave no blank page after it.
            if (page.y == 0) {
                if (pages > 0)
                    canvas.newPage();
                ++pages;
                printHeader(page);
            }
            PrintRecordLines(page, record);
            if (breaks.after(page.y))
                page.y = 0;
        }
    }
    return pages;
}

int PrintSpreadsheet(const SheetPrintLog& log, SheetCanvas& canvas)
{
    return PrintSpreadsheet(log, canvas, PlanSpreadsheet(log, canvas));
}

} // namespace sheet
