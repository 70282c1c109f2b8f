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
// Puts the picture on the clipboard twice: as SVG and as a bitmap (offered as PNG), so that
// drawing programs and image viewers both paste it. An empty size copies nothing.
void copyPicture(const QSize& size, const std::function<void(QPainter&)>& draw);

} // namespace platform
