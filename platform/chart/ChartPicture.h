#pragma once
// Pictures of charts for the clipboard and for files: SVG in place of metafiles, and
// bitmaps. `draw` paints the picture with the painter it is given.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

namespace platform {

QByteArray svgPicture(const QSize& size, const std::function<void(QPainter&)>& draw);
QImage bitmapPicture(const QSize& size, const std::function<void(QPainter&)>& draw);

} // namespace platform
