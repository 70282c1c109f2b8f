/*
 * Holds a dialog's button colours in a grid parallel to the spec's rows and buttons, and moves
 * them between the colour table and a page's chart panel. show() has to come before edits, since
 * it overwrites them, and commit() last. The unset marker ties the two together: show() puts it on
 * absent rows and commit() skips it.
 */
#include "prefs/core/ColorDialogModel.h"

#include <algorithm>

namespace prefs {

namespace {

// any_of over an empty list is false, so a row without tests counts as absent.
bool present(const ColorRowSpec& row, const ColorPresence& presence)
{
    return std::any_of(row.presence.begin(), row.presence.end(),
        [&presence](const PresenceTest& t) { return presence.has(t); });
}

} // namespace

// The spec is held by reference and must outlive the model. Rows start enabled with the marker in
// each button, so a commit() before any load writes nothing.
ColorDialogModel::ColorDialogModel(const ColorDialogSpec& spec)
    : spec_(spec), enabled_(spec.rows.size(), true)
{
    for (const ColorRowSpec& row : spec.rows)
        colors_.emplace_back(row.buttons.size(), kUnsetColor);
}

Bgr ColorDialogModel::color(int row, int button) const
{
    return colors_[std::size_t(row)][std::size_t(button)];
}

void ColorDialogModel::setColor(int row, int button, Bgr color)
{
    colors_[std::size_t(row)][std::size_t(button)] = color;
}

void ColorDialogModel::loadFromTable(ConstColorTableSpan table)
{
    for (std::size_t r = 0; r < spec_.rows.size(); ++r)
        for (std::size_t b = 0; b < spec_.rows[r].buttons.size(); ++b)
            colors_[r][b] = table[std::size_t(spec_.rows[r].buttons[b].shownSlot)];
}

void ColorDialogModel::show(
    const ColorPresence& presence, std::span<const std::int32_t, kPanelEntryCount> panel)
{
    for (std::size_t r = 0; r < spec_.rows.size(); ++r) {
        const ColorRowSpec& row = spec_.rows[r];
        enabled_[r] = present(row, presence);
        // Panel entries are signed; the cast back to Bgr restores the same 32 bits, so a marker
        // stored there is still recognised.
        for (std::size_t b = 0; b < row.buttons.size(); ++b)
            colors_[r][b] =
                enabled_[r] ? Bgr(panel[std::size_t(row.buttons[b].shownEntry)]) : kUnsetColor;
    }
    tolerance_ = toleranceLayout(presence);
}

void ColorDialogModel::resetToDefaults()
{
    for (std::size_t r = 0; r < spec_.rows.size(); ++r) {
        // Where the dialog resets every row, a disabled row trades its marker for real defaults,
        // so a later commit() stores those too.
        if (!enabled_[r] && !spec_.defaultResetsEveryRow)
            continue;
        for (std::size_t b = 0; b < spec_.rows[r].buttons.size(); ++b)
            colors_[r][b] = DefaultColor(spec_.rows[r].buttons[b].shownSlot);
    }
}

void ColorDialogModel::commit(ColorTableSpan table, std::optional<PanelEntrySpan> panel) const
{
    for (std::size_t r = 0; r < spec_.rows.size(); ++r)
        for (std::size_t b = 0; b < spec_.rows[r].buttons.size(); ++b) {
            const Bgr c = colors_[r][b];
            if (c == kUnsetColor)
                continue;
            const ColorButtonSpec& button = spec_.rows[r].buttons[b];
            // One button may feed several slots: an Energy button listing 84, 85 and 86 gives all
            // three its colour.
            for (int slot : button.slots)
                table[std::size_t(slot)] = c;
            if (panel)
                for (int entry : button.entries)
                    (*panel)[std::size_t(entry)] = std::int32_t(c);
        }
}

void ColorDialogModel::applyToNewWindow(ColorTableSpan table, std::optional<PanelEntrySpan> panel)
{
    loadFromTable(table);
    // This covers each slot of the page that has a panel entry, with or without a button, and may
    // write defaults into the table.
    if (panel)
        copyPageColors(spec_.page, *panel, table);
}

bool ColorDialogModel::toleranceLayout(const ColorPresence& presence)
{
    return presence.has({ PresenceSource::Counter, CountVoltTol }) &&
        presence.has({ PresenceSource::Counter, CountVoltMod });
}

std::vector<int> ColorDialogModel::visibleRows() const
{
    // Until show() has run, tolerance_ is false and the unbalance rows are given. Rows out of view
    // keep their colours and are still committed.
    if (!spec_.toleranceRows.empty())
        return tolerance_ ? spec_.toleranceRows : spec_.unbalanceRows;
    std::vector<int> rows(spec_.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r] = int(r);
    return rows;
}

} // namespace prefs
