#include "logwindow/pages/MainsSignPage.h"

namespace pages {

void MainsSignPage::optionsBuilt()
{
    bindBoxes({ "CheckMains1V3s", "CheckMains2V3s", "CheckMains1", "CheckMains2" });
}

void MainsSignPage::redraw()
{
    buildSystemChartsWithBoxes(charts::GraficarMainsSign);
}

} // namespace pages
