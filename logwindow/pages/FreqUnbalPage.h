#pragma once
// The Frequency / Unbalance page: frequency and unbalance charts without channel boxes.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class FreqUnbalPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
};

} // namespace pages
