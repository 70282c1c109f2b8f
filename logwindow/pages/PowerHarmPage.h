#pragma once
// The Power Harmonics page: harmonic power as histogram, time evolution or phase angle, drawn
// through charts::GraficarPowerHarm.
#include "charts/PowerHarm.h"
#include "logwindow/pages/OptionBoxes.h"
#include "logwindow/pages/SeriesChartPage.h"

#include <array>

class QAbstractButton;

namespace pages {

class PowerHarmPage : public SeriesChartPage {
public:
    PowerHarmPage(PageController& pages, int index) : SeriesChartPage(pages, index, false) { }
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;
    void enableOptions(const OptionInputs& in) override;
    void redraw() override;
    void shown() override { redraw(); }

    // A box changed, while the window redraws on a check: with the cursors and max/min marks
    // off, the menu items follow the chosen view and the visible charts are rebuilt.
    void ClickCheckboxesPowerHarmonics();

    charts::PowerHarmOptions options() const { return readOptionBoxes(boxes_); }
    bool showsSpectrum() const override { return boxes_[charts::ArmWHistogram]->isChecked(); }

    charts::PowerHarmData data() const;

protected:
    void optionsBuilt() override;
    void optionClicked() override { ClickCheckboxesPowerHarmonics(); }

private:
    // In the builder's order of boxes.
    std::array<QAbstractButton*, charts::PowerHarmBoxCount> boxes_ {};
};

} // namespace pages
