/*
 * Draws the rapid voltage changes between WindowStart and WindowEnd on the window's GrVRT chart,
 * both on a redraw and when the page is shown.
 */
#include "logwindow/pages/RVCPage.h"

#include "charts/RapidVoltageChanges.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

namespace pages {

void RVCPage::enter()
{
    // Taken by reference, since clearing a copy would leave the page's boxes as they were.
    for (BoxState& box : chrome().graph)
        box = { false, false };
}

void RVCPage::redraw()
{
    const TVen& w = window();
    charts::GraficarRVC(*w.GrVRT, pages_.builderContext(index()), w.WindowStart, w.WindowEnd);
}

void RVCPage::shown()
{
    redraw();
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::RVC>(PageController& pages)
{
    return std::make_unique<RVCPage>(pages, LogPage::RVC);
}

} // namespace pages
