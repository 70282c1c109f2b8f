#pragma once
// The Power page: active, reactive and apparent power, power factors per channel.
#include "logwindow/pages/SeriesChartPage.h"

namespace pages {

class PowerPage : public SeriesChartPage {
public:
    PowerPage(PageController& pages, int index) : SeriesChartPage(pages, index, false) { }
    void enableOptions(const OptionInputs& in) override;
};

} // namespace pages
