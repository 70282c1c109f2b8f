/*
 * Reports attempts to close a window while another modal window is active. The constructor looks
 * up two X11 atoms and installs the object as a filter on the application's native events. The
 * filter lets IsCloseRequest judge each candidate message and emits closeRequested on a match.
 * Without an X11 connection no filter is installed.
 */
#include "platform/BlockedCloseRequests.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

std::uint32_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    // xcb hands out replies allocated with malloc, so the owner releases this one with free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    // 0 stands for no atom; IsCloseRequest matches nothing while protocols is 0.
    return reply ? reply->atom : 0;
}

} // namespace

bool IsCloseRequest(
    const void* event, std::uint32_t window, std::uint32_t protocols, std::uint32_t deleteWindow)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit marks an event another client sent, as the window manager sends this one.
    if (protocols == 0 || (generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    // The cast relies on the type check above; data32 is only meaningful when format is 32.
    const auto* message = static_cast<const xcb_client_message_event_t*>(event);
    return message->window == window && message->format == 32 && message->type == protocols &&
        message->data.data32[0] == deleteWindow;
}

// The window becomes the QObject parent and deletes this object with its children.
BlockedCloseRequests::BlockedCloseRequests(QWidget& window) : QObject(&window), window_(window)
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    protocols_ = internAtom(x11->connection(), "WM_PROTOCOLS");
    deleteWindow_ = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseRequests::~BlockedCloseRequests()
{
    if (protocols_ != 0)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedCloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // A window not yet shown has no native window to compare with.
    if (eventType != "xcb_generic_event_t" || !window_.testAttribute(Qt::WA_WState_Created))
        return false;
    // With no modal widget, or with this window as the modal one, nothing blocks the close and no
    // signal is needed.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != &window_ &&
        IsCloseRequest(message, std::uint32_t(window_.winId()), protocols_, deleteWindow_))
        Q_EMIT closeRequested();
    // False lets Qt go on handling the event, also after the signal.
    return false;
}

} // namespace platform
