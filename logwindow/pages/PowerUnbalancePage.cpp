/*
 * Shows the load-unbalance quantities on a single system chart, chosen by ten boxes that all start
 * checked. There are two ways to build it: redraw covers the whole page and draws only if the log
 * holds one of the kinds, while a click rebuilds the chart or hides it when no checked box has
 * records. Both read the boxes into a local array, pass it to charts::GraficarPowerUnbalance and
 * write it back with signals blocked.
 */
#include "logwindow/pages/PowerUnbalancePage.h"

#include "logwindow/MarksOff.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

#include <QAbstractButton>

namespace pages {

void PowerUnbalancePage::createCharts()
{
    // The chart is created only when the log counts load-unbalance records.
    if (counted(LoadUnbalanceCounters))
        createChart(kSystemChart);
}

namespace {

constexpr std::array<const char*, charts::PowerUnbalanceOptionCount> kPowerUnbalanceBoxNames { "CheckActUnb",
    "CheckReactUnb", "CheckIndUnb", "CheckCapUnb", "CheckTotalUnb", "CheckActUnbAngle",
    "CheckReactUnbAngle", "CheckIndUnbAngle", "CheckCapUnbAngle", "CheckTotalUnbAngle" };

} // namespace

void PowerUnbalancePage::optionsBuilt()
{
    for (std::size_t i = 0; i < kPowerUnbalanceBoxNames.size(); ++i) {
        // The index is shared with charts::powerUnbalanceKind and the builder, so the names must
        // keep the order of the options.
        boxes_[i] = control<QAbstractButton>(kPowerUnbalanceBoxNames[i]);
        boxes_[i]->setChecked(true);
        QObject::connect(
            boxes_[i], &QAbstractButton::clicked, &pages_, [this] { CheckLoadUnbalanceClick(); });
    }
}

void PowerUnbalancePage::enter()
{
    showChartBars();
    seriesFromPage();
    // This page marks no events, so the Events box cannot be used here.
    chrome().graph[EventsGraph].enabled = false;
    channelsFromPanel();
}

charts::PowerUnbalanceOptions PowerUnbalancePage::readBoxes() const
{
    charts::PowerUnbalanceOptions options {};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        options[i] = boxes_[i]->isChecked();
    return options;
}

// The default choice reaches the boxes without starting another build.
void PowerUnbalancePage::writeBoxes(const charts::PowerUnbalanceOptions& options) const
{
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(options[i]);
    }
}

void PowerUnbalancePage::redraw()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    charts::PowerUnbalanceOptions options = readBoxes();
    const charts::BuilderContext context = pages_.builderContext(index());
    bool anyKind = false;
    // Looks at every kind, checked or not, because the builder may still put a default choice in
    // place of an empty one.
    for (int i = 0; i < charts::PowerUnbalanceOptionCount; ++i)
        anyKind = anyKind || context.holdsKind(charts::powerUnbalanceKind(i));
    charts::ScaleMenuItems items;
    if (anyKind)
        buildSystemCharts([&](platform::Chart& chart, int i, bool legend) {
            items = charts::GraficarPowerUnbalance(
                chart, context, options, i, w.WindowStart, w.WindowEnd, legend);
        });
    // Runs even when nothing was built; the boxes then get back the values just read.
    writeBoxes(options);
    showScaleItems(items);
    pages_.layoutPanel(index());
}

void PowerUnbalancePage::CheckLoadUnbalanceClick()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const MarksOff marks(w.host(), MarksOff::MaxMinOnly);
    charts::PowerUnbalanceOptions options = readBoxes();
    const charts::BuilderContext context = pages_.builderContext(index());
    // The lambda's result decides the chart's fate: false hides it and leaves the boxes as the
    // user set them, true keeps the new drawing.
    rebuildOrHide(kSystemChart, [&](platform::Chart& chart) {
        if (!charts::anyPowerUnbalanceShown(options, context))
            return false;
        showScaleItems(charts::GraficarPowerUnbalance(chart, context, options, kSystemChart,
            w.WindowStart, w.WindowEnd, chrome().legendChecked));
        writeBoxes(options);
        return true;
    });
    layoutWhileRedrawing();
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::PowerUnbalance>(PageController& pages)
{
    return std::make_unique<PowerUnbalancePage>(pages, LogPage::PowerUnbalance);
}

} // namespace pages
