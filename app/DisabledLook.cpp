#include "app/DisabledLook.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace {

// Of the enabled picture's opacity, in per cent: faint beside any enabled picture, yet its
// shape still tells which command it is.
constexpr int kDisabledOpacity = 35;

QPixmap faded(const QPixmap& picture)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * kDisabledOpacity / 100);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QIcon FadedWhenDisabled(const QIcon& icon)
{
    QList<QSize> sizes = icon.availableSizes();
    // A drawn icon (one without pictures of fixed sizes) at the sizes tool bars ask for.
    if (sizes.isEmpty())
        sizes = { QSize(16, 16), QSize(24, 24), QSize(32, 32) };
    QIcon out = icon;
    for (const QSize& size : sizes)
        out.addPixmap(faded(icon.pixmap(size)), QIcon::Disabled);
    return out;
}
