#include "platform/chart/ChartLabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rows tried on each side of the point: beyond them a text stands too far from its mark.
constexpr int kRowsPerSide = 3;
constexpr double kRowGap = 1; // pixels between stacked boxes

} // namespace

std::optional<QRectF> placeLabel(
    QPointF point, QSizeF size, int arrow, const QRectF& area, std::vector<QRectF>& placed)
{
    const double halfWidth = size.width() / 2;
    if (point.x() + halfWidth < area.left() || point.x() - halfWidth > area.right())
        return std::nullopt;
    const double left = std::clamp(
        point.x() - halfWidth, area.left(), std::max(area.left(), area.right() - size.width()));
    const double distance = std::abs(arrow);
    const bool aboveFirst = arrow >= 0;
    for (int row = 0; row < kRowsPerSide; ++row) {
        const double out = distance + row * (size.height() + kRowGap);
        for (const bool above : { aboveFirst, !aboveFirst }) {
            const double top = above ? point.y() - out - size.height() : point.y() + out;
            const QRectF box(QPointF(left, top), size);
            if (box.top() < area.top() || box.bottom() > area.bottom())
                continue;
            if (std::any_of(placed.begin(), placed.end(),
                    [&box](const QRectF& other) { return other.intersects(box); }))
                continue;
            placed.push_back(box);
            return box;
        }
    }
    return std::nullopt;
}

} // namespace platform
