/*
 * Flows items into rows by their size hints. One routine, arrange, both measures and places, so
 * heightForWidth and setGeometry break the rows alike for the same width. The layout owns its
 * items: takeAt passes one on to the caller, and the destructor deletes those still held.
 */
#include "platform/WrappingRowLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

WrappingRowLayout::WrappingRowLayout(QWidget* parent) : QLayout(parent) { }

WrappingRowLayout::~WrappingRowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrappingRowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* WrappingRowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* WrappingRowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int WrappingRowLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm, as rows break by width alone.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingRowLayout::sizeHint() const
{
    // One row.
    const QMargins m = contentsMargins();
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) {
            // The gap goes before each visible item but the first: widths 50 and 30 with a gap of
            // 6 make 86.
            width += (width > 0 ? gap() : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WrappingRowLayout::minimumSize() const
{
    // One item a row.
    const QMargins m = contentsMargins();
    QSize least;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            least = least.expandedTo(item->sizeHint());
    // The widest and the tallest item may be different ones.
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrappingRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRowLayout::gap() const
{
    if (spacing() >= 0)
        return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner)
                 : 6;
}

int WrappingRowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect room = rect.marginsRemoved(contentsMargins());
    const QMargins m = contentsMargins();
    int y = room.y();
    int first = 0;
    while (first < items_.size()) {
        // The items of one row: at least one, however narrow the room.
        int last = first;
        int width = 0;
        int height = 0;
        for (; last < items_.size(); ++last) {
            const QLayoutItem* item = items_[last];
            if (item->isEmpty())
                continue;
            const int wider = width + (width > 0 ? gap() : 0) + item->sizeHint().width();
            // An empty row takes its first visible item even if too wide; otherwise the outer loop
            // would never advance. In a room of 100 with a gap of 6, widths 50 and 40 fit (96); a
            // further 20 would need 122 and starts the next row.
            if (width > 0 && wider > room.width())
                break;
            width = wider;
            height = std::max(height, item->sizeHint().height());
        }
        if (place) {
            int x = room.x();
            for (int i = first; i < last; ++i) {
                QLayoutItem* item = items_[i];
                if (item->isEmpty())
                    continue;
                const QSize size = item->sizeHint();
                // An item 20 high in a row of 30 sits 5 down.
                const int below = alignment() & Qt::AlignTop ? 0 : (height - size.height()) / 2;
                item->setGeometry(QRect(QPoint(x, y + below), size));
                x += size.width() + gap();
            }
        }
        y += height;
        first = last;
    }
    // The rows were counted from inside the margins, so these are added back.
    return y - room.y() + m.top() + m.bottom();
}
