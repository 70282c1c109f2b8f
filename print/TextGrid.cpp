/*
 * Collects text cells in groups of columns, then works out where each goes before any is drawn.
 * Groups and cells come first, then layout, which measures the cells, sets the column lefts
 * through place and the row tops per band, and last draw, which only reads those positions. A
 * cell's place is its group's left for the column and its band's top for the row, so cells added
 * after layout need another layout before draw.
 */
#include "print/TextGrid.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace print {

TextGrid::TextGrid(std::vector<int> designedRowTops) : designedRowTops_(std::move(designedRowTops))
{
    assert(!designedRowTops_.empty());
}

int TextGrid::addGroup(std::vector<int> designedLefts)
{
    groups_.push_back({ std::move(designedLefts), {}, 0, {}, 0 });
    return int(groups_.size()) - 1;
}

void TextGrid::set(int group, int row, int column, GridText text)
{
    assert(row >= 0 && row < int(designedRowTops_.size()));
    Group& g = groups_[std::size_t(group)];
    assert(column >= 0 && column < int(g.designedLefts.size()));
    g.cells.push_back({ row, column, std::move(text) });
    g.rows = std::max(g.rows, row + 1);
}

bool TextGrid::place(int first, int last, bool designed, int start, int right)
{
    // Where the last text so far ends in each row, and its group; -1 marks a row still without
    // text.
    struct RowEnd {
        int right = INT_MIN;
        int group = -1;
    };
    std::vector<RowEnd> rowEnds(designedRowTops_.size());
    int reach = start;
    int previousLeft = start;
    for (int g = first; g <= last; ++g) {
        Group& group = groups_[std::size_t(g)];
        group.lefts.assign(group.designedLefts.size(), start);
        for (std::size_t column = 0; column < group.designedLefts.size(); ++column) {
            // Starting from the previous column's left keeps columns in order, even when a long
            // text has pushed an earlier one past this one's designed place.
            int x = std::max(designed ? group.designedLefts[column] : start, previousLeft);
            for (const Cell& cell : group.cells)
                if (cell.column == int(column) && !cell.text.text.isEmpty()) {
                    const RowEnd& end = rowEnds[std::size_t(cell.row)];
                    // With a gap of 10, a text ending at 150 lets the next column start at 160 in
                    // its own group, at 170 in another.
                    if (end.group >= 0)
                        x = std::max(x, end.right + (end.group == g ? gap_ : 2 * gap_));
                }
            group.lefts[column] = x;
            previousLeft = x;
            for (const Cell& cell : group.cells)
                if (cell.column == int(column) && !cell.text.text.isEmpty()) {
                    rowEnds[std::size_t(cell.row)] = { x + cell.width, g };
                    reach = std::max(reach, x + cell.width);
                }
        }
    }
    return reach <= right;
}

int TextGrid::layout(PrintCanvas& canvas, int left, int right, int bottom)
{
    // Widths and heights hold only for the font set at measuring, so draw sets the same size and
    // weight again.
    int smallest = INT_MAX;
    for (Group& group : groups_)
        for (Cell& cell : group.cells) {
            canvas.setFontSize(cell.text.points);
            canvas.setBold(cell.text.bold);
            cell.width = canvas.textWidth(cell.text.text);
            cell.height = canvas.textHeight(cell.text.text);
            smallest = std::min(smallest, cell.height);
        }
    if (smallest == INT_MAX)
        return designedRowTops_.front();
    gap_ = smallest * 3 / 4;

    const int last = int(groups_.size()) - 1;
    std::vector<std::pair<int, int>> bands; // first and last group
    // Each call of place overwrites the lefts, so the first attempt that fits is the one kept.
    if (place(0, last, true, left, right) || place(0, last, false, left, right)) {
        bands.emplace_back(0, last);
    } else {
        // A band takes groups until one more would not fit; that one opens the next band.
        int first = 0;
        for (int g = 1; g <= last; ++g)
            if (!place(first, g, false, left, right)) {
                bands.emplace_back(first, g - 1);
                first = g;
            }
        bands.emplace_back(first, last);
        // The trials left some groups with lefts from a band they did not fit in, so each final
        // band is placed again.
        for (const auto& [from, to] : bands)
            place(from, to, false, left, right);
    }

    const int rows = int(designedRowTops_.size());
    const int designedTop = designedRowTops_.front();
    const int bandGap = rows > 1 ? designedRowTops_[1] - designedTop : gap_;
    rowTops_.assign(bands.size(), std::vector<int>(std::size_t(rows), designedTop));
    int bandTop = designedTop;
    int end = designedTop;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        std::vector<int> heights(std::size_t(rows), 0);
        int bandRows = 1;
        for (int g = bands[b].first; g <= bands[b].second; ++g) {
            Group& group = groups_[std::size_t(g)];
            group.band = int(b);
            bandRows = std::max(bandRows, group.rows);
            for (const Cell& cell : group.cells)
                heights[std::size_t(cell.row)] =
                    std::max(heights[std::size_t(cell.row)], cell.height);
        }
        std::vector<int>& tops = rowTops_[b];
        const int offset = bandTop - designedTop;
        tops[0] = bandTop;
        // With designed tops 100, 120, 140 and texts 25 high, the rows go to 100, 125 and 150.
        for (std::size_t r = 1; r < std::size_t(rows); ++r)
            tops[r] = std::max(designedRowTops_[r] + offset, tops[r - 1] + heights[r - 1]);
        // Rows this band leaves unused at its end take no room.
        end = tops[std::size_t(bandRows - 1)] + heights[std::size_t(bandRows - 1)];
        bandTop = end + bandGap;
    }
    // Rows that would reach past the bottom move up together.
    if (const int overflow = end - bottom; overflow > 0)
        for (std::vector<int>& tops : rowTops_)
            for (int& top : tops)
                top -= overflow;
    return rowTops_.front().front();
}

void TextGrid::draw(PrintCanvas& canvas) const
{
    for (const Group& group : groups_)
        for (const Cell& cell : group.cells) {
            canvas.setFontSize(cell.text.points);
            canvas.setBold(cell.text.bold);
            canvas.drawText(group.lefts[std::size_t(cell.column)],
                rowTops_[std::size_t(group.band)][std::size_t(cell.row)], cell.text.text);
        }
}

} // namespace print
