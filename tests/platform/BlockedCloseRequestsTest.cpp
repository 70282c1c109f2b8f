// The window manager's request to close a window, told from the other client messages a window
// gets (a ping, a request to take the focus) and from requests for other windows.
#include "platform/BlockedCloseRequests.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kWindow = 0x2400007;
constexpr std::uint32_t kProtocols = 301; // WM_PROTOCOLS, as the server numbered it
constexpr std::uint32_t kDelete = 302; // WM_DELETE_WINDOW
constexpr std::uint32_t kPing = 303; // _NET_WM_PING

xcb_client_message_event_t message(std::uint32_t window, std::uint32_t type, std::uint32_t what)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE | 0x80; // sent by the window manager
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = what;
    return event;
}

// What the bytes say when `change` has altered the window manager's request.
bool closes(void (*change)(xcb_client_message_event_t&))
{
    xcb_client_message_event_t event = message(kWindow, kProtocols, kDelete);
    change(event);
    return platform::IsCloseRequest(&event, kWindow, kProtocols, kDelete);
}

TEST(BlockedCloseRequests, OnlyTheDeleteProtocolForTheWatchedWindowIsAClose)
{
    using Event = xcb_client_message_event_t;
    const struct {
        const char* name;
        void (*change)(Event&);
        bool close;
    } cases[] = {
        { "the request", [](Event&) {}, true },
        { "from the server", [](Event& e) { e.response_type = XCB_CLIENT_MESSAGE; }, true },
        { "another window", [](Event& e) { e.window = kWindow + 1; }, false },
        { "a ping", [](Event& e) { e.data.data32[0] = kPing; }, false },
        { "another message type", [](Event& e) { e.type = kPing; }, false },
        { "bytes, not atoms", [](Event& e) { e.format = 8; }, false },
        { "a key", [](Event& e) { e.response_type = XCB_KEY_PRESS; }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(closes(c.change), c.close) << c.name;
    // Off X11 the atoms are unknown: nothing is a close request.
    const Event unknown = message(kWindow, 0, 0);
    EXPECT_FALSE(platform::IsCloseRequest(&unknown, kWindow, 0, 0));
}

} // namespace
