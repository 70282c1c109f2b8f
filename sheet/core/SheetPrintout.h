#pragma once
// The spreadsheet printout: the records of the log window's time range as lines under column
// heads, page after page, on a canvas whose document the caller has begun and will end. It is
// planned first (every line measured for the size that fits, the pages counted), then printed;
// both steps tell a pump how far they are and stop when it says so.
#include "sheet/core/SheetCanvas.h"
#include "sheet/core/SheetPrintLog.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace sheet {

// Records measured while the printout is planned; pages begun while it prints.
struct SheetPrintProgress {
    enum Stage { Measuring, Printing };
    Stage stage = Measuring;
    std::size_t done = 0;
    std::size_t total = 0;
};

// Called between pieces of the work, a few thousand records apart at most; false stops it.
using SheetPrintPump = std::function<bool(const SheetPrintProgress&)>;

// A run of pages: the checked groups it prints, the size that fits them and its page count.
struct PrintRun {
    PrintFlags flags;
    double points = 8;
    int pages = 0;
};

struct SheetPrintPlan {
    std::size_t first = 0; // the range's first record
    int lineHeight = 0; // measured at the caller's font, before the plan set any size
    std::vector<PrintRun> runs; // none when the range holds no record
    int pages = 0;
    bool stopped = false; // by the pump, part way: nothing to print
};

// The index of the first record the printout prints: the first at or after the range's start,
// when it lies no later than the range's end; none when the range holds no record.
std::optional<std::size_t> FirstRecordInRange(const SheetPrintLog& log);

SheetPrintPlan PlanSpreadsheet(
    const SheetPrintLog& log, SheetCanvas& canvas, const SheetPrintPump& pump = {});

// Prints a plan made on this canvas for this log. Returns the number of pages begun: the plan's,
// or fewer when the pump stopped it.
int PrintSpreadsheet(const SheetPrintLog& log, SheetCanvas& canvas, const SheetPrintPlan& plan,
    const SheetPrintPump& pump = {});

// Plans and prints without a pump; returns the number of pages begun (0 when the range holds
// no record).
int PrintSpreadsheet(const SheetPrintLog& log, SheetCanvas& canvas);

} // namespace sheet
