/*
 * Hands each drawing call and each query to a wrapped canvas and keeps no font, pen, brush or page
 * state of its own, so a query gives the wrapped canvas's current answer.
 */
#pragma once
// A canvas that passes every call on to another: the base of canvases that watch or time one
// kind of drawing and override only that.
#include "print/PrintCanvas.h"

namespace print {

// A derived canvas that overrides a drawing method has to call the version here as well, or the
// drawing never reaches the wrapped canvas. Calls that the wrapped canvas makes on itself, for
// instance while it draws a chart, do not come back through the wrapper.
class ForwardingCanvas : public PrintCanvas {
public:
    // Explicit, so that a canvas is not wrapped by an accidental conversion.
    explicit ForwardingCanvas(PrintCanvas& inner) : inner_(inner) { }

    int pageWidth() const override { return inner_.pageWidth(); }
    int pageHeight() const override { return inner_.pageHeight(); }
    int dotsPerInch() const override { return inner_.dotsPerInch(); }
    int pageNumber() const override { return inner_.pageNumber(); }
    void newPage() override { inner_.newPage(); }
    void setFontFamily(const QString& family) override { inner_.setFontFamily(family); }
    void setFontSize(double points) override { inner_.setFontSize(points); }
    double fontSize() const override { return inner_.fontSize(); }
    void setBold(bool bold) override { inner_.setBold(bold); }
    bool bold() const override { return inner_.bold(); }
    int textWidth(const QString& text) const override { return inner_.textWidth(text); }
    int textHeight(const QString& text) const override { return inner_.textHeight(text); }
    void drawText(int x, int y, const QString& text) override { inner_.drawText(x, y, text); }
    void setPenWidth(int pixels) override { inner_.setPenWidth(pixels); }
    int penWidth() const override { return inner_.penWidth(); }
    void setBrush(const QColor& color) override { inner_.setBrush(color); }
    QColor brush() const override { return inner_.brush(); }
    void drawLine(int x1, int y1, int x2, int y2) override { inner_.drawLine(x1, y1, x2, y2); }
    void drawRect(int l, int t, int r, int b) override { inner_.drawRect(l, t, r, b); }
    void fillRect(int l, int t, int r, int b) override { inner_.fillRect(l, t, r, b); }
    void drawImage(const QRect& target, const QImage& image) override
    {
        inner_.drawImage(target, image);
    }
    void drawChart(platform::Chart& chart, const QRect& target, const QSize& logical) override
    {
        inner_.drawChart(chart, target, logical);
    }

private:
    // Held by reference and not owned: the wrapped canvas must outlive this one. Derived classes
    // reach it through the methods above.
    PrintCanvas& inner_;
};

} // namespace print
