/*
 * Fills two charts from one set of option boxes, tying box, builder option and record kind
 * together by position. The boxes are bound first, since the later code reads them by option
 * number. A full redraw builds the created and visible charts for the displayed window. A click
 * first settles which boxes may stay checked, then rebuilds or hides each chart and writes the
 * options back to the boxes.
 */
#include "logwindow/pages/FreqUnbalPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/MarksOff.h"
#include "logwindow/PageChrome.h"
#include "logwindow/pages/PageClasses.h"
#include "model/KindFacts.h"

#include <QSignalBlocker>

#include <array>
#include <cassert>

namespace pages {

void FreqUnbalPage::createCharts()
{
    for (int chart : { 0, 1 })
        if (charts::freqUnbalChartHolds(chart, window().RecordCounts))
            createChart(chart);
}

void FreqUnbalPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay /*display*/)
{
    // The report works on its own copy of the options and writes nothing back, so printing leaves
    // the page's boxes as they were.
    auto o = checkedOptions();
    charts::GraficarFreqUnbal(target, context, o, chart, start, end);
}

void FreqUnbalPage::optionsBuilt()
{
    // The box of each builder row is the one its kind's row gives the page.
    std::array<const char*, charts::FreqUnbalOptionCount> names {};
    for (std::size_t o = 0; o < names.size(); ++o) {
        const PageBox& box = FactsOf(charts::freqUnbalKindOf(int(o))).pageBox;
        assert(box.page == KindPage::FreqUnbal && "a builder row's kind has no box on the page");
        names[o] = box.name;
    }
    bindBoxes(names);
}

void FreqUnbalPage::enter()
{
    // This must come first: it turns the channel tool bar on, and the lines below turn it off
    // again for this page.
    showChartBars();
    PageChrome& c = chrome();
    c.channelsToolbar = c.channelsToolbarEnabled = false;
    c.graph[MaximumGraph].enabled = c.graph[MinimumGraph].enabled = true;
    seriesFromPage();
}

void FreqUnbalPage::redraw()
{
    buildWithBoxes([this](Options& options, const charts::BuilderContext& context) {
        TVen& w = window();
        charts::GraficosPanel& p = w.panel(info().panel);
        for (int c : { 0, 1 })
            if (p.Creado[c] && p.Visible[c] && p.Graficos[c])
                charts::GraficarFreqUnbal(
                    *p.Graficos[c], context, options, c, w.WindowStart, w.WindowEnd);
    });
}

void FreqUnbalPage::ClickCheckboxesFreqUnbal(int clicked)
{
    TVen& w = window();
    QAbstractButton* tenSeconds = boxes_[charts::CheckFrequency10s];
    // If the 10 s box was clicked on, the test below holds for the other boxes and clears them. If
    // another box was clicked while 10 s was checked, it holds for the 10 s box alone, and the
    // rest keep their state.
    if (w.Config.appMode == 1 && tenSeconds->isChecked()) {
        // In this mode the 10 s frequency is never shown with another quantity.
        for (QAbstractButton* box : boxes_)
            if ((box == tenSeconds) != (clicked == charts::CheckFrequency10s)) {
                // Without the blocker, clearing a box from code could be taken for another click
                // and start this method again.
                const QSignalBlocker quiet(box);
                box->setChecked(false);
            }
    }
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const MarksOff marks(w.host(), MarksOff::MaxMinOnly);
    Options options = checkedOptions();
    const charts::BuilderContext context = pages_.builderContext(index());
    // Both answers are taken before either chart is built, so they rest on the same options.
    const bool frequency = charts::freqUnbalChartShows(options, context, 0);
    const bool sequence = charts::freqUnbalChartShows(options, context, 1);
    rebuildOrHide(0, [&](platform::Chart& chart) {
        if (frequency)
            charts::GraficarFreqUnbal(chart, context, options, 0, w.WindowStart, w.WindowEnd);
        return frequency;
    });
    // The sequence group follows the selected time range rather than the displayed window.
    rebuildOrHide(1, [&](platform::Chart& chart) {
        if (sequence)
            charts::GraficarFreqUnbal(chart, context, options, 1, w.RangeStart, w.RangeEnd);
        return sequence;
    });
    writeCheckedBoxes(boxes_, options);
    layoutWhileRedrawing();
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::FreqUnbal>(PageController& pages)
{
    return std::make_unique<FreqUnbalPage>(pages, LogPage::FreqUnbal);
}

} // namespace pages
