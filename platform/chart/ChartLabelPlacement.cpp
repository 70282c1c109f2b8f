#include "platform/chart/ChartLabelPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Rows tried on each side of the point: beyond them a text stands too far from its mark.
constexpr int kRowsPerSide = 3;
constexpr double kRowGap = 1; // pixels between stacked boxes
// Pixels from a point to a box level with it: clear of a symbol of 9 pixels across.
constexpr double kBesideGap = 6;
// Marks closer than this (pixels) stand at one place: a symbol there is the label's own.
constexpr double kSamePlace = 0.5;
// Pixels a box slid sideways keeps between its end and its point.
constexpr double kSlideInset = 4;
// Boxes this near (pixels) stand edge to edge: a box placed just past another keeps kRowGap.
constexpr double kTouching = kRowGap + 0.5;

// Whether a box of `tie` as near `other` as its own point reads as the other mark's: a plain
// value as near "Min 190" still reads as its own mark's, and a mark without a text of its own
// names no box.
bool rivals(const MarkLayout::Symbol& other, LabelTie tie)
{
    return other.text == MarkText::Value ||
        (other.text == MarkText::Word && tie != LabelTie::Value);
}

// The left edge of a box moved only as far as keeps it inside `area`.
double keptInside(double left, QSizeF size, const QRectF& area)
{
    return std::clamp(left, area.left(), std::max(area.left(), area.right() - size.width()));
}

// Sideways a box is centred on its point and kept inside `area`.
double boxLeft(QPointF point, QSizeF size, const QRectF& area)
{
    return keptInside(point.x() - size.width() / 2, size, area);
}

// Over or under a point: centred on it, or slid until it stands inside one end.
std::array<double, 3> overLeftsOf(QPointF point, QSizeF size, const QRectF& area)
{
    return { boxLeft(point, size, area), keptInside(point.x() - kSlideInset, size, area),
        keptInside(point.x() + kSlideInset - size.width(), size, area) };
}

} // namespace

bool samePlace(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < kSamePlace && std::abs(a.y() - b.y()) < kSamePlace;
}

double boxDistance(const QRectF& box, QPointF point)
{
    const double dx = std::max({ box.left() - point.x(), 0.0, point.x() - box.right() });
    const double dy = std::max({ box.top() - point.y(), 0.0, point.y() - box.bottom() });
    return std::hypot(dx, dy);
}

bool markInSight(const QRectF& area, QPointF point)
{
    return area.adjusted(0, -1, 0, 0).contains(point);
}

void MarkLayout::clear()
{
    boxes_.clear();
    points_.clear();
    symbols_.clear();
    symbolsSorted_ = true;
    symbolReach_ = 0;
}

void MarkLayout::addSymbol(QPointF point, const QRectF& symbol, MarkText text)
{
    if (!symbols_.empty() && point.x() < symbols_.back().point.x())
        symbolsSorted_ = false;
    symbols_.push_back({ point, symbol, text });
    symbolReach_ =
        std::max({ symbolReach_, point.x() - symbol.left(), symbol.right() - point.x() });
}

void MarkLayout::sortSymbols() const
{
    if (symbolsSorted_)
        return;
    std::stable_sort(symbols_.begin(), symbols_.end(),
        [](const Symbol& a, const Symbol& b) { return a.point.x() < b.point.x(); });
    symbolsSorted_ = true;
}

const std::vector<MarkLayout::Symbol>& MarkLayout::symbols() const
{
    sortSymbols();
    return symbols_;
}

void MarkLayout::addBox(const QRectF& box, QPointF point)
{
    boxes_.push_back(box);
    points_.push_back(point);
}

void MarkLayout::removeBox(const QRectF& box)
{
    const auto it = std::find(boxes_.rbegin(), boxes_.rend(), box);
    if (it == boxes_.rend())
        return;
    const auto at = std::distance(boxes_.begin(), it.base()) - 1;
    boxes_.erase(boxes_.begin() + at);
    points_.erase(points_.begin() + at);
}

