#pragma once
// Copying the colour table into the chart panels of a log window.
#include "prefs/core/ColorSlots.h"

#include <functional>
#include <optional>

namespace prefs {

// The colour table of the chart panel of a page of one log window; nothing for a page
// without a panel.
using PanelOfPage = std::function<std::optional<PanelEntrySpan>(int page)>;

// The refresh of a log window: every page with a colour dialog takes its colours from the
// table, so a dialog shown for any window shows the colours of the table, not older ones.
void assignWindowColors(ColorTableSpan table, const PanelOfPage& panelOfPage);

// A log window just prepared: the pages whose dialogs hand their colours to every new window.
void applyNewWindowColors(ColorTableSpan table, const PanelOfPage& panelOfPage);

} // namespace prefs
