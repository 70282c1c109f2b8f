/*
 * Draws symbols for points in shared columns and finds places for their value labels in a
 * MarkLayout that other series may share. Placement runs in steps: placeLabels fills labels_ and
 * unplaced_, settleUnplaced trades places between labels, and placeUnplacedFurther tries again for
 * those left. These steps can be run before a drawing, in which case placed_ makes draw paint
 * their result; otherwise draw runs them for this series alone. The boxes in labels_ must match
 * those in the layout, so an exchange that fails puts the old box back.
 */
#include "platform/chart/ChartMarkPlottable.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>

namespace platform {

namespace {

// Left, top, right and bottom. A text of 20 by 10 pixels gets a box of 26 by 12; drawLabels takes
// the same margins off again, so the text has just the room that was measured.
const QMargins kLabelPadding(3, 1, 3, 1);
constexpr int kBesideTries = 32;

} // namespace

ChartMarkPlottable::ChartMarkPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setBrush(Qt::NoBrush);
}

void ChartMarkPlottable::setData(ChartColumn x, ChartColumn y, std::size_t count)
{
    x_ = keyColumn(std::move(x));
    y_ = std::move(y);
    // A missing column leaves nothing to draw, and the count is cut to the shorter column: 10
    // asked of 8 X values and 9 Y values gives 8. The loops below rely on this to stay inside both
    // columns.
    count_ = x_ && y_ ? std::min({ count, x_.size(), y_.size() }) : 0;
}

void ChartMarkPlottable::insert(double x, double y)
{
    count_ = insertInKeyOrder(x_, y_, count_, x, y);
}

void ChartMarkPlottable::clear()
{
    x_ = ChartColumn();
    y_ = ChartColumn();
    count_ = 0;
    labels_.clear();
    carried_.clear();
}

// For X values 1, 3, 3, 7 the key 3 gives index 1, and the key 8 gives 4, the count.
std::size_t ChartMarkPlottable::lowerBound(double key) const
{
    const auto xs = this->xs();
    return std::size_t(std::lower_bound(xs.begin(), xs.end(), key) - xs.begin());
}

std::vector<std::size_t> ChartMarkPlottable::drawnPoints() const
{
    std::vector<std::size_t> out;
    const QCPAxis* key = mKeyAxis.data();
    const QCPAxis* value = mValueAxis.data();
    if (!key || !value || count_ == 0)
        return out;
    const QCPRange range = key->range();
    // A mark beyond the value axis is not seen: it must not hide a seen one of its column.
    const QCPRange values = value->range();
    const auto xs = this->xs();
    const std::size_t first = lowerBound(range.lower);
    // One past the last visible point; upper_bound keeps points that lie exactly on the range's
    // upper end.
    const auto last = std::size_t(std::upper_bound(xs.begin(), xs.end(), range.upper) - xs.begin());
    long column = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double v = y_[i];
        if (!std::isfinite(v) || !values.contains(v))
            continue;
        // Rounded down, not toward zero: pixels -0.5 and 0.5 fall in columns -1 and 0 instead of
        // sharing one.
        const auto c = long(std::floor(key->coordToPixel(xs[i])));
        // X ascends, so the points of a column follow each other and comparing with the last one
        // kept is enough. Of the values 5, 9, 7 in one column the 9 stays, or the 5 when lowest_
        // is set; of equal values the earlier stays.
        if (!out.empty() && c == column) {
            const double held = y_[out.back()];
            if (lowest_ ? v < held : v > held)
                out.back() = i;
            continue;
        }
        out.push_back(i);
        column = c;
    }
    return out;
}

QCPRange ChartMarkPlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const
{
    QCPRange range;
    foundRange = false;
    for (const double x : xs()) {
        // Zero belongs to neither signed domain, so an axis that can show only one sign never gets
        // it as a bound.
        const bool in = inSignDomain == QCP::sdBoth || (inSignDomain == QCP::sdPositive && x > 0) ||
            (inSignDomain == QCP::sdNegative && x < 0);
        if (!std::isfinite(x) || !in)
            continue;
        // The first value replaces the default range of 0 to 0: points at 5 and 8 give 5 to 8, not
        // 0 to 8.
        range = foundRange ? QCPRange(std::min(range.lower, x), std::max(range.upper, x))
                           : QCPRange(x, x);
        foundRange = true;
    }
    return range;
}

