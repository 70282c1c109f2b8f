#pragma once
// One data row of the grid: 18 shown columns (time, caption, duration, then Min/Avg/Max of
// L1, L2, L3, N and Total); cells written past column 17 are kept but never shown.
#include <array>
#include <string>

namespace sheet {

inline constexpr int ShownColumns = 18;
inline constexpr int StoredColumns = 27;

enum Column : int { TimeColumn = 0, CaptionColumn = 1, DurationColumn = 2, FirstValueColumn = 3 };

// Column of group g (0-4: L1, L2, L3, N, Total) and series s (0 Min, 1 Avg, 2 Max).
constexpr int ValueColumn(int group, int series)
{
    return FirstValueColumn + 3 * group + series;
}

using SheetRow = std::array<std::string, StoredColumns>;

inline void ClearRow(SheetRow& row)
{
    for (std::string& cell : row)
        cell.clear();
}

} // namespace sheet
