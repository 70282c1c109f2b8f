#pragma once
// The Flicker page: Pst, Plt and the relative voltage change per channel, drawn through
// charts::GraficarFlicker.
#include "charts/Flicker.h"
#include "logwindow/pages/CheckBoxPage.h"
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class FlickerPage : public CheckBoxPage<LogWindowPage, charts::FlickerOptionCount> {
public:
    using CheckBoxPage::CheckBoxPage;
    void enter() override;
    void redraw() override;

protected:
    void optionsBuilt() override;
};

} // namespace pages
