#pragma once
// The Event Profiles page: the RMS profiles of the events, one chart per channel.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class EventProfPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void createCharts() override;
    void enter() override;
    void redraw() override;
    void shown() override;
};

} // namespace pages
