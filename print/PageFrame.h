#pragma once
// The frame of every printed page: file name, print date and page number in boxes at the
// top right, a title kept clear of them, an optional logo at the top left and a border. Geometry is in
// device pixels, positions are fractions of the page truncated toward zero.
#include "print/PrintCanvas.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace print {

struct FrameTexts {
    QString fileLabel = QStringLiteral("Filename");
    QString reportDateTime = QStringLiteral("Report Date/Time");
    QString page = QStringLiteral("Page ");
    // The date and time of printing as the desktop writes it.
    QString now;
};

class PageFrame {
public:
    // `logo` null or empty: headers draw none.
    PageFrame(PrintCanvas& canvas, FrameTexts texts, const QImage* logo = nullptr);

    // Both return the y where the page's content may start below the logo; a title that wraps
    // may reach lower (headerBottom()). Afterwards the font is at size 8 and not bold, the pen
    // D div 500 wide and the brush transparent.
    int landscapeHeader(const QString& title, const QString& path);
    // The boxes are sized by text widths, the file box widens for a long file name.
    int portraitHeader(const QString& title, const QString& path);

    // Cell k of a grid of `columns` × `rows` filling the band 0.095·H to 0.975·H; the band
    // starts lower where `lowestTop` asks it to (below a header on low paper).
    static QRect chartCellRect(
        int k, int columns, int rows, int width, int height, int lowestTop = 0);
    // Just below the boxes and the title of the last header: what is printed after it starts
    // there at the highest.
    int headerBottom() const { return headerBottom_; }
    // White bars over a printed chart's bottom and right edges; the brush stays white.
    void maskChartEdges(int left, int top, int right, int bottom);
    // A chart stretched into a cell, its edges masked.
    void drawChartCell(platform::Chart& chart, const QRect& cell, const QSize& logical);
    void drawChartCell(platform::Chart& chart, const QRect& cell)
    {
        drawChartCell(chart, cell, canvas_.chartPictureSize(cell));
    }

    PrintCanvas& canvas() { return canvas_; }
    const FrameTexts& texts() const { return texts_; }

    // The file name part of a window caption.
    static QString fileNamePart(const QString& path);

private:
    struct Metrics {
        int W, H, D, t10, t5, logoHeight;
    };
    Metrics begin();
    // The title, logo and border; `boxesLeft` is where the header's boxes start.
    int finish(const Metrics& m, const QString& title, int boxesLeft);
    // 0 without a drawable logo.
    int logoWidth(const Metrics& m) const;
    void drawLogo(int x, int y, const Metrics& m);

    PrintCanvas& canvas_;
    FrameTexts texts_;
    const QImage* logo_;
    int headerBottom_ = 0;
};

// Printer pixels: products truncated toward zero.
inline int pixel(double value)
{
    return static_cast<int>(value);
}

} // namespace print
