#pragma once
// The Harmonics page: voltage and current harmonics as histogram, time evolution or phase
// angle, chosen by the harmonics selector.
#include "logwindow/pages/SeriesChartPage.h"

namespace pages {

class HarmonicsPage : public SeriesChartPage {
public:
    HarmonicsPage(PageController& pages, int index) : SeriesChartPage(pages, index, false) { }
    void enableOptions(const OptionInputs& in) override;
    void showFirstItems() override;
};

} // namespace pages
