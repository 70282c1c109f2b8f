#pragma once
// The Statistics page: the statistics of the time window on the window's statistics view.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class StatisticsPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void redraw() override;
};

} // namespace pages
