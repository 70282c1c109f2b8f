#pragma once
// The Frequency / Unbalance page: frequency and unbalance charts without channel boxes, drawn
// through charts::GraficarFreqUnbal.
#include "charts/FreqUnbal.h"
#include "logwindow/pages/CheckBoxPage.h"
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class FreqUnbalPage : public CheckBoxPage<LogWindowPage, charts::FreqUnbalOptionCount> {
public:
    using CheckBoxPage::CheckBoxPage;
    void enter() override;
    void redraw() override;
    void shown() override { redraw(); }

protected:
    void optionsBuilt() override;
};

} // namespace pages
