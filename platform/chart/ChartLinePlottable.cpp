#include "platform/chart/ChartLinePlottable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

// Up to this many points a run is drawn point by point: as cheap as its extremes.
constexpr std::size_t kExactRun = 4;
constexpr double kLoneSymbolSize = 6; // pixels

bool breaks(const QPointF& p)
{
    return std::isnan(p.x()) || std::isnan(p.y()) || std::isinf(p.y());
}

// Each stretch between breaks as one polyline.
void drawPolylines(QPainter* painter, const QVector<QPointF>& line)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i)
        if (i == line.size() || breaks(line[i])) {
            if (i > start)
                painter->drawPolyline(line.constData() + start, int(i - start));
            start = i + 1;
        }
}

// A wide pen stroked as a polyline becomes one outline with a join at every point, which the
// rasteriser fills slowly: a dense wave took most of a redraw. Separate segments take the
// rasteriser's direct line path; their square caps fill the corners the joins would.
void drawWideLine(QPainter* painter, const QVector<QPointF>& line)
{
    QVector<QLineF> segments;
    segments.reserve(line.size());
    for (qsizetype i = 1; i < line.size(); ++i)
        if (!breaks(line[i - 1]) && !breaks(line[i]) &&
            (line[i].x() != line[i - 1].x() || line[i].y() != line[i - 1].y()))
            segments.append(QLineF(line[i - 1], line[i]));
    painter->drawLines(segments.constData(), int(segments.size()));
}

// Lowest and highest pixel each column of a band reaches, over both of its lines.
class ColumnSpans {
public:
    // `strokes`: pixels as the rasteriser strokes a line: a coordinate on a pixel border
    // belongs to the pixel before it.
    ColumnSpans(double left, double right, bool strokes = false)
        : strokes_(strokes), left_(std::floor(left)),
          low_(std::size_t(std::max(0.0, std::ceil(right) - left_)) + 1,
              std::numeric_limits<double>::infinity()),
          high_(low_.size(), -std::numeric_limits<double>::infinity())
    {
    }

    void addLine(const QVector<QPointF>& line)
    {
        for (qsizetype i = 0; i + 1 < line.size(); ++i)
            if (!breaks(line[i]) && !breaks(line[i + 1]))
                addSegment(line[i], line[i + 1]);
        // A point standing alone between breaks.
        for (qsizetype i = 0; i < line.size(); ++i)
            if (!breaks(line[i]) && (i == 0 || breaks(line[i - 1])) &&
                (i + 1 == line.size() || breaks(line[i + 1])))
                addSegment(line[i], line[i]);
    }

    // The pixels each column reaches, whole rows from its lowest to its highest; neighbouring
    // columns that reach the same rows share one rectangle.
    QVector<QRect> pixelRects() const
    {
        QVector<QRect> out;
        for (std::size_t c = 0; c < low_.size(); ++c) {
            if (!(low_[c] <= high_[c]))
                continue;
            const int x = int(left_) + int(c);
            const int top = int(pixelOf(low_[c]));
            const int bottom = int(pixelOf(high_[c]));
            if (!out.isEmpty() && out.back().right() + 1 == x && out.back().top() == top &&
                out.back().bottom() == bottom)
                out.back().setRight(x);
            else
                out.append(QRect(QPoint(x, top), QPoint(x, bottom)));
        }
        return out;
    }

    // One rectangle per column from its lowest to its highest pixel.
    QVector<QRectF> rects() const
    {
        QVector<QRectF> out;
        out.reserve(qsizetype(low_.size()));
        for (std::size_t c = 0; c < low_.size(); ++c)
            if (low_[c] < high_[c])
                out.append(QRectF(left_ + double(c), low_[c], 1.0, high_[c] - low_[c]));
        return out;
    }

private:
    double pixelOf(double v) const { return strokes_ ? std::ceil(v) - 1.0 : std::floor(v); }

    void extend(double column, double y)
    {
        if (!(column >= 0.0) || column >= double(low_.size()))
            return;
        const auto c = std::size_t(column);
        low_[c] = std::min(low_[c], y);
        high_[c] = std::max(high_[c], y);
    }

