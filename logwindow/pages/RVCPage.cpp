#include "logwindow/pages/RVCPage.h"

#include "charts/RapidVoltageChanges.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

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

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::RVC>(PageController& pages)
{
    return std::make_unique<RVCPage>(pages, LogPage::RVC);
}

} // namespace pages
