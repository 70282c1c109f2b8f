#pragma once
// The Mains Signaling page: signalling voltages per channel, with event marks.
#include "logwindow/pages/SeriesChartPage.h"

namespace pages {

class MainsSignPage : public SeriesChartPage {
public:
    MainsSignPage(PageController& pages, int index) : SeriesChartPage(pages, index, true) { }
};

} // namespace pages
