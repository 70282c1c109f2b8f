#pragma once
// A chart as the chart pages, the chart panel and the printer see it: series, left, right,
// top and bottom axes, legend, title, cursor, marks. One drawing path (render) serves the
// screen copy, the printer, the clipboard and saved pictures.
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartCursor.h"
#include "platform/chart/ChartLabelPlacement.h"
#include "platform/chart/ChartLegend.h"
#include "platform/chart/ChartSeries.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

struct ChartState;

class Chart : public QWidget {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    ChartSeries& addSeries(SeriesKind kind);
    int seriesCount() const;
    ChartSeries& series(int index);
    const ChartSeries& series(int index) const;
    int indexOf(const ChartSeries* series) const;
    void removeSeries(int index);
    // Removes every series with exactly this title; returns how many went.
    int removeSeriesTitled(const QString& title);
    // Frees every series, last first.
    void clearSeries();
    // Fills the area between two line series with a colour.
    void addBand(ChartSeries& first, ChartSeries& second, const QColor& color);

    ChartAxis& axis(ChartAxisId id);
    const ChartAxis& axis(ChartAxisId id) const;
    ChartAxis& leftAxis() { return axis(ChartAxisId::Left); }
    ChartAxis& rightAxis() { return axis(ChartAxisId::Right); }
    ChartAxis& bottomAxis() { return axis(ChartAxisId::Bottom); }
    ChartAxis& topAxis() { return axis(ChartAxisId::Top); }
    ChartLegend& legend();
    ChartCursor& cursor();

    QString title() const;
    void setTitle(const QString& title);
    void setTitleFontSize(int points);
    void setBackground(const QColor& color);
    // Lets the user drag the marks of points with the left button.
    void setMarksDraggable(bool draggable);
    // A frame around the plot area.
    void setFrameVisible(bool visible);
    // Pixels at the top and bottom edges that the side axes' titles leave free, where a
    // neighbouring chart's titles may stand beyond the edge. A title may otherwise reach over
    // the margins above and below the plot up to the edges.
    void setTitleClearance(int top, int bottom);

    // The plot area in widget pixels after the last layout.
    QRect plotRect() const;
    // The text boxes of the marks in the last drawing, in its pixels.
    const std::vector<QRectF>& markBoxes() const;

    // Every axis takes the values between the edges of a rectangle in widget pixels. Each zoom
    // keeps the ranges it replaced, so undoZoom steps back to them exactly; clearing the series
    // forgets them, as a rebuilt chart has ranges of its own. False for an empty rectangle.
    bool zoomToRect(const QRectF& pixels);
    // Back to the ranges before the last zoom; false when there is none.
    bool undoZoom();
    int zoomDepth() const;

    // Draws the chart, laid out for the target's size, with any painter: screen image,
    // printer, SVG generator. Paper shows every text whole and nothing of the screen's
    // widgets: axis titles longer than their axes stand above the plot, the legend lists every
    // entry without a scroll bar.
    enum class PictureUse : std::uint8_t { Copy, Paper };
    void render(QPainter& painter, const QRect& target, PictureUse use = PictureUse::Copy);
    QImage toImage(const QSize& size);
    QByteArray toSvg(const QSize& size);

    // Redraws on screen at the next turn of the event loop; changes call it themselves.
    void replot();

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void doubleClicked();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void axisClicked(platform::ChartAxisId axis, Qt::MouseButton button, QPoint position);
    void cursorSnapped(double xValue, double yValue, int seriesIndex, int valueIndex);
    // While a mark is dragged, and once when it is let go.
    void marksDragging();
    void marksDragged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct ChartState;
    friend struct ChartSeriesState;
    friend class ChartSeries;
    friend class ChartAxis;
    friend class ChartLegend;
    friend class ChartCursor;
    std::unique_ptr<ChartState> d_;
};

} // namespace platform
