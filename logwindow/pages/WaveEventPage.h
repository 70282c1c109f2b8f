#pragma once
// The Wave Event page: the current wave event's channels, drawn through
// charts::GraficarWaveEvent; the scroll bar under the pages moves the view over the samples.
// Single-phase wirings have no second and third phase.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class WaveEventPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void redraw() override;
    void shown() override { redraw(); }
    bool channelClicked(int box, bool checked) override;

protected:
    void optionsBuilt() override;

private:
    void scrolled(int position);
};

} // namespace pages
