#include "logwindow/pages/SpreadsheetPage.h"

#include "logwindow/TVen.h"
#include "sheet/SpreadsheetPage.h"

namespace pages {

void SpreadsheetPage::redraw()
{
    if (window().Spreadsheet)
        window().Spreadsheet->RefrescarRejilla();
}

} // namespace pages
