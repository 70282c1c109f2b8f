/*
 * Gives printouts a log window's captions, grid texts and charts, and draws report cells on one
 * hidden chart. For interval sections, beginInterval builds a record cache and lends it to the
 * window, drawIntervalChart draws cells from it, and endInterval takes it back. For whole-log
 * sections, wholeLogCharts lists the cells, prepareWholeLogChart returns the chart for one of
 * them, and finishWholeLogChart undoes what was changed on a page's own chart. As the hidden chart
 * is shared, a cell has to be printed before the next one is drawn.
 */
#include "app/PrintedLogWindow.h"

#include "charts/EventProfiles.h"
#include "charts/Inrush.h"
#include "charts/MainsSign.h"
#include "charts/Transients.h"
#include "charts/VoltageCurrent.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/PageController.h"
#include "logwindow/SummarySheet.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/EnergyPage.h"
#include "logwindow/pages/FlickerPage.h"
#include "logwindow/pages/FreqUnbalPage.h"
#include "logwindow/pages/HarmonicsPage.h"
#include "logwindow/pages/MainsSignPage.h"
#include "logwindow/pages/PowerHarmPage.h"
#include "logwindow/pages/PowerPage.h"
#include "logwindow/pages/TransientsPage.h"
#include "logwindow/pages/VoltsAmpsPage.h"
#include "model/CacheManager.h"
#include "model/ChannelNames.h"
#include "model/InrushCurrent.h"
#include "model/MedidaRecords.h"
#include "model/PerfilRMS.h"
#include "model/Transitorio.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "stats/StatsPage.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::uint8_t kWaveformKind = Waveform::KindTag;

// Gives an empty string for a missing table, a position outside it, or a cell that was never given
// an item, so callers can ask for fixed positions without checking the grid's size.
QString tableCell(const QTableWidget* table, int row, int column)
{
    if (!table || row < 0 || column < 0 || row >= table->rowCount() ||
        column >= table->columnCount())
        return {};
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// The ITIC and CBEMA curves the Dips and Swells chart holds before its events are drawn.
constexpr int kDipsSwellsCurves = 4;

// A page chart's scale, copied to the hidden chart before a builder redraws it, so that a
// scale the user set on the page holds on paper too.
void copyScale(platform::Chart& to, platform::Chart* from)
{
    if (!from)
        return;
    // The two vertical axes alone are copied; the bottom axis is handled by resetBottomAxis.
    // Without a source chart the hidden chart keeps the scale it has.
    for (platform::ChartAxisId id : { platform::ChartAxisId::Left, platform::ChartAxisId::Right }) {
        const platform::ChartAxis& source = from->axis(id);
        platform::ChartAxis& target = to.axis(id);
        if (source.isAutomatic())
            target.setAutomatic(true);
        else
            target.setMinMax(source.minimum(), source.maximum());
    }
}

// One hidden chart serves every cell: what a builder set on the bottom axis for one page (a
// spectrum's order names) must not hide the next page's time labels.
void resetBottomAxis(platform::Chart& chart)
{
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setTextLabels({});
    bottom.setLabelsVisible(true);
    bottom.setTitle(QString());
}

// The cast is unchecked: the page passed in must be the one whose class is named, such as
// LogPage::Energy with EnergyPage.
template<class Page> Page& pageAs(pages::LogWindowPage& page)
{
    return static_cast<Page&>(page);
}

// The builders read the interval cache only while the report mode is set.
class ReportMode {
public:
    // Sets the mode for the life of the object, so each way out of the drawing function clears it.
    // It ends at 0 rather than at the earlier value, so two of these must not be nested.
    explicit ReportMode(TVen& window) : window_(window) { window_.UseReportCache = 1; }
    ~ReportMode() { window_.UseReportCache = 0; }
    ReportMode(const ReportMode&) = delete;
    ReportMode& operator=(const ReportMode&) = delete;

private:
    TVen& window_;
};

} // namespace

PrintedLogWindow::PrintedLogWindow(TVen& window) : window_(window) { }

// The window borrows a raw pointer to the cache. It is cleared here, before the members are
// destroyed, so the window has to outlive this object.
PrintedLogWindow::~PrintedLogWindow()
{
    window_.UseReportCache = 0;
    window_.ReportCache = nullptr;
}

QString PrintedLogWindow::caption() const
{
    return window_.windowTitle();
}

QString PrintedLogWindow::pageCaption(int page) const
{
    return window_.HojaPestanyas ? window_.HojaPestanyas->tabText(page) : QString();
}