bool MarkLayout::overlapsBox(const QRectF& box) const
{
    return std::any_of(boxes_.begin(), boxes_.end(),
        [&box](const QRectF& other) { return other.intersects(box); });
}

bool MarkLayout::coversOtherMark(const QRectF& box, QPointF point) const
{
    sortSymbols();
    auto it = std::lower_bound(symbols_.begin(), symbols_.end(), box.left() - symbolReach_,
        [](const Symbol& s, double x) { return s.point.x() < x; });
    for (; it != symbols_.end() && it->point.x() <= box.right() + symbolReach_; ++it)
        if (!samePlace(it->point, point) && it->box.intersects(box))
            return true;
    return false;
}

bool MarkLayout::isFree(
    const QRectF& box, QPointF point, LabelTie tie, std::span<const QRectF> partners) const
{
    return !overlapsBox(box) && keepsOffMarks(box, point, tie, partners);
}

bool MarkLayout::keepsOffMarks(
    const QRectF& box, QPointF point, LabelTie tie, std::span<const QRectF> partners) const
{
    switch (tie) {
    case LabelTie::Point:
    case LabelTie::Value:
        return clearOfOtherMarks(
            box, point, box.top() <= point.y() && point.y() <= box.bottom(), tie, false, partners);
    case LabelTie::Band:
        return !coversOtherMark(box, point);
    case LabelTie::Free:
        break;
    }
    return true;
}

std::vector<QRectF> MarkLayout::boxesNaming(QPointF point) const
{
    std::vector<QRectF> out;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (samePlace(points_[i], point))
            out.push_back(boxes_[i]);
    return out;
}

bool MarkLayout::clearOfOtherMarks(const QRectF& box, QPointF point, bool level, LabelTie tie,
    bool column, std::span<const QRectF> partners) const
{
    sortSymbols();
    // "93.789" under its triangle and "Min 93.789" edge to edge beside it read as one label.
    QRectF label = box;
    for (const QRectF& partner : partners)
        if (partner.adjusted(-kTouching, -kTouching, kTouching, kTouching).intersects(box))
            label = label.united(partner);
    const double own = boxDistance(label, point);
    // Only a mark whose point lies this near sideways can touch the box or stand nearer.
    const double reach = std::max(own, symbolReach_);
    auto it = std::lower_bound(symbols_.begin(), symbols_.end(), label.left() - reach,
        [](const Symbol& s, double x) { return s.point.x() < x; });
    const auto offMiddle = [&box](QPointF p) { return std::abs(p.y() - box.center().y()); };
    for (; it != symbols_.end() && it->point.x() <= label.right() + reach; ++it) {
        if (samePlace(it->point, point))
            continue;
        if (it->box.intersects(box))
            return false;
        if (!rivals(*it, tie))
            continue;
        const double other = boxDistance(label, it->point);
        if (other < own)
            return false;
        // A box as near another mark as its own names neither of them; one level with its point
        // and held inside the area off its centre still reads as the row of the nearer.
        if (other <= own && !column && !(level && offMiddle(point) < offMiddle(it->point)))
            return false;
    }
    return true;
}

namespace {

std::optional<QRectF> placeInRows(QPointF point, QSizeF size, int arrow, const QRectF& area,
    MarkLayout& layout, LabelTie tie, int rowsPerSide)
{
    const double halfWidth = size.width() / 2;
    if (point.x() + halfWidth < area.left() || point.x() - halfWidth > area.right())
        return std::nullopt;
    const double distance = std::abs(arrow);
    const bool aboveFirst = arrow >= 0;
    const auto placeAt = [&](double left, int rows) -> std::optional<QRectF> {
        for (int row = 0; row < rows; ++row) {
            const double out = distance + row * (size.height() + kRowGap);
            for (const bool above : { aboveFirst, !aboveFirst }) {
                const double top = above ? point.y() - out - size.height() : point.y() + out;
                const QRectF box(QPointF(left, top), size);
                if (box.top() < area.top() || box.bottom() > area.bottom())
                    continue;
                const bool named = tie == LabelTie::Point || tie == LabelTie::Value;
                if (layout.overlapsBox(box) ||
                    (named && !layout.clearOfOtherMarks(box, point, false, tie)) ||
                    (tie == LabelTie::Band && layout.coversOtherMark(box, point)))
                    continue;
                layout.addBox(box, point);
                return box;
            }
        }
        return std::nullopt;
    };
    const double centred = boxLeft(point, size, area);
    if (const std::optional<QRectF> box = placeAt(centred, rowsPerSide))
        return box;
    // Slid sideways as far as keeps its point over or under one end, in the nearest row of each
    // side: where the centred box covers a neighbour's mark or box, one of these may stand clear.
    for (const double slid : { point.x() - kSlideInset, point.x() + kSlideInset - size.width() }) {
        const double left = keptInside(slid, size, area);
        if (std::abs(left - centred) < kSamePlace || left > point.x() ||
            left + size.width() < point.x())
            continue;
        if (const std::optional<QRectF> box = placeAt(left, 1))
            return box;
    }
    return std::nullopt;
}

} // namespace

