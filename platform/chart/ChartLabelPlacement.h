#pragma once
// Where the text boxes of a chart's marks stand. Every box of one drawing goes through here,
// whichever series drew it, so that none covers another or a mark, none is cut at an edge, and
// each stands nearer the mark it names than any other.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// What a text box names, which decides the marks it keeps off.
enum class LabelTie : std::uint8_t {
    // Its point: the box covers no other mark and stands nearer its own point than any other.
    Point,
    // Its point, by a plain value (a dip's, a swell's): as Point, but a mark whose own box names
    // it by a word (a max/min dot beside its "Min ...") may stand as near as its point.
    Value,
    // A band through its point (a duration over its interruption): the box covers no other
    // mark; another mark may stand nearer, as the band reaches further than the box.
    Band,
    // Nothing (a read-out, a flag): the box keeps off other boxes only.
    Free,
};

// How a mark's own text names it, which decides whether a box standing near it reads as its.
enum class MarkText : std::uint8_t {
    Value, // a plain value (a dip's, a swell's, a lone value): any box near it reads as its
    Word, // a word beside the value ("Min 190"): a plain value as near still reads as another's
    None, // no text of its own (a transient's diamond): no box reads as its, a box only keeps
          // off its symbol
};

// The marks of one drawing of a chart: the symbols drawn at their points, and the text boxes
// placed so far with the point each one names.
class MarkLayout {
public:
    void clear();
    // A mark's point and the box its symbol covers, in pixels, and how its own text names it.
    void addSymbol(QPointF point, const QRectF& symbol, MarkText text = MarkText::Value);
    void addBox(const QRectF& box, QPointF point);
    // Takes the last box added at exactly `box` off.
    void removeBox(const QRectF& box);

    const std::vector<QRectF>& boxes() const { return boxes_; }
    // The point each box names, by the order of boxes().
    const std::vector<QPointF>& namedPoints() const { return points_; }
    struct Symbol {
        QPointF point;
        QRectF box;
        MarkText text = MarkText::Value;
    };
    // By the X of their points.
    const std::vector<Symbol>& symbols() const;

    bool overlapsBox(const QRectF& box) const;
    // Whether a box that names the mark at `point` covers no symbol but its own and stands
    // nearer its own point than any other mark with a text, a worded one aside where `tie` is
    // Value. A box `level` with its point also names it where another mark stands as near, when
    // its point lies nearer the box's middle row. A box of a `column` that holds a run of marks
    // level with them, one box each in their order, names its own mark where another stands as
    // near. A box edge to edge with one of `partners`, boxes that name the same point, reads as
    // one label with it: the two stand as near the marks as either does.
    bool clearOfOtherMarks(const QRectF& box, QPointF point, bool level = false,
        LabelTie tie = LabelTie::Point, bool column = false,
        std::span<const QRectF> partners = {}) const;
    // Whether the box covers the symbol of a mark other than the one at `point`.
    bool coversOtherMark(const QRectF& box, QPointF point) const;
    // Whether a box tied to `point` may stand there: off every box, and off the marks its tie
    // keeps it from.
    bool isFree(const QRectF& box, QPointF point, LabelTie tie,
        std::span<const QRectF> partners = {}) const;
    // isFree but for the boxes.
    bool keepsOffMarks(const QRectF& box, QPointF point, LabelTie tie,
        std::span<const QRectF> partners = {}) const;
    // The boxes placed so far that name the mark at `point`.
    std::vector<QRectF> boxesNaming(QPointF point) const;

private:
    std::vector<QRectF> boxes_;
    std::vector<QPointF> points_;
    // Sorted by X at the first question after symbols were added: a drawing adds its series one
    // after another, and sorting each insertion would cost a shift of the tail every time.
    mutable std::vector<Symbol> symbols_;
    mutable bool symbolsSorted_ = true;
    void sortSymbols() const;
    // How far a symbol reaches sideways from its point, at most.
    double symbolReach_ = 0;
};

// Whether two marks stand at one place: closer than half a pixel each way, where a symbol there
// is either's own.
bool samePlace(QPointF a, QPointF b);

// Pixels from a box to a point outside it; 0 inside.
double boxDistance(const QRectF& box, QPointF point);

// Whether a mark's point lies in `area`. The value axis maps its upper end a pixel above the
// plot's top row: a mark there, as the highest value of an automatic range, is in sight.
bool markInSight(const QRectF& area, QPointF point);

