#include "logwindow/pages/RVCPage.h"

#include "charts/RapidVoltageChanges.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"

namespace pages {

void RVCPage::redraw()
{
    const TVen& w = window();
    charts::GraficarRVC(*w.GrVRT, pages_.builderContext(index()), w.WindowStart, w.WindowEnd);
}

void RVCPage::shown()
{
    redraw();
}

} // namespace pages
