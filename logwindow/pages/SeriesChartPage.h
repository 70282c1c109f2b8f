#pragma once
// A page of one chart per channel with its own Max, Avg, Min choice: Power, Mains Signaling,
// Power Harmonics and Harmonics. The Events box is the page's only where it marks events.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class SeriesChartPage : public LogWindowPage {
public:
    SeriesChartPage(PageController& pages, int index, bool eventsBox);
    void enter() override;

private:
    bool eventsBox_;
};

} // namespace pages
