/*
 * Lays a report out on a canvas as chart cells. PrintReport() runs the summary, then the interval
 * sections, then the whole-log sections, and both kinds of section go through BreakPageIfFull()
 * and printCell(), which share cells_. Interval sections redraw one hidden chart for each cell, so
 * a picture must be printed before the next is drawn. Status and cancelling pass through say() and
 * pump(), where a stop leaves PrintReport() as a ReportCancelled exception.
 */
#include "print/ReportPrinter.h"

#include "logview/PageTable.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "print/PagePrinter.h"

#include <algorithm>
#include <optional>

namespace print {

namespace {

constexpr int kCellsPerPage = 3;

// firstChart to lastChart are inclusive; Frequency and Unbalance share a page and take its charts
// 0 and 1. The separator stands between the caption and the interval title.
struct IntervalSectionInfo {
    int page;
    int firstChart;
    int lastChart;
    const char* separator;
};

// In ReportSection order.
constexpr IntervalSectionInfo kIntervalSections[kIntervalSectionCount] = {
    { LogPage::VoltsAmps, 0, 7, ". " },
    { LogPage::NuevosArmonicos, 0, 7, ". " },
    { LogPage::FreqUnbal, 0, 0, ". " },
    { LogPage::FreqUnbal, 1, 1, " V/A. " },
    { LogPage::Flicker, 0, 7, ". " },
    { LogPage::Power, 0, 7, ". " },
    { LogPage::Energy, 0, 7, ". " },
    { LogPage::MainsSign, 0, 7, ". " },
    { LogPage::PowerHarm, 0, 7, ". " },
};

// Ends the interval's cache however the section leaves it.
class IntervalScope {
public:
    IntervalScope(ReportSource& source, double start, double end) : source_(source)
    {
        // If this throws, the object was never built, so its destructor does not run and
        // endInterval() is not called.
        source_.beginInterval(start, end);
    }
    ~IntervalScope() { source_.endInterval(); }
    IntervalScope(const IntervalScope&) = delete;
    IntervalScope& operator=(const IntervalScope&) = delete;

private:
    ReportSource& source_;
};

} // namespace

int PageOfSection(ReportSection section)
{
    const int s = int(section);
    return s >= 0 && s < kIntervalSectionCount ? kIntervalSections[s].page : -1;
}

// frame_ is built from the member texts_, since the parameter has been moved from by then; it must
// stay declared after texts_.
ReportPrinter::ReportPrinter(PrintCanvas& canvas, ReportSource& source, PrintTexts texts,
    ReportTexts reportTexts, const QImage* logo)
    : canvas_(canvas), source_(source), texts_(std::move(texts)),
      reportTexts_(std::move(reportTexts)), logo_(logo), frame_(canvas, texts_.frame, logo)
{
}

void ReportPrinter::say(const QString& text)
{
    // pages_ is 0 when no pages were counted, and the text then goes out without the page prefix.
    // The pump runs even with no status sink.
    if (status_)
        status_(
            pages_ > 0 ? reportTexts_.progress.arg(canvas_.pageNumber()).arg(pages_) + text : text);
    pump();
}

void ReportPrinter::pump()
{
    if (pump_ && !pump_())
        throw ReportCancelled();
}

int ReportPrinter::countCells(const ReportChoices& choices, const ReportPeriod* period) const
{
    // A shown chart takes one cell per interval: 2 charts over 5 intervals make 10 cells. The
    // intervals are counted by walking them as printIntervalSection() does.
    int cells = 0;
    if (period)
        for (int s = 0; s < kIntervalSectionCount; ++s) {
            if (!choices[ReportSection(s)])
                continue;
            const IntervalSectionInfo& info = kIntervalSections[s];
            int charts = 0;
            for (int j = info.firstChart; j <= info.lastChart; ++j)
                charts += source_.chartShown(info.page, j) ? 1 : 0;
            if (charts == 0)
                continue;
            ReportIntervals intervals(source_.records(), *period);
            while (intervals.next())
                cells += charts;
        }
    for (int s = kIntervalSectionCount; s < int(ReportSection::Count); ++s)
        if (choices[ReportSection(s)])
            cells += source_.wholeLogCharts(ReportSection(s));
    return cells;
}

int ReportPrinter::countPages(const ReportChoices& choices) const
{
    const qz::vector& records = source_.records();
    std::optional<ReportPeriod> period;
    if (!records.IsEmpty()) {
        period = reportPeriod(choices.period, records.FirstTime(), records.LastTime());
        // Without a window the interval sections print nothing, so they are not counted either.
        if (!ReportIntervals(records, *period).window())
            period.reset();
    }
    // The cells are rounded up to pages below: 7 cells give (7 + 2) / 3 = 3 pages, 6 give 2.
    const int cells = countCells(choices, period ? &*period : nullptr);
    // The last page is closed with its header even when it holds no chart.
    return (choices.summary ? 1 : 0) + std::max(1, (cells + kCellsPerPage - 1) / kCellsPerPage);
}

QString ReportPrinter::IntervalTitle(double start, double end) const
{
    const auto text = [this](double value) {
        return QString::fromStdString(
            platform::formatDateTime(value, "ddddd tt", texts_.formats.dateTime));
    };
    return texts_.from + text(start) + texts_.toWithBlanks + text(end);
}

// Called before a cell is drawn, not after, so a page filled by the last cell is not followed by
// an empty one. The header goes on before newPage() because it belongs to the page being left;
// PrintReport() closes the last page itself.
void ReportPrinter::BreakPageIfFull()
{
    if (cells_ < kCellsPerPage)
        return;
    frame_.portraitHeader(QString(), source_.caption());
    canvas_.newPage();
    cells_ = 0;
}

void ReportPrinter::printCell(platform::Chart* chart, const QSize* logical)
{
    const QRect cell = PageFrame::chartCellRect(
        cells_, 1, kCellsPerPage, canvas_.pageWidth(), canvas_.pageHeight());
    // Counted even without a chart, so a null one leaves its cell blank instead of moving the next
    // chart up.
    ++cells_;
    if (chart)
        frame_.drawChartCell(*chart, cell, logical ? *logical : canvas_.chartPictureSize(cell));
    pump();
}

void ReportPrinter::PrintReport(const ReportChoices& choices)
{
    canvas_.setFontFamily(QStringLiteral("Arial"));
    const qz::vector& records = source_.records();
    cells_ = 0;
    // Set before the count, so counting and drawing work under the same displays.
    source_.setHarmonicsDisplays(choices.harmonics, choices.powerHarmonics);
    pages_ = status_ || pump_ ? countPages(choices) : 0;
    if (choices.summary) {
        say(reportTexts_.summary);
        // The count gave the summary one page; if it ends on page 2, pages_ grows by 2 - 1 = 1
        // below.
        PagePrinter(canvas_, source_, texts_, logo_).PrintSummaryPage();
        // The summary may run over more than its one page.
        if (pages_ > 0)
            pages_ += canvas_.pageNumber() - 1;
        canvas_.newPage();
    }
    if (!records.IsEmpty()) {
        const ReportPeriod period =
            reportPeriod(choices.period, records.FirstTime(), records.LastTime());
        const ReportIntervals probe(records, period);
        if (const auto window = probe.window()) {
            source_.setReportWindow(window->start, window->end);
            for (int s = 0; s < kIntervalSectionCount; ++s)
                if (choices[ReportSection(s)])
                    printIntervalSection(ReportSection(s), period);
        }
    }
    for (int s = kIntervalSectionCount; s < int(ReportSection::Count); ++s)
        if (choices[ReportSection(s)])
            printWholeLogSection(ReportSection(s));
    // Sent past say(), so it carries no page prefix and the pump can no longer cancel.
    if (status_)
        status_(reportTexts_.finished);
    frame_.portraitHeader(QString(), source_.caption());
}

void ReportPrinter::printIntervalSection(ReportSection section, const ReportPeriod& period)
{
    const IntervalSectionInfo& info = kIntervalSections[int(section)];
    // The two sections of the Frequency / Unbalance page are named after what they show.
    const QString caption = section == ReportSection::Unbalance ? reportTexts_.unbalance
        : section == ReportSection::Frequency                   ? reportTexts_.frequency
                                                                : source_.pageCaption(info.page);
    // Taken once from cell 0, so that the charts of the section are laid out at one size whichever
    // cell they land in.
    const QSize logical = canvas_.chartPictureSize(
        PageFrame::chartCellRect(0, 1, kCellsPerPage, canvas_.pageWidth(), canvas_.pageHeight()));
    QString secondLine;
    if (section == ReportSection::Energy)
        if (const auto step = source_.energyAggregation())
            secondLine = QLatin1Char('\n') + reportTexts_.aggregationInterval +
                // xgettext:no-c-format
                QObject::tr("%1m. %2s.").arg(step->minutes, step->seconds);
    ReportIntervals intervals(source_.records(), period);
    while (const auto interval = intervals.next()) {
        const QString title = IntervalTitle(interval->start, interval->end);
        try {
            // Ends the cache before a handler below runs, so a skipped interval leaves none open.
            IntervalScope scope(source_, interval->start, interval->end);
            for (int j = info.firstChart; j <= info.lastChart; ++j) {
                if (!source_.chartShown(info.page, j))
                    continue;
                BreakPageIfFull();
                say(reportTexts_.status[std::size_t(section)] + title +
                    QStringLiteral(" ........ "));
                platform::Chart& hidden = source_.hiddenChart();
                source_.drawIntervalChart(section, j, interval->start, interval->end);
                // Set after the redraw, so that this title is the one printed.
                hidden.setTitle(caption + QLatin1String(info.separator) + title + secondLine);
                printCell(&hidden, &logical);
            }
        } catch (const ReportCancelled&) {
            // A cancel is a std::exception too; without this handler the Frequency section would
            // swallow it and print on.
            throw;
        } catch (const std::exception&) {
            // A failing Frequency interval is skipped, never tried again.
            if (section != ReportSection::Frequency)
                throw;
        }
    }
}

void ReportPrinter::printWholeLogSection(ReportSection section)
{
    // One entry for each whole-log section from Waveform to Inrush, indexed by the section's
    // distance from Waveform.
    static const QString kDots[] = { QStringLiteral(".........."), QString(), QString(),
        QStringLiteral("..........."), QStringLiteral("..........."),
        QStringLiteral("..............") };
    const int offset = int(section) - kIntervalSectionCount;
    if (!reportTexts_.status[std::size_t(section)].isEmpty())
        say(reportTexts_.status[std::size_t(section)] + kDots[offset]);
    const int count = source_.wholeLogCharts(section);
    for (int k = 0; k < count; ++k) {
        BreakPageIfFull();
        platform::Chart* chart = source_.prepareWholeLogChart(section, k);
        // With no size given, printCell() takes the picture size of the cell itself.
        printCell(chart, nullptr);
        source_.finishWholeLogChart(section, k);
    }
}

} // namespace print
