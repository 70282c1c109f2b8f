#pragma once
// Where the text boxes of a chart's marks stand. Every box of one drawing goes through here,
// whichever series drew it, so that none covers another and none is cut at an edge.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace platform {

// The box of one mark's text: `|arrow|` pixels beside its point, above it for an arrow of zero
// or more and below for a negative one; where that place is taken or leaves `area`, the other
// side, then rows further out, alternating sides. Sideways the box is centred on the point and
// kept inside `area`. The box found meets no box of `placed` and is appended to it. None when
// every place is taken or when the box centred on its point would not reach into `area`.
std::optional<QRectF> placeLabel(
    QPointF point, QSizeF size, int arrow, const QRectF& area, std::vector<QRectF>& placed);

} // namespace platform
