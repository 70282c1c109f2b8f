#pragma once
// The chart-panel colour tables of one log window, page by page, and what the colour dialogs
// ask of the window's records.
#include "prefs/core/ColorDialogTable.h"
#include "prefs/core/WindowColors.h"

class TVen;

prefs::PanelOfPage panelsOfWindow(TVen& window);

class LogWindowColorPresence : public prefs::ColorPresence {
public:
    explicit LogWindowColorPresence(const TVen& window) : window_(window) { }
    bool has(const prefs::PresenceTest& test) const override;

private:
    const TVen& window_;
};
