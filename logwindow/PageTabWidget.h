#pragma once
// A log window's page control. Pages keep the numbers they were added with, whatever tabs are
// shown; the tab bar holds only the tabs that are shown (and the tab of the page in sight), so
// it lays out, scrolls and steps through exactly what the user sees. A tab bar that hides tabs
// of its own still scrolls as if they were there, and its last pages drop out of reach.
#include <QString>
#include <QWidget>

#include <vector>

class QTabBar;
class QTabWidget;

class PageTabWidget : public QWidget {
    Q_OBJECT

public:
    explicit PageTabWidget(QWidget* parent = nullptr);

    // The page's number, the next one in order.
    int addTab(QWidget* page, const QString& caption);
    int count() const { return int(pages_.size()); }

    // The page in sight, -1 before the first.
    int currentIndex() const { return current_; }
    // A page whose tab is hidden is shown with its tab in the bar until another page is chosen.
    void setCurrentIndex(int page);
    QWidget* widget(int page) const;
    QString tabText(int page) const;

    bool isTabVisible(int page) const;
    // Hiding the tab of the page in sight shows its neighbour, the right one first.
    void setTabVisible(int page, bool visible);

    // The bar with the shown tabs; its indices are not page numbers.
    QTabBar* tabBar() const;

Q_SIGNALS:
    void currentChanged(int page);

private:
    struct Page {
        QWidget* widget;
        QString caption;
        bool shown = true;
    };

    // The page's index in the bar, -1 when it has no tab there.
    int tabOf(int page) const;
    int pageOfTab(int tab) const;
    void placeTab(int page);
    void takeTab(int page);
    void tabChanged(int tab);

    QTabWidget* tabs_;
    std::vector<Page> pages_;
    int current_ = -1;
};
