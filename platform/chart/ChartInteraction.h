#pragma once
// The rubber band a user draws over a chart with the left button: armed by a press, shown
// while the mouse moves with the button held, ended by every release. It is a child of its
// chart, so a chart that is rebuilt or deleted takes it along; it is never a series.
#include <QCursor>
#include <QPointF>
#include <QWidget>

#include <optional>
#include <utility>

namespace platform {

class Chart;

class ChartBand : public QWidget {
    Q_OBJECT
public:
    // The chart's band, made on first use.
    static ChartBand& of(Chart& chart);

    // A left press at bottom-axis value x: a band of the plot's full height.
    void arm(double x);
    // A left press at (x, y) of the bottom and left axes: a rectangle from there.
    void armRectangle(double x, double y);
    // The mouse moved with the button held to value x, or to (x, y) for a rectangle (kept
    // within the bottom and left axes).
    void drag(double x);
    void drag(double x, double y);
    // A left release: the band from its press to its last drag when it was drawn; the band
    // is idle and hidden afterwards in any case.
    std::optional<std::pair<double, double>> release();
    void cancel();

    bool armed() const { return armed_; }
    bool drawing() const { return drawing_; }
    // Where the press was, in axis values.
    QPointF start() const { return { x0_, y0_ }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit ChartBand(Chart& chart);
    void place();

    Chart& chart_;
    bool armed_ = false;
    bool drawing_ = false;
    bool rectangle_ = false;
    double x0_ = 0;
    double x1_ = 0;
    double y0_ = 0;
    double y1_ = 0;
};

// The magnifier shown over a chart while a band is drawn.
QCursor magnifierCursor();

} // namespace platform
