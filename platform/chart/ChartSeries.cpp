/*
 * Keeps the data, look and axes of one chart series and passes them to the QCustomPlot object that
 * draws it: a line, a curve, a marks plottable, bars or a rectangle item. ChartSeries is the
 * interface; ChartSeriesState holds the settings and extents, so that applyLook and applyAxes can
 * bring the drawing object in line after a change. Point data enters through setData, setColumns
 * or addPoint, which also update labels and extents, and changes that show end in scheduleReplot.
 * Lines and marks plottables keep their points ascending in X without NaN, which the binary
 * searches here rely on.
 */
#include "platform/chart/ChartPrivate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

QCPScatterStyle::ScatterShape shapeOf(PointerStyle style)
{
    switch (style) {
    case PointerStyle::Circle:
        return QCPScatterStyle::ssCircle;
    case PointerStyle::Rectangle:
        return QCPScatterStyle::ssSquare;
    case PointerStyle::Triangle:
        return QCPScatterStyle::ssTriangle;
    case PointerStyle::DownTriangle:
        return QCPScatterStyle::ssTriangleInverted;
    case PointerStyle::Cross:
        return QCPScatterStyle::ssPlus;
    case PointerStyle::DiagCross:
        return QCPScatterStyle::ssCross;
    case PointerStyle::Diamond:
        return QCPScatterStyle::ssDiamond;
    }
    // Reached only by a value that is none of the listed styles; it then gets the square.
    return QCPScatterStyle::ssSquare;
}

// The pixels a symbol covers around its centre, its one-pixel outline included: triangles reach
// further towards their tip than towards their base.
QRectF symbolBox(PointerStyle style, double size, QPointF centre)
{
    const double half = size / 2;
    double up = half;
    double down = half;
    if (style == PointerStyle::Triangle) {
        up = 0.977 * half;
        down = 0.755 * half;
    } else if (style == PointerStyle::DownTriangle) {
        up = 0.755 * half;
        down = 0.977 * half;
    }
    // Half of the one-pixel outline lies outside the shape. A triangle of size 9 thus reaches 4.90
    // pixels above its centre, 3.90 below it and 5 to either side.
    constexpr double kOutline = 0.5;
    return QRectF(QPointF(centre.x() - half - kOutline, centre.y() - up - kOutline),
        QPointF(centre.x() + half + kOutline, centre.y() + down + kOutline));
}

// Sorts the points by X, points of equal X in the order given.
void sortByX(std::vector<double>& x, std::vector<double>& y)
{
    // Sorts positions instead of the points, so that both columns can follow one order: X values
    // 3, 1, 3 give the order 1, 0, 2. Both columns must have the same length, and X must hold no
    // NaN, which would break the comparison.
    std::vector<std::size_t> order(x.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(
        order.begin(), order.end(), [&x](std::size_t a, std::size_t b) { return x[a] < x[b]; });
    std::vector<double> sortedX(x.size());
    std::vector<double> sortedY(y.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sortedX[i] = x[order[i]];
        sortedY[i] = y[order[i]];
    }
    x = std::move(sortedX);
    y = std::move(sortedY);
}

} // namespace

// Null for a series drawn as a rectangle, which is a plot item and no plottable, so callers test
// the result.
QCPAbstractPlottable* ChartSeriesState::plottable() const
{
    if (line)
        return line;
    if (curve)
        return curve;
    if (marksPlot)
        return marksPlot;
    return bars;
}

// An empty span can mean a series without sorted points or a sorted one that has none yet; callers
// that must tell them apart test line and marksPlot themselves.
std::span<const double> ChartSeriesState::sortedXs() const
{
    if (line)
        return line->xs();
    if (marksPlot)
        return marksPlot->xs();
    return {};
}

// Swaps a curve for a marks plottable on the same axes and layer; other series are left alone. The
// curve's points are not carried over, so the caller must set the data next.
void ChartSeriesState::useMarkColumns()
{
    if (!curve)
        return;
    ChartState& c = *chart->d_;
    marksPlot = new ChartMarkPlottable(c.qcpAxis(horizontal), c.qcpAxis(vertical));
    marksPlot->setName(title);
    marksPlot->setLayout(&c.markLayout);
    // Drawn where the curve stood among the chart's series.
    marksPlot->setLayer(curve->layer());
    // Removing the curve also deletes it, so its layer has to be read before this.
    c.plot->removePlottable(curve);
    // Must be null before applyLook, which tests curve ahead of marksPlot and would otherwise
    // style the deleted object.
    curve = nullptr;
    applyLook();
}

