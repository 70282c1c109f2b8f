#include "app/PanelHostMainWindow.h"

#include "app/LogOpeningMainWindow.h"
#include "app/TVP.h"
#include "logwindow/TVen.h"
#include "logwindow/core/PageTable.h"
#include "prefs/ColorTable.h"

PanelHostMainWindow::PanelHostMainWindow(TVP& mainWindow, LogOpeningMainWindow& logs)
    : vp_(mainWindow), logs_(logs)
{
    charts::setPanelHost(this);
}

PanelHostMainWindow::~PanelHostMainWindow()
{
    if (charts::panelHost() == this)
        charts::setPanelHost(nullptr);
}

int PanelHostMainWindow::pageOfSheet(const QWidget* sheet) const
{
    const QObject* owner = sheet;
    while (owner && !qobject_cast<const TVen*>(owner))
        owner = owner->parent();
    const auto* window = qobject_cast<const TVen*>(owner);
    if (!window)
        return -1;
    for (int page = 0; page < LogPage::Count; ++page)
        if (window->sheet(page) == sheet)
            return page;
    return -1;
}

std::span<std::uint32_t, charts::kColorTableSize> PanelHostMainWindow::colorTable()
{
    return vp_.ColorTable;
}

std::uint32_t PanelHostMainWindow::defaultColor(int colorTableEntry) const
{
    return prefs::DefaultColor(colorTableEntry);
}

QMenu* PanelHostMainWindow::chartPopupMenu() const
{
    return vp_.PopupMenuChart;
}

void PanelHostMainWindow::refreshActiveLog()
{
    logs_.RefreshActiveLog();
}

void PanelHostMainWindow::switchCursorsOn()
{
    logs_.setCursorsOn(true);
}
