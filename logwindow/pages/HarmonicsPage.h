#pragma once
// The Harmonics page: voltage and current harmonics as histogram, time evolution or phase
// angle, chosen by the harmonics selector, drawn through charts::GraficarNuevosArmonicos.
#include "charts/Harmonics.h"
#include "logwindow/pages/OptionBoxes.h"
#include "logwindow/pages/SeriesChartPage.h"

#include <array>

class QAbstractButton;

namespace pages {

class HarmonicsPage : public SeriesChartPage {
public:
    HarmonicsPage(PageController& pages, int index) : SeriesChartPage(pages, index, false) { }
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;
    void enter() override;
    void enableOptions(const OptionInputs& in) override;
    void showFirstItems() override;
    void redraw() override;
    void shown() override { redraw(); }

    // A box changed, while the window redraws on a check: with the cursors and max/min marks
    // off, the menu items follow the chosen view and the visible charts are rebuilt.
    void ClickCheckboxesHarmonics();
    // The harmonic scale selector: item 1 %f, 2 %r, 3 rms; the log and the cache are converted
    // and the page is drawn again.
    void SelectorHarmChange(int item);

    charts::HarmonicsOptions options() const { return readOptionBoxes(boxes_); }
    bool showsSpectrum() const override { return boxes_[charts::ArmHistogram]->isChecked(); }

    charts::HarmonicsData data() const;

protected:
    void optionsBuilt() override;
    void optionClicked() override { ClickCheckboxesHarmonics(); }

private:
    // In the builder's order of boxes.
    std::array<QAbstractButton*, charts::HarmonicsBoxCount> boxes_ {};
};

} // namespace pages
