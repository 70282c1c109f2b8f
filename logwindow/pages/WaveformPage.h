#pragma once
// The Waveform page: the stored waveform's channels, drawn through charts::GraficarWaveform.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class WaveformPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void redraw() override;
    void shown() override { redraw(); }
    bool channelClicked(int box, bool checked) override;
};

} // namespace pages
