#pragma once
// The main window's event box: the numbered events of the active log window's event page
// (event profiles, transients, inrush captures, screens, wave events), picked from the list
// or typed and confirmed with Enter. Typing alone changes nothing.
#include <QObject>
#include <QString>

#include <functional>

class LogOpeningMainWindow;
class TVP;
class TVen;

class EventBoxCommands : public QObject {
    Q_OBJECT
public:
    EventBoxCommands(TVP& mainWindow, LogOpeningMainWindow& logs);

    // Shows the event of the box's selected item on the active page.
    void CBNumGraficaChange();
    // Enter in the box: a text that names no item is reported and the event shown selected
    // again (an item's text is picked by the box itself).
    void CBNumGraficaKeyPress();
    // The page switch of `window`: the box lists the page's events, its label, hint and the
    // event buttons speak of them.
    void Refill(TVen& window);

    // A plain message box; tests take the text instead.
    std::function<void(const QString&)> ShowMessage;

private:
    void selectItem(int index);

    TVP& vp_;
    LogOpeningMainWindow& logs_;
};
