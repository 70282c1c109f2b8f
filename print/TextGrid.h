#pragma once
// Tables of text printed under a chart (the dip and swell classifications, the statistics
// blocks), laid out so that no text runs into another or past the border on any paper. Each
// column starts at its designed place or, where a text before it in some row needs the room,
// just after that text; a text may run over the empty cells to its right. Columns come in
// groups that stay together: groups that do not fit side by side even when packed to the left
// go below one another, in bands.
#include "print/PrintCanvas.h"

#include <QString>

#include <vector>

namespace print {

struct GridText {
    QString text;
    int points = 8;
    bool bold = false;
};

class TextGrid {
public:
    // The designed tops of the rows, in pixels, top to bottom; rows are shared by the groups
    // that stand side by side.
    explicit TextGrid(std::vector<int> designedRowTops);

    // A group of columns at these designed left edges; returns its index.
    int addGroup(std::vector<int> designedLefts);
    // Every cell set is drawn, an empty text too.
    void set(int group, int row, int column, GridText text);

    // Places the groups between `left` and `right` with their rows no lower than `bottom`,
    // moving the whole table up where the rows need it; returns the top of the first row.
    int layout(PrintCanvas& canvas, int left, int right, int bottom);
    void draw(PrintCanvas& canvas) const;

private:
    struct Cell {
        int row;
        int column;
        GridText text;
        int width = 0;
        int height = 0;
    };
    struct Group {
        std::vector<int> designedLefts;
        std::vector<Cell> cells;
        int rows = 0;
        std::vector<int> lefts;
        int band = 0;
    };

    // Lefts of the groups `first` to `last` side by side, from `start` on; false when they
    // reach past `right`.
    bool place(int first, int last, bool designed, int start, int right);
    int gap_ = 0;
    std::vector<int> designedRowTops_;
    std::vector<Group> groups_;
    std::vector<std::vector<int>> rowTops_; // by band, then row
};

} // namespace print
