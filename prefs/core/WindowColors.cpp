/*
 * Carries colours from a colour table into the chart panels of a log window, in two ways. A
 * refresh walks a fixed list of slot runs and fills unset table slots with their defaults on the
 * way, so it changes the table as well as the panels. A newly prepared window gets whole dialog
 * pages through copyPageColors instead. Both reach the window through the panelOfPage callback and
 * pass over pages for which it returns nothing.
 */
#include "prefs/core/WindowColors.h"

#include "logview/PageTable.h"
#include "prefs/core/ColorDialogTable.h"

#include <iterator>
#include <vector>

namespace prefs {

namespace {

void copyDialogPages(ColorTableSpan table, const PanelOfPage& panelOfPage, bool onlyNewWindowPages)
{
    for (const ColorDialogSpec& dialog : colorDialogs()) {
        if (onlyNewWindowPages && !dialog.appliesToNewWindows)
            continue;
        if (const std::optional<PanelEntrySpan> panel = panelOfPage(dialog.page))
            copyPageColors(dialog.page, *panel, table);
    }
}

// Runs of the pages whose colours prefs/core keeps.
constexpr WindowColorRun kDialogRuns[] = {
    { 201, 201, LogPage::Transients, 0, 1 },
    { 15, 68, LogPage::FreqUnbal, 0, 1 },
    { 99, 119, LogPage::Power, 0, 1 },
    { 69, 80, LogPage::Flicker, 0, 1 },
    { 84, 98, LogPage::Energy, 0, 1 },
    { 198, 200, LogPage::EventProf, 0, 1 },
    { 209, 216, LogPage::Waveform, 0, 3 },
    { 217, 219, LogPage::Inrush, 0, 1 },
    { 220, 227, LogPage::WaveEvent, 0, 3 },
};

} // namespace

std::span<const WindowColorRun> windowColorRuns()
{
    // Built on the first call and not changed afterwards, so the returned span stays valid.
    static const std::vector<WindowColorRun> runs = [] {
        std::vector<WindowColorRun> all;
        for (int page = 0; page < LogPage::Count; ++page) {
            const PageColors& colors = Pages[std::size_t(page)].colors;
            // lastSlot is inclusive, hence the minus one below: 4 slots from slot 10 give the run
            // 10 to 13.
            if (colors.firstSlot >= 0 && colors.refreshed)
                all.push_back({ colors.firstSlot, colors.firstSlot + colors.slotCount() - 1, page,
                    colors.firstEntry, 1 });
        }
        all.insert(all.end(), std::begin(kDialogRuns), std::end(kDialogRuns));
        return all;
    }();
    return runs;
}

void assignWindowColors(
    ColorTableSpan table, const PanelOfPage& panelOfPage, const std::function<Bgr(int)>& defaultOf)
{
    for (const WindowColorRun& run : windowColorRuns()) {
        const std::optional<PanelEntrySpan> panel = panelOfPage(run.page);
        if (!panel)
            continue;
        for (int slot = run.firstSlot; slot <= run.lastSlot; ++slot) {
            Bgr& held = table[std::size_t(slot)];
            if (held == kUnsetColor) {
                // With no default to be had, the slot stays unset and the panel receives the unset
                // value itself.
                const Bgr fallback = defaultOf ? defaultOf(slot) : kUnsetColor;
                if (fallback != kUnsetColor)
                    held = fallback;
            }
            // Slot 211 in the run that starts at 209 with step 3 goes to entry 0 + 2 * 3 = 6.
            const int entry = run.firstEntry + (slot - run.firstSlot) * run.entryStep;
            (*panel)[std::size_t(entry)] = std::int32_t(held);
        }
    }
}

void applyNewWindowColors(ColorTableSpan table, const PanelOfPage& panelOfPage)
{
    copyDialogPages(table, panelOfPage, true);
}

} // namespace prefs
