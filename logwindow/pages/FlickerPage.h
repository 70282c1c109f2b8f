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
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;
    void enter() override;
    void redraw() override;

    // A box changed: the Graphic Control tool bar follows the relative voltage change and the
    // four charts are rebuilt, only while the main window redraws on a check.
    void ClickCheckboxesFlicker();

protected:
    void optionsBuilt() override;
    void boxClicked(int /*box*/) override { ClickCheckboxesFlicker(); }

private:
    // The relative voltage change has Max/Avg/Min series, which need the Graphic Control bar;
    // its events box stays off there.
    void graphControlByRelativeChange() const;
};

} // namespace pages
