#include "logwindow/pages/FlickerPage.h"

#include "logwindow/PageChrome.h"

#include <QAbstractButton>

namespace pages {

void FlickerPage::enter()
{
    PageChrome& c = chrome();
    c.graphControlToolbar = control<QAbstractButton>("CheckDVV")->isChecked();
    if (c.graphControlToolbar)
        c.graph[EventsGraph] = { false, false };
    channelsFromPanel();
}

} // namespace pages
