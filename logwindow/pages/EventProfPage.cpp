/*
 * Charts the RMS profile of one event, with a chart for each recorded channel. The first profile
 * decides once which channels get a chart, and later redraws put the current profile into those
 * that exist and are visible. Showing the page is the same as redrawing it.
 */
#include "logwindow/pages/EventProfPage.h"

#include "charts/EventProfiles.h"
#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"
#include "model/PerfilRMS.h"

namespace pages {

void EventProfPage::createCharts()
{
    TVen& w = window();
    // Without profiles the panel's flags stay as they were and no chart is created.
    if (w.Profiles.empty())
        return;
    charts::GraficosPanel& p = w.panel(info().panel);
    for (int c = 0; c < charts::kChartsPerPanel; ++c) {
        // Bit c of the mask stands for chart c: a mask of binary 101 creates and shows charts 0
        // and 2 only.
        p.Creado[c] = ((w.Profiles.front()->profileMask >> c) & 1U) != 0;
        p.Visible[c] = p.Creado[c];
    }
    createFlaggedCharts(charts::kChartsPerPanel);
}

void EventProfPage::enter()
{
    auto& graph = chrome().graph;
    if (window().Config.instrumentType == Instrument::Logger6280)
        graph[AverageGraph].enabled = false;
    graph[MaximumGraph].enabled = graph[MinimumGraph].enabled = true;
    graph[EventsGraph].enabled = false;
    seriesFromPage();
    channelsFromPanel();
}

void EventProfPage::redraw()
{
    TVen& w = window();
    charts::GraficosPanel& p = w.panel(info().panel);
    const charts::BuilderContext context = pages_.builderContext(index());
    // Marks the first chart really drawn, not channel 0. If chart 0 is hidden, chart 1 receives
    // true instead.
    bool first = true;
    for (int c = 0; c < charts::kChartsPerPanel; ++c) {
        if (!p.Creado[c] || !p.Visible[c] || !p.Graficos[c])
            continue;
        charts::GraficarEventProf(*p.Graficos[c], context, c, w.CurrentProfile, first);
        first = false;
    }
}

void EventProfPage::shown()
{
    redraw();
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::EventProf>(PageController& pages)
{
    return std::make_unique<EventProfPage>(pages, LogPage::EventProf);
}

} // namespace pages