std::optional<QRectF> placeLabel(QPointF point, QSizeF size, int arrow, const QRectF& area,
    MarkLayout& layout, LabelTie tie, BoxRows rows)
{
    return placeInRows(
        point, size, arrow, area, layout, tie, rows == BoxRows::Nearest ? 1 : kRowsPerSide);
}

std::optional<QRectF> placeLabelOverEdge(
    QPointF point, QSizeF size, int arrow, const QRectF& room, MarkLayout& layout, LabelTie tie)
{
    return placeInRows(point, size, arrow, room, layout, tie, 1);
}

namespace {

// The tops a box level with `point` may take, the first tried first: where marks stand in a run
// down one column closer than a box's height, the box's slot in a column of boxes centred on the
// run, which holds each beside its own point where boxes taken one by one, each nearest its
// point, leave the last of the run none; then centred on the point; then slid up or down as far
// as keeps the point within the box's height, the nearest first, to just past the boxes that
// stand in the way.
std::vector<double> besideTops(QPointF point, QSizeF size, const QRectF& area,
    const MarkLayout& layout, double centred, bool& slotFirst)
{
    const double height = size.height();
    const auto holdsPoint = [&](double top) {
        return top >= area.top() && top + height <= area.bottom() && top <= point.y() &&
            point.y() <= top + height;
    };
    std::vector<double> tops;
    slotFirst = false;
    // The run of marks through the point: each within a box's height of the next, but for those
    // whose text already stands over or under them.
    const auto namedOffLevel = [&layout](QPointF p) {
        for (std::size_t i = 0; i < layout.boxes().size(); ++i) {
            const QRectF& box = layout.boxes()[i];
            if (samePlace(layout.namedPoints()[i], p) &&
                (p.y() < box.top() || p.y() > box.bottom()))
                return true;
        }
        return false;
    };
    std::vector<double> run { point.y() };
    for (const MarkLayout::Symbol& s : layout.symbols())
        if (std::abs(s.point.x() - point.x()) < kSamePlace && !samePlace(s.point, point) &&
            !namedOffLevel(s.point))
            run.push_back(s.point.y());
    std::sort(run.begin(), run.end());
    run.erase(std::unique(run.begin(), run.end(),
                  [](double a, double b) { return std::abs(a - b) < kSamePlace; }),
        run.end());
    const auto at = std::find_if(
        run.begin(), run.end(), [&](double y) { return std::abs(y - point.y()) < kSamePlace; });
    auto first = at;
    while (first != run.begin() && *first - *(first - 1) < height)
        --first;
    auto last = at;
    while (last + 1 != run.end() && *(last + 1) - *last < height)
        ++last;
    const auto columnTop = [&] {
        const double count = double(last - first + 1);
        return std::clamp((*first + *last) / 2 - count * height / 2, area.top(),
            std::max(area.top(), area.bottom() - count * height));
    };
    const auto columnHoldsRun = [&] {
        const double top = columnTop();
        for (auto y = first; y <= last; ++y) {
            const double slot = top + double(y - first) * height;
            if (*y < slot || *y > slot + height)
                return false;
        }
        return true;
    };
    // Where the run is too close for one column, its ends find their places over and under it:
    // the column holds the rest, the same for every mark of the run whichever is placed first.
    while (first < last && !columnHoldsRun()) {
        ++first;
        --last;
    }
    if (first < last && first <= at && at <= last) {
        tops.push_back(columnTop() + double(at - first) * height);
        slotFirst = true;
    }
    tops.push_back(centred);
    std::vector<double> slid;
    for (const QRectF& other : layout.boxes())
        for (const double top : { other.bottom(), other.top() - height })
            if (holdsPoint(top))
                slid.push_back(top);
    for (const double top : { point.y() - height, point.y() })
        if (holdsPoint(top))
            slid.push_back(top);
    std::stable_sort(slid.begin(), slid.end(), [centred](double a, double b) {
        return std::abs(a - centred) < std::abs(b - centred);
    });
    tops.insert(tops.end(), slid.begin(), slid.end());
    return tops;
}

} // namespace

