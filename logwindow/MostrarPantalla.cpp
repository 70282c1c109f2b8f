/*
 * Turns a stored screen's bytes into a magnified picture and puts it on the window's label, with
 * bad input ending as a null image or pointer and so an empty label.
 */
#include "logwindow/MostrarPantalla.h"

#include "logwindow/TVen.h"
#include "model/MapaDeBits.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <climits>

QImage screenPicture(std::span<const std::uint8_t> bytes, int zoom)
{
    // The upper bound keeps the narrowing to int below from overflowing.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX))
        return {};
    const QImage bitmap = QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
    if (bitmap.isNull())
        return {};
    // A zoom of 0 becomes 1 and 5 becomes 3, so a 320 x 240 bitmap grows to 960 x 720 at most.
    const int k = std::clamp(zoom, 1, 3);
    return bitmap.scaled(
        bitmap.width() * k, bitmap.height() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

const MapaDeBits* screenAt(const TVen& ven, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && std::size_t(index) < ven.Screens.size()
        ? ven.Screens[std::size_t(index)].get()
        : nullptr;
}

void MostrarPantalla(TVen* ven, const MapaDeBits* screen, int zoom)
{
    if (!ven || !ven->BitmapPantalla)
        return;
    QLabel* label = ven->BitmapPantalla;
    // Each screen starts from a cleared picture, so a smaller one leaves nothing of a larger.
    label->clear();
    QImage picture;
    if (screen)
        picture = screenPicture(
            std::span<const std::uint8_t>(screen->bytes.begin(), screen->bytes.size()), zoom);
    label->setPixmap(QPixmap::fromImage(picture));
    label->setAlignment(Qt::AlignCenter);
}
