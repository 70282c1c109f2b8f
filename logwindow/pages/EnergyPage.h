#pragma once
// The Energy page: energy per channel, aggregated in intervals of the recording's length.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class EnergyPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void enableOptions(const OptionInputs& in) override;
};

} // namespace pages
