#pragma once
// Where the printout's columns stand on a page: the width and font size chosen by the checked
// groups, the time, caption and duration columns and the heads cut from the grid's.
#include "sheet/core/SheetPrintLog.h"

#include <string>
#include <string_view>

namespace sheet {

// No text of the printout is drawn smaller than this, in points.
inline constexpr int kSmallestPrintPoints = 4;

struct PrintColumns {
    int width = 0; // C
    int fontSize = 8;
    int time = 0; // x0
    int caption = 0; // x1
    int duration = 0; // x2
    int heads = 0; // the first group's heads

    // Where a line's values start: past the duration column when Duration is checked.
    int firstValue(bool duration, bool kindHasDuration) const;
};

PrintColumns ChoosePrintColumns(int pageWidth, const PrintFlags& flags);

// "L1N (V) / L1 (A) Min" -> "L1N (V)" and "L1 (A)".
std::string VoltageHeadName(std::string_view gridHead);
std::string CurrentHeadName(std::string_view gridHead);

} // namespace sheet
