/*
 * Reads a logo picture from disk and checks it, giving back either an image ready to print or the
 * reason there is none.
 */
#include "print/ReportLogo.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace print {

namespace {
constexpr int maxWidth = 800;
constexpr int maxHeight = 480;
} // namespace

ReportLogo ReportLogo::load(const QString& path)
{
    // problem starts as CannotOpen, so an early return that sets nothing reports that; the image
    // is filled only on success.
    ReportLogo logo;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return logo;
    // Looked at only once the file has opened: a logo.png that does not exist gives CannotOpen,
    // one that opens gives InvalidExtension.
    const QString extension = QFileInfo(path).suffix().toUpper();
    const char* format = nullptr;
    if (extension == QLatin1String("BMP"))
        format = "BMP";
    else if (extension == QLatin1String("GIF"))
        format = "GIF";
    else if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG"))
        format = "JPEG";
    if (!format) {
        logo.problem = InvalidExtension;
        return logo;
    }
    QImageReader reader(&file, format);
    QImage image = reader.read();
    // A picture that does not load counts as no picture.
    if (image.isNull())
        return logo;
    // The limits are inclusive: 800 × 480 passes, 801 × 480 does not.
    if (image.width() > maxWidth || image.height() > maxHeight) {
        logo.problem = InvalidSize;
        return logo;
    }
    logo.image = image.convertToFormat(QImage::Format_RGB32);
    logo.problem = None;
    return logo;
}

} // namespace print
