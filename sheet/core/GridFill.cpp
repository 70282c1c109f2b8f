/*
 * Writes the rows on screen from the scroll position on. The filter says which rows each kind
 * shows, the prefix turns that into row positions, and the fill walks from the record found there
 * to the next shown one until the rows run out. Both public calls bring the prefix up to date
 * first.
 */
#include "sheet/core/GridFill.h"

#include "model/RecordList.h"

namespace sheet {

void GridState::ensurePrefix(const qz::vector& records)
{
    filter_.buildOnce(records);
    // A changed record count is noticed here; a changed filter is not and must be announced
    // through filterChanged.
    if (prefixValid_ && prefix_.recordCount() == records.Count())
        return;
    filter_.shownTable(shown_);
    prefix_.rebuild(records, shown_);
    prefixValid_ = true;
}

std::int64_t GridState::positionOfRecord(const qz::vector& records, std::uint32_t index)
{
    ensurePrefix(records);
    if (index > records.Count())
        index = records.Count();
    return prefix_.rowsBefore(index);
}

void GridState::fill(
    const qz::vector& records, const SheetLog& log, int visibleRows, std::vector<SheetRow>& rows)
{
    // The walk enters with counter at most visibleRows - 1; a new time stamp raises it to
    // visibleRows, and one more row stays for a two-row record.
    rows.resize(std::size_t(visibleRows > 0 ? visibleRows : 0) + 2);
    for (SheetRow& row : rows)
        ClearRow(row);
    ensurePrefix(records);
    scroll_.setRange(filter_.rowTotal(records), visibleRows);

    auto current = prefix_.firstShownAt(scroll_.fillPosition());
    RowCursor cursor { rows, 0, {} };
    double previousTime = 0;
    while (current && cursor.counter < visibleRows) {
        const std::uint32_t i = *current;
        const Base& record = *records.Get(i);
        if (cursor.counter == 0)
            previousTime = record.time;
        if (previousTime != record.time) {
            previousTime = record.time;
            ++cursor.counter;
        }
        cursor.timeCell = TimeCellText(record.time, log);
        rows[std::size_t(cursor.counter)][TimeColumn] = cursor.timeCell;
        const std::uint8_t kind = records.Item(i).kindTag;
        WriteKindRow(log, record, kind, cursor, shown_[kind]);
        current = prefix_.nextShownFrom(i + 1);
    }
}

} // namespace sheet
