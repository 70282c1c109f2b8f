/*
 * Keeps the sub-windows of an MDI area inside its visible part. FitIntoArea does the work for one
 * window; the other functions apply it to all windows, after a cascade, or whenever a window is
 * shown. The room is read from the area's viewport at each call, so the area must already have its
 * size.
 */
#include "app/AreaFit.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

class FitOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* child = qobject_cast<QMdiSubWindow*>(watched))
                FitIntoArea(*child);
        // False lets the event go on to the window.
        return false;
    }
};

} // namespace

void FitIntoArea(QMdiSubWindow& child)
{
    const QMdiArea* area = child.mdiArea();
    if (!area || child.isMinimized())
        return;
    const QRect room = area->viewport()->rect();
    if (child.isMaximized()) {
        if (child.geometry() != room)
            child.setGeometry(room);
        return;
    }
    // Shrunk toward its own top left corner first, so that a cascade stays one; moved only as
    // far as its smallest size needs.
    QRect at = child.geometry();
    // Capped at the room, so that the clamps below get a low bound no higher than the high one.
    const QSize least =
        child.minimumSizeHint().expandedTo(child.minimumSize()).boundedTo(room.size());
    // In a room 800 wide, a window at 700 with width 300 and least width 200 is cut to 100, raised
    // to 200, then moved to 600.
    at.setWidth(std::max(std::min(at.width(), room.right() + 1 - at.left()), least.width()));
    at.setHeight(std::max(std::min(at.height(), room.bottom() + 1 - at.top()), least.height()));
    at.setSize(at.size().boundedTo(room.size()));
    at.moveLeft(std::clamp(at.left(), room.left(), room.right() + 1 - at.width()));
    at.moveTop(std::clamp(at.top(), room.top(), room.bottom() + 1 - at.height()));
    if (at != child.geometry())
        child.setGeometry(at);
}

void FitWindowsIntoArea(QMdiArea& area)
{
    for (QMdiSubWindow* child : area.subWindowList())
        FitIntoArea(*child);
}

void CascadeIntoArea(QMdiArea& area)
{
    area.cascadeSubWindows();
    QList<QMdiSubWindow*> cascaded;
    QPoint furthest;
    for (QMdiSubWindow* child : area.subWindowList())
        if (!child->isMinimized() && !child->isHidden()) {
            cascaded.append(child);
            furthest.setX(std::max(furthest.x(), child->x()));
            furthest.setY(std::max(furthest.y(), child->y()));
        }
    const QRect room = area.viewport()->rect();
    // One size for all, reaching from the furthest offset to the corner: a room of 800 by 600 with
    // offsets 90 and 60 gives 710 by 540.
    const QSize size(room.right() + 1 - furthest.x(), room.bottom() + 1 - furthest.y());
    for (QMdiSubWindow* child : cascaded)
        child->resize(size);
    // Corrects windows whose least size is above that.
    FitWindowsIntoArea(area);
}

void FitIntoAreaWhenShown(QMdiSubWindow& child)
{
    // The window owns the filter, so both go together.
    child.installEventFilter(new FitOnShow(&child));
}
