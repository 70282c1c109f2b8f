#pragma once
// What the main window asks of a log window. The MDI child that presents a log window
// (LogOpeningFrame) derives from this and answers for the window's pages, its Windows-menu item
// and its event positions.
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QAction;
class QComboBox;

// Positions of the current item on the pages that step through events; -1 while nothing is
// selected.
struct EventPositions {
    int CurrentProfile = -1;
    int ProfileCount = 0;
    int CurrentScreen = -1;
    int ScreenCount = 0;
    int CurrentWaveEvent = -1;
    int WaveEventCount = 0;
    int FirstInrush = -1;
    int CurrentInrush = -1;
    int LastInrush = -1;
    int CurrentTransient = -1;
    int FirstTransient = -1;
    int LastTransient = -1;
};

class LogWindowBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The window's own item of the Windows menu, created and owned by the log window.
    QAction* WindowMenuItem = nullptr;

    // The log is still being prepared; its closing waits until it is ready.
    virtual bool Preparing() const { return false; }
    // The program's close asks every window before it closes any: true when this one may close
    // (an unsaved log saved or its changes given up).
    virtual bool MayClose() { return true; }
    // Closes the window's frame without asking again, once MayClose agreed; false when it stays.
    bool CloseAgreed()
    {
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!frame)
            frame = this;
        const QPointer<LogWindowBase> self(this);
        closeAgreed_ = true;
        const bool closed = frame->close();
        if (self)
            closeAgreed_ = false;
        return closed;
    }

    virtual int ActivePage() const = 0;
    // Makes `page` the active tab and runs what a page change by the tab runs.
    virtual void ShowPage(int page) = 0;
    virtual bool IsPageVisible(int page) const = 0;
    // The phase selector of the Statistics page.
    virtual QComboBox* PhaseSelector() const = 0;

    virtual EventPositions Events() const = 0;
    virtual int RecordCount() const = 0;
    virtual std::uint8_t RecordKind(int index) const = 0;
    virtual double RecordTime(int index) const = 0; // date-time: days since 1899-12-30

protected:
    // True while CloseAgreed closes the window: its close asks nothing.
    bool closingAgreed() const { return closeAgreed_; }

private:
    bool closeAgreed_ = false;
};
