/*
 * Turns a press, drag and release over a chart into a hatched band and a pair of bottom-axis
 * values. A press only arms the band and the first drag shows it, so a click without movement
 * yields no range. Ends are kept as axis values and mapped to pixels on each drag.
 */
#include "platform/chart/ChartInteraction.h"

#include "platform/chart/Chart.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace platform {

ChartBand& ChartBand::of(Chart& chart)
{
    // Direct children only, so a band belonging to a chart nested inside this one is not taken for
    // its own.
    if (auto* band = chart.findChild<ChartBand*>(QString(), Qt::FindDirectChildrenOnly))
        return *band;
    return *new ChartBand(chart);
}

ChartBand::ChartBand(Chart& chart) : QWidget(&chart), chart_(chart)
{
    // The raised band lies under the cursor; mouse events must pass through it to reach the chart.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

namespace {

double within(const ChartAxis& axis, double value)
{
    // std::clamp needs its bounds in order, so an axis running from 10 to 0 is clamped to 0..10.
    return std::clamp(
        value, std::min(axis.minimum(), axis.maximum()), std::max(axis.minimum(), axis.maximum()));
}

} // namespace

void ChartBand::arm(double x)
{
    armed_ = true;
    drawing_ = false;
    rectangle_ = false;
    x0_ = x1_ = x;
    y0_ = y1_ = 0;
    hide();
}

void ChartBand::armRectangle(double x, double y)
{
    arm(x);
    rectangle_ = true;
    y0_ = y1_ = y;
}

void ChartBand::drag(double x)
{
    drag(x, y1_);
}

void ChartBand::drag(double x, double y)
{
    if (!armed_)
        return;
    x1_ = within(chart_.bottomAxis(), x);
    if (rectangle_)
        y1_ = within(chart_.leftAxis(), y);
    drawing_ = true;
    place();
    show();
    raise();
}

std::optional<std::pair<double, double>> ChartBand::release()
{
    const bool drawn = armed_ && drawing_;
    // Clears both flags, hence the copy taken first; the ends survive it. They come back in drag
    // order: a press at 8 dragged to 3 gives (8, 3).
    cancel();
    if (!drawn)
        return std::nullopt;
    return std::make_pair(x0_, x1_);
}

void ChartBand::cancel()
{
    armed_ = false;
    drawing_ = false;
    hide();
}

void ChartBand::place()
{
    const QRect plot = chart_.plotRect();
    const ChartAxis& bottom = chart_.bottomAxis();
    const int a = static_cast<int>(bottom.pixelOf(x0_));
    const int b = static_cast<int>(bottom.pixelOf(x1_));
    int top = plot.top();
    int low = plot.bottom();
    if (rectangle_) {
        const ChartAxis& left = chart_.leftAxis();
        top = static_cast<int>(left.pixelOf(y0_));
        low = static_cast<int>(left.pixelOf(y1_));
    }
    // Corners are sorted because a drag may run either way: pixels 90 and 40 give a box from 40 to
    // 90, both included.
    setGeometry(QRect(
        QPoint(std::min(a, b), std::min(top, low)), QPoint(std::max(a, b), std::max(top, low))));
}

QCursor magnifierCursor()
{
    // The lens's centre is the point that zooms.
    const QPixmap picture(QStringLiteral(":/platform/chart/magnifier.png"));
    return picture.isNull() ? QCursor() : QCursor(picture, 12, 12);
}

void ChartBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor hatch(Qt::black);
    hatch.setAlphaF(0.5);
    painter.fillRect(rect(), QBrush(hatch, Qt::DiagCrossPattern));
    painter.setPen(QPen(Qt::black));
    // A one-pixel outline reaches one pixel past the rectangle's size; without the shrink its
    // right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
