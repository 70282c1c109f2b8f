#include "platform/chart/Chart.h"
#include "platform/chart/ChartLabelPlacement.h"
#include "platform/chart/ChartPicture.h"
#include "platform/chart/ChartPrivate.h"
#include "platform/chart/ChartTextFit.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPicture>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const QString kMarksLayer = QStringLiteral("main");
const QString kCursorLayer = QStringLiteral("cursor");
const QString kReadoutLayer = QStringLiteral("readout");
// Lines of a mark's text, each centred in its box.
constexpr Qt::Alignment kMarkTextAlignment = Qt::AlignTop | Qt::AlignHCenter;

// Pixels between neighbouring labels, so thinned labels never touch; on a short axis, at least.
constexpr int kLabelGap = 12;
constexpr int kShortAxisLabelGap = 2;
constexpr int kTickLength = 4;
// Pixels across a bar that marks a moment on a time axis, at most.
constexpr double kMomentBarWidth = 3;

QFont withPointSize(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

// Pixels of the legend's scroll bar.
constexpr int kScrollBarWidth = 8;

// The legend, with a scroll bar at its right side while entries are left out.
class ScrollingLegend : public QCPLegend {
public:
    int total = 0;
    int first = 0;
    bool bar = false;

protected:
    void draw(QCPPainter* painter) override
    {
        QCPLegend::draw(painter);
        const int shown = itemCount();
        if (!bar || total <= shown || total == 0)
            return;
        const QRect track(mOuterRect.right() - kScrollBarWidth, mOuterRect.top() + 1,
            kScrollBarWidth - 1, mOuterRect.height() - 2);
        painter->fillRect(track, QColor(0xE0, 0xE0, 0xE0));
        const int top = track.top() + track.height() * first / total;
        const int height = std::max(4, track.height() * shown / total);
        painter->fillRect(
            QRect(track.left(), top, track.width(), height), QColor(0x90, 0x90, 0x90));
    }
};

// A legend entry that can leave its symbol out (legends kept only for their width). A name
// longer than a legend of fixed width holds, as translations can be, ends in an ellipsis
// rather than being cut at the frame.
class LegendEntry : public QCPPlottableLegendItem {
public:
    LegendEntry(QCPLegend* legend, QCPAbstractPlottable* plottable, bool symbol)
        : QCPPlottableLegendItem(legend, plottable), symbol_(symbol)
    {
    }

protected:
    void draw(QCPPainter* painter) override
    {
        painter->setFont(getFont());
        painter->setPen(QPen(getTextColor()));
        const QSize icon = mParentLegend->iconSize();
        const int textLeft = icon.width() + mParentLegend->iconTextPadding();
        const QString name = mPlottable->name();
        QStringList names;
        for (int i = 0; i < mParentLegend->itemCount(); ++i)
            if (auto* entry = qobject_cast<QCPPlottableLegendItem*>(mParentLegend->item(i)))
                names << entry->plottable()->name();
        const QString shown = fitLegendEntry(
            name, names, painter->fontMetrics(), std::max(0, mRect.width() - textLeft));
        if (symbol_) {
            // The toolkit draws the symbol with the name; it gets the shortened one meanwhile.
            mPlottable->setName(shown);
            QCPPlottableLegendItem::draw(painter);
            mPlottable->setName(name);
            return;
        }
        painter->drawText(mRect.x() + textLeft, mRect.y(), mRect.width() - textLeft,
            std::max(mRect.height(), icon.height()), Qt::TextDontClip, shown);
    }

private:
    bool symbol_;
};

// The box a text item draws: its text's lines and the padding around them.
QSizeF boxSize(const QCPItemText& text)
{
    const QMargins padding = text.padding();
    const QRect textRect =
        QFontMetrics(text.font()).boundingRect(QRect(), Qt::TextDontClip, text.text());
    return QSizeF(textRect.width() + padding.left() + padding.right(),
        textRect.height() + padding.top() + padding.bottom());
}

// The lines of a text in columns of `rows` lines, down then across, each column padded with
// blanks to its widest line.
QString inColumns(const QStringList& lines, int rows, const QFontMetrics& metrics)
{
    const int columns = int((lines.size() + rows - 1) / rows);
    QStringList out(rows);
    const int blank = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    for (int c = 0; c < columns; ++c) {
        const int first = c * rows;
        const int last = std::min(int(lines.size()), first + rows);
        int widest = 0;
        for (int i = first; i < last; ++i)
            widest = std::max(widest, metrics.horizontalAdvance(lines[i]));
        for (int i = first; i < last; ++i) {
            QString& row = out[i - first];
            row += lines[i];
            if (i + rows < lines.size()) {
                const int gap = widest - metrics.horizontalAdvance(lines[i]) + 3 * blank;
                row += QString((gap + blank - 1) / blank, QLatin1Char(' '));
            }
        }
    }
    return out.join(QLatin1Char('\n'));
}

// A text whose box of `size` is taller than `area` is set in the fewest columns of even
// length that fit the area's height, one line at most; where even that is wider than the
// area, it keeps its lines and its box is cut. The size of the box it takes.
QSizeF fitInto(QCPItemText& text, QSizeF size, const QRectF& area)
{
    if (size.height() <= area.height())
        return size;
    const QString whole = text.text();
    const QStringList lines = whole.split(QLatin1Char('\n'));
    const QFontMetrics metrics(text.font());
    const int count = int(lines.size());
    for (int columns = 2, rows = count; rows > 1; ++columns) {
        if ((count + columns - 1) / columns == rows)
            continue;
        rows = (count + columns - 1) / columns;
        text.setText(inColumns(lines, rows, metrics));
        const QSizeF fitted = boxSize(text);
        if (fitted.width() > area.width())
            break;
        if (fitted.height() <= area.height()) {
            // Columns read down their left edges.
            text.setTextAlignment(Qt::AlignLeft);
            return fitted;
        }
    }
    text.setText(whole);
    return size;
}

// The first row of a vertical axis' title `length` pixels long: the chart library centres it
// on the plot's rows counted from the one above the plot.
int verticalTitleTop(const QRect& plot, int length)
{
    return plot.top() - 1 + int(std::floor((plot.height() - length) / 2.0));
}

// The pixels a title's text takes along its axis as drawn: a pixel more than its advance at
// times.
int drawnLength(const QFontMetrics& metrics, const QString& text)
{
    return metrics.boundingRect(QRect(), Qt::TextDontClip, text).width();
}

// A vertical axis' title stands centred on the plot, and may reach into the chart's margins
// above and below it (on the low charts of tiled and cascaded windows the plot alone left
// "L1N…" without its unit), but not into the rows kept clear at an edge: a neighbour's title
// stands beyond it, and two titles edge to edge read as one ("%RMS NG (V)%RMS CN (V)"). The
// longest title that stands between rows `first` and `last`.
int verticalTitleRoom(const QRect& plot, int first, int last)
{
    for (int length = last - first + 1; length > 0; --length) {
        const int top = verticalTitleTop(plot, length);
        if (top >= first && top + length - 1 <= last)
            return length;
    }
    return 0;
}

// Where the chart library draws an axis' label: centred on the axis' length, from the axis'
// last pixel; across the axis, the margin on its side.
QRect titleBoxOf(const QCPAxis& axis)
{
    if (!axis.visible() || axis.label().isEmpty())
        return {};
    const QRect plot = axis.axisRect()->rect();
    const QMargins margins = axis.axisRect()->margins();
    const int length = drawnLength(QFontMetrics(axis.labelFont()), axis.label());
    switch (axis.axisType()) {
    case QCPAxis::atLeft:
    case QCPAxis::atRight: {
        const int top = verticalTitleTop(plot, length);
        return axis.axisType() == QCPAxis::atLeft
            ? QRect(plot.left() - margins.left(), top, margins.left(), length)
            : QRect(plot.right() + 1, top, margins.right(), length);
    }
    case QCPAxis::atTop:
    case QCPAxis::atBottom: {
        const int left = plot.left() + int(std::floor((plot.width() - length) / 2.0));
        return axis.axisType() == QCPAxis::atTop
            ? QRect(left, plot.top() - margins.top(), length, margins.top())
            : QRect(left, plot.bottom() + 1, length, margins.bottom());
    }
    }
    return {};
}

// Read-outs, max/min values and a lone value are what their boxes are for.
bool marksMustShow(const ChartSeriesState& st)
{
    return st.marksAlwaysShown || st.showsLoneValue();
}

// A box the user dragged off its place.
bool draggedBox(const ChartSeriesState& st, std::size_t i)
{
    return i < st.markOffsets.size() && !st.markOffsets[i].isNull();
}

// A max/min or lone value placed in this drawing, which may give its place up for another near
// its point; one the user dragged stays where it was let go.
bool movableValue(const ChartSeriesState& st, std::size_t i)
{
    return marksMustShow(st) && st.marksNamePoints && !st.marksNameBands &&
        !st.markPlaces[i].isNull() && !draggedBox(st, i);
}

bool fits(QSizeF size, const QRectF& area)
{
    return size.width() <= area.width() && size.height() <= area.height();
}

} // namespace

