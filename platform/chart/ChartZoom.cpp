// A chart's own zoom to a pixel rectangle and its way back.
#include "platform/chart/ChartPrivate.h"

#include <algorithm>

namespace platform {

namespace {

constexpr ChartAxisId kAxes[] = { ChartAxisId::Left, ChartAxisId::Right, ChartAxisId::Top,
    ChartAxisId::Bottom };

bool isHorizontal(ChartAxisId id)
{
    return id == ChartAxisId::Top || id == ChartAxisId::Bottom;
}

} // namespace

// Zooms all four axes to the rectangle as one step, which one undoZoom takes back.
bool Chart::zoomToRect(const QRectF& pixels)
{
    const QRectF r = pixels.normalized();
    // Written as negated comparisons so that a NaN size is refused too, before the history grows.
    if (!(r.width() > 0) || !(r.height() > 0))
        return false;
    std::array<ChartState::AxisRange, 4> before;
    for (ChartAxisId id : kAxes) {
        const QCPRange range = d_->qcpAxis(id)->range();
        // The enum value is the array index here and in undoZoom, so the four ids must stay 0 to
        // 3.
        before[std::size_t(id)] = { d_->axisState(id).automatic, range.lower, range.upper };
    }
    d_->zoomHistory.push_back(before);
    for (ChartAxisId id : kAxes) {
        const ChartAxis& a = axis(id);
        // Widget Y grows downwards, so the bottom edge comes first. Both ends are read before
        // setMinMax moves the scale they are read from.
        const double from = a.valueAt(isHorizontal(id) ? r.left() : r.bottom());
        const double to = a.valueAt(isHorizontal(id) ? r.right() : r.top());
        // An axis running backwards gives its ends swapped; sorting them keeps low below high.
        const double low = std::min(from, to);
        const double high = std::max(from, to);
        axis(id).setMinMax(low, high);
    }
    return true;
}

bool Chart::undoZoom()
{
    if (d_->zoomHistory.empty())
        return false;
    const std::array<ChartState::AxisRange, 4> before = d_->zoomHistory.back();
    d_->zoomHistory.pop_back();
    for (ChartAxisId id : kAxes) {
        // Flag and limits return together, as they were before the zoom.
        const ChartState::AxisRange& range = before[std::size_t(id)];
        d_->qcpAxis(id)->setRange(range.lower, range.upper);
        d_->axisState(id).automatic = range.automatic;
    }
    d_->scheduleReplot();
    return true;
}

int Chart::zoomDepth() const
{
    return int(d_->zoomHistory.size());
}

} // namespace platform
