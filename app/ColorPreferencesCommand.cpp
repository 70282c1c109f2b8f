/*
 * Shows the colour dialog that belongs to the active window's page, lets it edit the main window's
 * colour table and redraws the page. Dialogs are made on first use and kept by page number, so a
 * later edit of the same page meets the same dialog.
 */
#include "app/ColorPreferencesCommand.h"

#include "app/LogOpeningMainWindow.h"
#include "app/LogWindowColors.h"
#include "app/MarksOff.h"
#include "app/TVP.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "prefs/ColorPreferenceDialog.h"

#include <QAction>

ColorPreferencesCommand::ColorPreferencesCommand(
    TVP& mainWindow, LogOpeningMainWindow& logs, prefs::ColorPicker picker)
    : vp_(mainWindow), logs_(logs), picker_(std::move(picker))
{
    for (QAction* item : { vp_.EditColorPref, vp_.PopupColorPref })
        connect(item, &QAction::triggered, this, &ColorPreferencesCommand::EditColorPrefClick);
}

// Defined here because destroying the map's unique_ptrs needs the complete ColorPreferenceDialog,
// which the header only declares.
ColorPreferencesCommand::~ColorPreferencesCommand() = default;

prefs::ColorPreferenceDialog* ColorPreferencesCommand::dialogOfPage(int page)
{
    const prefs::ColorDialogSpec* spec = prefs::colorDialogForPage(page);
    if (!spec)
        return nullptr;
    std::unique_ptr<prefs::ColorPreferenceDialog>& dialog = dialogs_[page];
    if (!dialog)
        dialog = std::make_unique<prefs::ColorPreferenceDialog>(
            *spec, [this](std::string_view name) { return vp_.Text(name); }, picker_, &vp_);
    return dialog.get();
}

void ColorPreferencesCommand::EditColorPrefClick()
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    const int page = window->IndiceHoja();
    bool stored = false;
    if (prefs::ColorPreferenceDialog* dialog = dialogOfPage(page)) {
        const LogWindowColorPresence presence(*window);
        const std::optional<prefs::PanelEntrySpan> panel = panelsOfWindow(*window)(page);
        if (panel)
            stored = dialog->edit(presence, *panel, vp_.ColorTable);
    }
    {
        // The marks are drawn over the series: after new colours they are drawn again, over
        // the redrawn page, as they were.
        std::optional<MarksOff> marks;
        // Made before the redraw and destroyed after it, at the end of this block; when nothing
        // was stored it stays empty.
        if (stored)
            marks.emplace(logs_, MarksOff::MaxMinOnly);
        // Runs even when the page has no dialog or the edit stored nothing.
        window->PageControl->RedibujarPagina();
    }
    vp_.EditColorPref->setEnabled(true);
    vp_.PopupColorPref->setEnabled(true);
}
