#pragma once
// The Dips and Swells page: the events of the log's voltages, by the channel boxes; the whole
// log when the page is shown or a box changes, the time window when it is redrawn.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class DipsSwellsPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void redraw() override;
    void shown() override;
    bool channelClicked(int box, bool checked) override;

private:
    void draw(bool wholeLog) const;
};

} // namespace pages
