/*
 * Draws the energy quantities whose boxes are checked, optionally aggregated over the interval in
 * the two edits. Builds started here go through drawEnergy, which passes one options object to the
 * builder for each chart and writes the checked states back. A full redraw goes ahead if the log
 * holds any energy kind, a box click only if it holds the clicked one. The boxes must be bound by
 * optionsBuilt before anything calls options().
 */
#include "logwindow/pages/EnergyPage.h"

#include "charts/GraficosPanel.h"
#include "logview/AggregationEdits.h"
#include "logwindow/MarksOff.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logview/AggregationEdits.h"
#include "logwindow/pages/PageClasses.h"
#include "model/MedidaRecords.h"
#include "model/TimeWindow.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace pages {

void EnergyPage::createCharts()
{
    createFlaggedCharts(4);
}

// The builder works on a local copy of the options, so whatever it corrects for the report does
// not reach the page's boxes. The final true asks for the legend in the cell.
void EnergyPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay /*display*/)
{
    charts::EnergyOptions o = options();
    charts::GraficarEnergy(target, context, o, chart, start, end, true);
}

namespace {

constexpr std::array<const char*, charts::EnergyQuantityCount> kBoxNames { "CheckActEnergy",
    "CheckReactEnergy", "CheckAppEnergy", "CheckWhForward", "CheckWhReverse" };

// The kind of each quantity box, in the builder's order.
constexpr std::array<std::uint8_t, charts::EnergyQuantityCount> kKinds { EActiva::KindTag,
    EReactiva::KindTag, EAparente::KindTag, EForward::KindTag, EReverse::KindTag };

// Stops at the first of the five kinds that is present, whether or not its box is checked.
bool holdsEnergy(const charts::BuilderContext& context)
{
    for (std::uint8_t kind : kKinds)
        if (context.holdsKind(kind))
            return true;
    return false;
}

} // namespace

void EnergyPage::optionsBuilt()
{
    // The index i links a box to its name, its entry in kKinds and its place in options.checked,
    // so all three have to keep the same order.
    for (std::size_t i = 0; i < kBoxNames.size(); ++i) {
        boxes_[i] = control<QAbstractButton>(kBoxNames[i]);
        QObject::connect(boxes_[i], &QAbstractButton::clicked, &pages_,
            [this, i] { ClickCheckboxEnergy(int(i)); });
    }
    setUpAggregationEdits("MinAgregarE", "SecAgregarE");
    auto* aggregate = control<QAbstractButton>("CheckAggregate");
    for (const bool refresh : { false, true })
        QObject::connect(control<QAbstractButton>(refresh ? "BotonRefresh" : "CheckAggregate"),
            &QAbstractButton::clicked, &pages_, [this, aggregate, refresh] {
                TVen& w = window();
                // A click that arrives while another page is active, or for a log without energy
                // records, leaves the saved scales alone.
                if (w.IndiceHoja() != index() || w.Records.IsEmpty() || !w.CacheActiva() ||
                    !holdsEnergy(pages_.builderContext(index())))
                    return;
                swapSavedScales(aggregation::EnergyScales, refresh, aggregate->isChecked());
                pages_.redrawPage(index());
            });
}

void EnergyPage::enter()
{
    showChartBars();
    TVen& w = window();
    auto& graph = chrome().graph;
    // The first two flags swap places by instrument, and just one of Maximum and Average can be
    // clicked. With flags 1, 0, 1, 0 an averageKind instrument shows Maximum checked but disabled
    // and Average unchecked but enabled; any other shows Maximum unchecked but enabled and Average
    // checked but disabled.
    const auto& flags = w.PageSeries[std::size_t(info().seriesGroup)];
    const bool averageKind = w.Config.instrumentType == Instrument::Logger6280 ||
        w.Config.instrumentType == Instrument::AnalyserLogStore;
    // The instruments that record average energy show it in the Average box.
    graph[MaximumGraph] = { (averageKind ? flags[0] : flags[1]) != 0, !averageKind };
    graph[AverageGraph] = { (averageKind ? flags[1] : flags[0]) != 0, averageKind };
    graph[MinimumGraph] = { flags[2] != 0, false };
    graph[EventsGraph] = { flags[3] != 0, false };
    channelsFromPanel();
}

void EnergyPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    // The edits get their first texts only when the tab is shown; otherwise what they hold is
    // kept.
    if (!in.tabShown)
        return;
    // The locale's own way of writing 0.5, such as "0,5", carries its decimal mark to FirstTexts.
    const aggregation::EditTexts texts =
        aggregation::FirstTexts(window().Config.interval, QLocale().toString(0.5).toStdString());
    control<QLineEdit>("MinAgregarE")->setText(QString::fromStdString(texts.minutes));
    control<QLineEdit>("SecAgregarE")->setText(QString::fromStdString(texts.seconds));
}

charts::EnergyOptions EnergyPage::options() const
{
    charts::EnergyOptions options;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        options.checked[i] = boxes_[i]->isChecked();
    options.aggregate = control<QAbstractButton>("CheckAggregate")->isChecked();
    options.minutes = control<QLineEdit>("MinAgregarE")->text();
    options.seconds = control<QLineEdit>("SecAgregarE")->text();
    return options;
}

void EnergyPage::redraw()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    if (holdsEnergy(pages_.builderContext(index())))
        drawEnergy();
    // The panel is laid out even when the log has no energy to draw.
    pages_.layoutPanel(index());
}

// Clicking a box whose kind has no records changes nothing on the charts. Unchecking a recorded
// kind does rebuild them, since the test asks about records and not about the box's state.
void EnergyPage::ClickCheckboxEnergy(int quantity)
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const MarksOff marks(w.host(), MarksOff::MaxMinOnly);
    if (pages_.builderContext(index()).holdsKind(kKinds[std::size_t(quantity)]))
        drawEnergy();
}

void EnergyPage::drawEnergy()
{
    const TVen& w = window();
    // The local variable hides the method of the same name, hence this->.
    charts::EnergyOptions options = this->options();
    const charts::BuilderContext context = pages_.builderContext(index());
    charts::ScaleMenuItems items;
    // The options carry over from chart to chart, so the boxes are written only after the last
    // one. The scale items are likewise those of the last chart drawn.
    buildSystemCharts([&](platform::Chart& chart, int i, bool legend) {
        items =
            charts::GraficarEnergy(chart, context, options, i, w.WindowStart, w.WindowEnd, legend);
    });
    // The corrected choice reaches the boxes without starting another build.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // The blocker ends with each pass, so a box is silent only while its own state is written.
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(options.checked[i]);
    }
    showScaleItems(items);
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Energy>(PageController& pages)
{
    return std::make_unique<EnergyPage>(pages, LogPage::Energy);
}

} // namespace pages
