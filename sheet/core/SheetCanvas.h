#pragma once
// The drawing surface the spreadsheet printout writes on, free of Qt: printer pixels, text placed
// by its top-left corner, UTF-8 texts.
#include <string_view>

namespace sheet {

class SheetCanvas {
public:
    virtual ~SheetCanvas() = default;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual void newPage() = 0;
    virtual void setFontSize(double points) = 0;
    virtual int textHeight(std::string_view text) const = 0;
    // At the current font size; a canvas that does not measure text answers 0, and then every
    // text is taken to fit its column.
    virtual int textWidth(std::string_view /*text*/) const { return 0; }
    virtual void textOut(int x, int y, std::string_view text) = 0;
    // A column head that should stay within `width` pixels; a canvas that measures text draws a
    // longer one (a translation, say) smaller rather than over its neighbour or the frame.
    virtual void textOutWithin(int x, int y, int /*width*/, std::string_view text)
    {
        textOut(x, y, text);
    }
    virtual void setPenWidth(int width) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // The printed page's landscape frame (title, caption, page number) that every page starts
    // with; it may change the font and pen, never the page.
    virtual void landscapeHeader(std::string_view title, std::string_view caption) = 0;
};

} // namespace sheet
