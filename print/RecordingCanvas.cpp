/*
 * Turns drawing calls into a list of items instead of pixels, so a test can look up afterwards
 * what was drawn, where and on which page. The draw methods hand their boxes to add(), which
 * stamps on the item the page, font, pen and brush set by then.
 */
#include "print/RecordingCanvas.h"

#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"

namespace print {

std::vector<DrawnItem> RecordingCanvas::itemsOf(DrawnItem::Kind kind) const
{
    std::vector<DrawnItem> found;
    for (const DrawnItem& item : items_)
        if (item.kind == kind)
            found.push_back(item);
    return found;
}

const DrawnItem* RecordingCanvas::findText(const QString& text) const
{
    for (const DrawnItem& item : items_)
        if (item.kind == DrawnItem::Text && item.text == text)
            return &item;
    return nullptr;
}

DrawnItem& RecordingCanvas::add(DrawnItem::Kind kind, int x, int y, int right, int bottom)
{
    // The reference add() returns points into items_ and holds only until the next item is added,
    // so callers fill in the rest at once.
    DrawnItem& item = items_.emplace_back();
    item.kind = kind;
    item.page = page_;
    item.x = x;
    item.y = y;
    item.right = right;
    item.bottom = bottom;
    // Cut to whole points: 7.5 is kept as 7, while textWidth() still measures with 7.5.
    item.fontSize = int(fontSize_);
    item.bold = bold_;
    item.penWidth = penWidth_;
    item.brush = brush_;
    return item;
}

void RecordingCanvas::newPage()
{
    // Recorded before the number goes up, so the item carries the page it ends.
    add(DrawnItem::NewPage, 0, 0, 0, 0);
    ++page_;
}

void RecordingCanvas::drawText(int x, int y, const QString& text)
{
    add(DrawnItem::Text, x, y, x + textWidth(text), y + textHeight(text)).text = text;
}

void RecordingCanvas::drawLine(int x1, int y1, int x2, int y2)
{
    add(DrawnItem::Line, x1, y1, x2, y2);
}

void RecordingCanvas::drawRect(int left, int top, int right, int bottom)
{
    add(DrawnItem::Rect, left, top, right, bottom);
}

void RecordingCanvas::fillRect(int left, int top, int right, int bottom)
{
    add(DrawnItem::Fill, left, top, right, bottom);
}

void RecordingCanvas::drawImage(const QRect& target, const QImage&)
{
    // QRect::right() is left + width - 1, so the far edges are added up: left 10 and width 50 give
    // 60.
    add(DrawnItem::Image, target.left(), target.top(), target.left() + target.width(),
        target.top() + target.height());
}

void RecordingCanvas::drawChart(platform::Chart& chart, const QRect& target, const QSize& logical)
{
    DrawnItem& item = add(DrawnItem::Chart, target.left(), target.top(),
        target.left() + target.width(), target.top() + target.height());
    item.chart = &chart;
    // Copied now, since the same chart may be redrawn before a test looks at the item.
    item.text = chart.title();
    item.series = chart.seriesCount();
    item.bottomMin = chart.bottomAxis().minimum();
    item.bottomMax = chart.bottomAxis().maximum();
    item.logical = logical;
}

} // namespace print
