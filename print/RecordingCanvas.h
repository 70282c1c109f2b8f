#pragma once
// A canvas that keeps every drawing call with the state it was made in, for tests. Metrics
// are fixed so positions can be checked exactly: a text is fontSize·2 pixels high and each
// character fontSize pixels wide, bold or not; an inch is 144 pixels, two a point, as real
// type of that height would have it.
#include "print/PrintCanvas.h"

#include <vector>

namespace print {

struct DrawnItem {
    enum Kind { Text, Line, Rect, Fill, Image, Chart, NewPage };
    Kind kind = Text;
    int page = 1;
    // Text: x, y; Line: from (x, y) to (right, bottom); Rect, Fill, Image, Chart: the box.
    int x = 0;
    int y = 0;
    int right = 0;
    int bottom = 0;
    QString text; // text, or the chart's title
    int fontSize = 0;
    bool bold = false;
    int penWidth = 0;
    QColor brush;
    const platform::Chart* chart = nullptr;
    int series = 0; // the chart's series when it was drawn
    double bottomMin = 0; // the chart's bottom axis range when it was drawn
    double bottomMax = 0;
    QSize logical;
};

class RecordingCanvas final : public PrintCanvas {
public:
    RecordingCanvas(int width, int height) : width_(width), height_(height) { }

    const std::vector<DrawnItem>& items() const { return items_; }
    std::vector<DrawnItem> itemsOf(DrawnItem::Kind kind) const;
    // The first text item with exactly this text; null when none.
    const DrawnItem* findText(const QString& text) const;
    QString family() const { return family_; }

    int pageWidth() const override { return width_; }
    int pageHeight() const override { return height_; }
    int dotsPerInch() const override { return 144; }
    int pageNumber() const override { return page_; }
    void newPage() override;

    void setFontFamily(const QString& family) override { family_ = family; }
    void setFontSize(double points) override { fontSize_ = points; }
    double fontSize() const override { return fontSize_; }
    void setBold(bool bold) override { bold_ = bold; }
    bool bold() const override { return bold_; }
    int textWidth(const QString& text) const override
    {
        return int(double(text.size()) * fontSize_);
    }
    int textHeight(const QString&) const override { return int(2 * fontSize_); }
    void drawText(int x, int y, const QString& text) override;

    void setPenWidth(int pixels) override { penWidth_ = pixels; }
    int penWidth() const override { return penWidth_; }
    void setBrush(const QColor& color) override { brush_ = color; }
    QColor brush() const override { return brush_; }
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRect(int left, int top, int right, int bottom) override;
    void fillRect(int left, int top, int right, int bottom) override;
    void drawImage(const QRect& target, const QImage& image) override;
    void drawChart(platform::Chart& chart, const QRect& target, const QSize& logical) override;

private:
    DrawnItem& add(DrawnItem::Kind kind, int x, int y, int right, int bottom);

    std::vector<DrawnItem> items_;
    QString family_;
    int width_;
    int height_;
    int page_ = 1;
    double fontSize_ = 10;
    bool bold_ = false;
    int penWidth_ = 1;
    QColor brush_ = Qt::transparent;
};

} // namespace print