    // Both ends, and the segment's height at every column edge it crosses.
    void addSegment(QPointF p, QPointF q)
    {
        if (q.x() < p.x())
            std::swap(p, q);
        // Steps of stairs, the most of what dense lines hand over: no slope to follow.
        if (p.x() == q.x() || p.y() == q.y()) {
            const double last = std::min(pixelOf(q.x() - left_), double(low_.size()) - 1.0);
            for (double c = std::max(pixelOf(p.x() - left_), 0.0); c <= last; c += 1.0) {
                extend(c, p.y());
                extend(c, q.y());
            }
            return;
        }
        const double from = std::max(p.x() - left_, 0.0);
        const double to = std::min(q.x() - left_, double(low_.size()));
        extend(pixelOf(p.x() - left_), p.y());
        extend(pixelOf(q.x() - left_), q.y());
        const double slope = q.x() > p.x() ? (q.y() - p.y()) / (q.x() - p.x()) : 0.0;
        for (double edge = std::floor(from) + 1.0; edge <= to; edge += 1.0) {
            const double y = p.y() + slope * (edge + left_ - p.x());
            extend(edge - 1.0, y);
            extend(edge, y);
        }
    }

    bool strokes_;
    double left_;
    std::vector<double> low_;
    std::vector<double> high_;
};

// An axis's coordToPixel with its range and rect read once per draw instead of once per point;
// the same arithmetic, so the same pixels.
class PixelMap {
public:
    explicit PixelMap(const QCPAxis* axis)
        : axis_(axis), linear_(axis->scaleType() == QCPAxis::stLinear),
          horizontal_(axis->orientation() == Qt::Horizontal), reversed_(axis->rangeReversed()),
          range_(axis->range())
    {
        const QRect rect = axis->axisRect()->rect();
        extent_ = horizontal_ ? rect.width() : rect.height();
        base_ = horizontal_ ? rect.left() : rect.bottom();
    }

    double operator()(double value) const
    {
        if (!linear_)
            return axis_->coordToPixel(value);
        const double along =
            (reversed_ ? range_.upper - value : value - range_.lower) / range_.size() * extent_;
        return horizontal_ ? along + base_ : base_ - along;
    }

    // The axis's pixelToCoord, the same way.
    double coordOf(double pixel) const
    {
        if (!linear_)
            return axis_->pixelToCoord(pixel);
        const double along =
            (horizontal_ ? pixel - base_ : base_ - pixel) / extent_ * range_.size();
        return reversed_ ? range_.upper - along : along + range_.lower;
    }

private:
    const QCPAxis* axis_;
    bool linear_;
    bool horizontal_;
    bool reversed_;
    QCPRange range_;
    double extent_ = 0.0;
    double base_ = 0.0;
};

} // namespace

ChartLinePlottable::ChartLinePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setBrush(Qt::NoBrush);
}

void ChartLinePlottable::setData(ChartColumn x, ChartColumn y, std::size_t count)
{
    x_ = keyColumn(std::move(x));
    y_ = std::move(y);
    count_ = x_ && y_ ? std::min({ count, x_.size(), y_.size() }) : 0;
    visitYs([this](auto ys) { envelope_.build(ys); });
}

void ChartLinePlottable::append(double x, double y)
{
    count_ = insertInKeyOrder(x_, y_, count_, x, y);
    envelope_.clear();
}

void ChartLinePlottable::clear()
{
    x_ = ChartColumn();
    y_ = ChartColumn();
    count_ = 0;
    envelope_.clear();
}

std::span<const double> ChartLinePlottable::xs() const
{
    return x_.doubles().first(count_);
}

const ChartEnvelope& ChartLinePlottable::envelope() const
{
    if (!envelope_.built())
        visitYs([this](auto ys) { envelope_.build(ys); });
    return envelope_;
}

std::size_t ChartLinePlottable::lowerBound(double key) const
{
    const auto xs = this->xs();
    return std::size_t(std::lower_bound(xs.begin(), xs.end(), key) - xs.begin());
}

std::size_t ChartLinePlottable::nearest(double key) const
{
    if (count_ == 0)
        return 0;
    std::size_t best = std::min(lowerBound(key), count_ - 1);
    if (best > 0 && std::abs(x(best - 1) - key) <= std::abs(x(best) - key))
        --best;
    return best;
}

void ChartLinePlottable::setBand(ChartLinePlottable* other, const QBrush& brush)
{
    band_ = other;
    setBrush(brush);
}

