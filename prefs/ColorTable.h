#pragma once
// The program-wide colour table's storage in the settings (group "Color", one 32-bit value
// per slot), read at the start of the program and written at its end.
#include "prefs/core/ColorSlots.h"

class QSettings;

namespace prefs {

// The settings value name of `slot` ("ColorVoltage0"); empty for a slot that is never stored.
const char* ColorValueName(int slot);

// Start of the program: every slot a colour dialog owns takes its start colour, then every
// stored value that holds a 32-bit number replaces its slot. Anything else stored is ignored.
void LoadColorTable(ColorTableSpan table, QSettings& settings);
// End of the program: every stored slot back into the settings, unset markers included.
void SaveColorTable(ConstColorTableSpan table, QSettings& settings);

} // namespace prefs
