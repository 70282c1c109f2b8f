#pragma once
// What one colour dialog holds and does, without widgets: the colour and state of every
// button, the showing over a log window, Default, OK, and the copy into a new log window.
#include "prefs/core/ColorDialogTable.h"

#include <optional>

namespace prefs {

class ColorDialogModel {
public:
    explicit ColorDialogModel(const ColorDialogSpec& spec);

    const ColorDialogSpec& spec() const { return spec_; }

    // Buttons take the colours of their slots (the start, and a new log window).
    void loadFromTable(ConstColorTableSpan table);
    // A showing over a log window: present rows are enabled and show the page's panel
    // entries; absent rows are disabled and show the unset marker.
    void show(const ColorPresence& presence, std::span<const std::int32_t, kPanelEntryCount> panel);
    // Default: the buttons of enabled rows (of every row, where the dialog says so) take their
    // defaults.
    void resetToDefaults();
    // OK: every button that holds a colour goes into its slots and, with a log window, into
    // its panel entries. A button of an absent row that shows the unset marker writes nothing,
    // so the user's colours for quantities this log lacks stay as they were.
    void commit(ColorTableSpan table, std::optional<PanelEntrySpan> panel) const;
    // A new log window: buttons from the slots, then the page's entries from the slots.
    void applyToNewWindow(ColorTableSpan table, std::optional<PanelEntrySpan> panel);

    // Frequency / Unbalance: whether the log holds both voltage tolerance and modulation.
    static bool toleranceLayout(const ColorPresence& presence);
    // The rows on view, in view order.
    std::vector<int> visibleRows() const;

    bool rowEnabled(int row) const { return enabled_[std::size_t(row)]; }
    Bgr color(int row, int button) const;
    void setColor(int row, int button, Bgr color);

private:
    const ColorDialogSpec& spec_;
    std::vector<bool> enabled_;
    std::vector<std::vector<Bgr>> colors_;
    bool tolerance_ = false;
};

} // namespace prefs