std::optional<QRectF> placeLabelBeside(QPointF point, QSizeF size, const QRectF& area,
    MarkLayout& layout, BesideColumns columns, LabelTie tie)
{
    const double top = std::clamp(point.y() - size.height() / 2, area.top(),
        std::max(area.top(), area.bottom() - size.height()));
    // A point at the value axis' upper end stands a pixel above the area (markInSight).
    if (top > point.y() + 1 || top + size.height() < point.y())
        return std::nullopt;
    // The nearest column on each side; further out, just past a box standing in the row: a
    // column a box's width out left a gap beside a narrower box and named nothing there.
    struct Place {
        double out; // pixels from the point to the box's near end
        double left;
    };
    std::vector<Place> places { { kBesideGap, point.x() + kBesideGap },
        { kBesideGap, point.x() - kBesideGap - size.width() } };
    if (columns == BesideColumns::WithinReach) {
        const double reach = labelReach(size, 0);
        for (const QRectF& other : layout.boxes()) {
            if (other.bottom() < top || other.top() > top + size.height())
                continue;
            const double right = other.right() + kRowGap;
            const double left = other.left() - kRowGap - size.width();
            if (right - point.x() > kBesideGap && right - point.x() <= reach)
                places.push_back({ right - point.x(), right });
            if (point.x() - (left + size.width()) > kBesideGap &&
                point.x() - (left + size.width()) <= reach)
                places.push_back({ point.x() - left - size.width(), left });
        }
        std::stable_sort(places.begin(), places.end(),
            [](const Place& a, const Place& b) { return a.out < b.out; });
    }
    bool slotFirst = false;
    const std::vector<double> tops = besideTops(point, size, area, layout, top, slotFirst);
    // Columns as far out are tried together: a slid box level with its point beside it names
    // it better than one a column further off.
    for (auto from = places.begin(); from != places.end();) {
        const auto to = std::find_if(
            from, places.end(), [&](const Place& p) { return p.out > from->out; });
        for (std::size_t t = 0; t < tops.size(); ++t)
            for (auto place = from; place != to; ++place) {
                const double boxTop = tops[t];
                const QRectF box(QPointF(place->left, boxTop), size);
                if (box.left() < area.left() || box.right() > area.right() ||
                    box.bottom() > area.bottom() || layout.overlapsBox(box) ||
                    !layout.clearOfOtherMarks(box, point, true, tie, slotFirst && t == 0))
                    continue;
                layout.addBox(box, point);
                return box;
            }
        from = to;
    }
    return std::nullopt;
}

double neighbourReach(QSizeF size, int arrow)
{
    return labelReach(size, arrow) + size.width();
}

double labelReach(QSizeF size, int arrow)
{
    return std::max(std::abs(arrow) + (kRowsPerSide - 1) * (size.height() + kRowGap),
        kBesideGap + size.width() + kRowGap);
}