void ChartState::scheduleReplot()
{
    if (replotPending)
        return;
    replotPending = true;
    QMetaObject::invokeMethod(
        self,
        [this] {
            replotPending = false;
            prepareDraw(plot->height());
            plot->replot(QCustomPlot::rpQueuedReplot);
        },
        Qt::QueuedConnection);
}

bool ChartState::automaticRange(ChartAxisId id, double& minimum, double& maximum) const
{
    const bool horizontal = id == ChartAxisId::Bottom || id == ChartAxisId::Top;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& s : series) {
        const ChartSeriesState& st = *s->d_;
        if (!st.active || s->count() == 0 || (horizontal ? st.horizontal : st.vertical) != id)
            continue;
        // Infinite values would make the range useless; they stay off the axis.
        low = std::min(low, horizontal ? st.finiteMinX : st.finiteMinY);
        high = std::max(high, horizontal ? st.finiteMaxX : st.finiteMaxY);
    }
    if (!(low <= high))
        return false;
    if (low == high) {
        low -= 1;
        high += 1;
    }
    minimum = low;
    maximum = high;
    return true;
}

void ChartState::syncLegend(int height)
{
    auto* legend = static_cast<ScrollingLegend*>(this->legend->d_->legend);
    ChartLegendState& st = *this->legend->d_;
    std::vector<QCPAbstractPlottable*> entries;
    for (const auto& s : series) {
        const ChartSeriesState& ss = *s->d_;
        if (ss.active && ss.inLegend && ss.plottable())
            entries.push_back(ss.plottable());
    }
    // As many entries as the chart's height holds; a long list never squeezes the plot. Paper
    // lists them all, in further columns where one does not hold them.
    legend->setIconSize(20, 9);
    const int rowHeight = std::max(QFontMetrics(legend->font()).height(), 9) + legend->rowSpacing();
    const QMargins margins = legend->margins();
    const int room = (height > 0 ? height : plot->height()) - margins.top() - margins.bottom() -
        (paper ? 4 : 12);
    const int total = static_cast<int>(entries.size());
    const int rows = std::clamp(room / std::max(1, rowHeight), 1, std::max(1, total));
    const int fits = paper ? total : rows;
    const int columns = paper ? (total + rows - 1) / rows : 1;
    // Paper lists them all and leaves the screen's scrolled place as it was.
    if (!paper)
        st.firstEntry = std::clamp(st.firstEntry, 0, std::max(0, total - fits));
    const int first = st.scrollable && !paper ? st.firstEntry : 0;
    legend->clearItems();
    legend->setWrap(columns > 1 ? rows : 0);
    for (int i = first; i < std::min(total, first + fits); ++i) {
        auto* item = new LegendEntry(legend, entries[static_cast<std::size_t>(i)], st.symbols);
        legend->addItem(item);
        item->setTextColor(legend->textColor());
        item->setFont(legend->font());
    }
    legend->total = total;
    legend->first = first;
    legend->bar = st.scrollable && total > fits;
    legend->setMargins(QMargins(5, 3, legend->bar ? 5 + kScrollBarWidth : 5, 4));
    if (st.width > 0) {
        legend->setMinimumSize(st.width * columns, 0);
        legend->setMaximumSize(st.width * columns, QWIDGETSIZE_MAX);
    } else {
        legend->setMinimumSize(0, 0);
        legend->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    const bool placed = legendColumn->hasElement(0, 0);
    if (st.visible && !placed)
        legendColumn->addElement(0, 0, legend);
    else if (!st.visible && placed)
        legendColumn->take(legend);
    legend->setVisible(st.visible);
}

void ChartState::scrollLegend(QPointF pixel, int steps)
{
    ChartLegendState& st = *legend->d_;
    if (!st.visible || !st.scrollable || steps == 0 ||
        !st.legend->outerRect().contains(pixel.toPoint()))
        return;
    st.firstEntry = std::max(0, st.firstEntry + steps);
    scheduleReplot();
}

void ChartState::syncBars()
{
    for (const auto& s : series) {
        QCPBars* bars = s->d_->bars;
        if (!bars)
            continue;
        const double share = s->d_->barWidthPercent / 100.0;
        // The share is of the narrowest gap between neighbouring bars.
        double gap = 0.0;
        const auto data = bars->data();
        for (auto it = data->constBegin(); it != data->constEnd() && it + 1 != data->constEnd();
             ++it) {
            const double d = (it + 1)->key - it->key;
            if (d > 0 && (gap == 0.0 || d < gap))
                gap = d;
        }
        if (!axisState(s->d_->horizontal).ticker->dateTime) {
            // Categories: a bar alone takes its share of one unit.
            bars->setWidthType(QCPBars::wtPlotCoords);
            bars->setWidth((gap > 0 ? gap : 1.0) * share);
            continue;
        }
        // On a time axis a bar marks a moment: the span to its neighbours, or a day's unit for
        // a bar alone, would widen it over the bars of other classes beside it.
        const QCPAxis* key = bars->keyAxis();
        double width = kMomentBarWidth;
        if (gap > 0 && key && key->range().size() > 0)
            width = std::min(width, share * gap * key->axisRect()->width() / key->range().size());
        bars->setWidthType(QCPBars::wtAbsolute);
        bars->setWidth(width);
    }
}

void ChartState::syncMargins()
{
    QCP::MarginSides automatic = QCP::msTop | QCP::msBottom;
    QMargins margins;
    for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Right }) {
        const ChartAxisState& st = axisState(id);
        if (!st.visible) {
            continue;
        }
        if (st.labelWidthText.isEmpty()) {
            automatic |= id == ChartAxisId::Left ? QCP::msLeft : QCP::msRight;
            continue;
        }
        // Fixed room for labels keeps the plot areas of stacked charts aligned.
        int width = kTickLength + st.axis->tickLabelPadding() +
            QFontMetrics(st.axis->tickLabelFont()).horizontalAdvance(st.labelWidthText) +
            st.axis->padding();
        if (!st.axis->label().isEmpty())
            width += st.axis->labelPadding() + QFontMetrics(st.axis->labelFont()).height();
        if (id == ChartAxisId::Left)
            margins.setLeft(width);
        else
            margins.setRight(width);
    }
    if (!axisState(ChartAxisId::Right).visible)
        margins.setRight(6);
    plot->axisRect()->setAutoMargins(automatic);
    plot->axisRect()->setMargins(margins);
}

