#include "logwindow/pages/PowerUnbalancePage.h"

namespace pages {

void PowerUnbalancePage::enter()
{
    seriesFromPage();
}

} // namespace pages