std::optional<QRectF> placeLabelNearby(QPointF point, QSizeF size, int arrow, const QRectF& area,
    MarkLayout& layout, LabelTie tie, double reach)
{
    if (size.width() > area.width() || size.height() > area.height())
        return std::nullopt;
    const double gap = std::abs(arrow);
    // Over or under the point; level with it: beside it, and beside the boxes near it.
    const std::array<double, 3> overLefts = overLeftsOf(point, size, area);
    std::vector<double> besideLefts { point.x() + kBesideGap,
        point.x() - kBesideGap - size.width() };
    const QRectF near(point - QPointF(reach + size.width(), reach + size.height()),
        point + QPointF(reach + size.width(), reach + size.height()));
    for (const QRectF& box : layout.boxes())
        if (box.intersects(near)) {
            besideLefts.push_back(box.right() + kRowGap);
            besideLefts.push_back(box.left() - kRowGap - size.width());
        }
    // Steps of an eighth of a box: fine enough to fit between boxes, few enough on paper.
    const double step = std::max(1.0, size.height() / 8);
    std::optional<QRectF> best;
    double bestDistance = HUGE_VAL;
    // A band's text over its band, or just beside its middle, stands at any height.
    const bool band = tie == LabelTie::Band;
    // A max/min value may stand beside the plain value its point shares: a dip's triangle on
    // the Min dot of a low plot leaves room for one box near them, which the plain value takes.
    const std::vector<QRectF> partners =
        tie == LabelTie::Point ? layout.boxesNaming(point) : std::vector<QRectF>();
    const auto consider = [&](const QRectF& box, bool alongBand) {
        if (!area.contains(box))
            return;
        const double d = boxDistance(box, point);
        if ((d > reach && !alongBand) || d >= bestDistance ||
            !layout.isFree(box, point, tie, partners))
            return;
        best = box;
        bestDistance = d;
    };
    const double along = band ? area.height() : reach;
    for (const double left : overLefts) {
        if (left > point.x() || left + size.width() < point.x())
            continue;
        for (double out = gap; out <= along; out += step) {
            consider(QRectF(QPointF(left, point.y() - out - size.height()), size), band);
            consider(QRectF(QPointF(left, point.y() + out), size), band);
        }
    }
    for (std::size_t k = 0; k < besideLefts.size(); ++k) {
        const double left = besideLefts[k];
        if (left <= point.x() && point.x() <= left + size.width())
            continue;
        // Level with the point, which a box beside it names only so; a band's anywhere.
        const bool alongBand = band && k < 2;
        const double first = point.y() - size.height() - (band ? along : 0);
        const double last = point.y() + (band ? along : 0);
        for (double top = first; top < last; top += step)
            consider(QRectF(QPointF(left, top), size), alongBand);
        consider(QRectF(QPointF(left, last), size), alongBand);
    }
    if (best)
        layout.addBox(*best, point);
    return best;
}

