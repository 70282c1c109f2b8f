#pragma once
// Qt drops the window system's request to close a window that a modal dialog blocks: a click on
// the main window's close button while a long work showed its progress went nowhere. This sees
// such requests for one window, on X11 (the only window system the program runs on with its
// messages in reach), and reports them; Qt still drops them.
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWidget;

namespace platform {

class BlockedCloseRequests final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches `window`, a top-level widget, while both live.
    explicit BlockedCloseRequests(QWidget& window);
    ~BlockedCloseRequests() override;

    BlockedCloseRequests(const BlockedCloseRequests&) = delete;
    BlockedCloseRequests& operator=(const BlockedCloseRequests&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    // The window system asked to close the window while a modal dialog blocked it.
    void closeRequested();

private:
    QWidget& window_;
    std::uint32_t protocols_ = 0; // the atoms WM_PROTOCOLS and WM_DELETE_WINDOW, 0 off X11
    std::uint32_t deleteWindow_ = 0;
};

// Whether `event`, an X11 event as xcb delivers it, is the window manager's request to close
// the window `window`, given the atoms WM_PROTOCOLS and WM_DELETE_WINDOW.
bool IsCloseRequest(
    const void* event, std::uint32_t window, std::uint32_t protocols, std::uint32_t deleteWindow);

} // namespace platform
