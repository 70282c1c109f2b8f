#pragma once
// The Screens page: the current stored instrument screen, shown through MostrarPantalla.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class ScreensPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void showFirstItems() override;
    void redraw() override;
    void shown() override { redraw(); }
};

} // namespace pages