namespace {

// A box tied to its point by Point or Value names it only while no other mark stands nearer the
// box than the point does. A mark between a box and its point stays nearer as the box moves
// further out, so a crowd of marks bounds how far out a box may stand in one pass over them, and
// the places past the bound need no check: in a band of 200,000 triangles nearly every place is
// past it.
bool namesOnlyNearest(LabelTie tie)
{
    return tie == LabelTie::Point || tie == LabelTie::Value;
}

// The marks a bound counts: those a box may not stand as near as to its own point.
bool bounds(const MarkLayout::Symbol& s, QPointF point, LabelTie tie)
{
    return rivals(s, tie) && !samePlace(s.point, point);
}

// Pixels out over (first) and under (second) `point` from which a box at `left`, `width` across,
// stands as near a mark of its column, between it and the point, as the point itself or nearer.
std::pair<double, double> columnBounds(
    const MarkLayout& layout, QPointF point, LabelTie tie, double left, double width)
{
    const std::vector<MarkLayout::Symbol>& symbols = layout.symbols();
    auto it = std::lower_bound(symbols.begin(), symbols.end(), left,
        [](const MarkLayout::Symbol& s, double x) { return s.point.x() < x; });
    std::pair<double, double> out { HUGE_VAL, HUGE_VAL };
    for (; it != symbols.end() && it->point.x() <= left + width; ++it) {
        if (!bounds(*it, point, tie))
            continue;
        const double dy = it->point.y() - point.y();
        if (dy <= 0)
            out.first = std::min(out.first, -dy);
        if (dy >= 0)
            out.second = std::min(out.second, dy);
    }
    return out;
}

// For boxes level with `point` at each of `tops`, `height` high: the X of the nearest mark in
// the box's rows to the right of the point (first) and to the left (second). A box beside the
// point that reaches that mark, or past it, stands nearer it than its own point.
std::vector<std::pair<double, double>> rowBounds(const MarkLayout& layout, QPointF point,
    LabelTie tie, const std::vector<double>& tops, double height, const QRectF& area)
{
    const std::vector<MarkLayout::Symbol>& symbols = layout.symbols();
    std::vector<std::pair<double, double>> out(tops.size(), { HUGE_VAL, -HUGE_VAL });
    const auto inRows = [&](std::size_t k, double y) {
        return tops[k] <= y && y <= tops[k] + height;
    };
    const auto at = std::upper_bound(symbols.begin(), symbols.end(), point.x(),
        [](double x, const MarkLayout::Symbol& s) { return x < s.point.x(); });
    // Each side's scan ends where every row has its mark or the area ends.
    std::size_t left = tops.size();
    for (auto it = at; left > 0 && it != symbols.end() && it->point.x() <= area.right(); ++it)
        if (bounds(*it, point, tie))
            for (std::size_t k = 0; k < tops.size(); ++k)
                if (out[k].first == HUGE_VAL && inRows(k, it->point.y())) {
                    out[k].first = it->point.x();
                    --left;
                }
    left = tops.size();
    for (auto it = at; left > 0 && it != symbols.begin() && (it - 1)->point.x() >= area.left();
         --it) {
        const MarkLayout::Symbol& s = *(it - 1);
        if (s.point.x() >= point.x() || !bounds(s, point, tie))
            continue;
        for (std::size_t k = 0; k < tops.size(); ++k)
            if (out[k].second == -HUGE_VAL && inRows(k, s.point.y())) {
                out[k].second = s.point.x();
                --left;
            }
    }
    return out;
}

} // namespace

std::optional<QRectF> placeLabelFurther(
    QPointF point, QSizeF size, int arrow, const QRectF& area, MarkLayout& layout, LabelTie tie)
{
    if (size.width() > area.width() || size.height() > area.height())
        return std::nullopt;
    const double gap = std::abs(arrow);
    const bool bounded = namesOnlyNearest(tie);
    const std::array<double, 3> overLefts = overLeftsOf(point, size, area);
    const auto [lowest, highest] = std::minmax_element(overLefts.begin(), overLefts.end());
    const QRectF column(
        QPointF(*lowest, area.top()), QPointF(*highest + size.width(), area.bottom()));
    const QRectF row(QPointF(area.left(), point.y() - size.height()),
        QPointF(area.right(), point.y() + size.height()));
    std::vector<QRectF> inWay;
    std::vector<double> besideLefts { point.x() + kBesideGap,
        point.x() - kBesideGap - size.width() };
    for (const QRectF& box : layout.boxes()) {
        if (box.intersects(row) || box.intersects(column))
            inWay.push_back(box);
        besideLefts.push_back(box.right() + kRowGap);
        besideLefts.push_back(box.left() - kRowGap - size.width());
    }
    const double step = std::max(1.0, size.height() / 8);
    std::optional<QRectF> best;
    double bestDistance = HUGE_VAL;
    const auto consider = [&](const QRectF& box) {
        if (!area.contains(box))
            return;
        const double d = boxDistance(box, point);
        if (d >= bestDistance ||
            std::any_of(inWay.begin(), inWay.end(),
                [&box](const QRectF& other) { return other.intersects(box); }) ||
            !layout.keepsOffMarks(box, point, tie))
            return;
        best = box;
        bestDistance = d;
    };
    for (const double left : overLefts) {
        if (left > point.x() || left + size.width() < point.x())
            continue;
        const auto [overBound, underBound] = bounded
            ? columnBounds(layout, point, tie, left, size.width())
            : std::pair(HUGE_VAL, HUGE_VAL);
        // A box as far out as a mark of its column lies from the point stands at least as near
        // that mark.
        const auto open = [](double out, double bound) { return out <= 0 || out < bound; };
        for (double out = gap; point.y() - out - size.height() >= area.top() ||
             point.y() + out + size.height() <= area.bottom();
             out += step) {
            if (out >= bestDistance || (!open(out, overBound) && !open(out, underBound)))
                break;
            if (open(out, overBound))
                consider(QRectF(QPointF(left, point.y() - out - size.height()), size));
            if (open(out, underBound))
                consider(QRectF(QPointF(left, point.y() + out), size));
        }
    }
    // Level with the point, which a box beside it names only so.
    std::vector<double> tops;
    for (double top = point.y() - size.height(); top < point.y(); top += step)
        tops.push_back(top);
    tops.push_back(point.y());
    const std::vector<std::pair<double, double>> rowsBound = bounded
        ? rowBounds(layout, point, tie, tops, size.height(), area)
        : std::vector<std::pair<double, double>>(tops.size(), { HUGE_VAL, -HUGE_VAL });
    for (const double left : besideLefts) {
        if (left <= point.x() && point.x() <= left + size.width())
            continue;
        const bool right = left > point.x();
        for (std::size_t k = 0; k < tops.size(); ++k)
            if (right ? left + size.width() < rowsBound[k].first : left > rowsBound[k].second)
                consider(QRectF(QPointF(left, tops[k]), size));
    }
    if (best)
        layout.addBox(*best, point);
    return best;
}

