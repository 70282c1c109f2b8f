#pragma once
// The lines the spreadsheet printout prints for each record kind: one table by kind tag read
// by a few family routines.
#include "sheet/core/PrintColumns.h"
#include "sheet/core/SheetCanvas.h"
#include "sheet/core/SheetPrintLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Base;

namespace sheet {

// One text of the line at hand; a caption gives way to the text after it.
struct LineCell {
    int x = 0;
    std::string text;
    bool caption = false;
};

// The page a record's lines go on; y is where the next line stands.
struct PrintPage {
    const SheetPrintLog& log;
    SheetCanvas& canvas;
    PrintFlags flags;
    PrintColumns columns;
    int lineHeight = 0;
    int y = 0;
    std::vector<LineCell> cells;
    // Set while the lines are measured, not drawn: the largest share of the font size at which
    // every text measured so far ends before the next one of its line and inside the frame.
    std::optional<double> fit;
    // The size the lines are drawn at, no larger than the columns' own.
    double fittedPoints = 8;
};

// Prints the record's line or lines at page.y and moves y below them. Kinds without a line
// and tags beyond the table print nothing and leave y.
void PrintRecordLines(PrintPage& page, const Base& record);

bool HasPrintLine(std::uint8_t kind);

// The right edge no text of the printout passes, just inside the frame of the page.
int PrintLineRight(const PrintPage& page);

// "2h. 5m. 3s. " with hours (all of them, whole days included), else "0m. 1s. 250ms.", in the
// reader's words; `lastUnit`, the unit of the milliseconds as the kind prints it ("ms." or
// "ms. "), says whether a blank follows them.
std::string PrintDurationText(double days, std::string_view lastUnit);

} // namespace sheet
