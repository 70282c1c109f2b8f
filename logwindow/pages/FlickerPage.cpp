/*
 * Draws the flicker quantities chosen by five boxes. A redraw runs the builder through the shared
 * check box path, while a box click first updates the toolbar state and then rebuilds the charts
 * itself. Both let the builder correct the checked states and copy them back.
 */
#include "logwindow/pages/FlickerPage.h"

#include "logwindow/MarksOff.h"
#include "logwindow/PageChrome.h"
#include "logwindow/pages/PageClasses.h"

namespace pages {

void FlickerPage::createCharts()
{
    createFlaggedCharts(charts::kChartsPerPanel);
}

void FlickerPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay /*display*/)
{
    auto o = checkedOptions();
    charts::GraficarFlicker(target, context, o, chart, start, end, true);
}

void FlickerPage::optionsBuilt()
{
    // The order is the builder's option order; graphControlByRelativeChange relies on it when it
    // picks the box at charts::CheckDVV.
    bindBoxes({ "CheckPst", "CheckPlt", "CheckPst1min", "CheckPInst", "CheckDVV" });
}

void FlickerPage::graphControlByRelativeChange() const
{
    PageChrome& c = chrome();
    c.graphControlToolbar = boxes_[charts::CheckDVV]->isChecked();
    if (c.graphControlToolbar)
        c.graph[EventsGraph] = { false, false };
}

void FlickerPage::enter()
{
    // The boxes show the choice the charts are drawn with.
    seriesFromPage();
    // Comes after seriesFromPage, so that switching Events off has the last word.
    graphControlByRelativeChange();
    channelsFromPanel();
}

void FlickerPage::redraw()
{
    buildSystemChartsWithBoxes(charts::GraficarFlicker);
}

void FlickerPage::ClickCheckboxesFlicker()
{
    // With redrawOnCheck off the click is dropped entirely, toolbar update included.
    if (!chrome().redrawOnCheck)
        return;
    graphControlByRelativeChange();
    // Notifies before the record tests, so the toolbar follows the box even for an empty log.
    pages_.notify();
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const MarksOff marks(w.host(), MarksOff::MaxMinOnly);
    const charts::BuilderContext context = pages_.builderContext(index());
    // Looks at every option's kind, checked or not, so unchecking the last box still rebuilds the
    // charts.
    bool anyKind = false;
    for (int o = 0; o < charts::FlickerOptionCount; ++o)
        anyKind = anyKind || context.holdsKind(charts::flickerKindOf(o));
    if (!anyKind)
        return;
    Options options = checkedOptions();
    buildSystemCharts([&](platform::Chart& chart, int i, bool legend) {
        charts::GraficarFlicker(chart, context, options, i, w.WindowStart, w.WindowEnd, legend);
        chart.update();
    });
    writeCheckedBoxes(boxes_, options);
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Flicker>(PageController& pages)
{
    return std::make_unique<FlickerPage>(pages, LogPage::Flicker);
}

} // namespace pages
