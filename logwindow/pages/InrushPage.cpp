/*
 * Shows one inrush capture at a time on a single chart, and does nothing for a log that counts
 * none until it is drawn. The chart is created first, then the first capture is selected and the
 * panel reduced to slot 0. Each redraw reads the selected capture from the window's view, so
 * changing that selection and redrawing is enough to show another.
 */
#include "logwindow/pages/InrushPage.h"

#include "charts/GraficosPanel.h"
#include "charts/Inrush.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

namespace pages {

void InrushPage::createCharts()
{
    if (window().View.InrushCount != 0)
        createChart(0);
}

void InrushPage::showFirstItems()
{
    LogView& view = window().View;
    if (view.InrushCount == 0)
        return;
    view.CurrentInrush = view.FirstInrush;
    // One chart shows the capture.
    charts::GraficosPanel& p = window().panel(info().panel);
    // Slots from 1 up lose both flags, so flags set earlier for them cannot bring up further
    // charts.
    for (int c = 1; c < ChartsPerPanel; ++c)
        p.Visible[c] = p.Creado[c] = 0;
    p.Visible[0] = p.Creado[0] = 1;
}

void InrushPage::enter()
{
    showChartBars();
    PageChrome& c = chrome();
    c.channelsToolbar = c.channelsToolbarEnabled = false;
    c.graph[MaximumGraph].enabled = c.graph[MinimumGraph].enabled = true;
    // showChartBars enabled these two boxes as well, so they have to be turned off after it.
    c.graph[AverageGraph].enabled = c.graph[EventsGraph].enabled = false;
    seriesFromPage();
    channelsFromPanel();
}

void InrushPage::redraw()
{
    TVen& w = window();
    charts::GraficosPanel& p = w.panel(info().panel);
    const charts::BuilderContext context = pages_.builderContext(index());
    // The legend goes to the first chart drawn, and later ones go without.
    bool legend = true;
    for (int c = 0; c < charts::kChartsPerPanel; ++c) {
        if (!p.Creado[c] || !p.Graficos[c])
            continue;
        charts::GraficarInrush(*p.Graficos[c], context, w.View.CurrentInrush, legend);
        legend = false;
    }
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Inrush>(PageController& pages)
{
    return std::make_unique<InrushPage>(pages, LogPage::Inrush);
}

} // namespace pages
