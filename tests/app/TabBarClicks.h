#pragma once
// A log window's tab bar driven as a user drives it: its scroll arrows and its tabs, whole or
// cut at either end of the bar.
#include "logwindow/TVen.h"

#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace tabbar {

// The bar's index of a page's tab, -1 when the bar shows none.
inline int TabOfPage(const TVen& log, int page)
{
    const QTabBar& bar = *log.HojaPestanyas->tabBar();
    for (int tab = 0; tab < bar.count(); ++tab)
        if (bar.isTabVisible(tab) && bar.tabText(tab) == log.HojaPestanyas->tabText(page))
            return tab;
    return -1;
}

inline QToolButton* Arrow(QTabBar& bar, bool left)
{
    return bar.findChild<QToolButton*>(
        left ? QStringLiteral("ScrollLeftButton") : QStringLiteral("ScrollRightButton"));
}

// The part of the bar that shows tabs: all of it but the scroll arrows.
inline QRect TabRoom(QTabBar& bar)
{
    QRect room = bar.rect();
    QToolButton* left = Arrow(bar, true);
    QToolButton* right = Arrow(bar, false);
    if (left && right && left->isVisible())
        room.setRight(std::min(left->x(), right->x()) - 1);
    return room;
}

// Clicks the arrow once; false when it is hidden or disabled.
inline bool ClickArrow(QTabBar& bar, bool left)
{
    QToolButton* arrow = Arrow(bar, left);
    if (!arrow || !arrow->isVisible() || !arrow->isEnabled())
        return false;
    arrow->click();
    return true;
}

// Clicks the bar's scroll arrows toward a tab until it lies whole beside them; false when an
// arrow that should bring it nearer is disabled.
inline bool ScrollIntoSight(QTabBar& bar, int tab)
{
    for (int click = 0; click <= bar.count(); ++click) {
        const QRect room = TabRoom(bar);
        const QRect at = bar.tabRect(tab);
        if (at.left() >= room.left() && at.right() <= room.right())
            return true;
        if (!ClickArrow(bar, at.left() < room.left()))
            return false;
    }
    return false;
}

// Scrolls the bar with its arrows until the tab stands cut at its left (or right) end: from the
// other end, one arrow click at a time. False when no position of the arrows cuts it there.
inline bool CutAtEnd(QTabBar& bar, int tab, bool leftEnd)
{
    while (ClickArrow(bar, leftEnd)) { }
    do {
        const QRect room = TabRoom(bar);
        const QRect at = bar.tabRect(tab);
        // A few pixels of it in sight, to click on.
        const bool cut = leftEnd ? at.left() < room.left() && at.right() > room.left() + 4
                                 : at.left() < room.right() - 4 && at.right() > room.right();
        if (cut)
            return true;
    } while (ClickArrow(bar, !leftEnd));
    return false;
}

// A click on the part of the tab that the bar shows.
inline void ClickShownPart(QTabBar& bar, int tab)
{
    const QRect shown = bar.tabRect(tab).intersected(TabRoom(bar));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, shown.center());
}

} // namespace tabbar
