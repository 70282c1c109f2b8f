#pragma once
// What a chart panel needs of the main window, its colour dialogs and the active log
// window. The main window installs one host for the whole program.
#include "prefs/core/ColorSlots.h"

#include <cstdint>
#include <span>

class QMenu;
class QWidget;

namespace charts {

// Number of entries of the main window's colour table.
inline constexpr int kColorTableSize = prefs::kColorSlotCount;

// A colour table entry that the user never set (the value stored for it is the platform's
// "inactive border" system colour, 0xFF00000B).
inline constexpr std::uint32_t kColorNeverSet = prefs::kUnsetColor;

class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Page index (0-20) of `sheet` among the page sheets of the active log window; -1 when
    // it is none of them.
    virtual int pageOfSheet(const QWidget* sheet) const = 0;
    // The main window's colour table, blue-green-red values; panels write colour-dialog
    // defaults into entries still holding kColorNeverSet.
    virtual std::span<std::uint32_t, kColorTableSize> colorTable() = 0;
    // The default that the page's colour dialog holds for a colour table entry.
    virtual std::uint32_t defaultColor(int colorTableEntry) const = 0;
    // The pop-up menu of every panel chart; null for none.
    virtual QMenu* chartPopupMenu() const = 0;
    // Refreshes the active log window's summary, time range, views, cursors, marks.
    virtual void refreshActiveLog() = 0;
    // Switches the cursors of the active log window on.
    virtual void switchCursorsOn() = 0;
};

// Null until the main window installs its host; panels then work without colours,
// pop-up menu or refreshes.
PanelHost* panelHost();
void setPanelHost(PanelHost* host);

} // namespace charts