void ChartState::syncMarks()
{
    const FloatFormat valueFormat = chartValueFormat("0.###");
    for (const auto& s : series) {
        ChartSeriesState& st = *s->d_;
        if (ChartMarkPlottable* marks = st.marksPlot) {
            // Column marks draw their labels themselves, those that fit.
            st.dropMarks();
            MarkLabelLook look;
            look.visible = st.marks && st.active;
            look.font = withPointSize(plot->font(), st.markFontSize);
            look.font.setBold(st.markBold);
            look.background = st.markBackground;
            look.text = st.markTextColor;
            look.framed = st.markFramed;
            look.arrow = st.markArrowLength;
            look.clipped = st.marksClipped;
            marks->setLabelLook(look);
            const ChartSeries* self = s.get();
            if (st.markStyle == MarkStyle::Value)
                marks->setLabelText([self, valueFormat](std::size_t i) {
                    return QString::fromStdString(valueFormat(self->y(i)));
                });
            else
                marks->setLabelText([self](std::size_t i) { return self->label(i); });
            continue;
        }
        // A lone value that its max/min values name says the same again, and would take the
        // places beside the point from them: "Min 228" stood two rows off beyond a bare "228".
        const bool lone = st.showsLoneValue() && !loneValueWorded(*s);
        const std::size_t n = (st.marks || lone) && st.active && !st.rect ? s->count() : 0;
        if (n == 0) {
            st.dropMarks();
            continue;
        }
        while (st.markTexts.size() > n) {
            plot->removeItem(st.markTexts.back());
            plot->removeItem(st.markAnchors.back());
            st.markTexts.pop_back();
            st.markAnchors.pop_back();
        }
        while (st.markTexts.size() < n) {
            auto* anchor = new QCPItemTracer(plot);
            anchor->setStyle(QCPItemTracer::tsNone);
            auto* text = new QCPItemText(plot);
            text->position->setType(QCPItemPosition::ptAbsolute);
            text->position->setParentAnchor(anchor->position);
            text->setPen(QPen(Qt::black));
            text->setPadding(QMargins(3, 1, 3, 1));
            st.markAnchors.push_back(anchor);
            st.markTexts.push_back(text);
        }
        QCPAxis* key = qcpAxis(st.horizontal);
        QCPAxis* value = qcpAxis(st.vertical);
        for (std::size_t i = 0; i < n; ++i) {
            QCPItemTracer* anchor = st.markAnchors[i];
            anchor->position->setAxes(key, value);
            anchor->position->setCoords(s->x(i), s->y(i));
            anchor->setClipToAxisRect(st.marksClipped);
            QCPItemText* text = st.markTexts[i];
            QString label = st.markStyle == MarkStyle::Value || !st.marks
                ? QString::fromStdString(valueFormat(s->y(i)))
                : s->label(i);
            // Read-out texts separate their lines with carriage returns.
            label.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            // A box set in columns last time reads centred again until it is placed.
            text->setText(label);
            text->setTextAlignment(kMarkTextAlignment);
            st.markFullTexts.resize(n);
            st.markFullTexts[i] = label;
            text->setVisible(!label.isEmpty());
            const QString& layer = st.marksAlwaysShown ? kReadoutLayer : kMarksLayer;
            if (text->layer()->name() != layer)
                text->setLayer(layer);
            QFont font = withPointSize(plot->font(), st.markFontSize);
            font.setBold(st.markBold);
            text->setFont(font);
            // A value of stairs alone is told from its neighbours' by its line's colour.
            const QColor textColor = st.marks ? QColor(Qt::black) : st.color;
            text->setColor(st.markTextColor.isValid() ? st.markTextColor : textColor);
            text->setPen(st.markFramed ? QPen(Qt::black) : QPen(Qt::NoPen));
            text->setBrush(st.markBackground);
            text->setClipToAxisRect(st.marksClipped);
        }
    }
    placeMarks();
}

bool ChartState::loneValueWorded(const ChartSeries& lone) const
{
    const ChartSeriesState& own = *lone.d_;
    const double x = lone.x(0);
    const double y = lone.y(0);
    // A max/min value holds the figure the instrument recorded, in single precision.
    const double tolerance = 1e-6 * std::max(1.0, std::abs(y));
    for (const auto& s : series) {
        const ChartSeriesState& st = *s->d_;
        if (s.get() == &lone || !st.active || !st.marks || !st.marksAlwaysShown ||
            !st.marksNamePoints || st.color != own.color)
            continue;
        for (std::size_t i = 0; i < s->count(); ++i)
            if (s->x(i) == x && std::abs(s->y(i) - y) <= tolerance)
                return true;
    }
    return false;
}

void ChartState::placeMarks()
{
    // The symbols first; then the boxes that name points, whose places are few: the max/min
    // and lone values, then the values of the column marks; then the durations, which may stand
    // anywhere over their bands; last the read-outs and flags, which name nothing.
    markLayout.clear();
    const QRectF room = markRoom();
    columnMarks.clear();
    for (const auto& s : series) {
        s->d_->addSymbols(markLayout);
        if (ChartMarkPlottable* marks = s->d_->marksPlot)
            columnMarks.push_back(marks);
    }
    const auto tieOf = [](const ChartSeriesState& st) {
        return !st.marksNamePoints ? LabelTie::Free
            : st.marksNameBands    ? LabelTie::Band
                                   : LabelTie::Point;
    };
    // Among the texts of one tie, those that must show go first: a dip's value placed before the
    // Min value took the place beside the dot its triangle shares, and the Min value stood far off.
    for (const LabelTie tie : { LabelTie::Point, LabelTie::Band, LabelTie::Free }) {
        for (const bool first : { true, false })
            for (const auto& s : series) {
                ChartSeriesState& st = *s->d_;
                if (tieOf(st) == tie && marksMustShow(st) == first)
                    placeMarkTexts(st, tie, room);
            }
        if (tie == LabelTie::Point) {
            bringValuesNear(room);
            for (ChartMarkPlottable* marks : columnMarks) {
                marks->setLabelRoom(room);
                marks->placeLabels(markLayout);
            }
            ChartMarkPlottable::settleUnplaced(columnMarks, markLayout);
            makeRoomForColumnValues(room);
            for (ChartMarkPlottable* marks : columnMarks)
                marks->placeUnplacedFurther(markLayout);
            letWordedValuesCarry();
        }
    }
}

void ChartState::makeRoomForColumnValues(const QRectF& room)
{
    // A dip's or swell's value that found no place takes the one a max/min or lone value held
    // near it, where that value finds another near its own point: the max/min value beside the
    // dot took the only place that named a triangle beside it, and the triangle's value was left
    // out.
    for (ChartMarkPlottable* marks : columnMarks)
        for (const std::size_t i : std::vector<std::size_t>(marks->unplaced()))
            if (const std::optional<QRectF> mine = takeNeighbourPlace(marks->markPixel(i),
                    marks->labelReachOf(i), room, [&] { return marks->placeNear(i, markLayout); }))
                marks->keepLabel(i, *mine);
}

