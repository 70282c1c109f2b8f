#pragma once
// The main window's answers to the chart panels of every log window. Installed for the
// lifetime of the object.
#include "charts/PanelHost.h"

class LogOpeningMainWindow;
class TVP;

class PanelHostMainWindow : public charts::PanelHost {
public:
    PanelHostMainWindow(TVP& mainWindow, LogOpeningMainWindow& logs);
    ~PanelHostMainWindow() override;

    PanelHostMainWindow(const PanelHostMainWindow&) = delete;
    PanelHostMainWindow& operator=(const PanelHostMainWindow&) = delete;

    // Charts are created while their log window is still being prepared and not yet active,
    // so the sheet is looked up in the log window that holds it.
    int pageOfSheet(const QWidget* sheet) const override;
    std::span<std::uint32_t, charts::kColorTableSize> colorTable() override;
    std::uint32_t defaultColor(int colorTableEntry) const override;
    QMenu* chartPopupMenu() const override;
    void refreshActiveLog() override;
    void switchCursorsOn() override;

private:
    TVP& vp_;
    LogOpeningMainWindow& logs_;
};
