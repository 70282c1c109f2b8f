#pragma once
// Symbols at points drawn from shared columns, X ascending: event marks by the hundred
// thousand. Only the points in the visible ranges are drawn, and of the points in one pixel
// column only the farthest in the symbol's direction (the lowest under a down triangle, else
// the highest). Value labels are drawn where the chart's placement finds room for their boxes
// among the other boxes and marks of the chart; the most extreme points get theirs first, so a
// dense stretch shows its extremes.
#include "platform/chart/ChartColumn.h"
#include "platform/chart/ChartLabelPlacement.h"

// The library's header uses the Qt keywords this project switches off.
#define signals Q_SIGNALS
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef foreach
#undef signals

#include <QFontMetricsF>
#include <QRectF>

#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {

// How the value labels look; kept by the series, handed over before each drawing.
struct MarkLabelLook {
    bool visible = false;
    QFont font;
    QColor background = Qt::white;
    QColor text = Qt::black;
    bool framed = true;
    // Pixels between the point and its box; negative puts the box below.
    int arrow = 8;
    // Boxes stay inside the plot area; else inside the chart.
    bool clipped = true;
};

class ChartMarkPlottable : public QCPAbstractPlottable {
public:
    ChartMarkPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // x ascending without NaN; the first `count` points are drawn.
    void setData(ChartColumn x, ChartColumn y, std::size_t count);
    // Keeps the order of X (points come one by one only for a few marks).
    void insert(double x, double y);
    void clear();

    std::size_t count() const { return count_; }
    double x(std::size_t i) const { return x_[i]; }
    double y(std::size_t i) const { return y_[i]; }
    std::span<const double> xs() const { return x_.doubles().first(count_); }
    std::size_t lowerBound(double key) const;

    void setScatterStyle(const QCPScatterStyle& style) { scatter_ = style; }
    void setLowestFirst(bool lowest) { lowest_ = lowest; }
    void setLabelLook(const MarkLabelLook& look);
    // The label of a point, by its index.
    void setLabelText(std::function<QString(std::size_t)> text) { text_ = std::move(text); }
    // The marks and boxes of the chart in this drawing, shared by its mark series; without it
    // the labels keep off this series' own boxes only.
    void setLayout(MarkLayout* layout) { layout_ = layout; }
    // Where a clipped label may stand when the plot holds it nowhere near its mark (the chart's
    // empty margins); the plot alone when unset.
    void setLabelRoom(const QRectF& room) { room_ = room; }

    // Places the value labels of this drawing among the boxes and marks of `layout`, which
    // the next drawing paints; without it a drawing places them itself.
    void placeLabels(MarkLayout& layout);
    // Then each label of `marks` that found no place takes one a label of `marks` held, where
    // that label finds another: one by one, the more extreme took the only place that named a
    // neighbour's mark.
    static void settleUnplaced(std::span<ChartMarkPlottable* const> marks, MarkLayout& layout);
    // The box `take` finds in `layout` once a label of this drawing within `reach` pixels of
    // `point` has left its place, where that label finds another; none, and every label where
    // it stood, where no label does.
    std::optional<QRectF> yieldPlaceNear(QPointF point, double reach, MarkLayout& layout,
        const std::function<std::optional<QRectF>()>& take);

    // The marks whose labels found no place in this drawing, the most extreme first: the values
    // the chart's room cannot hold where they would name their marks.
    const std::vector<std::size_t>& unplaced() const { return unplaced_; }
    QPointF markPixel(std::size_t i) const { return coordsToPixels(x_[i], y_[i]); }
    // How far from its mark a box that stands in the way of mark i's label may stand.
    double labelReachOf(std::size_t i) const;
    // A place near its mark for the label of mark i, added to `layout`; none where all are
    // taken.
    std::optional<QRectF> placeNear(std::size_t i, MarkLayout& layout) const;
    // Mark i's label stands at `box`, which `layout` holds, in this drawing.
    void keepLabel(std::size_t i, const QRectF& box);
    // Last, each label that found no place near its mark stands further off, wherever a place
    // still names it: a value is what its triangle is for.
    void placeUnplacedFurther(MarkLayout& layout);

    // The marks at `point` (within half a pixel) whose labels found no place in this drawing.
    std::vector<std::size_t> unplacedAt(QPointF point) const;
    QString labelText(std::size_t i) const { return text_(i); }
    // Mark i's label, which found no place, is read in `box`, another text naming the same
    // point that says its value too: nothing of this series is drawn there.
    void carryLabel(std::size_t i, const QRectF& box);
    // The labels read in another text's box in the last drawing, with the index of their point.
    const std::vector<std::pair<std::size_t, QRectF>>& carriedLabels() const { return carried_; }

    // The indices of the points drawn now, one per occupied pixel column, left to right.
    std::vector<std::size_t> drawnPoints() const;
    // The label boxes drawn in the last drawing, with the index of their point.
    const std::vector<std::pair<std::size_t, QRectF>>& drawnLabels() const { return labels_; }

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const override;
    QCPRange getValueRange(
        bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    void drawLabels(QCPPainter* painter);
    // A place near its mark for the label of size `size` of the mark at `at`, added to
    // `layout`: the rows over and under it, and the plot's edge; where those are taken and
    // `searches` are left, one of them also beside it and nearby.
    std::optional<QRectF> findPlace(
        QPointF at, QSizeF size, MarkLayout& layout, int& searches) const;
    QSizeF labelSize(std::size_t i) const;
    QSizeF boxSize(const QString& text) const;
    // Where this drawing's labels stand: the plot for clipped ones.
    QRectF labelArea() const;
    // Where this drawing's labels may stand beyond `area` (the plot for clipped ones).
    QRectF labelRoom(const QRectF& area) const;

    ChartColumn x_;
    ChartColumn y_;
    std::size_t count_ = 0;
    QCPScatterStyle scatter_;
    bool lowest_ = false;
    MarkLabelLook look_;
    QFontMetricsF metrics_ { look_.font };
    std::function<QString(std::size_t)> text_;
    MarkLayout* layout_ = nullptr;
    QRectF room_;
    std::vector<std::pair<std::size_t, QRectF>> labels_;
    std::vector<std::pair<std::size_t, QRectF>> carried_;
    // Marks whose labels found no place in this drawing yet, the most extreme first.
    std::vector<std::size_t> unplaced_;
    // The box sizes of the labels that found no place in placeLabels, by mark.
    std::unordered_map<std::size_t, QSizeF> unplacedSizes_;
    // By the order of labels_: those a value asked for their place in this drawing.
    std::vector<bool> asked_;
    // Placed by the chart for the drawing to come.
    bool placed_ = false;
};

} // namespace platform
