#pragma once
// The Power Harmonics page: harmonic power as histogram, time evolution or phase angle.
#include "logwindow/pages/SeriesChartPage.h"

namespace pages {

class PowerHarmPage : public SeriesChartPage {
public:
    PowerHarmPage(PageController& pages, int index) : SeriesChartPage(pages, index, false) { }
    void enableOptions(const OptionInputs& in) override;
};

} // namespace pages
