#include "logwindow/pages/SeriesChartPage.h"

#include "logwindow/PageChrome.h"

namespace pages {

SeriesChartPage::SeriesChartPage(PageController& pages, int index, bool eventsBox)
    : LogWindowPage(pages, index), eventsBox_(eventsBox)
{
}

void SeriesChartPage::enter()
{
    showChartBars();
    channelsFromPanel();
    seriesFromPage();
    if (!eventsBox_)
        chrome().graph[EventsGraph].enabled = false;
}

} // namespace pages
