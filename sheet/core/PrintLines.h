#pragma once
// The lines the spreadsheet printout prints for each record kind: one table by kind tag read
// by a few family routines.
#include "sheet/core/PrintColumns.h"
#include "sheet/core/SheetCanvas.h"
#include "sheet/core/SheetPrintLog.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Base;

namespace sheet {

// The page a record's lines go on; y is where the next line stands.
struct PrintPage {
    const SheetPrintLog& log;
    SheetCanvas& canvas;
    PrintFlags flags;
    PrintColumns columns;
    int lineHeight = 0;
    int y = 0;
};

// Prints the record's line or lines at page.y and moves y below them. Kinds without a line
// and tags beyond the table print nothing and leave y.
void PrintRecordLines(PrintPage& page, const Base& record);

bool HasPrintLine(std::uint8_t kind);

// "2h. 5m. 3s. " with hours (all of them, whole days included), else "0m. 1s. 250" and
// `lastUnit`.
std::string PrintDurationText(double days, std::string_view lastUnit);

} // namespace sheet