void ChartState::letWordedValuesCarry()
{
    // A dip's value left without a place on the Min dot whose "Min 284.515" already stands
    // beside that point says the same number: that box is its value, as a lone value gives its
    // bare value up to the max/min value naming its point. Side by side, a 29-pixel plot held
    // no other place beside the dip that named it.
    for (const auto& s : series) {
        const ChartSeriesState& st = *s->d_;
        if (!st.active || !st.marks || !st.marksAlwaysShown || !st.marksNamePoints ||
            st.marksNameBands || st.markStyle != MarkStyle::Label)
            continue;
        for (std::size_t j = 0; j < st.markPlaces.size(); ++j) {
            const QRectF& box = st.markPlaces[j];
            const QPointF point = st.markAnchors[j]->position->pixelPosition();
            if (box.isNull() || draggedBox(st, j) ||
                !markLayout.keepsOffMarks(box, point, LabelTie::Point))
                continue;
            // The number as the box shows it, its last word ("Min" and the value may stand in
            // two lines).
            const QString shown = st.markTexts[j]->text();
            const auto saysValueOf = [&shown](const QString& value) {
                const qsizetype at = shown.size() - value.size();
                return !value.isEmpty() && at > 0 && shown.endsWith(value) &&
                    shown.at(at - 1).isSpace();
            };
            for (ChartMarkPlottable* marks : columnMarks) {
                if (marks->valueAxis() != qcpAxis(st.vertical))
                    continue;
                for (const std::size_t i : marks->unplacedAt(point))
                    if (saysValueOf(marks->labelText(i)))
                        marks->carryLabel(i, box);
            }
        }
    }
}

void ChartState::bringValuesNear(const QRectF& room)
{
    // Values placed first take the places beside their points in series order, whatever they
    // leave the others: of four values at one point, a Min value stood two rows off its dot
    // where a neighbour's value could give up its place and find another as near its own.
    for (const auto& s : series) {
        ChartSeriesState& st = *s->d_;
        for (std::size_t i = 0; i < st.markPlaces.size(); ++i) {
            const QRectF held = st.markPlaces[i];
            const QPointF at = st.markAnchors[i]->position->pixelPosition();
            if (!movableValue(st, i) || boxDistance(held, at) <= held.height())
                continue;
            markLayout.removeBox(held);
            const double reach = neighbourReach(held.size(), st.markArrowLength);
            // Only a place nearer than the one held: the neighbour's moves for nothing else.
            const auto nearer = [&]() -> std::optional<QRectF> {
                const std::optional<QRectF> box = nearMarkPlace(st, i, LabelTie::Point, room);
                if (box && boxDistance(*box, at) >= boxDistance(held, at)) {
                    markLayout.removeBox(*box);
                    return std::nullopt;
                }
                return box;
            };
            std::optional<QRectF> mine = nearer();
            if (!mine)
                mine = takeNeighbourPlace(at, reach, room, nearer, held.height(), &st, i);
            if (mine)
                setMarkPlace(st, i, *mine);
            else
                markLayout.addBox(held, at);
        }
    }
}

std::optional<QRectF> ChartState::takeNeighbourPlace(QPointF at, double reach, const QRectF& room,
    const std::function<std::optional<QRectF>()>& take, std::optional<double> within,
    const ChartSeriesState* skipping, std::size_t skip)
{
    for (const auto& s : series) {
        ChartSeriesState& st = *s->d_;
        for (std::size_t j = 0; j < st.markPlaces.size(); ++j) {
            const QRectF held = st.markPlaces[j];
            if (!movableValue(st, j) || (&st == skipping && j == skip) ||
                !held.adjusted(-reach, -reach, reach, reach).contains(at))
                continue;
            const QPointF point = st.markAnchors[j]->position->pixelPosition();
            markLayout.removeBox(held);
            if (const std::optional<QRectF> mine = take()) {
                const std::optional<QRectF> moved = nearMarkPlace(st, j, LabelTie::Point, room);
                if (moved && (!within || boxDistance(*moved, point) <= *within)) {
                    setMarkPlace(st, j, *moved);
                    return mine;
                }
                if (moved)
                    markLayout.removeBox(*moved);
                markLayout.removeBox(*mine);
            }
            markLayout.addBox(held, point);
        }
    }
    return std::nullopt;
}

QRectF ChartState::markRoom() const
{
    const QCPAxisRect* rect = plot->axisRect();
    QRectF room = rect->rect();
    const QRectF outer = rect->outerRect();
    const auto writes = [rect](QCPAxis::AxisType side) {
        const QList<QCPAxis*> axes = rect->axes(side);
        return std::any_of(axes.begin(), axes.end(), [](const QCPAxis* axis) {
            return axis->visible() && (axis->tickLabels() || !axis->label().isEmpty());
        });
    };
    // Stacked low charts keep empty margins between their plots: a value there, straddling
    // the frame beside its mark, reads better than none.
    if (!writes(QCPAxis::atTop))
        room.setTop(outer.top());
    if (!writes(QCPAxis::atBottom))
        room.setBottom(outer.bottom());
    return room;
}

std::optional<QRectF> ChartState::nearMarkPlace(
    ChartSeriesState& st, std::size_t i, LabelTie tie, const QRectF& room)
{
    const QRectF plotArea = plot->axisRect()->rect();
    const QRectF area = st.marksClipped ? plotArea : QRectF(plot->viewport());
    const QRectF between = betweenSides(area, room);
    const QSizeF size = boxSize(*st.markTexts[i]);
    const QPointF point = st.markAnchors[i]->position->pixelPosition();
    const int arrow = st.markArrowLength;
    // A value that must show takes the places next to its point, over or under it, beside it
    // or over the plot's frame, and else the nearest free place: rows and columns further out,
    // tried in their order, put it 50-80 pixels off where a place a few pixels beside its point
    // was free.
    const bool beside = marksMustShow(st) && tie == LabelTie::Point;
    const BoxRows rows = beside ? BoxRows::Nearest : BoxRows::WithinReach;
    std::optional<QRectF> box;
    // A box free to stand anywhere in the chart keeps off the axes' values and titles while
    // the plot holds it.
    if (area != plotArea && fits(size, plotArea))
        box = placeLabel(point, size, arrow, plotArea, markLayout, tie, rows);
    if (!box && area != plotArea && fits(size, between))
        box = placeLabel(point, size, arrow, between, markLayout, tie, rows);
    // A read-out stands over the axes only where the room between the plot's sides holds it
    // neither whole nor with its lines set in columns: where that room was taken it stood up to
    // 78 pixels past the plot's right side. Where no free place is left there, the caller puts
    // it where it hides the least.
    const bool readout = tie == LabelTie::Free && area != plotArea;
    bool betweenHolds = readout && fits(size, between);
    if (!box && readout && !betweenHolds) {
        QCPItemText& text = *st.markTexts[i];
        const QString whole = text.text();
        if (const QSizeF fitted = fitInto(text, size, between); fits(fitted, between)) {
            betweenHolds = true;
            box = placeLabel(point, fitted, arrow, between, markLayout, tie, rows);
        }
        if (!box) {
            text.setText(whole);
            text.setTextAlignment(kMarkTextAlignment);
        }
    }
    if (!box && !betweenHolds)
        box = placeLabel(point, size, arrow, area, markLayout, tie, rows);
    if (!box && beside)
        box = placeLabelBeside(point, size, area, markLayout, BesideColumns::Nearest);
    if (!box && st.marksClipped && room != plotArea)
        box = placeLabelOverEdge(point, size, arrow, room, markLayout, tie);
    // Near its point a box kept to the plot may stand over the frame too.
    if (!box && tie != LabelTie::Free)
        box = placeLabelNearby(point, size, arrow, st.marksClipped ? room : area, markLayout, tie,
            labelReach(size, arrow));
    return box;
}

