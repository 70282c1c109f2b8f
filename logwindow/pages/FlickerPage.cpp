#include "logwindow/pages/FlickerPage.h"

#include "logwindow/PageChrome.h"

namespace pages {

void FlickerPage::optionsBuilt()
{
    bindBoxes({ "CheckPst", "CheckPlt", "CheckPst1min", "CheckPInst", "CheckDVV" });
}

void FlickerPage::enter()
{
    PageChrome& c = chrome();
    c.graphControlToolbar = boxes_[charts::CheckDVV]->isChecked();
    if (c.graphControlToolbar)
        c.graph[EventsGraph] = { false, false };
    channelsFromPanel();
}

void FlickerPage::redraw()
{
    buildSystemChartsWithBoxes(charts::GraficarFlicker);
}

} // namespace pages