QCPRange ChartLinePlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const
{
    QCPRange range;
    foundRange = false;
    for (const double x : xs()) {
        const bool in = inSignDomain == QCP::sdBoth || (inSignDomain == QCP::sdPositive && x > 0) ||
            (inSignDomain == QCP::sdNegative && x < 0);
        if (!std::isfinite(x) || !in)
            continue;
        if (!foundRange) {
            range = QCPRange(x, x);
            foundRange = true;
        }
        range.expand(x);
        // Ascending: past the first value in the domain only the last one matters.
        if (inSignDomain == QCP::sdBoth)
            break;
    }
    if (foundRange && inSignDomain == QCP::sdBoth) {
        const auto xs = this->xs();
        for (auto it = xs.rbegin(); it != xs.rend(); ++it)
            if (std::isfinite(*it)) {
                range.expand(*it);
                break;
            }
    }
    return range;
}

QCPRange ChartLinePlottable::getValueRange(
    bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const
{
    foundRange = false;
    const bool wholeKeys = inKeyRange == QCPRange();
    if (inSignDomain == QCP::sdBoth && wholeKeys) {
        const ChartSpan& s = envelope().finite();
        foundRange = !s.empty();
        return foundRange ? QCPRange(s.min, s.max) : QCPRange();
    }
    std::size_t first = 0;
    std::size_t last = count_;
    if (!wholeKeys) {
        first = lowerBound(inKeyRange.lower);
        const auto xs = this->xs();
        last = std::size_t(std::upper_bound(xs.begin(), xs.end(), inKeyRange.upper) - xs.begin());
    }
    QCPRange range;
    visitYs([&](auto ys) {
        for (std::size_t i = first; i < last; ++i) {
            const double v = ys[i];
            const bool in = inSignDomain == QCP::sdBoth ||
                (inSignDomain == QCP::sdPositive && v > 0) ||
                (inSignDomain == QCP::sdNegative && v < 0);
            if (!std::isfinite(v) || !in)
                continue;
            if (!foundRange)
                range = QCPRange(v, v);
            foundRange = true;
            range.expand(v);
        }
    });
    return range;
}

QVector<QPointF> ChartLinePlottable::pointPixels() const
{
    return visitYs([this](auto ys) { return pointPixelsOf(ys); });
}

template<class T> QVector<QPointF> ChartLinePlottable::pointPixelsOf(std::span<const T> ys) const
{
    QVector<QPointF> out;
    const QCPAxis* keyAxis = mKeyAxis.data();
    const QCPAxis* valueAxis = mValueAxis.data();
    if (!keyAxis || !valueAxis || count_ == 0)
        return out;
    const auto xs = this->xs();
    const QCPRange range = keyAxis->range();
    // One point either side of the visible range, so lines enter and leave it.
    std::size_t begin = lowerBound(range.lower);
    begin -= begin > 0 ? 1 : 0;
    std::size_t end = std::size_t(std::upper_bound(xs.begin(), xs.end(), range.upper) - xs.begin());
    end += end < count_ ? 1 : 0;
    const PixelMap keyPixel(keyAxis);
    const PixelMap valuePixel(valueAxis);
    const auto point = [&](std::size_t i) {
        out.append(QPointF(keyPixel(xs[i]), valuePixel(double(ys[i]))));
    };
    const double from = keyPixel(range.lower);
    const double to = keyPixel(range.upper);
    const auto columns = std::size_t(std::ceil(std::abs(to - from)));
    if (end - begin <= 2 * columns + 2 * kExactRun) {
        out.reserve(qsizetype(end - begin));
        for (std::size_t i = begin; i < end; ++i)
            point(i);
        return out;
    }
    out.reserve(qsizetype(4 * columns + 8));
    const ChartEnvelope& envelope = this->envelope();
    // `ends`: the run's first and last points as well. Between dense columns they are left out:
    // both lie within the column's span, and the line from one column's extremes to the next
    // crosses the pixels the line through them would, within a pixel, at half the segments.
    // Next to a NaN they stay, so the line starts and stops where the values do.
    const auto run = [&](std::size_t a, std::size_t b, const ChartSpan& s, double pixel,
                         bool ends) {
        if (b - a <= kExactRun) {
            for (std::size_t i = a; i < b; ++i)
                point(i);
            return;
        }
        // Through the extremes in the order that travels least: a falling run taken low first
        // crosses its column three times, which dense waves pay for in every column.
        const double first = ys[a];
        const double last = ys[b - 1];
        const bool lowFirst = std::abs(first - s.min) + std::abs(s.max - last) <=
            std::abs(first - s.max) + std::abs(s.min - last);
        if (ends)
            point(a);
        out.append(QPointF(pixel, valuePixel(lowFirst ? s.min : s.max)));
        out.append(QPointF(pixel, valuePixel(lowFirst ? s.max : s.min)));
        if (ends)
            point(b - 1);
    };
    const double direction = to >= from ? 1.0 : -1.0;
    std::size_t a = begin;
    while (a < end && xs[a] < range.lower)
        point(a++);
    for (std::size_t c = 0; c < columns && a < end; ++c) {
        const double edge =
            c + 1 < columns ? keyPixel.coordOf(from + direction * double(c + 1)) : range.upper;
        // A column's points lie just ahead: galloping finds its end in the log of their count.
        std::size_t step = 1;
        std::size_t low = a;
        while (low + step < end && xs[low + step] < edge) {
            low += step;
            step *= 2;
        }
        const std::size_t b =
            std::size_t(std::lower_bound(xs.begin() + std::ptrdiff_t(low),
                            xs.begin() + std::ptrdiff_t(std::min(low + step, end)), edge) -
                xs.begin());
        const double pixel = from + direction * (double(c) + 0.5);
        if (b - a <= kExactRun) {
            for (std::size_t i = a; i < b; ++i)
                point(i);
        } else if (const ChartSpan s = envelope.over(ys, a, b); !s.gap) {
            run(a, b, s, pixel, false);
        } else {
            // A NaN breaks the line: each stretch between NaNs is drawn on its own.
            for (std::size_t i = a; i < b;) {
                if (std::isnan(ys[i])) {
                    point(i);
                    while (i < b && std::isnan(ys[i]))
                        ++i;
                    continue;
                }
                ChartSpan stretch;
                std::size_t j = i;
                while (j < b && !std::isnan(ys[j]))
                    stretch.add(ys[j++]);
                run(i, j, stretch, pixel, true);
                i = j;
            }
        }
        a = b;
    }
    while (a < end)
        point(a++);
    return out;
}

QVector<QPointF> ChartLinePlottable::stairsOf(const QVector<QPointF>& points) const
{
    if (stairs_ == StairStyle::None || points.isEmpty())
        return points;
    QVector<QPointF> out(points.size() * 2);
    if (stairs_ == StairStyle::InvertedStairs) {
        // Each value holds from its own X to the next point.
        double last = points.first().y();
        for (qsizetype i = 0; i < points.size(); ++i) {
            out[i * 2] = QPointF(points[i].x(), last);
            last = points[i].y();
            out[i * 2 + 1] = QPointF(points[i].x(), last);
        }
    } else {
        // Each value holds from the previous point to its own X.
        double last = points.first().x();
        for (qsizetype i = 0; i < points.size(); ++i) {
            out[i * 2] = QPointF(last, points[i].y());
            last = points[i].x();
            out[i * 2 + 1] = QPointF(last, points[i].y());
        }
    }
    return out;
}

QVector<QPointF> ChartLinePlottable::lineOf(const QVector<QPointF>& points) const
{
    QVector<QPointF> line = stairsOf(points);
    if (stairs_ != StairStyle::InvertedStairs || !(lastStep_ > 0) || points.isEmpty())
        return line;
    const double lastX = x(count_ - 1);
    const double lastY = y(count_ - 1);
    // Only a last point in sight or before it ends the points drawn.
    if (std::isnan(lastY) || std::isinf(lastY) || lastX > mKeyAxis->range().upper)
        return line;
    const PixelMap keyPixel(mKeyAxis.data());
    const double y = PixelMap(mValueAxis.data())(lastY);
    line.append(QPointF(keyPixel(lastX), y));
    line.append(QPointF(keyPixel(lastX + lastStep_), y));
    return line;
}

QVector<QPointF> ChartLinePlottable::linePixels() const
{
    return lineOf(pointPixels());
}

void ChartLinePlottable::draw(QCPPainter* painter)
{
    const QVector<QPointF> points = pointPixels();
    if (points.isEmpty())
        return;
    const QVector<QPointF> line = lineOf(points);
    if (band_ && brush().style() != Qt::NoBrush)
        drawBand(painter, line, band_->linePixels());
    if (pen().style() != Qt::NoPen && pen().color().alpha() != 0) {
        applyDefaultAntialiasingHint(painter);
        QPen linePen = pen();
        const bool raster = !painter->modes().testFlag(QCPPainter::pmVectorized);
        // A one-pixel pen drawn cosmetic on screen: much faster, looks the same.
        if (raster && qFuzzyCompare(linePen.widthF(), 1.0))
            linePen.setWidth(0);
        painter->setPen(linePen);
        painter->setBrush(Qt::NoBrush);
        if (raster && linePen.widthF() > 1.0)
            drawWideLine(painter, line);
        else if (raster && linePen.widthF() == 0.0 && linePen.style() == Qt::SolidLine &&
            stairs_ != StairStyle::None && mKeyAxis->orientation() == Qt::Horizontal &&
            points.size() >= mKeyAxis->axisRect()->width())
            drawColumnSpans(painter, line);
        else
            drawPolylines(painter, line);
    }
    if (const QCPScatterStyle scatter = pointSymbol(); !scatter.isNone()) {
        applyScattersAntialiasingHint(painter);
        scatter.applyTo(painter, pen());
        for (const QPointF& p : points)
            if (!breaks(p))
                scatter.drawShape(painter, p);
    }
}

QCPScatterStyle ChartLinePlottable::pointSymbol() const
{
    if (scatter_.isNone() && stairs_ != StairStyle::None && count_ == 1)
        return QCPScatterStyle(QCPScatterStyle::ssSquare, kLoneSymbolSize);
    return scatter_;
}

// Stairs of a point or more a pixel column are vertical steps in nearly every column: stroking
// thousands of sub-pixel steps antialiased took a third of a redraw. A stair has no slope to
// smooth, so each column filled over the rows its steps reach is the same line.
void ChartLinePlottable::drawColumnSpans(QCPPainter* painter, const QVector<QPointF>& line) const
{
    const QRect area = mKeyAxis->axisRect()->rect();
    ColumnSpans spans(area.left(), area.right() + 1, true);
    spans.addLine(line);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen().color());
    painter->drawRects(spans.pixelRects());
}

