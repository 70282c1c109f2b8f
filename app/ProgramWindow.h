#pragma once
// The main window with every command object the program wires to it, built in the order they
// depend on each other: the stored colours are loaded before the chart panels' host exists.
#include "app/ChartCommands.h"
#include "app/ColorPreferencesCommand.h"
#include "app/EditCommands.h"
#include "app/LogOpeningMainWindow.h"
#include "app/PageFileCommands.h"
#include "app/PanelHostMainWindow.h"
#include "app/ReportCommand.h"
#include "app/TVP.h"

struct ProgramWindow {
    TVP window;
    LogOpeningMainWindow logs { window };
    PanelHostMainWindow panels { withStoredColors(window), logs };
    ColorPreferencesCommand colors { window, logs };
    ChartCommands chartCommands { window, logs };
    PageFileCommands pageCommands { window, logs };
    EditCommands editCommands { window, logs };
    ReportCommand reportCommand { window, logs };

private:
    static TVP& withStoredColors(TVP& window);
};
