/*
 * Places a statistics view on the page's sheet and gives it the window's time range before each
 * display call, on entry and on redraw. optionsBuilt() has to run first, because both go through
 * the pointer it stores in the window.
 */
#include "logwindow/pages/StatisticsPage.h"

#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"
#include "platform/SystemRegionalFormats.h"
#include "stats/StatsPage.h"

#include <QVBoxLayout>

namespace pages {

void StatisticsPage::optionsBuilt()
{
    QWidget* sheet = window().sheet(index());
    auto* view = new stats::StatsPage(kinds_, kind_, sheet);
    view->setRegionalFormats(platform::systemRegionalFormats());
    // Index 0 puts the view ahead of what the layout already holds; stretch 1 lets it take spare
    // height.
    static_cast<QVBoxLayout*>(sheet->layout())->insertWidget(0, view, 1);
    window().Statistics = view;
}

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

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Statistics>(PageController& pages)
{
    return std::make_unique<StatisticsPage>(pages, LogPage::Statistics);
}

} // namespace pages
