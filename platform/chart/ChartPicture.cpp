/*
 * Renders a caller's draw function as an SVG document or as an image, both of the same size.
 * Copying runs the function once for each form, so it must paint the same picture both times.
 */
#include "platform/chart/ChartPicture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

namespace platform {

QByteArray svgPicture(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Sized in screen pixels (96 per inch), the unit the charts are laid out in.
    generator.setResolution(96);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    {
        // QSvgGenerator completes the document when its painter ends, so the painter's scope has
        // to close before the buffer is read.
        QPainter painter(&generator);
        draw(painter);
    }
    return buffer.data();
}

QImage bitmapPicture(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so whatever `draw` leaves unpainted needs this.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(QPoint(0, 0), size));
    draw(painter);
    return image;
}

void copyPicture(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), svgPicture(size, draw));
    mime->setImageData(bitmapPicture(size, draw));
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace platform