double PrintedLogWindow::rangeStart() const
{
    return window_.View.RangeStart;
}

double PrintedLogWindow::rangeEnd() const
{
    return window_.View.RangeEnd;
}

char PrintedLogWindow::instrumentType() const
{
    return char(window_.View.Config.instrumentType);
}

const qz::vector& PrintedLogWindow::records() const
{
    return window_.View.Records;
}

// Statistics, dips and swells, and RVC keep a single chart outside the panels, so index 0 is the
// one they answer to. Other pages look in their panel's slots, after page and index have been
// checked. Null means there is no such chart.
platform::Chart* PrintedLogWindow::chart(int page, int index) const
{
    switch (page) {
    case LogPage::Statistics:
        return window_.Statistics && index == 0 ? window_.Statistics->GrStatistics : nullptr;
    case LogPage::DipsSwells:
        return window_.DipsSwells && index == 0 ? window_.DipsSwells->GrDipsSwells : nullptr;
    case LogPage::RVC:
        return index == 0 ? window_.GrVRT : nullptr;
    default:
        if (page < 0 || page >= LogPage::Count || Pages[std::size_t(page)].panel < 0 || index < 0 ||
            index >= charts::kChartsPerPanel)
            return nullptr;
        return window_.panelOf(page).Graficos[index];
    }
}

bool PrintedLogWindow::chartShown(int page, int index) const
{
    // A page without a panel has no visibility flags, so having a chart counts as shown. An index
    // out of range on a page with a panel also lands here, where chart returns null and the answer
    // is false.
    if (page < 0 || page >= LogPage::Count || Pages[std::size_t(page)].panel < 0 || index < 0 ||
        index >= charts::kChartsPerPanel)
        return chart(page, index) != nullptr;
    return window_.panelOf(page).Visible[index];
}

QString PrintedLogWindow::cell(print::PrintedGrid grid, int row, int column) const
{
    const stats::StatsPage* statistics = window_.Statistics;
    const DipsSwellsSheet* dips = window_.DipsSwells;
    switch (grid) {
    case print::PrintedGrid::Statistics:
        return statistics ? tableCell(statistics->RejillaStatistics, row, column) : QString();
    case print::PrintedGrid::Maxs:
        return statistics ? tableCell(statistics->RejillaMaxs, row, column) : QString();
    case print::PrintedGrid::Mins:
        return statistics ? tableCell(statistics->RejillaMins, row, column) : QString();
    case print::PrintedGrid::Dips:
        return dips ? tableCell(dips->RejillaDips, row, column) : QString();
    case print::PrintedGrid::Swells:
        return dips ? tableCell(dips->RejillaSwells, row, column) : QString();
    case print::PrintedGrid::InstInfo:
        return summaryCell(summary::InstInfo, row, column);
    case print::PrintedGrid::SoftwareInfo:
        return summaryCell(summary::SoftwareInfo, row, column);
    case print::PrintedGrid::MeasSummary:
        return summaryCell(summary::MeasSummary, row, column);
    case print::PrintedGrid::RecSummary:
        return summaryCell(summary::RecSummary, row, column);
    case print::PrintedGrid::EventsSummary:
        return summaryCell(summary::EventsSummary, row, column);
    }
    return {};
}

// No value means that no row count is given for this grid, or that the sheet does not exist; 0
// means a dips or swells table that exists and is empty.
std::optional<int> PrintedLogWindow::gridRows(print::PrintedGrid grid) const
{
    const DipsSwellsSheet* dips = window_.DipsSwells;
    if (!dips)
        return std::nullopt;
    if (grid == print::PrintedGrid::Dips)
        return dips->RejillaDips->rowCount();
    if (grid == print::PrintedGrid::Swells)
        return dips->RejillaSwells->rowCount();
    return std::nullopt;
}

QString PrintedLogWindow::summaryCell(summary::GridIndex grid, int row, int column) const
{
    if (!window_.Summary)
        return {};
    const QTableWidget* table = window_.Summary->grid(grid);
    const QTableWidgetItem* item = table ? table->item(row, column) : nullptr;
    // A text stored under PrintedTextRole replaces the one on screen. The test is for a valid
    // value, not for a filled one, so a stored empty text prints as empty.
    if (item && item->data(SummarySheet::PrintedTextRole).isValid())
        return item->data(SummarySheet::PrintedTextRole).toString();
    return tableCell(table, row, column);
}

