#pragma once
// The spreadsheet printout: the records of the log window's time range as lines under column
// heads, page after page, on a canvas whose document the caller has begun and will end.
#include "sheet/core/SheetCanvas.h"
#include "sheet/core/SheetPrintLog.h"

namespace sheet {

// Returns the number of pages begun (0 when the range holds no record).
int PrintSpreadsheet(const SheetPrintLog& log, SheetCanvas& canvas);

} // namespace sheet
