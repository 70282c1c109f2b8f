#pragma once
// A close of the main window asked for while a long work shows its progress, which Qt drops as
// the work's dialog is modal, is carried out once the work has ended and nothing else holds the
// program, as if asked then: the work is not lost, and the program still ends. Asked while a
// plain dialog waits for the user, it is dropped as before.
#include <QObject>
#include <QTimer>

class TVP;

class CloseAfterWork final : public QObject {
    Q_OBJECT
public:
    explicit CloseAfterWork(TVP& mainWindow);

    // The window system asked to close the main window while a modal dialog blocked it.
    void closeRequested();

private:
    bool longWorkShown() const;
    void closeWhenFree();

    TVP& vp_;
    QTimer retry_;
};