// Captions are translated in the QObject context, where the translation files need to hold them.
// Location, client and notes are read from the edit fields at the moment of the call, and a
// missing field prints as empty.
QString PrintedLogWindow::text(print::PrintedText name) const
{
    switch (name) {
    case print::PrintedText::GBInstInfo:
        return QObject::tr("Instrument Information");
    case print::PrintedText::GBSoftwareInfo:
        return QObject::tr("Software Information");
    case print::PrintedText::GBGeneralInfo:
        return QObject::tr("General Information");
    case print::PrintedText::GBMeasSummary:
        return QObject::tr("Measurement Summary");
    case print::PrintedText::GBRecSummary:
        return QObject::tr("Recording Summary");
    case print::PrintedText::GBEventsSummary:
        return QObject::tr("Events Summary");
    case print::PrintedText::LabelRecLoc:
        return QObject::tr("Recording location");
    case print::PrintedText::EditRecLoc:
        return window_.EditRecLoc ? window_.EditRecLoc->text() : QString();
    case print::PrintedText::LabelClient:
        return QObject::tr("Client");
    case print::PrintedText::EditClient:
        return window_.EditClient ? window_.EditClient->text() : QString();
    case print::PrintedText::LabelNotes:
        return QObject::tr("Notes");
    case print::PrintedText::MemoNotes:
        return window_.MemoNotes ? window_.MemoNotes->toPlainText() : QString();
    case print::PrintedText::LabelTablaMaxs:
        return QObject::tr("Upper extreme values");
    case print::PrintedText::LabelTablaMins:
        return QObject::tr("Lower extreme values");
    }
    return {};
}

platform::Chart& PrintedLogWindow::hiddenChart()
{
    if (!hidden_) {
        // Made on first use and kept for all later cells. It sits on a sheet of the window but is
        // owned here, which is one more reason for this object to go before the window does.
        hidden_ = std::make_unique<platform::Chart>(window_.sheet(LogPage::VoltsAmps));
        hidden_->hide();
        hidden_->setBackground(Qt::white);
    }
    return *hidden_;
}

void PrintedLogWindow::setReportWindow(double start, double end)
{
    window_.ReportWindowStart = start;
    window_.ReportWindowEnd = end;
}

// The cache stays owned by cache_, while the window gets a plain pointer. Report mode is not
// switched on here: ReportMode does that around each drawing.
void PrintedLogWindow::beginInterval(double start, double end)
{
    cache_ = std::make_unique<CacheManager>(start, end, &window_.View.Records,
        GapsStopEveryChannel(window_.View.Config.instrumentType));
    window_.ReportCache = cache_.get();
}

void PrintedLogWindow::endInterval()
{
    window_.UseReportCache = 0;
    // The window's pointer is cleared before the cache is destroyed, so it never points to freed
    // memory.
    window_.ReportCache = nullptr;
    cache_.reset();
}

void PrintedLogWindow::drawIntervalChart(
    print::ReportSection section, int index, double start, double end)
{
    platform::Chart& hidden = hiddenChart();
    // Cleared before the checks, so a section that is refused leaves an empty chart rather than
    // the previous cell's curves.
    hidden.clearSeries();
    const int s = int(section);
    if (s < 0 || s >= print::kIntervalSectionCount || !window_.PageControl)
        return;
    const int page = print::PageOfSection(section);
    resetBottomAxis(hidden);
    copyScale(hidden, chart(page, index));
    // Every section's charts span their own interval, the one their title names.
    const ReportMode mode(window_);
    charts::BuilderContext context = contextOfPage(page);
    context.legendVisible = true;
    // Harmonics and power harmonics each have a display chosen for the report; the other sections
    // keep the page's own.
    const print::HarmonicsDisplay display = section == print::ReportSection::Harmonics
        ? displays_.harmonics
        : section == print::ReportSection::PowerHarm ? displays_.power
                                                     : print::HarmonicsDisplay::AsPage;
    window_.PageControl->page(page).drawReportCell(hidden, context, index, start, end, display);
}