QRectF ChartState::betweenSides(const QRectF& area, const QRectF& room) const
{
    // Between the plot's sides, over the empty margins above it and, where no axis writes
    // there, below it: a box there leaves the axes' titles and values in sight.
    const QRectF plotArea = plot->axisRect()->rect();
    QRectF between(plotArea.left(), area.top(), plotArea.width(), 0);
    between.setBottom(room.bottom() > plotArea.bottom() ? area.bottom() : plotArea.bottom() + 1.0);
    return between;
}

void ChartState::setMarkPlace(ChartSeriesState& st, std::size_t i, const QRectF& box)
{
    st.markPlaces[i] = box;
    QCPItemText* text = st.markTexts[i];
    // A dragged box stays cut at the plot as it was; a placed one may stand over its frame.
    text->setClipToAxisRect(
        st.marksClipped && (draggedBox(st, i) || QRectF(plot->axisRect()->rect()).contains(box)));
    text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QPointF corner = box.topLeft() - st.markAnchors[i]->position->pixelPosition();
    text->position->setCoords(corner.x(), corner.y());
}

void ChartState::placeMarkTexts(ChartSeriesState& st, LabelTie tie, const QRectF& room)
{
    // A clipped box is seen only inside the plot area, any other inside the chart.
    const QRectF plotArea = plot->axisRect()->rect();
    const QRectF area = st.marksClipped ? plotArea : QRectF(plot->viewport());
    const QRectF between = betweenSides(area, room);
    st.markPlaces.assign(st.markTexts.size(), QRectF());
    for (std::size_t i = 0; i < st.markTexts.size(); ++i) {
        QCPItemText* text = st.markTexts[i];
        if (i < st.markFullTexts.size() && text->text() != st.markFullTexts[i]) {
            text->setText(st.markFullTexts[i]);
            text->setTextAlignment(kMarkTextAlignment);
        }
        if (text->text().isEmpty()) {
            text->setVisible(false);
            continue;
        }
        const QString full = text->text();
        const QSizeF size = boxSize(*text);
        const QPointF point = st.markAnchors[i]->position->pixelPosition();
        const QPointF offset = i < st.markOffsets.size() ? st.markOffsets[i] : QPointF();
        const bool mustShow = marksMustShow(st);
        std::optional<QRectF> box;
        if (offset.isNull()) {
            box = nearMarkPlace(st, i, tie, room);
        } else {
            // A dragged box moves on from the place it had alone, where the user let it go.
            MarkLayout alone;
            box = placeLabel(point, size, st.markArrowLength, area, alone, LabelTie::Free);
            if (box) {
                box->translate(offset);
                markLayout.addBox(*box, point);
            }
        }
        // A value whose point is out of sight names nothing there.
        if (!box && mustShow && (tie == LabelTie::Free || markInSight(area, point))) {
            // Over the plot and above it, clear of the labels under it.
            QRectF within = area;
            within.setBottom(std::min(within.bottom(), plotArea.bottom() + 1.0));
            QSizeF fitted = fitInto(*text, size, plotArea);
            // Set in columns for the plot where that holds it; else between the plot's sides;
            // over the axes only where neither does.
            const auto setWhole = [&] {
                text->setText(full);
                text->setTextAlignment(kMarkTextAlignment);
            };
            if (area != plotArea && fits(fitted, plotArea)) {
                within = plotArea;
            } else if (area != plotArea) {
                setWhole();
                fitted = fitInto(*text, size, between);
                if (fits(fitted, between)) {
                    within = between;
                } else {
                    setWhole();
                    fitted = fitInto(*text, size, within);
                }
            }
            // The nearest place that covers no other box nor mark, however far; only where
            // there is none, the place beside its point whatever it covers.
            box = placeLabelNearby(point, fitted, st.markArrowLength, within, markLayout,
                tie == LabelTie::Free ? tie : LabelTie::Band,
                std::hypot(within.width(), within.height()));
            if (!box) {
                // A read-out, named by nothing but its place, stands where it hides the least.
                box = tie == LabelTie::Free
                    ? placeBoxCoveringLeast(point, fitted, st.markArrowLength, within, markLayout)
                    : placeBoxWithin(point, fitted, st.markArrowLength, within);
                markLayout.addBox(*box, point);
            }
        }
        text->setVisible(box.has_value());
        if (box)
            setMarkPlace(st, i, *box);
    }
}

void ChartState::syncCursor()
{
    ChartCursorState& c = *cursor->d_;
    const bool following = c.active && c.follow >= 0 && c.follow < static_cast<int>(series.size());
    c.line->setVisible(c.active);
    c.line->start->setCoords(c.x, 0);
    c.line->end->setCoords(c.x, 1);
    const ChartSeriesState* followed =
        following ? series[static_cast<std::size_t>(c.follow)]->d_.get() : nullptr;
    ChartLinePlottable* line = followed ? followed->line : nullptr;
    // The circle marks the point the mouse chose: it leaves with the mouse.
    c.scope->setVisible(c.hovered && line != nullptr && line->visible() && line->count() > 0);
    if (!c.scope->visible())
        return;
    const std::size_t at = line->nearest(c.x);
    c.scope->position->setType(QCPItemPosition::ptPlotCoords);
    c.scope->position->setAxes(qcpAxis(followed->horizontal), qcpAxis(followed->vertical));
    c.scope->position->setCoords(line->x(at), line->y(at));
}

void ChartState::hoverCursor(bool over)
{
    ChartCursorState& c = *cursor->d_;
    if (c.hovered == over)
        return;
    c.hovered = over;
    if (c.active)
        scheduleReplot();
}

void ChartState::snapCursor(double pixelX)
{
    ChartCursorState& c = *cursor->d_;
    if (!c.active || c.follow < 0 || c.follow >= static_cast<int>(series.size()))
        return;
    const ChartSeries& s = *series[static_cast<std::size_t>(c.follow)];
    const std::size_t n = s.count();
    if (n == 0)
        return;
    const double key = qcpAxis(s.d_->horizontal)->pixelToCoord(pixelX);
    std::size_t best = 0;
    if (const ChartLinePlottable* line = s.d_->line) {
        best = line->nearest(key);
    } else {
        for (std::size_t i = 1; i < n; ++i)
            if (std::abs(s.x(i) - key) < std::abs(s.x(best) - key))
                best = i;
    }
    if (static_cast<int>(best) == c.snapped)
        return;
    c.snapped = static_cast<int>(best);
    c.x = s.x(best);
    scheduleReplot();
    Q_EMIT self->cursorSnapped(c.x, s.y(best), c.follow, c.snapped);
}

bool ChartState::startMarkDrag(QPointF pixel)
{
    drag = MarkDrag();
    if (!marksDraggable)
        return false;
    // The top-most mark under the mouse: later series draw over earlier ones.
    for (int s = static_cast<int>(series.size()) - 1; s >= 0; --s) {
        ChartSeriesState& st = *series[static_cast<std::size_t>(s)]->d_;
        for (std::size_t i = st.markTexts.size(); i-- > 0;) {
            QCPItemText* text = st.markTexts[i];
            // Inside the box, or as near as the plot's click tolerance.
            const double distance = text->selectTest(pixel, false);
            if (!text->visible() || distance < 0 || distance > plot->selectionTolerance())
                continue;
            drag.series = s;
            drag.point = i;
            drag.start = pixel;
            drag.startOffset = i < st.markOffsets.size() ? st.markOffsets[i] : QPointF();
            return true;
        }
    }
    return false;
}

void ChartState::moveMarkDrag(QPointF pixel)
{
    if (drag.series < 0 || drag.series >= static_cast<int>(series.size()))
        return;
    ChartSeriesState& st = *series[static_cast<std::size_t>(drag.series)]->d_;
    if (st.markOffsets.size() <= drag.point)
        st.markOffsets.resize(drag.point + 1);
    st.markOffsets[drag.point] = drag.startOffset + (pixel - drag.start);
    drag.moved = true;
    scheduleReplot();
}

