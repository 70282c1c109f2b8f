#pragma once
// The Spreadsheet page printed on a print document: the spreadsheet's line printout drawn on
// the printing layer's canvas, each page opened by its landscape frame. The caller has set
// landscape, begun the document and set the font family ("Arial"); it ends the document.
#include "sheet/core/SheetPrintLog.h"
#include "sheet/core/SheetPrintout.h"

#include <functional>

namespace print {
class PageFrame;
}

// Returns the number of pages begun; none when the log's range holds no record. Once the pages
// are counted, before the first is printed, `confirmPages` may stop the printout; `pump` is
// told how far it is and may stop it part way.
int PrintSpreadsheetPage(const sheet::SheetPrintLog& log, print::PageFrame& frame,
    const std::function<bool(int pages)>& confirmPages = {},
    const sheet::SheetPrintPump& pump = {});
