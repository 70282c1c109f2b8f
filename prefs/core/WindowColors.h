#pragma once
// Copying the colour table into the chart panels of a log window.
#include "prefs/core/ColorSlots.h"

#include <functional>
#include <optional>
#include <span>

namespace prefs {

// The colour table of the chart panel of a page of one log window; nothing for a page
// without a panel.
using PanelOfPage = std::function<std::optional<PanelEntrySpan>(int page)>;

// A run of table slots that a log window's refresh copies into one page's panel: slot
// firstSlot + i goes to entry firstEntry + i * entryStep.
struct WindowColorRun {
    int firstSlot;
    int lastSlot;
    int page;
    int firstEntry;
    int entryStep;
};

// The runs of a refresh. Slots outside them (harmonic power, pollution, transient channels) and
// the Power Unbalance, Energy Losses and harmonics panels are left to their own dialogs.
std::span<const WindowColorRun> windowColorRuns();

// The refresh of a log window: the panels take the table's colours along the runs; a slot
// never set takes its default, which is written back into the table.
void assignWindowColors(ColorTableSpan table, const PanelOfPage& panelOfPage,
    const std::function<Bgr(int)>& defaultOf = DefaultColor);

// A log window just prepared: the pages whose dialogs hand their colours to every new window.
void applyNewWindowColors(ColorTableSpan table, const PanelOfPage& panelOfPage);

} // namespace prefs
