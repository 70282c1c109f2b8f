#include "logwindow/pages/EventProfPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"
#include "logwindow/TVen.h"

namespace pages {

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

} // namespace pages
