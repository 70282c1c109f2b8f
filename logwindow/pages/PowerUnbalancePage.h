#pragma once
// The Power Unbalance page: the load unbalance charts.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class PowerUnbalancePage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
};

} // namespace pages
