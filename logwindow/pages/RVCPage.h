#pragma once
// The Rapid Voltage Changes page: the changes of the time window on the page's own chart.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class RVCPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    // The changes have no Max, Avg or Min: the graph boxes are off.
    void enter() override;
    void redraw() override;
    void shown() override;
};

} // namespace pages
