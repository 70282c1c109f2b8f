#pragma once
// The Spreadsheet page: the grid of the records of the time window.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class SpreadsheetPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void redraw() override;
};

} // namespace pages
