#pragma once
// The main window's chart options: the max/min marks (Ctrl+M), the cursors (Ctrl+U) and the
// event navigation, acting on the active log window; and the cursor clean-up when a log
// window changes its page.
#include <QObject>

class LogOpeningMainWindow;
class QAction;
class TVP;
class TVen;

class ChartCommands : public QObject {
    Q_OBJECT
public:
    ChartCommands(TVP& mainWindow, LogOpeningMainWindow& logs);

    // The checked state of ViewMaxMinValues is the option; the click has set it already.
    void ViewMaxMinValuesClick();
    void ViewCursorsClick();
    // Marks on every shown chart of the marked pages of `window`, the old ones replaced.
    void ShowMaxMinMarks(TVen& window);
    static void RemoveMaxMinMarks(TVen& window);
    // Cursor tools of every shown chart on or off; off also removes the read-out boxes.
    static void ApplyCursors(TVen& window, bool on);
    // Steps the event selector: 0 first, 1 previous, 2 next, 3 last; clamped to its items.
    void BotonEventoClick(int step);
    // The hidden Series menu: 0 maximum, 1 average, 2 minimum, 3 events; the click has
    // turned the item's check mark already.
    void SeriesClick(int which);
    // The active page's panel takes its next press.
    void ArmPanelClick();

private:
    void watchPages(TVen& window);

    TVP& vp_;
    LogOpeningMainWindow& logs_;
};

// The event selector's index after `step` (0 first, 1 previous, 2 next, 3 last) from
// `current` among `count` items, kept on an item; -1 with no items.
int EventNavigationIndex(int step, int current, int count);
