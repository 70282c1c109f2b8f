#pragma once
// The Screens page: the current stored instrument screen, shown through MostrarPantalla at the
// page's magnification, which the main window's zoom commands change while the page is active.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class ScreensPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void showFirstItems() override;
    void redraw() override;
    void shown() override { redraw(); }

    // The magnification, 1 to 3.
    int zoom() const { return zoom_; }
    // A zoom command: `step` +1 or -1 within 1-3, 0 back to 1; the screen is shown again.
    void stepZoom(int step);
    // The zoom commands enabled as far as the magnification can still go.
    void refreshZoomButtons() const;

private:
    static constexpr int kSmallestZoom = 1;
    static constexpr int kLargestZoom = 3;

    int zoom_ = kSmallestZoom;
};

} // namespace pages
