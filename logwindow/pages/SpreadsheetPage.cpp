/*
 * Refreshes the window's spreadsheet grid whenever the page is redrawn; while the window has no
 * grid, a redraw does nothing.
 */
#include "logwindow/pages/SpreadsheetPage.h"

#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"
#include "sheet/SpreadsheetPage.h"

namespace pages {

void SpreadsheetPage::redraw()
{
    if (window().Spreadsheet)
        window().Spreadsheet->RefrescarRejilla();
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Spreadsheet>(PageController& pages)
{
    return std::make_unique<SpreadsheetPage>(pages, LogPage::Spreadsheet);
}

} // namespace pages
