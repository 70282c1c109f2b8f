#pragma once
// The Inrush Current page: the current inrush record on one chart, drawn through
// charts::GraficarInrush.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class InrushPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void createCharts() override;
    void showFirstItems() override;
    void enter() override;
    void redraw() override;
    void shown() override { redraw(); }
};

} // namespace pages