void ChartLinePlottable::drawBand(
    QCPPainter* painter, const QVector<QPointF>& line, const QVector<QPointF>& other) const
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    const QCPAxis* key = keyAxis();
    const QRect area = key->axisRect()->rect();
    // Lines of many points a pixel (captured waves) zig-zag: one polygon over all their points
    // takes the rasteriser seconds, while a span per pixel column is the same picture.
    if (key->orientation() == Qt::Horizontal && line.size() + other.size() > 4 * area.width()) {
        ColumnSpans spans(area.left(), area.right() + 1);
        spans.addLine(line);
        spans.addLine(other);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawRects(spans.rects());
        return;
    }
    QPolygonF polygon;
    for (const QPointF& p : line)
        if (!breaks(p))
            polygon.append(p);
    for (auto it = other.rbegin(); it != other.rend(); ++it)
        if (!breaks(*it))
            polygon.append(*it);
    applyFillAntialiasingHint(painter);
    painter->drawPolygon(polygon);
}

void ChartLinePlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    if (brush().style() != Qt::NoBrush && band_) {
        applyFillAntialiasingHint(painter);
        painter->fillRect(QRectF(rect.left(), rect.top() + rect.height() / 2.0, rect.width(),
                              rect.height() / 3.0),
            brush());
    }
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    // Drawn 5 pixels beyond the icon, else dashed pens lose their last dash.
    painter->drawLine(QLineF(rect.left(), rect.top() + rect.height() / 2.0, rect.right() + 5,
        rect.top() + rect.height() / 2.0));
    if (!scatter_.isNone()) {
        applyScattersAntialiasingHint(painter);
        QCPScatterStyle scaled(scatter_);
        if (scaled.shape() != QCPScatterStyle::ssPixmap &&
            (scaled.size() > rect.width() || scaled.size() > rect.height()))
            scaled.setSize(std::min(rect.width(), rect.height()));
        scaled.applyTo(painter, pen());
        scaled.drawShape(painter, rect.center());
    }
}

} // namespace platform
