#pragma once
// The report logo: a BMP, GIF or JPEG picture of at most 800 × 480 pixels, checked and
// loaded once per print job, before the document begins.
#include <QImage>
#include <QString>

namespace print {

struct ReportLogo {
    enum Problem { None, CannotOpen, InvalidExtension, InvalidSize };
    Problem problem = CannotOpen;
    QImage image;

    bool usable() const { return problem == None; }
    static ReportLogo load(const QString& path);
};

} // namespace print