// How far out placeLabel looks.
enum class BoxRows : std::uint8_t {
    Nearest, // the row next to the point on each side only
    WithinReach,
};

// The box of one mark's text: `|arrow|` pixels beside its point, above it for an arrow of zero
// or more and below for a negative one; where that place is taken or leaves `area`, the other
// side, then rows further out, alternating sides. Sideways the box is centred on the point and
// kept inside `area`; where every such place is taken, the nearest places of each side slid
// sideways until the point stands 4 pixels inside one end of the box. A place is taken by a
// box of `layout`, and as `tie` says also by a symbol of another mark or by standing as near
// another mark as its own point. The box found is added to `layout`. None when every place is
// taken or when the box centred on its point would not reach into `area`.
std::optional<QRectF> placeLabel(QPointF point, QSizeF size, int arrow, const QRectF& area,
    MarkLayout& layout, LabelTie tie = LabelTie::Point, BoxRows rows = BoxRows::WithinReach);

// For a box kept to a plot that placeLabel finds no place in, as where its point lies near the
// plot's top or bottom edge: the nearest row over or under the point (placed as placeLabel
// places it) in `room`, the plot widened over empty margins, where the box may stand over the
// plot's frame. Rows further out would name the point from outside the plot.
std::optional<QRectF> placeLabelOverEdge(QPointF point, QSizeF size, int arrow, const QRectF& room,
    MarkLayout& layout, LabelTie tie = LabelTie::Point);

// How far (pixels) a box may stand from the point it names: as far as the outermost row that
// placeLabel tries, or a box's width beside it. Further off it reads as the text of whatever
// stands nearer.
double labelReach(QSizeF size, int arrow);
// How far from a point a box that stands in the way of its label may stand: labelReach and the
// label's own width.
double neighbourReach(QSizeF size, int arrow);

// Where placeLabel and placeLabelBeside find no place: the free place nearest the point within
// `reach` pixels of it, over or under it (the point inside the box's width), or level with it
// beside it or beside a box already placed near it (a band's text over its band or just beside
// its middle at any height, further off within `reach`), kept off what `tie` keeps it from, and
// added to `layout`. A text tied to its Point stands there also edge to edge with a box that
// names the same point, the two read as one. None when every such place is taken.
std::optional<QRectF> placeLabelNearby(QPointF point, QSizeF size, int arrow, const QRectF& area,
    MarkLayout& layout, LabelTie tie, double reach);

// For a point's text that found no place within reach of it: the free place nearest the point
// anywhere in `area` where the box still names it, over or under it at any height, or level with
// it beside it or beside any box, kept off what `tie` keeps it from, and added to `layout`. One
// pass over the boxes, then only those in its column and row stand in the way: a crowd of such
// texts costs no search of the whole area against every box each.
std::optional<QRectF> placeLabelFurther(
    QPointF point, QSizeF size, int arrow, const QRectF& area, MarkLayout& layout, LabelTie tie);

// How far out placeLabelBeside looks.
enum class BesideColumns : std::uint8_t {
    Nearest, // the column next to the point only
    WithinReach,
};

// For a text that names its point and must show, where placeLabel finds no place (a chart lower
// than a box above and one below the point, or crowded there): a box level with the point, to
// its right, then its left, then further out just past the boxes that stand in the way, the
// nearer first, moved up or down only as far as `area` asks; kept off the boxes and other marks
// of `layout` as placeLabel keeps them, but for a mark as near as its own point that lies
// further from the box's middle row, and added to it. Only the places within labelReach of the
// point, or the nearest column only.
std::optional<QRectF> placeLabelBeside(QPointF point, QSizeF size, const QRectF& area,
    MarkLayout& layout, BesideColumns columns = BesideColumns::WithinReach,
    LabelTie tie = LabelTie::Point);

// The box of a text that must show whatever covers it, for where placeLabel finds no place:
// the place nearest the first one placeLabel tries that lies inside `area`, or nearest the other
// side's where that one keeps further off the point than the first, which the area pushes over
// it. A box wider or taller than `area` keeps its left or top edge on the area's and is cut at
// the other.
QRectF placeBoxWithin(QPointF point, QSizeF size, int arrow, const QRectF& area);

// For a box that names nothing and must show where every place covers something (a read-out
// over a low plot): the place in `area` that covers the fewest boxes of `layout`, then the
// fewest marks, the nearest placeBoxWithin's of those.
QRectF placeBoxCoveringLeast(
    QPointF point, QSizeF size, int arrow, const QRectF& area, const MarkLayout& layout);

} // namespace platform
