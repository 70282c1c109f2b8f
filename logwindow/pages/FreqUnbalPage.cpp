#include "logwindow/pages/FreqUnbalPage.h"

#include "logwindow/PageChrome.h"

namespace pages {

void FreqUnbalPage::enter()
{
    showChartBars();
    PageChrome& c = chrome();
    c.channelsToolbar = c.channelsToolbarEnabled = false;
    c.graph[MaximumGraph].enabled = c.graph[MinimumGraph].enabled = true;
    seriesFromPage();
}

} // namespace pages