bool ChartState::syncThinning(bool laidOut)
{
    bool changed = false;
    // With no plot left between them the axes' labels would meet across it.
    const QRect area = plot->axisRect()->rect();
    const bool collapsed = laidOut && (area.width() <= 0 || area.height() <= 0);
    for (const auto& a : axes) {
        ChartAxisState& st = *a->d_;
        // Thin labels to what the axis length holds, measured on the widest label.
        const bool horizontal = st.id == ChartAxisId::Bottom || st.id == ChartAxisId::Top;
        const QFontMetrics metrics(st.axis->tickLabelFont());
        const int extent = horizontal
            ? std::max(metrics.horizontalAdvance(st.ticker->format(st.axis->range().lower)),
                  metrics.horizontalAdvance(st.ticker->format(st.axis->range().upper)))
            : metrics.height();
        const int length = horizontal ? area.width() : area.height();
        // Before the layout, labels of a usual length reserve their margins.
        int maxTicks = collapsed ? -1 : 400 / (extent + kLabelGap);
        if (!collapsed && length > 0) {
            maxTicks = length / (extent + kLabelGap);
            // A short axis keeps up to two steps with its labels closer together, but never
            // more than its length holds: a low cell of paper may have room for one label.
            if (maxTicks < 2)
                maxTicks = std::min(2, length / (extent + kShortAxisLabelGap));
        }
        changed |= maxTicks != st.ticker->maxTicks;
        st.ticker->maxTicks = maxTicks;
        // Labels of their own, at given places, drop those that would meet their neighbour;
        // before the layout all of them reserve their margins.
        if (!laidOut)
            st.ticker->keptTexts.reset();
        else if (!st.ticker->texts.empty())
            changed |= st.ticker->keepTextsApart(
                st.axis->range(), length, horizontal, metrics, kShortAxisLabelGap);
    }
    return changed;
}

void ChartState::afterLayout()
{
    // Ticks are set up before the layout; when the laid-out axis length thins them
    // differently, the layout runs again so this very drawing uses them. Other labels change
    // the margins and so the lengths: a few rounds settle it.
    for (int round = 0; round < 3 && syncThinning(true); ++round) {
        for (auto phase : { QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                 QCPLayoutElement::upLayout })
            plot->plotLayout()->update(phase);
    }
    fitTitles();
    // Moments are drawn a few pixels wide: pixels are known once the plot is laid out.
    syncBars();
    placeMarks();
}

void ChartState::fitTitles()
{
    for (const auto& a : axes) {
        const ChartAxisState& st = *a->d_;
        QCPAxis* axis = st.axis;
        // On paper a title gone above the plot stays there.
        if (paper && axis->label().isEmpty())
            continue;
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        const int length = horizontal ? axis->axisRect()->width()
                                      : verticalTitleRoom(axis->axisRect()->rect(),
                                            plot->viewport().top() + titleClearanceTop,
                                            plot->viewport().bottom() - titleClearanceBottom);
        const QFontMetrics metrics(axis->labelFont());
        QString shown = st.title;
        // A vertical title without room still gives way to its neighbours: an ellipsis.
        if (length > 0 || !horizontal)
            shown = fitTitle(st.title, st.titleKept, metrics, length);
        // The fit measures advances; the text drawn may take a pixel more.
        for (int room = length - 1;
             !horizontal && room >= 0 && drawnLength(metrics, shown) > length; --room)
            shown = fitTitle(st.title, st.titleKept, metrics, room);
        if (axis->label() != shown)
            axis->setLabel(shown);
    }
    for (const auto& a : axes)
        a->d_->titleBox = titleBoxOf(*a->d_->axis);
}

void ChartState::prepareDraw(int height)
{
    for (int i = 0; i < 4; ++i) {
        ChartAxisState& st = *axes[i]->d_;
        double low = 0;
        double high = 0;
        if (st.automatic && automaticRange(st.id, low, high))
            st.axis->setRange(low, high);
        st.axis->grid()->setVisible(st.visible && st.grid);
    }
    syncThinning(false);
    syncLegend(height);
    syncMargins();
    syncMarks();
    syncCursor();
}

ChartState::PictureFit ChartState::fitToPicture(const QSize& size)
{
    PictureFit fit;
    // The axes' lengths at this size come from laying the plot out for it once.
    const QRect viewport = plot->viewport();
    plot->setViewport(QRect(QPoint(0, 0), size));
    for (const auto phase : { QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
             QCPLayoutElement::upLayout })
        plot->plotLayout()->update(phase);
    std::array<QString, 4> screenTitles;
    for (std::size_t i = 0; i < 4; ++i)
        screenTitles[i] = axes[i]->d_->axis->label();
    fitTitles();
    if (paper)
        fitTitlesOnPaper(size, fit);
    for (std::size_t i = 0; i < 4; ++i) {
        QCPAxis* axis = axes[i]->d_->axis;
        if (axis->label() != screenTitles[i])
            fit.titles[i] = screenTitles[i];
        if (!axis->visible())
            continue;
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        const int length = horizontal ? axis->axisRect()->width() : axis->axisRect()->height();
        const QCPRange range = axis->range();
        const auto ticker = axis->ticker().dynamicCast<QCPAxisTickerLog>();
        if (!horizontal || !ticker || axis->scaleType() != QCPAxis::stLogarithmic ||
            range.lower <= 0 || range.upper <= range.lower)
            continue;
        // Room for the widest plain label ("100000", "0.0001") and a digit's gap.
        const int room =
            QFontMetrics(axis->tickLabelFont()).horizontalAdvance(QStringLiteral("1000000"));
        const int fitting = room > 0 ? length / room : 1;
        const int decades = int(std::ceil(std::log10(range.upper / range.lower)));
        if (fitting < decades + 1) {
            fit.decadeTicks[i] = ticker->tickCount();
            ticker->setTickCount(std::max(1, fitting - 1));
        }
    }
    plot->setViewport(viewport);
    return fit;
}

void ChartState::fitTitlesOnPaper(const QSize& size, PictureFit& fit)
{
    const auto layOut = [this] {
        for (const auto phase : { QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                 QCPLayoutElement::upLayout })
            plot->plotLayout()->update(phase);
    };
    std::array<QCPTextElement*, 2> moved {};
    // The row takes height from the axes, so a title that fitted may not fit any more.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t side = 0; side < moved.size(); ++side) {
            const ChartAxisState& st =
                axisState(side == 0 ? ChartAxisId::Left : ChartAxisId::Right);
            QCPAxis* axis = st.axis;
            if (moved[side] || !st.visible || st.title.trimmed().isEmpty() ||
                QFontMetrics(axis->labelFont()).horizontalAdvance(st.title) <=
                    axis->axisRect()->height())
                continue;
            if (!fit.header) {
                fit.header = new QCPLayoutGrid;
                QCPLayoutGrid* layout = plot->plotLayout();
                const int bodyRow = layout->rowCount() - 1;
                layout->insertRow(bodyRow);
                layout->addElement(bodyRow, 0, fit.header);
                fit.header->setMargins(QMargins(0, 0, 0, 0));
                fit.header->setColumnSpacing(0);
            }
            auto* text = new QCPTextElement(plot, st.title, axis->labelFont());
            text->setTextColor(axis->labelColor());
            text->setTextFlags(int(side == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            text->setMargins(QMargins(4, 1, 4, 0));
            fit.header->addElement(0, int(side), text);
            moved[side] = text;
            axis->setLabel(QString());
            changed = true;
        }
        if (changed) {
            // The side margins lose the titles' room, the legend the row's.
            syncMargins();
            syncLegend(size.height() - fit.header->minimumOuterSizeHint().height());
            layOut();
        }
    }
    if (fit.header && !moved[0])
        fit.header->addElement(0, 0, new QCPLayoutElement(plot));
}

