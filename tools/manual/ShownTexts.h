#pragma once
// The texts the program shows its user, collected from its real windows as they stand: menu
// items and their paths, tab bars, and the widgets of windows and dialogs that show. A hidden
// widget, a hidden tab and a hidden or greyed menu item show nothing.
#include <QSet>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class ShownTexts {
public:
    // The bar's menu titles, and every visible and enabled item of its menus by its path
    // ("File > Download", "View > Toolbars > Main"): an item is found where its path leads, and
    // an item that names a page or a bar names it only there.
    void addMenuBar(const QMenuBar& bar);
    // The visible and enabled items of a pop-up menu, each by its caption.
    void addPopup(const QMenu& menu);
    // The caption of `item` on its own: for an item that names what shows elsewhere in these
    // words (a tool bar by its View > Toolbars item).
    void addCaptionOf(const QAction& item);
    // The title of `window` and the texts of its widgets that show when it shows (it need
    // not be shown itself).
    void addWindow(const QWidget& window);
    void add(const QString& text);

    // `name` ("Export data", "File > Export data") as the program shows it.
    bool contains(const QString& name) const { return texts_.contains(name); }

private:
    void addMenu(const QMenu& menu, const QString& path, bool captions);
    void addWidget(const QWidget& widget);

    QSet<QString> texts_;
};
