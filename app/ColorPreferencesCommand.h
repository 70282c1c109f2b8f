#pragma once
// The "Color preferences" command of the Edit menu and the chart pop-up menu: the colour
// dialog of the active log window's page, then a redraw of that page.
#include "prefs/ColorButton.h"

#include <QObject>

#include <map>
#include <memory>

class LogOpeningMainWindow;
class TVP;
namespace prefs {
class ColorPreferenceDialog;
}

class ColorPreferencesCommand : public QObject {
    Q_OBJECT
public:
    ColorPreferencesCommand(TVP& mainWindow, LogOpeningMainWindow& logs,
        prefs::ColorPicker picker = prefs::systemColorPicker());
    ~ColorPreferencesCommand() override;

    void EditColorPrefClick();

    // The dialog of `page`, made when first asked for; null for a page without one.
    prefs::ColorPreferenceDialog* dialogOfPage(int page);

private:
    TVP& vp_;
    LogOpeningMainWindow& logs_;
    prefs::ColorPicker picker_;
    std::map<int, std::unique_ptr<prefs::ColorPreferenceDialog>> dialogs_;
};
