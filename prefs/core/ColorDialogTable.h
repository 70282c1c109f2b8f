#pragma once
// The thirteen colour dialogs as tables: per page its rows, each row's presence test and its
// colour buttons, each button's slots and chart-panel entries. One dialog class shows them.
#include "logview/RecordCounters.h"
#include "prefs/core/ColorSlots.h"

#include <span>
#include <vector>

namespace prefs {

enum class ColorColumn : std::uint8_t { Max, Avg, Min };

// What makes a row present in the active log window.
enum class PresenceSource : std::uint8_t {
    Counter, // the window's record counter is not zero
    WaveformRecords, // the log holds a waveform record
    WaveEvents, // the window lists wave events
    Profiles, // the window lists RMS profiles
    InrushRecords, // the window counts inrush captures
};

struct PresenceTest {
    PresenceSource source;
    Counter counter = CountMedidaV;
};

class ColorPresence {
public:
    virtual ~ColorPresence() = default;
    virtual bool has(const PresenceTest& test) const = 0;
};

struct ColorButtonSpec {
    ColorColumn column;
    bool visible;
    int shownSlot; // the slot the button loads at start and its default
    int shownEntry; // the panel entry the button shows
    std::vector<int> slots; // what OK writes into the colour table
    std::vector<int> entries; // what OK writes into the page's chart panel
};

struct ColorRowSpec {
    const char* captionKey; // a text of the main window's text table
    std::vector<PresenceTest> presence; // any one present enables the row
    std::vector<ColorButtonSpec> buttons;
};

struct ColorDialogSpec {
    int page;
    const char* titleKey; // the group box's caption
    bool defaultResetsEveryRow; // Default also sets the buttons of absent rows
    bool appliesToNewWindows; // copied into each new log window's panel when it is prepared
    std::vector<ColorRowSpec> rows;
    // Frequency / Unbalance: rows shown when the log holds both voltage tolerance and
    // modulation, and rows shown otherwise; empty: every row, in order.
    std::vector<int> toleranceRows;
    std::vector<int> unbalanceRows;
};

// The dialogs in the order the program makes them.
std::span<const ColorDialogSpec> colorDialogs();
// The dialog of a log-window page; null for a page without one.
const ColorDialogSpec* colorDialogForPage(int page);

} // namespace prefs
