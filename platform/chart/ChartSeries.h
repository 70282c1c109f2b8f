#pragma once
// One series of a chart: its values, look and marks. Created and owned by its Chart;
// builders hand it whole columns.
#include "platform/chart/ChartColumn.h"
#include "platform/chart/ChartTypes.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Chart;
struct ChartSeriesState;

class ChartSeries {
public:
    ~ChartSeries();
    ChartSeries(const ChartSeries&) = delete;
    ChartSeries& operator=(const ChartSeries&) = delete;

    SeriesKind kind() const;

    const QString& title() const;
    void setTitle(const QString& title);
    QColor color() const;
    void setColor(const QColor& color);
    // An inactive series keeps its values but is neither drawn, listed nor used for ranges.
    bool isActive() const;
    void setActive(bool active);
    bool showsInLegend() const;
    void setShowInLegend(bool show);
    SeriesRole role() const;
    void setRole(SeriesRole role);
    ChartAxisId verticalAxis() const;
    void setVerticalAxis(ChartAxisId axis);
    ChartAxisId horizontalAxis() const;
    void setHorizontalAxis(ChartAxisId axis);

    void setLineWidth(int pixels);
    void setStairs(StairStyle stairs);
    StairStyle stairs() const;
    // Inverted stairs: how far (in X) past its point the last value holds, where no next point
    // ends its step; 0, as set, ends it at its point. A value of stairs alone is drawn as a
    // symbol with its value in the line's colour, placed as a box that must be read is.
    void setLastStep(double length);
    double lastStep() const;
    void setPointer(PointerStyle style, bool visible = true);
    void setPointerVisible(bool visible);
    // Pixels from the symbol's centre to its edge; it is 2 × size + 1 pixels across.
    void setPointerSize(int pixels);
    int pointerSize() const;
    // Bars: width as a share of the distance between neighbouring bars, one unit for a bar
    // alone. On a date-time axis, where a bar marks a moment, at most 3 pixels.
    void setBarWidthPercent(int percent);
    // Rectangles: fill pattern and transparency in per cent (0 opaque).
    void setBrush(Qt::BrushStyle style, int transparencyPercent = 0);

    // Replaces all points. Line series take X in ascending order; they keep the vectors as
    // their columns.
    void setData(std::vector<double> x, std::vector<double> y);
    // The same from shared columns: a line series draws from them without a copy when X
    // ascends and holds no NaN.
    void setColumns(ChartColumn x, ChartColumn y);
    void addPoint(double x, double y, const QString& label = QString());
    void setRectangle(double x0, double y0, double x1, double y1);
    void clear();

    std::size_t count() const;
    double x(std::size_t index) const;
    double y(std::size_t index) const;
    QString label(std::size_t index) const;
    // The first point stands at a window's start for a value recorded earlier, at `time`; NaN
    // (as made): every point stands at its own time.
    void setFirstPointTime(double time);
    // The time point `index` was recorded at, which a read-out names: its x but for a first
    // point that stands for an earlier one.
    double pointTime(std::size_t index) const;
    // Over the points that are numbers; infinities count. An empty series gives 0 and 0.
    double minY() const;
    double maxY() const;
    double minX() const;
    double maxX() const;
    // First point whose X equals x exactly; -1 when none.
    int locateX(double x) const;
    // First point drawn within `tolerance` pixels of a widget position; -1 when none.
    int pointAt(QPointF pixel, double tolerance = 5.0) const;

    // Marks: a text box above each point.
    void setMarksVisible(bool visible);
    bool marksVisible() const;
    void setMarkStyle(MarkStyle style);
    void setMarksBackground(const QColor& color);
    void setMarksFontSize(int points);
    // Pixels between the point and its box; negative puts the box below.
    void setMarksArrowLength(int pixels);
    void setMarksClipped(bool clipped);
    // Whether the texts name their points (the default): such a box covers no other mark and
    // stands no nearer another mark than its own point, or is left out. Read-outs and flags
    // are boxes of their own and keep off other boxes only.
    void setMarksNamePoints(bool names);
    // Texts that name the bands through their points (an interruption's duration): a box covers
    // no other mark, and may stand nearer another mark than its own point.
    void setMarksNameBands(bool names);
    // A box that must be read whatever it covers (a read-out, a max/min value): where no place
    // above or below its point is free, a box that names its point stands level with it beside
    // it; where that is taken too, at the nearest place that covers no other box or mark, inside
    // the plot where the plot holds it; only where there is none, over what is there, the axes
    // and the legend included; where its lines are taller than the chart it sets them in
    // columns, down to one line, and is cut at the chart's edges only when even that is wider
    // than the chart.
    void setMarksAlwaysShown(bool shown);
    // A stair line of one point names its value in a box unless told not to (a count's line,
    // whose value its axis tells).
    void setLoneValueShown(bool shown);
    // The box of a point's mark in the last drawing, in widget pixels (a max/min value's where
    // that one says the mark's value too); none when not shown.
    std::optional<QRectF> markBox(std::size_t index) const;
    int marksArrowLength() const;
    // Text colour (black when invalid), bold face and the box's frame line.
    void setMarksText(const QColor& color, bool bold, bool framed);

private:
    friend class Chart;
    friend struct ChartState;
    explicit ChartSeries(std::unique_ptr<ChartSeriesState> state);
    void setLineColumns(ChartColumn x, ChartColumn y, std::size_t n);
    std::unique_ptr<ChartSeriesState> d_;
};

} // namespace platform
