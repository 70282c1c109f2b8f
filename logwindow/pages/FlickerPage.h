#pragma once
// The Flicker page: Pst, Plt and the relative voltage change per channel.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class FlickerPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
};

} // namespace pages
