#pragma once
// The Transients page: the current transient, with the channels of its capture.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class TransientsPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void redraw() override;
    void shown() override;
    bool channelClicked(int box, bool checked) override;

private:
    void forgetChartZoom();
};

} // namespace pages