// Needs PageControl to exist, which drawIntervalChart has checked. What gets saved and put back is
// the chrome, its change callback, the visible flags of the page's panel and the scroll bar's
// hidden state.
charts::BuilderContext PrintedLogWindow::contextOfPage(int page)
{
    // The channel and series boxes are the page's own choice, set by its rules when it is
    // entered; the boxes left by the page shown now (Dips and Swells ticks only the voltages)
    // must not decide what a section prints. The entry is played unseen and undone.
    PageController& pages = *window_.PageControl;
    // A copy, not a reference, as enter may change the original.
    const PageChrome chrome = pages.chrome();
    // The callback is taken out so that entering the page does not announce changes that are about
    // to be undone.
    auto notify = std::exchange(pages.chromeChanged, nullptr);
    const int panel = Pages[std::size_t(page)].panel;
    std::array<bool, charts::kChartsPerPanel> shown {};
    if (panel >= 0)
        std::copy(std::begin(window_.panel(panel).Visible), std::end(window_.panel(panel).Visible),
            shown.begin());
    QScrollBar* bar = window_.BarraDesplGrafico;
    // isHidden gives the bar's own setting. isVisible would also be false when a parent is hidden,
    // and restoring from it would then hide a bar that had been on.
    const bool barHidden = bar && bar->isHidden();

    pages.page(page).enter();
    // Taken while the page's own choices are in force; after the restoring below it would hold
    // those of the page on screen.
    charts::BuilderContext context = pages.builderContext(page);

    if (bar)
        bar->setHidden(barHidden);
    if (panel >= 0)
        std::copy(shown.begin(), shown.end(), std::begin(window_.panel(panel).Visible));
    pages.chromeChanged = std::move(notify);
    pages.chrome() = chrome;
    return context;
}

// The choice stays in force for later interval drawings until it is set again.
void PrintedLogWindow::setHarmonicsDisplays(
    print::HarmonicsDisplay harmonics, print::HarmonicsDisplay power)
{
    displays_ = { harmonics, power };
}

// No value means that the energy page does not aggregate, or that there is no page controller;
// otherwise the minutes and seconds chosen on that page are returned.
std::optional<PrintedLogWindow::Aggregation> PrintedLogWindow::energyAggregation() const
{
    if (!window_.PageControl)
        return std::nullopt;
    const charts::EnergyOptions options =
        pageAs<pages::EnergyPage>(window_.PageControl->page(LogPage::Energy)).options();
    if (!options.aggregate)
        return std::nullopt;
    return Aggregation { options.minutes, options.seconds };
}

// Rebuilds cells_ for the section and returns how many charts it has; prepareWholeLogChart then
// takes an index into that list. Sections printed from the page's own chart count as 1 without a
// cell, even if that chart later turns out to be null. Sections not named here give 0.
int PrintedLogWindow::wholeLogCharts(print::ReportSection section)
{
    cells_.clear();
    const qz::vector& records = window_.View.Records;
    const auto recordsOfKind = [&](std::uint8_t kind, int chartIndex) {
        for (std::uint32_t i = 0; i < records.Count(); ++i)
            if (records.Item(i).kindTag == kind)
                cells_.push_back({ int(i), chartIndex });
    };
    switch (section) {
    case print::ReportSection::Waveform:
    case print::ReportSection::DipsSwells:
    case print::ReportSection::Statistics:
        return 1;
    case print::ReportSection::Transients:
        recordsOfKind(Transitorio::KindTag, 0);
        break;
    case print::ReportSection::Inrush:
        if (chart(LogPage::Inrush, 0))
            recordsOfKind(InrushCurrent::KindTag, 0);
        break;
    case print::ReportSection::EventProfiles:
        // Each set bit of a profile's mask is one chart. A mask of 5 has bits 0 and 2 set, so the
        // profile gives the cells for charts 0 and 2, provided the page has them.
        for (std::size_t k = 0; k < window_.View.Profiles.size(); ++k)
            for (int n = 0; n < charts::kChartsPerPanel; ++n)
                if ((window_.View.Profiles[k]->profileMask >> n) & 1U &&
                    chart(LogPage::EventProf, n))
                    cells_.push_back({ int(k), n });
        break;
    default:
        break;
    }
    return int(cells_.size());
}

