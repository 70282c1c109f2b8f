#include "app/PrintedLogWindow.h"

#include "charts/VoltageCurrent.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/VoltsAmpsPage.h"
#include "model/CacheManager.h"
#include "platform/chart/Chart.h"
#include "stats/StatsPage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace {

constexpr std::uint8_t kWaveformKind = 55;

QString tableCell(const QTableWidget* table, int row, int column)
{
    if (!table || row < 0 || column < 0 || row >= table->rowCount() ||
        column >= table->columnCount())
        return {};
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

PrintedLogWindow::PrintedLogWindow(TVen& window) : window_(window) { }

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
    return window_.RangeStart;
}

double PrintedLogWindow::rangeEnd() const
{
    return window_.RangeEnd;
}

char PrintedLogWindow::instrumentType() const
{
    return char(window_.Config.instrumentType);
}

const qz::vector& PrintedLogWindow::records() const
{
    return window_.Records;
}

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
    default:
        // The Summary page's grids come with that page.
        return {};
    }
}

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

void PrintedLogWindow::beginInterval(double start, double end)
{
    cache_ = std::make_unique<CacheManager>(start, end, &window_.Records);
    window_.ReportCache = cache_.get();
}

void PrintedLogWindow::endInterval()
{
    window_.UseReportCache = 0;
    window_.ReportCache = nullptr;
    cache_.reset();
}

void PrintedLogWindow::drawIntervalChart(
    print::ReportSection section, int index, double start, double end)
{
    platform::Chart& chart = hiddenChart();
    chart.clearSeries();
    if (section != print::ReportSection::VoltsAmps || !window_.PageControl)
        return;
    auto& page = static_cast<pages::VoltsAmpsPage&>(window_.PageControl->page(LogPage::VoltsAmps));
    window_.UseReportCache = 1;
    charts::BuilderContext context = window_.PageControl->builderContext(LogPage::VoltsAmps);
    context.legendVisible = true;
    charts::VoltsAmpsOptions options = page.options();
    charts::GraficarVoltsAmps(chart, context, options, page.data(), index, start, end, true);
    window_.UseReportCache = 0;
}

int PrintedLogWindow::wholeLogCharts(print::ReportSection section)
{
    switch (section) {
    case print::ReportSection::Waveform:
    case print::ReportSection::DipsSwells:
    case print::ReportSection::Statistics:
        return 1;
    default:
        return 0;
    }
}

platform::Chart* PrintedLogWindow::prepareWholeLogChart(print::ReportSection section, int)
{
    switch (section) {
    case print::ReportSection::Waveform:
        // Only a log that starts with a waveform has one to print; the cell stays empty else.
        if (window_.Records.IsEmpty() || window_.Records.First()->kindTag != kWaveformKind)
            return nullptr;
        return chart(LogPage::Waveform, 0);
    case print::ReportSection::DipsSwells:
        if (platform::Chart* c = chart(LogPage::DipsSwells, 0)) {
            c->legend().setVisible(true);
            return c;
        }
        return nullptr;
    case print::ReportSection::Statistics:
        if (window_.Statistics && window_.Statistics->GrStatistics &&
            window_.Statistics->GrStatistics->seriesCount() == 0)
            window_.Statistics->MostrarEstadisticasPorDefecto();
        return chart(LogPage::Statistics, 0);
    default:
        return nullptr;
    }
}

void PrintedLogWindow::finishWholeLogChart(print::ReportSection section, int)
{
    if (section == print::ReportSection::DipsSwells)
        if (platform::Chart* c = chart(LogPage::DipsSwells, 0))
            c->legend().setVisible(false);
}
