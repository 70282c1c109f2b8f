/*
 * Assigns the host's series colours to this window's chart panels through a lookup that takes a
 * page number and gives that page's colour entries, or nothing for a page without a panel.
 */
#include "charts/PanelHost.h"
#include "logview/PageTable.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/TVen.h"

prefs::PanelOfPage TVen::PanelColorsOfPage()
{
    return [this](int page) -> std::optional<prefs::PanelEntrySpan> {
        if (page < 0 || page >= LogPage::Count || Pages[std::size_t(page)].panel < 0)
            return std::nullopt;
        return prefs::PanelEntrySpan(panel(Pages[std::size_t(page)].panel).Colores);
    };
}

void TVen::AsignarColores()
{
    charts::PanelHost* host = host_.panelHost();
    // Without a panel host the panels keep the colours they have.
    if (!host)
        return;
    prefs::assignWindowColors(host->colorTable(), PanelColorsOfPage(),
        [host](int slot) { return host->defaultColor(slot); });
}