// Widens the extents by one point, never narrows them. NaN is left out of both pairs, while an
// infinity counts only in the plain one: Y values 2 and +infinity give maxY infinity but
// finiteMaxY 2.
void ChartSeriesState::extend(double x, double y)
{
    if (!std::isnan(x)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    if (!std::isnan(y)) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (std::isfinite(x)) {
        finiteMinX = std::min(finiteMinX, x);
        finiteMaxX = std::max(finiteMaxX, x);
    }
    if (std::isfinite(y)) {
        finiteMinY = std::min(finiteMinY, y);
        finiteMaxY = std::max(finiteMaxY, y);
    }
}

void ChartSeriesState::resetExtents()
{
    // Starts with the ranges inside out, so the first value becomes both minimum and maximum. A
    // minimum above its maximum therefore means that no value has been seen, which minX() and its
    // siblings test.
    minX = minY = finiteMinX = finiteMinY = std::numeric_limits<double>::infinity();
    maxX = maxY = finiteMaxX = finiteMaxY = -std::numeric_limits<double>::infinity();
}

// Reads the extents of a line without visiting every point: Y comes from the envelope the line
// keeps, X from the two ends of its sorted column.
void ChartSeriesState::takeLineExtents()
{
    resetExtents();
    const auto xs = line->xs();
    if (xs.empty())
        return;
    const ChartEnvelope& envelope = line->envelope();
    minY = envelope.whole().min;
    maxY = envelope.whole().max;
    finiteMinY = envelope.finite().min;
    finiteMaxY = envelope.finite().max;
    minX = xs.front();
    maxX = xs.back();
    const auto finiteX = [](double v) { return std::isfinite(v); };
    // Only infinities can stand before the first or after the last finite X, so the search runs
    // inwards from each end. For -infinity, 1, 5, +infinity it finds 1 and 5; once the first
    // search succeeds, the second must too.
    if (const auto first = std::find_if(xs.begin(), xs.end(), finiteX); first != xs.end()) {
        finiteMinX = *first;
        finiteMaxX = *std::find_if(xs.rbegin(), xs.rend(), finiteX);
    }
}

// Copies the stored look to whichever object draws the series. It can be run again at any time,
// and has to be after a change of a stored setting it reads or of the drawing object.
void ChartSeriesState::applyLook()
{
    QPen pen(color, lineWidth);
    // The symbol size is a radius around a centre pixel, so the width is always odd: a pointerSize
    // of 4 gives 9 pixels. addSymbols uses the same formula for its boxes.
    const QCPScatterStyle scatter = pointerVisible
        ? QCPScatterStyle(shapeOf(pointer), color, color, 2.0 * pointerSize + 1.0)
        : QCPScatterStyle(QCPScatterStyle::ssNone);
    if (line) {
        line->setPen(pen);
        line->setScatterStyle(scatter);
        line->setStairs(stairs);
        line->setLastStep(lastStep);
    } else if (curve) {
        curve->setPen(pen);
        curve->setScatterStyle(scatter);
    } else if (marksPlot) {
        marksPlot->setPen(pen);
        marksPlot->setScatterStyle(scatter);
        marksPlot->setLowestFirst(pointer == PointerStyle::DownTriangle);
    } else if (bars) {
        bars->setPen(QPen(color.darker(130)));
        bars->setBrush(color);
    } else if (rect) {
        QColor fill = color;
        // Transparency is a percentage and alpha its opposite: 30 gives an alpha of 0.7. The clamp
        // is needed because setBrush stores what it is given, and it keeps alpha within 0 to 1.
        fill.setAlphaF(1.0 - std::clamp(transparency, 0, 100) / 100.0);
        rect->setPen(QPen(color));
        rect->setBrush(QBrush(fill, brushStyle));
    }
    if (QCPAbstractPlottable* p = plottable())
        p->setVisible(active);
    // plottable() does not cover the rectangle, so its visibility is set on its own.
    if (rect)
        rect->setVisible(active);
}

// Reports the pixels covered by this series' symbols to the layout, so that mark texts can be
// placed with regard to them. Axis ranges and the plot area must be up to date, as the boxes are
// computed from them.
void ChartSeriesState::addSymbols(MarkLayout& layout) const
{
    // A value of stairs alone is drawn as a symbol, which the boxes of other marks keep off;
    // lines with a symbol at each of their many points are not weighed.
    const bool loneSymbol = line && line->count() == 1 && !line->pointSymbol().isNone();
    // Past this test the series is a lone symbol, a marks plottable or a curve, which is why the
    // last loop may use curve without a check.
    if (!active || !(loneSymbol || (pointerVisible && (curve || marksPlot))))
        return;
    const ChartState& c = *chart->d_;
    const QCPAxis* key = c.qcpAxis(horizontal);
    const QCPAxis* value = c.qcpAxis(vertical);
    const QRectF plotArea(c.plot->axisRect()->rect());
    const PointerStyle style = loneSymbol ? PointerStyle::Rectangle : pointer;
    const double size = loneSymbol ? line->pointSymbol().size() : 2.0 * pointerSize + 1.0;
    // A dense series draws many symbols on one pixel: one of them stands for all, or a log of a
    // million records would weigh every label against each of them.
    QPoint lastPixel(INT_MIN, INT_MIN);
    // A mark whose text must show is a max/min dot, which its own text names by a word; a mark
    // whose series shows no texts (a transient's diamond) is named by none, and a value beside
    // it still reads as its own mark's.
    const MarkText text = !marks && !loneSymbol ? MarkText::None
        : marksAlwaysShown && marks             ? MarkText::Word
                                                : MarkText::Value;
    const auto add = [&](double x, double y) {
        const QPointF centre(key->coordToPixel(x), value->coordToPixel(y));
        // Compares with the last added pixel only: neighbours in the series that fall on one pixel
        // are merged, but a later return to an earlier pixel is added again.
        if (!markInSight(plotArea, centre) || centre.toPoint() == lastPixel)
            return;
        lastPixel = centre.toPoint();
        layout.addSymbol(centre, symbolBox(style, size, centre), text);
    };
    if (loneSymbol) {
        add(line->x(0), line->y(0));
        return;
    }
    if (marksPlot) {
        // Walks just the points the plottable reports as drawn, not all it holds.
        for (const std::size_t i : marksPlot->drawnPoints())
            add(marksPlot->x(i), marksPlot->y(i));
        return;
    }
    for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd(); ++it)
        if (std::isfinite(it->key) && std::isfinite(it->value))
            add(it->key, it->value);
}

