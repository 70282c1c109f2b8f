/*
 * Draws the page's charts and its report cells through one builder, charts::GraficarMainsSign,
 * with the options taken from four check boxes. optionsBuilt binds the boxes by name before a
 * redraw or a report can read them.
 */
#include "logwindow/pages/MainsSignPage.h"

#include "logwindow/pages/PageClasses.h"

namespace pages {

void MainsSignPage::createCharts()
{
    createFlaggedCharts(4);
}

void MainsSignPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay /*display*/)
{
    // Read at each call, so a report cell follows the boxes as they stand now.
    auto o = checkedOptions();
    charts::GraficarMainsSign(target, context, o, chart, start, end, true);
}

void MainsSignPage::optionsBuilt()
{
    bindBoxes({ "CheckMains1V3s", "CheckMains2V3s", "CheckMains1", "CheckMains2" });
}

void MainsSignPage::redraw()
{
    buildSystemChartsWithBoxes(charts::GraficarMainsSign);
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::MainsSign>(PageController& pages)
{
    return std::make_unique<MainsSignPage>(pages, LogPage::MainsSign);
}

} // namespace pages
