#pragma once
// The cells each record kind writes into the grid, one table row per kind tag.
#include "sheet/core/SheetLog.h"
#include "sheet/core/SheetRow.h"

#include <cstdint>
#include <string>
#include <vector>

struct Base;

namespace sheet {

// The rows a fill writes into and how far it got. rows[counter] is the current row; a
// two-row kind takes rows[counter + 1] for its current row, so rows holds two more than fit.
struct RowCursor {
    std::vector<SheetRow>& rows;
    int counter = 0;
    std::string timeCell;
};

// The rows of a record that the grid shows: its one row, or of a two-row kind its voltage row
// and its current row; 0, none.
using ShownRows = std::uint8_t;
inline constexpr ShownRows FirstRow = 1, SecondRow = 2, BothRows = FirstRow | SecondRow;

// Writes the caption, duration and value cells of the record's kind into the cursor's rows
// and advances its counter as the kind's shape says; of a two-row kind only the rows `shown`
// names. Kinds without a writer do nothing.
void WriteKindRow(const SheetLog& log, const Base& record, std::uint8_t kind, RowCursor& cursor,
    ShownRows shown = BothRows);

// Whether a kind has a writer at all.
bool HasRowWriter(std::uint8_t kind);

// The time cell: short date, long time, then the rounded milliseconds and "msec".
std::string TimeCellText(double time, const SheetLog& log);

// A date-time span in rounded milliseconds, split into days, hours of the day and the rest.
struct DurationParts {
    std::int64_t days, hours, minutes, seconds, ms;
};
DurationParts SplitDuration(double days);

// Whether Min, Avg and Max, each written with `pattern` and a '.' separator, read as the three
// texts (the instruments' "no value" markers, whatever the user's separator).
bool ValuesRead(
    float min, float avg, float max, const char* pattern, const char* const (&texts)[3]);

// Event durations (a date-time span) in the forms of dips and swells, and of interruptions,
// in the reader's language.
std::string DipDurationText(double days);
std::string InterruptionDurationText(double days);

} // namespace sheet
