/*
 * Keeps the settings of the chart's cursor, where every setter stores its value and schedules a
 * replot.
 */
#include "platform/chart/ChartPrivate.h"

namespace platform {

ChartCursor::ChartCursor(std::unique_ptr<ChartCursorState> state) : d_(std::move(state)) { }

ChartCursor::~ChartCursor() = default;

bool ChartCursor::isActive() const
{
    return d_->active;
}

void ChartCursor::setActive(bool active)
{
    d_->active = active;
    d_->snapped = -1;
    d_->chart->d_->scheduleReplot();
}

int ChartCursor::followedSeries() const
{
    return d_->follow;
}

void ChartCursor::setFollowedSeries(int index)
{
    // The snapped point belongs to the series followed so far; naming the same series again keeps
    // it.
    if (index != d_->follow)
        d_->snapped = -1;
    d_->follow = index;
    d_->chart->d_->scheduleReplot();
}

double ChartCursor::xValue() const
{
    return d_->x;
}

void ChartCursor::setXValue(double x)
{
    d_->x = x;
    // Leaves the snapped point as it is.
    d_->chart->d_->scheduleReplot();
}

void ChartCursor::setPenWidth(int pixels)
{
    d_->line->setPen(QPen(Qt::black, pixels));
    d_->chart->d_->scheduleReplot();
}

} // namespace platform