QCPRange ChartMarkPlottable::getValueRange(
    bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const
{
    QCPRange range;
    foundRange = false;
    // QCustomPlot passes a default range to mean that keys are not restricted.
    const bool wholeKeys = inKeyRange == QCPRange();
    for (std::size_t i = 0; i < count_; ++i) {
        const double v = y_[i];
        const bool in = inSignDomain == QCP::sdBoth || (inSignDomain == QCP::sdPositive && v > 0) ||
            (inSignDomain == QCP::sdNegative && v < 0);
        if (!std::isfinite(v) || !in || (!wholeKeys && !inKeyRange.contains(x_[i])))
            continue;
        range = foundRange ? QCPRange(std::min(range.lower, v), std::max(range.upper, v))
                           : QCPRange(v, v);
        foundRange = true;
    }
    return range;
}

void ChartMarkPlottable::draw(QCPPainter* painter)
{
    // Read and reset in one step, ahead of the early return, so a placement made beforehand serves
    // one drawing only.
    const bool placed = std::exchange(placed_, false);
    const std::vector<std::size_t> points = drawnPoints();
    if (points.empty()) {
        // Without this drawnLabels() would still report boxes of the drawing before.
        labels_.clear();
        carried_.clear();
        return;
    }
    if (!scatter_.isNone()) {
        applyScattersAntialiasingHint(painter);
        scatter_.applyTo(painter, pen());
        for (const std::size_t i : points)
            scatter_.drawShape(painter, coordsToPixels(x_[i], y_[i]));
    }
    if (!placed) {
        MarkLayout own;
        MarkLayout& layout = layout_ ? *layout_ : own;
        placeLabels(layout);
        // With a span of one, labels trade places only within this series.
        ChartMarkPlottable* const self = this;
        settleUnplaced({ &self, 1 }, layout);
        placeUnplacedFurther(layout);
        // placeLabels has just set the flag; left on, the next drawing would paint these boxes
        // again instead of placing new ones.
        placed_ = false;
    }
    drawLabels(painter);
}

void ChartMarkPlottable::placeLabels(MarkLayout& layout)
{
    labels_.clear();
    carried_.clear();
    asked_.clear();
    // Set before the early return, so that hidden labels count as placed too and draw does not
    // start over.
    placed_ = true;
    if (!look_.visible || !text_ || !mKeyAxis || !mValueAxis)
        return;
    // The most extreme first: where boxes compete, theirs win.
    std::vector<std::size_t> order = drawnPoints();
    // drawnPoints leaves out values that are not finite, which this comparison could not order.
    // Equal values keep their order from left to right.
    std::stable_sort(order.begin(), order.end(),
        [this](std::size_t a, std::size_t b) { return lowest_ ? y_[a] < y_[b] : y_[a] > y_[b]; });
    const QRectF area = labelArea();
    // A label with no row free above or below its mark goes beside it, else over the plot's
    // edge next to it, else further beside it: a few of them, as on a low chart whose max/min
    // values took the rows, not a crowd, each of which would search its neighbours for a place
    // there is not. Over the edge costs no search: any label may stand there.
    int besideTries = kBesideTries;
    unplaced_.clear();
    unplacedSizes_.clear();
    for (const std::size_t i : order) {
        const QPointF at = coordsToPixels(x_[i], y_[i]);
        // A mark out of sight, like one with an empty text below, is not entered in unplaced_
        // either, so no later step looks for its place.
        if (!markInSight(area, at))
            continue;
        const QString text = text_(i);
        if (text.isEmpty())
            continue;
        const QSizeF size = boxSize(text);
        if (const std::optional<QRectF> box = findPlace(at, size, layout, besideTries)) {
            labels_.emplace_back(i, *box);
        } else {
            unplaced_.push_back(i);
            unplacedSizes_.emplace(i, size);
        }
    }
}

// Every series is asked in turn, the label's own included, until one gives up a place. The loop
// runs over a copy of unplaced_ because keepLabel erases from it, and the new label joins labels_
// only after yieldPlaceNear has finished walking that list.
void ChartMarkPlottable::settleUnplaced(
    std::span<ChartMarkPlottable* const> marks, MarkLayout& layout)
{
    for (ChartMarkPlottable* own : marks)
        for (const std::size_t i : std::vector<std::size_t>(own->unplaced_)) {
            const double reach = own->labelReachOf(i);
            for (ChartMarkPlottable* other : marks)
                if (const std::optional<QRectF> box = other->yieldPlaceNear(own->markPixel(i),
                        reach, layout, [&] { return own->placeNear(i, layout); })) {
                    own->keepLabel(i, *box);
                    break;
                }
        }
}

void ChartMarkPlottable::placeUnplacedFurther(MarkLayout& layout)
{
    const QRectF room = labelRoom(labelArea());
    for (const std::size_t i : std::vector<std::size_t>(unplaced_))
        if (const std::optional<QRectF> box = placeLabelFurther(
                markPixel(i), labelSize(i), look_.arrow, room, layout, LabelTie::Value))
            keepLabel(i, *box);
}

std::optional<QRectF> ChartMarkPlottable::placeNear(std::size_t i, MarkLayout& layout) const
{
    // One search of its own, whatever placeLabels has used up of its tries.
    int search = 1;
    return findPlace(markPixel(i), labelSize(i), layout, search);
}

void ChartMarkPlottable::keepLabel(std::size_t i, const QRectF& box)
{
    labels_.emplace_back(i, box);
    std::erase(unplaced_, i);
}

std::vector<std::size_t> ChartMarkPlottable::unplacedAt(QPointF point) const
{
    std::vector<std::size_t> out;
    const QCPAxis* key = mKeyAxis.data();
    if (!key || unplaced_.empty())
        return out;
    // One pixel to each side narrows the candidates by key, and samePlace then decides. On a
    // reversed axis the left pixel has the larger key, hence the min and max.
    const double a = key->pixelToCoord(point.x() - 1);
    const double b = key->pixelToCoord(point.x() + 1);
    const double lower = std::min(a, b);
    const double upper = std::max(a, b);
    const auto xs = this->xs();
    const auto last = std::size_t(std::upper_bound(xs.begin(), xs.end(), upper) - xs.begin());
    for (std::size_t i = lowerBound(lower); i < last; ++i)
        if (samePlace(markPixel(i), point) &&
            std::find(unplaced_.begin(), unplaced_.end(), i) != unplaced_.end())
            out.push_back(i);
    return out;
}

void ChartMarkPlottable::carryLabel(std::size_t i, const QRectF& box)
{
    carried_.emplace_back(i, box);
    std::erase(unplaced_, i);
}

double ChartMarkPlottable::labelReachOf(std::size_t i) const
{
    return neighbourReach(labelSize(i), look_.arrow);
}

// Works by trial on the layout: a held label is lifted out, `take` tries for a box, and the lifted
// label then needs a new place of its own. Only if both succeed does the change stay.
std::optional<QRectF> ChartMarkPlottable::yieldPlaceNear(QPointF point, double reach,
    MarkLayout& layout, const std::function<std::optional<QRectF>()>& take)
{
    // Each label is asked once a drawing, by the most extreme value beside it: a crowd of values
    // left out in a dense stretch would each ask it again, at the cost of a search each.
    asked_.resize(labels_.size(), false);
    for (std::size_t n = 0; n < labels_.size(); ++n) {
        auto& [k, held] = labels_[n];
        // With a reach of 20, a box from 100 to 130 pixels across is asked for points from 80 to
        // 150.
        if (asked_[n] || !held.adjusted(-reach, -reach, reach, reach).contains(point))
            continue;
        asked_[n] = true;
        const QPointF heldAt = markPixel(k);
        // Its box has to go first, or `take` would find the place still occupied.
        layout.removeBox(held);
        if (const std::optional<QRectF> taken = take()) {
            int search = 1;
            // Searched while the taken box is in the layout, so the moved label cannot land on it.
            // findPlace adds the new box itself, which leaves only the entry in labels_ to change.
            if (const std::optional<QRectF> moved =
                    findPlace(heldAt, labelSize(k), layout, search)) {
                held = *moved;
                return taken;
            }
            // The taken box is withdrawn before the held one returns, so the layout ends with the
            // boxes it had.
            layout.removeBox(*taken);
        }
        layout.addBox(held, heldAt);
    }
    return std::nullopt;
}

QSizeF ChartMarkPlottable::labelSize(std::size_t i) const
{
    // The later steps ask each unplaced label's size a few times: a crowd of them spent as
    // long laying out their texts again as placing them.
    if (const auto known = unplacedSizes_.find(i); known != unplacedSizes_.end())
        return known->second;
    return boxSize(text_(i));
}

QSizeF ChartMarkPlottable::boxSize(const QString& text) const
{
    // Line breaks count in this measure, so a text of two lines gets a box two lines high.
    return metrics_.size(0, text) +
        QSizeF(kLabelPadding.left() + kLabelPadding.right(),
            kLabelPadding.top() + kLabelPadding.bottom());
}

void ChartMarkPlottable::setLabelLook(const MarkLabelLook& look)
{
    look_ = look;
    // Boxes are measured with these metrics and painted with look_.font, so the two must change
    // together.
    metrics_ = QFontMetricsF(look_.font);
}

QRectF ChartMarkPlottable::labelArea() const
{
    return look_.clipped ? QRectF(mKeyAxis->axisRect()->rect()) : QRectF(parentPlot()->viewport());
}

// Tries the cheap places first and stops at the first that fits. `searches` is the caller's budget
// and drops by one when a label needs the places beside it.
std::optional<QRectF> ChartMarkPlottable::findPlace(
    QPointF at, QSizeF size, MarkLayout& layout, int& searches) const
{
    constexpr LabelTie tie = LabelTie::Value;
    const QRectF area = labelArea();
    const QRectF room = labelRoom(area);
    std::optional<QRectF> box =
        placeLabel(at, size, look_.arrow, area, layout, tie, BoxRows::WithinReach);
    // Remembered before the budget drops: a label that spends the last search still gets the two
    // later steps that depend on it.
    const bool search = !box && searches > 0;
    if (search) {
        --searches;
        box = placeLabelBeside(at, size, area, layout, BesideColumns::Nearest, tie);
    }
    if (!box && room != area)
        box = placeLabelOverEdge(at, size, look_.arrow, room, layout, tie);
    if (!box && search)
        box = placeLabelBeside(at, size, area, layout, BesideColumns::WithinReach, tie);
    if (!box && search)
        box = placeLabelNearby(
            at, size, look_.arrow, room, layout, tie, labelReach(size, look_.arrow));
    return box;
}

QRectF ChartMarkPlottable::labelRoom(const QRectF& area) const
{
    if (!look_.clipped || room_.isEmpty())
        return area;
    // The rectangle around both, so it is never smaller than the plot: a plot from 0 to 100 and a
    // room from -20 to 90 give -20 to 100.
    return room_.united(area);
}

void ChartMarkPlottable::drawLabels(QCPPainter* painter)
{
    if (labels_.empty())
        return;
    // The symbols stay cut at the plot; a label may stand over its frame.
    const QRectF area = mKeyAxis ? QRectF(mKeyAxis->axisRect()->rect()) : QRectF();
    const QRectF room = labelRoom(area);
    painter->save();
    // Widens the clip for the labels only; the restore at the end brings back the one the painter
    // came with.
    if (room != area)
        painter->setClipRect(room.toAlignedRect().adjusted(0, -1, 0, 0));
    painter->setFont(look_.font);
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [i, box] : labels_) {
        // Set for each box, since the text's pen from the box before would otherwise draw the
        // frame.
        painter->setPen(look_.framed ? QPen(Qt::black) : QPen(Qt::NoPen));
        painter->setBrush(look_.background);
        painter->drawRect(box);
        painter->setPen(look_.text.isValid() ? look_.text : QColor(Qt::black));
        painter->drawText(box.marginsRemoved(QMarginsF(kLabelPadding)), Qt::AlignCenter, text_(i));
    }
    painter->restore();
}

void ChartMarkPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    if (scatter_.isNone())
        return;
    applyScattersAntialiasingHint(painter);
    QCPScatterStyle scaled(scatter_);
    // A symbol of size 12 in an icon of 20 by 10 shrinks to 10; smaller ones keep their size. The
    // change is made on a copy, so the plot's symbols are unaffected.
    if (scaled.size() > rect.width() || scaled.size() > rect.height())
        scaled.setSize(std::min(rect.width(), rect.height()));
    scaled.applyTo(painter, pen());
    scaled.drawShape(painter, rect.center());
}

} // namespace platform
