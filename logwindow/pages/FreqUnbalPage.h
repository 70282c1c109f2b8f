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
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;
    void enter() override;
    void redraw() override;
    void shown() override { redraw(); }

    // Box `clicked` (a charts::FreqUnbalOption) changed: each chart group is rebuilt when one
    // of its checked boxes has records, else hidden.
    void ClickCheckboxesFreqUnbal(int clicked);

protected:
    void optionsBuilt() override;
    void boxClicked(int box) override { ClickCheckboxesFreqUnbal(box); }
};

} // namespace pages
