#pragma once
// Keeps every command of the main window's upper tool bars in sight: each group of bars starts a
// row, its visible bars stand in their order, each on the row where it fits whole, and a bar
// the row has no room for starts the next row. Left to Qt, a bar short of room hides its last
// commands behind its extension button, which shows them only while the pointer stays on the bar:
// at the default window the zoom commands were out of sight in both languages.
#include <QObject>

#include <vector>

class QMainWindow;
class QToolBar;

class ToolbarRows : public QObject {
public:
    // `groups` of bars in their order in the window's top area; bars after them keep their own
    // rows.
    ToolbarRows(QMainWindow& window, std::vector<std::vector<QToolBar*>> groups);

    // Places the row breaks for the window's width and lays the window out with them.
    void arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when a break changed.
    bool placeBreaks();

    QMainWindow& window_;
    std::vector<std::vector<QToolBar*>> groups_;
};
