#pragma once
// What a printout draws on: a paged surface measured in device pixels. Text is placed by
// its top-left corner and measured at the current point size; the canvas counts its own
// pages, since the printer does not. Implemented over QPainter (PainterCanvas) and as a
// recorder with fixed metrics for tests (RecordingCanvas).
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>

class QImage;
namespace platform {
class Chart;
}

namespace print {

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    // Printable page in device pixels, and how many of them make an inch.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int dotsPerInch() const = 0;
    // 1 on the first page of the document.
    virtual int pageNumber() const = 0;
    virtual void newPage() = 0;

    // Font: the family is set once per document; size in points on the device.
    virtual void setFontFamily(const QString& family) = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void setBold(bool bold) = 0;
    virtual bool bold() const = 0;
    // At the current font.
    virtual int textWidth(const QString& text) const = 0;
    virtual int textHeight(const QString& text) const = 0;
    virtual void drawText(int x, int y, const QString& text) = 0;

    // Outline pen (black) and fill brush; a transparent brush fills nothing.
    virtual void setPenWidth(int pixels) = 0;
    virtual int penWidth() const = 0;
    virtual void setBrush(const QColor& color) = 0;
    virtual QColor brush() const = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // Outlined with the pen and filled with the brush; right and bottom are exclusive.
    virtual void drawRect(int left, int top, int right, int bottom) = 0;
    // Filled with the brush, no outline.
    virtual void fillRect(int left, int top, int right, int bottom) = 0;
    virtual void drawImage(const QRect& target, const QImage& image) = 0;
    // The chart laid out at `logical` size (a 1000 wide picture with the proportions of
    // the cell it was made for), then stretched into `target`.
    virtual void drawChart(platform::Chart& chart, const QRect& target, const QSize& logical) = 0;

    // The logical size of a chart picture for a cell, with the cell's proportions: the cell's
    // own size on a screen of 96 pixels an inch, so that the chart's legend and labels print
    // at their point sizes on any paper, but at most 1000 wide (large paper enlarges them).
    // A low cell (eight charts on small paper) gets up to 7/6 of that, to 100 high: titles
    // and legends keep more of their room at 6/7 of their sizes, the charts' 7 points at 6.
    QSize chartPictureSize(const QRect& cell) const
    {
        constexpr double kScreenDotsPerInch = 96;
        constexpr int kWidest = 1000;
        constexpr int kLowest = 100;
        constexpr double kMostSmaller = 7.0 / 6.0;
        const int width = cell.width() > 0 ? cell.width() : 1;
        const int dpi = dotsPerInch();
        const int logical =
            dpi > 0 ? std::clamp(int(width * kScreenDotsPerInch / dpi), 1, kWidest) : kWidest;
        const int high = int(double(logical) * cell.height() / width);
        if (high >= kLowest || high <= 0)
            return { logical, high };
        const double larger = std::min(kMostSmaller, double(kLowest) / high);
        return { int(logical * larger), int(high * larger) };
    }
};

} // namespace print
