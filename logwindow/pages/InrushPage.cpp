#include "logwindow/pages/InrushPage.h"

#include "logwindow/PageChrome.h"

namespace pages {

void InrushPage::enter()
{
    showChartBars();
    PageChrome& c = chrome();
    c.channelsToolbar = c.channelsToolbarEnabled = false;
    c.graph[MaximumGraph].enabled = c.graph[MinimumGraph].enabled = true;
    c.graph[AverageGraph].enabled = c.graph[EventsGraph].enabled = false;
    seriesFromPage();
    channelsFromPanel();
}

} // namespace pages
