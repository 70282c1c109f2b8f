#pragma once
// The Dips and Swells page: the first three channels' events, by the channel boxes.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class DipsSwellsPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void channelClicked(int box, bool checked) override;
};

} // namespace pages