// Moves the drawing object to the axes named in the state; needed after each change of horizontal
// or vertical.
void ChartSeriesState::applyAxes()
{
    ChartState& c = *chart->d_;
    QCPAxis* key = c.qcpAxis(horizontal);
    QCPAxis* value = c.qcpAxis(vertical);
    if (QCPAbstractPlottable* p = plottable()) {
        p->setKeyAxis(key);
        p->setValueAxis(value);
    }
    if (rect) {
        // Each corner of the item holds its own pair of axes, so both must be moved or the
        // rectangle would span two scales.
        for (QCPItemPosition* position : { rect->topLeft, rect->bottomRight })
            position->setAxes(key, value);
    }
}

// Removes the mark items from the plot, which deletes them, so the lists of pointers are emptied
// in the same call. markPlaces goes too, after which markBox finds no place for a curve, line or
// bar point.
void ChartSeriesState::dropMarks()
{
    QCustomPlot* plot = chart->d_->plot;
    for (QCPItemText* text : markTexts)
        plot->removeItem(text);
    for (QCPItemTracer* anchor : markAnchors)
        plot->removeItem(anchor);
    markTexts.clear();
    markAnchors.clear();
    markFullTexts.clear();
    markPlaces.clear();
}

ChartSeries::ChartSeries(std::unique_ptr<ChartSeriesState> state) : d_(std::move(state)) { }

// Defined here because the unique_ptr needs the complete ChartSeriesState to delete it.
ChartSeries::~ChartSeries() = default;

SeriesKind ChartSeries::kind() const
{
    return d_->kind;
}
const QString& ChartSeries::title() const
{
    return d_->title;
}

