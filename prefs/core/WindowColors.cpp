#include "prefs/core/WindowColors.h"

#include "prefs/core/ColorDialogTable.h"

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

} // namespace

void assignWindowColors(ColorTableSpan table, const PanelOfPage& panelOfPage)
{
    copyDialogPages(table, panelOfPage, false);
}

void applyNewWindowColors(ColorTableSpan table, const PanelOfPage& panelOfPage)
{
    copyDialogPages(table, panelOfPage, true);
}

} // namespace prefs
