#pragma once
// The Wave Event page: the current wave event's channels; single-phase wirings have no second and
// third phase.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class WaveEventPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
};

} // namespace pages
