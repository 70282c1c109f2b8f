#pragma once
// A line series drawn from shared columns. Only what a pixel column can show is drawn: the
// points themselves where they are sparse, else each pixel column's first, lowest, highest
// and last value, the extremes read from the column's envelope. Stairs keep their steps: a
// value spans its interval on the side the style says.
#include "platform/chart/ChartColumn.h"
#include "platform/chart/ChartEnvelope.h"
#include "platform/chart/ChartTypes.h"

// The library's header uses the Qt keywords this project switches off.
#define signals Q_SIGNALS
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef foreach
#undef signals

#include <QPointer>

#include <span>

namespace platform {

class ChartLinePlottable : public QCPAbstractPlottable {
public:
    ChartLinePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // x ascending, without NaN, of doubles; y of floats or doubles. The first `count` points
    // of the two columns are drawn.
    void setData(ChartColumn x, ChartColumn y, std::size_t count);
    void append(double x, double y);
    void clear();

    std::size_t count() const { return count_; }
    std::span<const double> xs() const;
    // Calls f with the drawn values as a span of their own type.
    template<class F> decltype(auto) visitYs(F&& f) const { return y_.visit(count_, f); }
    double x(std::size_t i) const { return x_[i]; }
    double y(std::size_t i) const { return y_[i]; }
    // Built on first use after a change.
    const ChartEnvelope& envelope() const;
    // First point with an X not below `key`; count() when none.
    std::size_t lowerBound(double key) const;
    // The point whose X is nearest `key` (the earlier one of two as near); count() when empty.
    std::size_t nearest(double key) const;

    void setStairs(StairStyle stairs) { stairs_ = stairs; }
    // Inverted stairs: how far past its point the last value holds, where no next point ends
    // its step; 0 ends it at its point.
    void setLastStep(double length) { lastStep_ = length; }
    void setScatterStyle(const QCPScatterStyle& style) { scatter_ = style; }
    // The symbol drawn at each point: the style set, or a small square for a value of stairs
    // alone, which has no step to show it.
    QCPScatterStyle pointSymbol() const;
    // Fills the area between this line and `other` with the brush.
    void setBand(ChartLinePlottable* other, const QBrush& brush);

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const override;
    QCPRange getValueRange(
        bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const override;

    // The polyline as drawn now, in pixels; NaN points break it.
    QVector<QPointF> linePixels() const;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    QVector<QPointF> pointPixels() const;
    template<class T> QVector<QPointF> pointPixelsOf(std::span<const T> ys) const;
    QVector<QPointF> stairsOf(const QVector<QPointF>& points) const;
    // The drawn line of these points: stairs with the last step, or the points themselves.
    QVector<QPointF> lineOf(const QVector<QPointF>& points) const;
    void drawColumnSpans(QCPPainter* painter, const QVector<QPointF>& line) const;
    void drawBand(
        QCPPainter* painter, const QVector<QPointF>& line, const QVector<QPointF>& other) const;

    ChartColumn x_;
    ChartColumn y_;
    std::size_t count_ = 0;
    mutable ChartEnvelope envelope_;
    StairStyle stairs_ = StairStyle::None;
    double lastStep_ = 0;
    QCPScatterStyle scatter_;
    QPointer<ChartLinePlottable> band_;
};

} // namespace platform
