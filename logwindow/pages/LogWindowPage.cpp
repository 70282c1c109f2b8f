/*
 * Gives the pages their shared behaviour: option controls found by name, charts created and built
 * in a panel, and the state of the window's tool bars. The controls are kept in the order of the
 * page table, so a position found in the table also picks the widget. Chart helpers work through
 * the panel's created and visible flags, which decide what is built and what is shown. Tool bar
 * helpers write to the chrome that the window's pages share, so a page sets the common state first
 * and then narrows it.
 */
#include "logwindow/pages/LogWindowPage.h"

#include "charts/GraficosPanel.h"
#include "logview/AggregationEdits.h"
#include "logwindow/ChartStack.h"
#include "logwindow/PageController.h"
#include "logwindow/PageControls.h"
#include "logwindow/TVen.h"
#include "logview/AggregationEdits.h"
#include "logwindow/pages/PageClasses.h"

#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cassert>

namespace pages {

bool OptionInputs::any(std::initializer_list<Counter> counters) const
{
    // An empty list gives false.
    return std::any_of(
        counters.begin(), counters.end(), [this](Counter c) { return counts[c] > 0; });
}

LogWindowPage::LogWindowPage(PageController& pages, int index) : pages_(pages), index_(index) { }

LogWindowPage::~LogWindowPage() = default;

void LogWindowPage::buildOptions(QWidget* sheet)
{
    // The controls must be stored before optionsBuilt runs, because pages look them up by name
    // there to connect them.
    controls_ = BuildPageOptions(index_, sheet);
    optionsBuilt();
}

QWidget* LogWindowPage::optionBar() const
{
    // The bar is found as the parent of the first control, so the controls are expected to share
    // one parent.
    return controls_.empty() ? nullptr : controls_.front()->parentWidget();
}

std::size_t LogWindowPage::controlIndex(std::string_view name) const
{
    const auto specs = ControlsOf(index_);
    const auto it = std::find_if(
        specs.begin(), specs.end(), [name](const PageControlSpec& c) { return name == c.name; });
    // The name must be in this page's table and the controls must have been built, since the
    // position returned is used directly as an index into controls_.
    assert(it != specs.end() && controls_.size() == specs.size());
    return std::size_t(it - specs.begin());
}

QWidget* LogWindowPage::controlNamed(std::string_view name) const
{
    return controls_[controlIndex(name)];
}

bool LogWindowPage::counted(std::initializer_list<Counter> counters) const
{
    return AnyCounted(window().RecordCounts, counters);
}

void LogWindowPage::createChart(int chart) const
{
    charts::GraficosPanel& p = window().panel(info().panel);
    // This sets the flags itself, whereas createFlaggedCharts creates only what is already flagged
    // and leaves the flags alone.
    p.Visible[chart] = p.Creado[chart] = 1;
    p.CrearGrafico(chart, window().chartStack(index_)->chartOwner());
}

void LogWindowPage::createFlaggedCharts(int count) const
{
    charts::GraficosPanel& p = window().panel(info().panel);
    for (int c = 0; c < count; ++c)
        if (p.Creado[c])
            p.CrearGrafico(c, window().chartStack(index_)->chartOwner());
}

bool LogWindowPage::shownByRecords(const OptionInputs& in, std::string_view name) const
{
    // A control without a rule in the table counts as not allowed here, while enableOptions leaves
    // such a control as it is.
    return ShownByRecords(ControlsOf(index_)[controlIndex(name)], in.counts).value_or(false);
}

TVen& LogWindowPage::window() const
{
    return pages_.window();
}

PageChrome& LogWindowPage::chrome() const
{
    return pages_.chrome();
}

void LogWindowPage::enableOptions(const OptionInputs& in)
{
    const auto specs = ControlsOf(index_);
    // An empty result means the table has no rule for the control, so its state is kept for the
    // page's own code to decide.
    for (std::size_t i = 0; i < specs.size(); ++i)
        if (const std::optional<bool> on = ShownByRecords(specs[i], in.counts)) {
            controls_[i]->setEnabled(*on);
            controls_[i]->setVisible(*on);
        }
}

void LogWindowPage::setOption(std::string_view name, bool on) const
{
    QWidget* w = controlNamed(name);
    w->setEnabled(on);
    w->setVisible(on);
}

void LogWindowPage::swapSavedScales(
    aggregation::ScalePage scales, bool refresh, bool aggregated) const
{
    charts::GraficosPanel& p = window().panel(info().panel);
    for (int i = 0; i < 4; ++i) {
        if (!p.Creado[i] || !p.Graficos[i])
            continue;
        platform::ChartAxis& axis = p.Graficos[i]->leftAxis();
        const aggregation::ScaleSwap swap = aggregation::SwapFor(scales, i, refresh, aggregated);
        // The axis is read before it is set, so the scale the user had is stored before the other
        // one replaces it.
        const aggregation::AxisScale next = aggregation::SwapScale(
            { axis.isAutomatic(), axis.maximum(), axis.minimum() }, swap.store, swap.apply);
        // When the scale to apply is automatic its limits are ignored; otherwise both limits are
        // set together.
        if (next.automatic)
            axis.setAutomatic(true);
        else
            axis.setMinMax(next.minimum, next.maximum);
    }
}

void LogWindowPage::buildCharts(int count, bool visibleOnly,
    const std::function<void(platform::Chart&, int, bool)>& build) const
{
    charts::GraficosPanel& p = window().panel(info().panel);
    // The legend stays due until a visible chart takes it. With visibility 0, 1, 1 and hidden
    // charts included, chart 0 is built without it, chart 1 gets it and chart 2 goes without.
    bool legend = true;
    for (int i = 0; i < count && i < charts::kChartsPerPanel; ++i) {
        if (!p.Creado[i] || !p.Graficos[i] || (visibleOnly && !p.Visible[i]))
            continue;
        build(*p.Graficos[i], i, legend && p.Visible[i]);
        legend = legend && !p.Visible[i];
    }
}

void LogWindowPage::rebuildOrHide(
    int index, const std::function<bool(platform::Chart&)>& build) const
{
    charts::GraficosPanel& panel = window().panel(info().panel);
    // A chart that was not created is skipped and its flag kept, without calling build. Only the
    // flag changes here, so callers lay out the panel afterwards.
    if (panel.Creado[index] && panel.Graficos[index])
        panel.Visible[index] = build(*panel.Graficos[index]);
}

void LogWindowPage::layoutWhileRedrawing() const
{
    if (chrome().redrawOnCheck)
        pages_.layoutPanel(index());
}

void LogWindowPage::showScaleItems(const charts::ScaleMenuItems& items) const
{
    PageChrome& c = chrome();
    // A build that says nothing about a side leaves that menu item as it was.
    const bool left = items.left.value_or(c.leftVertScale);
    const bool right = items.right.value_or(c.rightVertScale);
    // Listeners are notified only when one of the two items really changed.
    if (left == c.leftVertScale && right == c.rightVertScale)
        return;
    c.leftVertScale = left;
    c.rightVertScale = right;
    pages_.notify();
}

void LogWindowPage::setUpAggregationEdits(
    std::string_view minutesName, std::string_view secondsName) const
{
    auto* minutes = control<QLineEdit>(minutesName);
    auto* seconds = control<QLineEdit>(secondsName);
    const auto show = [minutes, seconds](const aggregation::EditTexts& t) {
        minutes->setText(QString::fromStdString(t.minutes));
        seconds->setText(QString::fromStdString(t.seconds));
    };
    // The text for one half is written with the decimal sign of the locale, such as "0,5" where a
    // comma is used, and is made anew at each edit.
    const auto half = [] { return QLocale().toString(0.5).toStdString(); };
    // The handlers run long after this method returns, so they hold copies of the pointers and not
    // references to its locals.
    TVen* w = &window();
    // Each handler may rewrite both edits. This does not loop, because setText does not emit
    // editingFinished. The edit is also the connection's context, so the handler goes away with
    // it.
    QObject::connect(minutes, &QLineEdit::editingFinished, minutes, [=] {
        show(aggregation::MinutesLeft(
            minutes->text().toStdString(), seconds->text().toStdString(), w->Config.interval));
    });
    QObject::connect(seconds, &QLineEdit::editingFinished, seconds, [=] {
        show(aggregation::SecondsLeft(minutes->text().toStdString(), seconds->text().toStdString(),
            w->Config.interval, half()));
    });
}

bool LogWindowPage::channelClicked(int box, bool checked)
{
    const int panel = info().panel;
    // A page without a panel has no flags to change, but still lets the usual redraw go on.
    if (panel < 0)
        return true;
    charts::GraficosPanel& p = window().panel(panel);
    // L12, L23 and L31 stand for channels 1 to 3, so they drive the first three slots.
    const int slot = box >= charts::Canal12 ? box - charts::Canal12 : box;
    // Boxes beyond the panel's slots and charts that were not created are ignored, so a click
    // cannot mark a missing chart as visible.
    if (slot < charts::kChartsPerPanel && p.Creado[slot])
        p.Visible[slot] = checked;
    return true;
}

void LogWindowPage::showChartBars() const
{
    // This is the widest state, with the channel bar and the whole set of graph boxes enabled.
    // Pages that need less must switch things off after this call, or it would turn them on again.
    PageChrome& c = chrome();
    TVen& w = window();
    c.timeZoomToolbar = true;
    w.BarraDesplGrafico->show();
    c.channelsToolbar = true;
    c.channelsToolbarEnabled = true;
    c.zoomIn = w.ZoomInAllowed != 0;
    c.zoomOut = w.ZoomOutAllowed != 0;
    c.restoreZoom = true;
    c.graphControlToolbar = true;
    for (BoxState& box : c.graph)
        box.enabled = true;
}

void LogWindowPage::seriesFromPage() const
{
    const int group = info().seriesGroup;
    // A negative group means the page keeps no series choice, so the boxes stay as they are.
    if (group < 0)
        return;
    for (int i = 0; i < GraphBoxCount; ++i)
        chrome().graph[std::size_t(i)].checked =
            window().PageSeries[std::size_t(group)][std::size_t(i)] != 0;
}

void LogWindowPage::channelsFromPanel() const
{
    pages_.CanalesDesdePanel(info().panel);
}

void LogWindowPage::clearPhaseToPhaseBoxes() const
{
    // Both members are cleared, so the boxes are unchecked as well as disabled and leave no hidden
    // choice behind.
    for (int b : { charts::Canal12, charts::Canal23, charts::Canal31 })
        chrome().channels[std::size_t(b)] = { false, false };
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Summary>(PageController& pages)
{
    // This page uses the base class itself, so its drawing hooks do nothing and its options follow
    // the table's rules alone.
    return std::make_unique<LogWindowPage>(pages, LogPage::Summary);
}

} // namespace pages
