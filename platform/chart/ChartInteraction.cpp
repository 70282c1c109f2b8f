#include "platform/chart/ChartInteraction.h"

#include "platform/chart/Chart.h"

#include <QPainter>

#include <algorithm>

namespace platform {

ChartBand& ChartBand::of(Chart& chart)
{
    if (auto* band = chart.findChild<ChartBand*>(QString(), Qt::FindDirectChildrenOnly))
        return *band;
    return *new ChartBand(chart);
}

ChartBand::ChartBand(Chart& chart) : QWidget(&chart), chart_(chart)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ChartBand::arm(double x)
{
    armed_ = true;
    drawing_ = false;
    x0_ = x1_ = x;
    hide();
}

void ChartBand::drag(double x)
{
    if (!armed_)
        return;
    const ChartAxis& bottom = chart_.bottomAxis();
    x1_ = std::clamp(x, std::min(bottom.minimum(), bottom.maximum()),
        std::max(bottom.minimum(), bottom.maximum()));
    drawing_ = true;
    place();
    show();
    raise();
}

std::optional<std::pair<double, double>> ChartBand::release()
{
    const bool drawn = armed_ && drawing_;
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
    setGeometry(QRect(QPoint(std::min(a, b), plot.top()), QPoint(std::max(a, b), plot.bottom())));
}

void ChartBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor hatch(Qt::black);
    hatch.setAlphaF(0.5);
    painter.fillRect(rect(), QBrush(hatch, Qt::DiagCrossPattern));
    painter.setPen(QPen(Qt::black));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
