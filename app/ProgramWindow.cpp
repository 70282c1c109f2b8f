/*
 * Loads the stored colours into the window before its panel host is built.
 */
#include "app/ProgramWindow.h"

#include "platform/SettingsStore.h"
#include "prefs/ColorTable.h"

TVP& ProgramWindow::withStoredColors(TVP& window)
{
    prefs::LoadColorTable(window.ColorTable, *platform::OpenSettings());
    return window;
}