void ChartState::restore(const PictureFit& fit)
{
    if (fit.header) {
        plot->plotLayout()->take(fit.header);
        plot->plotLayout()->simplify();
        delete fit.header;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        QCPAxis* axis = axes[i]->d_->axis;
        if (fit.titles[i])
            axis->setLabel(*fit.titles[i]);
        if (fit.decadeTicks[i] > 0)
            if (const auto ticker = axis->ticker().dynamicCast<QCPAxisTickerLog>())
                ticker->setTickCount(fit.decadeTicks[i]);
    }
}

Chart::Chart(QWidget* parent) : QWidget(parent), d_(std::make_unique<ChartState>())
{
    d_->self = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d_->plot = new QCustomPlot(this);
    layout->addWidget(d_->plot);
    QCustomPlot* plot = d_->plot;
    plot->setBackground(Qt::white);
    plot->setFocusPolicy(Qt::ClickFocus);
    plot->installEventFilter(this);
    // The plot keeps mouse events from its parent, the context menu's too: the chart's own
    // menu request is passed on from it.
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (contextMenuPolicy() == Qt::CustomContextMenu)
            Q_EMIT customContextMenuRequested(d_->plot->mapTo(this, at));
    });

    QCPAxisRect* rect = plot->axisRect();
    plot->plotLayout()->take(rect);
    d_->body = new QCPLayoutGrid;
    plot->plotLayout()->addElement(0, 0, d_->body);
    d_->body->addElement(0, 0, rect);
    // The legend stands at the top of a column of its own; the spacer below takes the rest.
    // A grid must sit in the plot's layout before it takes elements.
    d_->legendColumn = new QCPLayoutGrid;
    d_->body->addElement(0, 1, d_->legendColumn);
    d_->body->setColumnStretchFactor(1, 0.001);
    d_->legendColumn->addElement(1, 0, new QCPLayoutElement(plot));
    d_->legendColumn->setRowStretchFactor(0, 0.001);
    d_->legendColumn->setRowStretchFactor(1, 1);
    d_->legendColumn->setMargins(QMargins(0, 4, 4, 0));
    rect->insetLayout()->take(plot->legend);
    delete plot->legend;
    // Placed once so it belongs to the plot before it takes entries; taken out while hidden.
    plot->legend = new ScrollingLegend;
    d_->legendColumn->addElement(0, 0, plot->legend);
    plot->legend->setLayer(QStringLiteral("legend"));
    d_->legendColumn->take(plot->legend);

    const ChartAxisId ids[4] = { ChartAxisId::Left, ChartAxisId::Right, ChartAxisId::Top,
        ChartAxisId::Bottom };
    for (ChartAxisId id : ids) {
        auto st = std::make_unique<ChartAxisState>();
        st->chart = this;
        st->id = id;
        st->axis = rect->axis(qcpAxisType(id));
        st->ticker = QSharedPointer<ChartTicker>::create();
        st->axis->setTicker(st->ticker);
        st->axis->setSubTicks(false);
        st->axis->setTickLength(0, kTickLength);
        st->visible = id == ChartAxisId::Left || id == ChartAxisId::Bottom;
        st->axis->setVisible(st->visible);
        st->axis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        st->axis->grid()->setZeroLinePen(QPen(Qt::gray, 0, Qt::DotLine));
        d_->axes[static_cast<int>(id)].reset(new ChartAxis(std::move(st)));
    }

    QObject::connect(plot, &QCustomPlot::afterLayout, this, [this] { d_->afterLayout(); });

    auto legend = std::make_unique<ChartLegendState>();
    legend->chart = this;
    legend->legend = plot->legend;
    plot->legend->setVisible(false);
    d_->legend.reset(new ChartLegend(std::move(legend)));

    d_->frame = new QCPItemRect(plot);
    for (QCPItemPosition* corner : { d_->frame->topLeft, d_->frame->bottomRight }) {
        corner->setAxisRect(rect);
        corner->setType(QCPItemPosition::ptAxisRectRatio);
    }
    d_->frame->topLeft->setCoords(0, 0);
    d_->frame->bottomRight->setCoords(1, 1);
    d_->frame->setClipToAxisRect(false);
    d_->frame->setBrush(Qt::NoBrush);
    d_->frame->setPen(QPen(Qt::black));
    d_->frame->setVisible(false);

    auto cursor = std::make_unique<ChartCursorState>();
    cursor->chart = this;
    cursor->line = new QCPItemLine(plot);
    for (QCPItemPosition* position : { cursor->line->start, cursor->line->end }) {
        position->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        position->setAxisRect(rect);
        position->setTypeX(QCPItemPosition::ptPlotCoords);
        position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    }
    cursor->line->setPen(QPen(Qt::black, 2));
    cursor->line->setVisible(false);
    cursor->scope = new QCPItemTracer(plot);
    cursor->scope->setStyle(QCPItemTracer::tsCircle);
    cursor->scope->setSize(9);
    cursor->scope->setVisible(false);
    // Over the series' shapes, such as the opaque band of a period without measurements, and
    // under the read-out boxes, which stand where the cursor is not. A box that must be read
    // and that the plot cannot hold covers the axes' values and titles and the legend.
    plot->addLayer(kCursorLayer, plot->layer(kMarksLayer), QCustomPlot::limAbove);
    plot->addLayer(kReadoutLayer, plot->legend->layer(), QCustomPlot::limAbove);
    cursor->line->setLayer(kCursorLayer);
    cursor->scope->setLayer(kCursorLayer);
    d_->cursor.reset(new ChartCursor(std::move(cursor)));

    connect(plot, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            d_->startMarkDrag(e->position());
        Q_EMIT mousePressed(e->button(), e->modifiers(), e->pos());
    });
    connect(plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        if (d_->drag.series >= 0 && (e->buttons() & Qt::LeftButton)) {
            d_->moveMarkDrag(e->position());
            Q_EMIT marksDragging();
        }
        Q_EMIT mouseMoved(e->buttons(), e->modifiers(), e->pos());
        d_->hoverCursor(true);
        d_->snapCursor(e->pos().x());
    });
    connect(plot, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) {
        Q_EMIT mouseReleased(e->button(), e->modifiers(), e->pos());
        const bool dragged = d_->drag.series >= 0 && d_->drag.moved;
        if (e->button() == Qt::LeftButton)
            d_->drag = ChartState::MarkDrag();
        if (dragged)
            Q_EMIT marksDragged();
    });
    connect(plot, &QCustomPlot::mouseWheel, this, [this](QWheelEvent* e) {
        // One entry per notch; down shows later entries.
        d_->scrollLegend(e->position(), -e->angleDelta().y() / 120);
    });
    connect(plot, &QCustomPlot::mouseDoubleClick, this,
        [this](QMouseEvent*) { Q_EMIT doubleClicked(); });
    connect(plot, &QCustomPlot::axisClick, this,
        [this](QCPAxis* axis, QCPAxis::SelectablePart, QMouseEvent* e) {
            for (const auto& a : d_->axes)
                if (a->d_->axis == axis)
                    Q_EMIT axisClicked(a->d_->id, e->button(), e->pos());
        });
}

// The plot deletes its plottables and items; the states only point at them.
Chart::~Chart() = default;