platform::Chart* PrintedLogWindow::drawWholeLogCell(
    print::ReportSection section, const WholeLogCell& cell)
{
    if (!window_.PageControl)
        return nullptr;
    int page = LogPage::Transients;
    if (section == print::ReportSection::EventProfiles)
        page = LogPage::EventProf;
    else if (section == print::ReportSection::Inrush)
        page = LogPage::Inrush;
    platform::Chart& hidden = hiddenChart();
    hidden.clearSeries();
    // The caption is put in front of whatever title the chart holds at the end, so the previous
    // cell's title has to go first.
    hidden.setTitle(QString());
    resetBottomAxis(hidden);
    copyScale(hidden, chart(page, cell.chart));
    // Unlike contextOfPage this does not enter the page; the settings are taken as they stand,
    // with the legend switched on.
    charts::BuilderContext context = window_.PageControl->builderContext(page);
    context.legendVisible = true;
    switch (section) {
    case print::ReportSection::Transients: {
        // Each transient with its own channels and sampling rate, not those of the one shown.
        const auto* t =
            static_cast<const Transitorio*>(window_.View.Records.Get(std::uint32_t(cell.item)));
        // A record that cannot be had gives no channels. A value of 5 switches on the first and
        // third channel and leaves the others off.
        const std::uint8_t channels =
            t ? ChannelsOfRecord(window_.Config.instrumentType, t->channelMask) : 0;
        for (std::size_t ch = 0; ch < context.transientChannels.size(); ++ch)
            context.transientChannels[ch] = (channels >> ch) & 1U;
        const auto& transients =
            pageAs<pages::TransientsPage>(window_.PageControl->page(LogPage::Transients));
        charts::GraficarTransients(hidden, context, cell.item, int(transients.sampleFrom()),
            int(transients.sampleTo()), 0, true);
        // Returns before the caption is added below, so a transient keeps the title its builder
        // gave it.
        return &hidden;
    }
    case print::ReportSection::EventProfiles:
        charts::GraficarEventProf(hidden, context, cell.chart, cell.item, true);
        break;
    case print::ReportSection::Inrush:
        charts::GraficarInrush(hidden, context, cell.item, true);
        break;
    default:
        return nullptr;
    }
    hidden.setTitle(pageCaption(page) + QStringLiteral(". ") + hidden.title());
    return &hidden;
}

// Returns the page's own chart for waveform, dips and swells, and statistics, and the hidden chart
// for the cells listed by wholeLogCharts. Null means that there is nothing to print, and the
// caller must expect it even for a section counted as 1.
platform::Chart* PrintedLogWindow::prepareWholeLogChart(print::ReportSection section, int k)
{
    switch (section) {
    case print::ReportSection::Waveform:
        // Only a log that starts with a waveform has one to print; the cell stays empty else.
        if (window_.View.Records.IsEmpty() ||
            window_.View.Records.First()->kindTag != kWaveformKind)
            return nullptr;
        return chart(LogPage::Waveform, 0);
    case print::ReportSection::DipsSwells:
        if (platform::Chart* c = chart(LogPage::DipsSwells, 0)) {
            // A page never shown holds its four curves and no events yet: they are drawn as
            // showing the page would.
            if (c->seriesCount() <= kDipsSwellsCurves && window_.PageControl &&
                !window_.View.Records.IsEmpty())
                window_.PageControl->page(LogPage::DipsSwells).shown();
            // This is the page's own chart, so finishWholeLogChart has to be called after printing
            // to hide the legend again.
            c->legend().setVisible(true);
            // White as every report chart; a page printout leaves it in the menu colour.
            c->setBackground(Qt::white);
            return c;
        }
        return nullptr;
    case print::ReportSection::Statistics:
        // No series means that the page has not drawn its statistics yet; a chart that has some is
        // printed as it stands.
        if (window_.Statistics && window_.Statistics->GrStatistics &&
            window_.Statistics->GrStatistics->seriesCount() == 0) {
            // A page never shown has no time window yet: its statistics would count nothing.
            window_.Statistics->setTimeWindow(window_.View.WindowStart, window_.View.WindowEnd);
            window_.Statistics->MostrarEstadisticasPorDefecto();
        }
        if (platform::Chart* c = chart(LogPage::Statistics, 0)) {
            c->setBackground(Qt::white);
            return c;
        }
        return nullptr;
    case print::ReportSection::Transients:
    case print::ReportSection::EventProfiles:
    case print::ReportSection::Inrush:
        // The cells do not say which section they belong to, so wholeLogCharts must last have been
        // called for this same section; otherwise a profile index could be taken for a record
        // index.
        return k >= 0 && std::size_t(k) < cells_.size()
            ? drawWholeLogCell(section, cells_[std::size_t(k)])
            : nullptr;
    default:
        return nullptr;
    }
}

// Just dips and swells needs undoing, as its legend was switched on for the report. The white
// background stays.
void PrintedLogWindow::finishWholeLogChart(print::ReportSection section, int)
{
    if (section == print::ReportSection::DipsSwells)
        if (platform::Chart* c = chart(LogPage::DipsSwells, 0))
            c->legend().setVisible(false);
}
