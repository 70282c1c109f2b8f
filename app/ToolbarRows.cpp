#include "app/ToolbarRows.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

ToolbarRows::ToolbarRows(QMainWindow& window, std::vector<std::vector<QToolBar*>> groups)
    : QObject(&window), window_(window), groups_(std::move(groups))
{
    // A bar shown, hidden or grown asks its window for a new layout; so does a resize.
    window_.installEventFilter(this);
}

void ToolbarRows::arrange()
{
    // At once, not at the next turn of the event loop: the window's layout has already seen the
    // event that brought the change.
    if (placeBreaks() && window_.layout())
        window_.layout()->activate();
}

bool ToolbarRows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        arrange();
    return QObject::eventFilter(watched, event);
}

bool ToolbarRows::placeBreaks()
{
    const int width = window_.width();
    bool changed = false;
    int used = -1; // none placed yet
    for (const auto& group : groups_) {
        bool rowStart = true;
        for (QToolBar* bar : group) {
            bool breaks = false;
            // A hidden bar keeps no break: the bar after it would start a row for nothing.
            if (!bar->isHidden()) {
                const int wanted = bar->sizeHint().width();
                breaks = used >= 0 && (rowStart || used + wanted > width);
                used = breaks || used < 0 ? wanted : used + wanted;
                rowStart = false;
            }
            // Only a change: the window asks for a layout again after each.
            if (window_.toolBarBreak(bar) != breaks) {
                if (breaks)
                    window_.insertToolBarBreak(bar);
                else
                    window_.removeToolBarBreak(bar);
                changed = true;
            }
        }
    }
    return changed;
}