QRectF placeBoxWithin(QPointF point, QSizeF size, int arrow, const QRectF& area)
{
    const double gap = std::abs(arrow);
    const auto on = [&](bool above) {
        const double top = above ? point.y() - gap - size.height() : point.y() + gap;
        return QRectF(
            QPointF(boxLeft(point, size, area),
                std::clamp(top, area.top(), std::max(area.top(), area.bottom() - size.height()))),
            size);
    };
    const QRectF first = on(arrow >= 0);
    const QRectF other = on(arrow < 0);
    // Held inside the area, a box near an edge is pushed over its own point: the other side
    // keeps the point in sight where it lies further off.
    return boxDistance(other, point) > boxDistance(first, point) ? other : first;
}

QRectF placeBoxCoveringLeast(
    QPointF point, QSizeF size, int arrow, const QRectF& area, const MarkLayout& layout)
{
    const QRectF preferred = placeBoxWithin(point, size, arrow, area);
    if (size.width() > area.width() || size.height() > area.height())
        return preferred;
    // Steps of a few pixels: a value's box is 30 or more across, a row 12 high.
    const double across = std::max(2.0, size.width() / 32);
    const double down = std::max(2.0, size.height() / 4);
    struct Cost {
        std::size_t boxes;
        std::size_t marks;
        double off;
        bool operator<(const Cost& o) const
        {
            return std::tie(boxes, marks, off) < std::tie(o.boxes, o.marks, o.off);
        }
    };
    QRectF best = preferred;
    std::optional<Cost> bestCost;
    const auto consider = [&](const QRectF& box) {
        Cost cost { 0, 0, std::hypot(box.left() - preferred.left(), box.top() - preferred.top()) };
        for (const QRectF& other : layout.boxes())
            cost.boxes += other.intersects(box);
        for (const MarkLayout::Symbol& s : layout.symbols())
            cost.marks += s.box.intersects(box);
        if (!bestCost || cost < *bestCost) {
            best = box;
            bestCost = cost;
        }
    };
    const double lastLeft = area.right() - size.width();
    const double lastTop = area.bottom() - size.height();
    for (double top = area.top();; top = std::min(top + down, lastTop)) {
        for (double left = area.left();; left = std::min(left + across, lastLeft)) {
            consider(QRectF(QPointF(left, top), size));
            if (left >= lastLeft)
                break;
        }
        if (top >= lastTop)
            break;
    }
    return best;
}

} // namespace platform