ChartSeries& Chart::addSeries(SeriesKind kind)
{
    auto st = std::make_unique<ChartSeriesState>();
    st->chart = this;
    st->kind = kind;
    QCPAxis* key = d_->qcpAxis(ChartAxisId::Bottom);
    QCPAxis* value = d_->qcpAxis(ChartAxisId::Left);
    switch (kind) {
    case SeriesKind::Line:
        st->line = new ChartLinePlottable(key, value);
        break;
    case SeriesKind::Points:
        st->curve = new QCPCurve(key, value);
        st->curve->setLineStyle(QCPCurve::lsNone);
        st->pointerVisible = true;
        break;
    case SeriesKind::Bars:
        st->bars = new QCPBars(key, value);
        st->bars->setWidthType(QCPBars::wtPlotCoords);
        break;
    case SeriesKind::Rectangle:
        st->rect = new QCPItemRect(d_->plot);
        st->inLegend = false;
        break;
    }
    st->applyAxes();
    st->applyLook();
    d_->series.emplace_back(new ChartSeries(std::move(st)));
    d_->scheduleReplot();
    return *d_->series.back();
}

int Chart::seriesCount() const
{
    return static_cast<int>(d_->series.size());
}
ChartSeries& Chart::series(int index)
{
    return *d_->series.at(static_cast<std::size_t>(index));
}

const ChartSeries& Chart::series(int index) const
{
    return *d_->series.at(static_cast<std::size_t>(index));
}

int Chart::indexOf(const ChartSeries* series) const
{
    for (std::size_t i = 0; i < d_->series.size(); ++i)
        if (d_->series[i].get() == series)
            return static_cast<int>(i);
    return -1;
}

void Chart::removeSeries(int index)
{
    if (index < 0 || index >= seriesCount())
        return;
    ChartSeriesState& st = *d_->series[static_cast<std::size_t>(index)]->d_;
    st.dropMarks();
    d_->drag = ChartState::MarkDrag();
    if (QCPAbstractPlottable* p = st.plottable())
        d_->plot->removePlottable(p);
    if (st.rect)
        d_->plot->removeItem(st.rect);
    d_->series.erase(d_->series.begin() + index);
    ChartCursorState& c = *d_->cursor->d_;
    if (c.follow == index)
        c.follow = -1;
    else if (c.follow > index)
        --c.follow;
    d_->scheduleReplot();
}

int Chart::removeSeriesTitled(const QString& title)
{
    int removed = 0;
    for (int i = seriesCount() - 1; i >= 0; --i)
        if (series(i).title() == title) {
            removeSeries(i);
            ++removed;
        }
    return removed;
}

void Chart::clearSeries()
{
    d_->zoomHistory.clear();
    for (int i = seriesCount() - 1; i >= 0; --i)
        removeSeries(i);
}

void Chart::addBand(ChartSeries& first, ChartSeries& second, const QColor& color)
{
    if (!first.d_->line || !second.d_->line)
        return;
    first.d_->line->setBand(second.d_->line, color);
    d_->scheduleReplot();
}

ChartAxis& Chart::axis(ChartAxisId id)
{
    return *d_->axes[static_cast<int>(id)];
}
const ChartAxis& Chart::axis(ChartAxisId id) const
{
    return *d_->axes[static_cast<int>(id)];
}
ChartLegend& Chart::legend()
{
    return *d_->legend;
}
ChartCursor& Chart::cursor()
{
    return *d_->cursor;
}

QString Chart::title() const
{
    return d_->titleText;
}

void Chart::setTitle(const QString& title)
{
    d_->titleText = title;
    QCPLayoutGrid* layout = d_->plot->plotLayout();
    if (!title.isEmpty() && !d_->title) {
        layout->insertRow(0);
        d_->title = new QCPTextElement(d_->plot, title, withPointSize(d_->plot->font(), 7));
        layout->addElement(0, 0, d_->title);
    } else if (title.isEmpty() && d_->title) {
        layout->remove(d_->title);
        layout->simplify();
        d_->title = nullptr;
    } else if (d_->title) {
        d_->title->setText(title);
    }
    d_->scheduleReplot();
}

void Chart::setTitleFontSize(int points)
{
    if (d_->title)
        d_->title->setFont(withPointSize(d_->title->font(), points));
    d_->scheduleReplot();
}

void Chart::setBackground(const QColor& color)
{
    d_->plot->setBackground(color);
    d_->scheduleReplot();
}

void Chart::setMarksDraggable(bool draggable)
{
    d_->marksDraggable = draggable;
    if (!draggable)
        d_->drag = ChartState::MarkDrag();
}

void Chart::setFrameVisible(bool visible)
{
    d_->frame->setVisible(visible);
    d_->scheduleReplot();
}

void Chart::setTitleClearance(int top, int bottom)
{
    if (d_->titleClearanceTop == top && d_->titleClearanceBottom == bottom)
        return;
    d_->titleClearanceTop = top;
    d_->titleClearanceBottom = bottom;
    d_->scheduleReplot();
}

QRect Chart::plotRect() const
{
    return d_->plot->axisRect()->rect();
}

namespace {

// A bitmap the chart would be replayed into one to one.
bool drawsAsBitmap(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || device->devicePixelRatio() != 1.0 ||
        painter.transform().type() > QTransform::TxTranslate)
        return false;
    const QPicture reference;
    return reference.logicalDpiX() == device->logicalDpiX() &&
        reference.logicalDpiY() == device->logicalDpiY();
}

} // namespace

void Chart::render(QPainter& painter, const QRect& target, PictureUse use)
{
    if (target.isEmpty())
        return;
    // The plot is laid out for the target's size, drawn into a picture that any painter
    // replays (vector output stays vector), then laid out for the screen again.
    d_->paper = use == PictureUse::Paper;
    d_->prepareDraw(target.height());
    struct Fitted {
        ChartState& state;
        const ChartState::PictureFit fit;
        ~Fitted()
        {
            state.paper = false;
            state.restore(fit);
        }
    } fitted { *d_, d_->fitToPicture(target.size()) };
    if (drawsAsBitmap(painter)) {
        // A picture of a dense chart is megabytes, written, checksummed and read back, and its
        // replay loses the rasteriser's fast path for wide lines: bitmaps are drawn directly.
        QImage image(target.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QCPPainter direct(&image);
            d_->plot->toPainter(&direct, target.width(), target.height());
        }
        painter.drawImage(target.topLeft(), image);
        d_->scheduleReplot();
        return;
    }
    QPicture picture;
    {
        QCPPainter recorder(&picture);
        d_->plot->toPainter(&recorder, target.width(), target.height());
    }
    // A picture replays scaled by the device's resolution against its own; undone here so
    // the chart fills `target` in the painter's coordinates on any device.
    painter.save();
    painter.translate(target.topLeft());
    if (const QPaintDevice* device = painter.device())
        painter.scale(static_cast<double>(picture.logicalDpiX()) / device->logicalDpiX(),
            static_cast<double>(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
    d_->scheduleReplot();
}

QImage Chart::toImage(const QSize& size)
{
    return bitmapPicture(
        size, [&](QPainter& painter) { render(painter, QRect(QPoint(0, 0), size)); });
}

QByteArray Chart::toSvg(const QSize& size)
{
    return svgPicture(size, [&](QPainter& painter) { render(painter, QRect(QPoint(0, 0), size)); });
}

const std::vector<QRectF>& Chart::markBoxes() const
{
    return d_->markLayout.boxes();
}

void Chart::replot()
{
    d_->scheduleReplot();
}

bool Chart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d_->plot && event->type() == QEvent::Leave)
        d_->hoverCursor(false);
    if (watched == d_->plot && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Q_EMIT keyPressed(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