void ChartSeries::setTitle(const QString& title)
{
    d_->title = title;
    // The state keeps its own copy of the title, which useMarkColumns gives to the new plottable;
    // a rectangle has no plottable to name.
    if (QCPAbstractPlottable* p = d_->plottable())
        p->setName(title);
    d_->chart->d_->scheduleReplot();
}

QColor ChartSeries::color() const
{
    return d_->color;
}

void ChartSeries::setColor(const QColor& color)
{
    d_->color = color;
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

bool ChartSeries::isActive() const
{
    return d_->active;
}

// Hides or shows the drawing only. The points and extents stay, so count(), minY() and the
// searches answer as before.
void ChartSeries::setActive(bool active)
{
    d_->active = active;
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

bool ChartSeries::showsInLegend() const
{
    return d_->inLegend;
}

void ChartSeries::setShowInLegend(bool show)
{
    d_->inLegend = show;
    d_->chart->d_->scheduleReplot();
}

SeriesRole ChartSeries::role() const
{
    return d_->role;
}

void ChartSeries::setRole(SeriesRole role)
{
    d_->role = role;
}

ChartAxisId ChartSeries::verticalAxis() const
{
    return d_->vertical;
}

void ChartSeries::setVerticalAxis(ChartAxisId axis)
{
    d_->vertical = axis;
    d_->applyAxes();
    d_->chart->d_->scheduleReplot();
}

ChartAxisId ChartSeries::horizontalAxis() const
{
    return d_->horizontal;
}

void ChartSeries::setHorizontalAxis(ChartAxisId axis)
{
    d_->horizontal = axis;
    d_->applyAxes();
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setLineWidth(int pixels)
{
    d_->lineWidth = pixels;
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setStairs(StairStyle stairs)
{
    d_->stairs = stairs;
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

StairStyle ChartSeries::stairs() const
{
    return d_->stairs;
}

double ChartSeries::lastStep() const
{
    return d_->lastStep;
}

void ChartSeries::setLastStep(double length)
{
    d_->lastStep = length;
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setPointer(PointerStyle style, bool visible)
{
    d_->pointer = style;
    d_->pointerVisible = visible;
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setPointerVisible(bool visible)
{
    setPointer(d_->pointer, visible);
}

void ChartSeries::setPointerSize(int pixels)
{
    // A negative size becomes 0, which still draws a symbol one pixel wide.
    d_->pointerSize = std::max(pixels, 0);
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

int ChartSeries::pointerSize() const
{
    return d_->pointerSize;
}

void ChartSeries::setBarWidthPercent(int percent)
{
    d_->barWidthPercent = percent;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setBrush(Qt::BrushStyle style, int transparencyPercent)
{
    d_->brushStyle = style;
    d_->transparency = transparencyPercent;
    d_->applyLook();
    d_->chart->d_->scheduleReplot();
}

// Replaces all points, dropping labels and mark offsets. If the columns differ in length, the
// surplus of the longer one is ignored. Lines and marks are sorted and go on to setLineColumns,
// curves keep the order given, and a rectangle takes the first two points as opposite corners.
void ChartSeries::setData(std::vector<double> x, std::vector<double> y)
{
    std::size_t n = std::min(x.size(), y.size());
    if (d_->line || d_->bars || d_->marksPlot) {
        // A point without an X has no place on a sorted axis (and would break the sort).
        std::size_t kept = 0;
        // Closes the gaps in place: X 1, NaN, 3 with Y 5, 6, 7 becomes 1, 3 with 5, 7 and n is 2.
        // What remains behind n is stale and must not be read.
        for (std::size_t i = 0; i < n; ++i)
            if (!std::isnan(x[i])) {
                x[kept] = x[i];
                y[kept] = y[i];
                ++kept;
            }
        n = kept;
    }
    const bool sorted = std::is_sorted(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    if (d_->line || d_->marksPlot) {
        x.resize(n);
        y.resize(n);
        if (!sorted)
            sortByX(x, y);
        setLineColumns(makeChartColumn(std::move(x)), makeChartColumn(std::move(y)), n);
        return;
    }
    d_->labels.clear();
    d_->markOffsets.clear();
    d_->resetExtents();
    for (std::size_t i = 0; i < n; ++i)
        d_->extend(x[i], y[i]);
    if (d_->curve) {
        QVector<QCPCurveData> data;
        data.reserve(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i)
            data.append(QCPCurveData(static_cast<double>(i), x[i], y[i]));
        // The curve parameter is the position in the input, which keeps the points in the order
        // given even where X runs backwards. It ascends by construction, hence the true for
        // already sorted.
        d_->curve->data()->set(data, true);
    } else if (d_->bars) {
        QVector<QCPBarsData> data;
        data.reserve(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i)
            data.append(QCPBarsData(x[i], y[i]));
        // Passing false makes the container sort the bars by X itself.
        d_->bars->data()->set(data, sorted);
    } else if (n >= 2) {
        setRectangle(x[0], y[0], x[1], y[1]);
        return;
    }
    d_->chart->d_->scheduleReplot();
}

// Takes whole columns; if either is null the series is emptied. Columns that miss the conditions
// below are copied to doubles and take the slower way through setData.
void ChartSeries::setColumns(ChartColumn x, ChartColumn y)
{
    if (!x || !y) {
        clear();
        return;
    }
    const std::size_t n = std::min(x.size(), y.size());
    // Shared as they are when ascending without NaN, the form builders make them in; points
    // so given are drawn by what the visible range shows of them, not one by one.
    if ((d_->line || d_->curve || d_->marksPlot) && !x.holdsFloat() && x.ascendsWithoutNaN()) {
        // Has to come first: setLineColumns knows only marksPlot and line, so a curve must have
        // been swapped by then. The swap lasts, and a later setData will sort such a series by X.
        d_->useMarkColumns();
        setLineColumns(std::move(x), std::move(y), n);
        return;
    }
    setData(x.toDoubles(n), y.toDoubles(n));
}

// Common end of setData and setColumns for lines and marks. X must ascend without NaN over its
// first n values, and the series must have a line or a marks plottable, as line is used unchecked.
void ChartSeries::setLineColumns(ChartColumn x, ChartColumn y, std::size_t n)
{
    d_->labels.clear();
    d_->markOffsets.clear();
    if (ChartMarkPlottable* marks = d_->marksPlot) {
        marks->setData(std::move(x), std::move(y), n);
        d_->resetExtents();
        // Marks have their extents gathered point by point, whereas a line takes them from its
        // envelope.
        for (std::size_t i = 0; i < marks->count(); ++i)
            d_->extend(marks->x(i), marks->y(i));
        d_->chart->d_->scheduleReplot();
        return;
    }
    ChartLinePlottable& line = *d_->line;
    line.setData(std::move(x), std::move(y), n);
    d_->takeLineExtents();
    d_->chart->d_->scheduleReplot();
}

// Adds one point with an optional label. Rectangles ignore it, as do lines, bars and marks when X
// is NaN, since such a point has no place in their order.
void ChartSeries::addPoint(double x, double y, const QString& label)
{
    if (d_->rect || (std::isnan(x) && (d_->line || d_->bars || d_->marksPlot)))
        return;
    std::size_t index = count();
    if (d_->marksPlot) {
        const auto xs = d_->marksPlot->xs();
        // A new mark goes behind those of equal X: adding 2 to 1, 2, 2, 4 gives index 3. The index
        // is worked out before the insertion because the label needs the same place.
        index = std::size_t(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    }
    // The labels reach only as far as they are needed. Labelling a fourth point after three
    // without labels first pads the list to 3, then puts the text at index 3. An unlabelled point
    // set among labelled ones still inserts an empty text, or the later labels would slip to the
    // wrong points.
    if (!label.isEmpty() || index < d_->labels.size()) {
        d_->labels.resize(std::max(index, d_->labels.size()));
        d_->labels.insert(d_->labels.begin() + std::ptrdiff_t(index), label);
    }
    d_->extend(x, y);
    if (d_->line)
        d_->line->append(x, y);
    else if (d_->curve)
        d_->curve->addData(static_cast<double>(index), x, y);
    else if (d_->marksPlot)
        d_->marksPlot->insert(x, y);
    else if (d_->bars)
        d_->bars->addData(x, y);
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setRectangle(double x0, double y0, double x1, double y1)
{
    if (!d_->rect)
        return;
    // The corners are kept as given, for x() and y(), while the item below gets them ordered.
    // Corners (5, 1) and (2, 8) put topLeft at (2, 8) and bottomRight at (5, 1), yet x(0) remains
    // 5.
    d_->rectCoords[0] = x0;
    d_->rectCoords[1] = y0;
    d_->rectCoords[2] = x1;
    d_->rectCoords[3] = y1;
    d_->resetExtents();
    d_->extend(x0, y0);
    d_->extend(x1, y1);
    d_->rect->topLeft->setCoords(std::min(x0, x1), std::max(y0, y1));
    d_->rect->bottomRight->setCoords(std::max(x0, x1), std::min(y0, y1));
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::clear()
{
    d_->labels.clear();
    d_->markOffsets.clear();
    d_->resetExtents();
    if (d_->line)
        d_->line->clear();
    else if (d_->curve)
        d_->curve->data()->clear();
    else if (d_->marksPlot)
        d_->marksPlot->clear();
    else if (d_->bars)
        d_->bars->data()->clear();
    d_->chart->d_->scheduleReplot();
}

std::size_t ChartSeries::count() const
{
    if (d_->line)
        return d_->line->count();
    if (d_->curve)
        return static_cast<std::size_t>(d_->curve->data()->size());
    if (d_->marksPlot)
        return d_->marksPlot->count();
    if (d_->bars)
        return static_cast<std::size_t>(d_->bars->data()->size());
    // A rectangle always counts as two points, its corners.
    return 2;
}

// The index is not checked here; callers keep it below count().
double ChartSeries::x(std::size_t index) const
{
    const int i = static_cast<int>(index);
    if (d_->line)
        return d_->line->x(index);
    if (d_->curve)
        return d_->curve->data()->at(i)->key;
    if (d_->marksPlot)
        return d_->marksPlot->x(index);
    if (d_->bars)
        return d_->bars->data()->at(i)->key;
    // rectCoords holds x0, y0, x1, y1, so X sits at 0 and 2 and Y at 1 and 3.
    return d_->rectCoords[index == 0 ? 0 : 2];
}

double ChartSeries::y(std::size_t index) const
{
    const int i = static_cast<int>(index);
    if (d_->line)
        return d_->line->y(index);
    if (d_->curve)
        return d_->curve->data()->at(i)->value;
    if (d_->marksPlot)
        return d_->marksPlot->y(index);
    if (d_->bars)
        return d_->bars->data()->at(i)->value;
    return d_->rectCoords[index == 0 ? 1 : 3];
}

// The label list may be shorter than the series; points beyond its end have an empty label.
QString ChartSeries::label(std::size_t index) const
{
    return index < d_->labels.size() ? d_->labels[index] : QString();
}

void ChartSeries::setFirstPointTime(double time)
{
    d_->firstPointTime = time;
}

double ChartSeries::pointTime(std::size_t index) const
{
    // NaN means no separate time was set. Only the first point can have one, and x(0) itself does
    // not change.
    return index == 0 && !std::isnan(d_->firstPointTime) ? d_->firstPointTime : x(index);
}

double ChartSeries::minY() const
{
    // Gives 0 for a series without points and also for one whose Y values are all NaN, where the
    // minimum is still above the maximum. Infinite values do count, so the result can be infinite.
    return count() == 0 || d_->minY > d_->maxY ? 0.0 : d_->minY;
}
double ChartSeries::maxY() const
{
    return count() == 0 || d_->minY > d_->maxY ? 0.0 : d_->maxY;
}
double ChartSeries::minX() const
{
    return count() == 0 || d_->minX > d_->maxX ? 0.0 : d_->minX;
}
double ChartSeries::maxX() const
{
    return count() == 0 || d_->minX > d_->maxX ? 0.0 : d_->maxX;
}

// Finds the first point whose X equals the value exactly, or -1. With X 1, 2, 2, 5 a search for 2
// gives 1 and a search for 3 gives -1. Lines and marks use a binary search, other series are
// walked from the start.
int ChartSeries::locateX(double x) const
{
    if (const auto xs = d_->sortedXs(); d_->line || d_->marksPlot) {
        const auto at = std::size_t(std::lower_bound(xs.begin(), xs.end(), x) - xs.begin());
        return at < xs.size() && xs[at] == x ? static_cast<int>(at) : -1;
    }
    const std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i)
        if (this->x(i) == x)
            return static_cast<int>(i);
    return -1;
}

// Returns the lowest index within the tolerance, not the nearest point, or -1. The tolerance
// applies to X and Y separately, so the area is a square around the pixel.
int ChartSeries::pointAt(QPointF pixel, double tolerance) const
{
    const ChartState& c = *d_->chart->d_;
    const QCPAxis* key = c.qcpAxis(d_->horizontal);
    const QCPAxis* value = c.qcpAxis(d_->vertical);
    const auto near = [&](std::size_t i) {
        return std::abs(key->coordToPixel(x(i)) - pixel.x()) <= tolerance &&
            std::abs(value->coordToPixel(y(i)) - pixel.y()) <= tolerance;
    };
    std::size_t first = 0;
    std::size_t last = count();
    if (const auto xs = d_->sortedXs(); d_->line || d_->marksPlot) {
        // Sorted by X: only the points within the tolerance (and a pixel) to either side.
        const double a = key->pixelToCoord(pixel.x() - tolerance - 1);
        const double b = key->pixelToCoord(pixel.x() + tolerance + 1);
        const auto bound = [&xs](double v) {
            return std::size_t(std::lower_bound(xs.begin(), xs.end(), v) - xs.begin());
        };
        // On an inverted axis the left pixel has the larger coordinate, so the two bounds are put
        // in order first.
        first = bound(std::min(a, b));
        // The extra one takes in a point lying exactly on the upper bound, which lower_bound would
        // leave out; near() still decides on it.
        last = std::min(last, bound(std::max(a, b)) + 1);
    }
    for (std::size_t i = first; i < last; ++i)
        if (near(i))
            return static_cast<int>(i);
    return -1;
}

// Concerns the texts: visible symbols are still reported by addSymbols, but as MarkText::None once
// the texts are off, unless it is a lone symbol.
void ChartSeries::setMarksVisible(bool visible)
{
    d_->marks = visible;
    d_->chart->d_->scheduleReplot();
}

bool ChartSeries::marksVisible() const
{
    return d_->marks;
}

void ChartSeries::setLoneValueShown(bool shown)
{
    d_->loneValue = shown;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setMarkStyle(MarkStyle style)
{
    d_->markStyle = style;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setMarksBackground(const QColor& color)
{
    d_->markBackground = color;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setMarksFontSize(int points)
{
    d_->markFontSize = points;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setMarksArrowLength(int pixels)
{
    d_->markArrowLength = pixels;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setMarksClipped(bool clipped)
{
    d_->marksClipped = clipped;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setMarksNamePoints(bool names)
{
    d_->marksNamePoints = names;
    d_->chart->d_->scheduleReplot();
}

void ChartSeries::setMarksNameBands(bool names)
{
    d_->marksNameBands = names;
    d_->chart->d_->scheduleReplot();
}

// With the texts visible, this also makes addSymbols report the symbols as MarkText::Word instead
// of MarkText::Value.
void ChartSeries::setMarksAlwaysShown(bool shown)
{
    d_->marksAlwaysShown = shown;
    d_->chart->d_->scheduleReplot();
}

// Gives the place of a point's mark in the coordinates of the plot's parent widget, hence the
// shift by the plot's own position. The result is empty if the point has no mark placed.
std::optional<QRectF> ChartSeries::markBox(std::size_t index) const
{
    const QPointF origin = d_->chart->d_->plot->pos();
    if (const ChartMarkPlottable* marks = d_->marksPlot) {
        // These labels carry their point's index and are not stored by position, so both lists are
        // searched, the drawn ones first.
        for (const auto* labels : { &marks->drawnLabels(), &marks->carriedLabels() })
            for (const auto& [i, box] : *labels)
                if (i == index)
                    return box.translated(origin);
        return std::nullopt;
    }
    // Here places are stored by point index, and a null rectangle stands for a point without a
    // placed mark.
    if (index >= d_->markPlaces.size() || d_->markPlaces[index].isNull())
        return std::nullopt;
    return d_->markPlaces[index].translated(origin);
}

int ChartSeries::marksArrowLength() const
{
    return d_->markArrowLength;
}

void ChartSeries::setMarksText(const QColor& color, bool bold, bool framed)
{
    d_->markTextColor = color;
    d_->markBold = bold;
    d_->markFramed = framed;
    d_->chart->d_->scheduleReplot();
}

} // namespace platform
