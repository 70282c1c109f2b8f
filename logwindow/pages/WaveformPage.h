#pragma once
// The Waveform page: the stored waveform's channels.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class WaveformPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
};

} // namespace pages
