#pragma once
// The program-wide colour table of the chart series: one catalogue of its slots (value
// name, default, page and chart-panel entry, stored or not) that the load and save, the chart
// panels, the log window and the colour dialogs all read. Colours are blue-green-red values
// (0x00BBGGRR); a QColor is made only at the painter, through the chart layer's conversion.
#include "logview/PageTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace prefs {

using Bgr = std::uint32_t;

inline constexpr int kColorSlotCount = ColorSlotCount;
// Entries of one chart panel's colour table that a page can use.
inline constexpr int kPanelEntryCount = 54;

// The marker of a slot the user never set, and what a colour button of an absent quantity
// shows (the platform's "inactive border" system colour).
inline constexpr Bgr kUnsetColor = 0xFF00000Bu;

inline constexpr Bgr kBlack = series_color::Black;
inline constexpr Bgr kRed = series_color::Red;
inline constexpr Bgr kGreen = series_color::Green;
inline constexpr Bgr kOlive = series_color::Olive;
inline constexpr Bgr kLime = series_color::Lime;
inline constexpr Bgr kNavy = series_color::Navy;
inline constexpr Bgr kPurple = series_color::Purple;
inline constexpr Bgr kGray = series_color::Gray;
inline constexpr Bgr kSilver = series_color::Silver;
inline constexpr Bgr kBlue = series_color::Blue;
inline constexpr Bgr kFuchsia = series_color::Fuchsia;

using ColorTableSpan = std::span<Bgr, kColorSlotCount>;
using ConstColorTableSpan = std::span<const Bgr, kColorSlotCount>;
using PanelEntrySpan = std::span<std::int32_t, kPanelEntryCount>;

struct ColorSlot {
    std::string_view valueName; // settings value ("ColorVoltage0"); empty: never stored
    Bgr defaultColor; // kUnsetColor for a slot no dialog owns
    int page; // the log-window page whose series it colours; -1 for none
    int panelEntry; // entry of that page's chart-panel colour table; -1 for none
    bool saved; // written back at the end of the program
};

// Any slot, in range or not (out of range: an empty slot of no page).
const ColorSlot& colorSlot(int slot);

// The default of `slot`; kUnsetColor for a slot no dialog owns or out of range.
Bgr DefaultColor(int slot);

// The colour a builder paints `slot` in: its colour, its default while it is unset, black for
// an unset slot without a default. The unset marker never reaches a painter.
Bgr seriesColor(ConstColorTableSpan table, int slot);

// Fills the entries of `page` in a chart panel from the table: an unset slot gives its
// default, which is written back into the slot. Entries of no slot are left alone.
void copyPageColors(int page, PanelEntrySpan entries, ColorTableSpan table,
    const std::function<Bgr(int)>& defaultOf = DefaultColor);

// The start colour of `slot` before stored values are read: its default; slots that no
// colour button edits (the average of the inrush current) keep what they held.
Bgr StartColor(int slot, Bgr held);

} // namespace prefs
