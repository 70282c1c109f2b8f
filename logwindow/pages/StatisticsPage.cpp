#include "logwindow/pages/StatisticsPage.h"

#include "logwindow/TVen.h"
#include "stats/StatsPage.h"

namespace pages {

void StatisticsPage::enter()
{
    clearPhaseToPhaseBoxes();
    window().Statistics->setTimeWindow(window().WindowStart, window().WindowEnd);
    window().Statistics->MostrarEstadisticasPorDefecto();
}

void StatisticsPage::redraw()
{
    window().Statistics->setTimeWindow(window().WindowStart, window().WindowEnd);
    window().Statistics->MostrarEstadisticas();
}

} // namespace pages
