#pragma once
// The Inrush Current page: the current inrush record on one chart.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class InrushPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
};

} // namespace pages
