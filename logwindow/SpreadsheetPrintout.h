#pragma once
// The Spreadsheet page printed on a print document: the spreadsheet's line printout drawn on
// the printing layer's canvas, each page opened by its landscape frame. The caller has set
// landscape, begun the document and set the font family ("Arial"); it ends the document.
#include "sheet/core/SheetPrintLog.h"

namespace print {
class PageFrame;
}

// Returns the number of pages begun; none when the log's range holds no record.
int PrintSpreadsheetPage(const sheet::SheetPrintLog& log, print::PageFrame& frame);
