/*
 * Keeps a table of device paths indexed by port number and falls back to a computed serial device
 * where the entry is empty.
 */
#include "q5xlib/PortBindings.h"

namespace q5x {

bool PortBindings::Bind(int port, std::string path)
{
    if (port < 0 || port >= kPortCount)
        return false;
    paths_[static_cast<std::size_t>(port)] = std::move(path);
    return true;
}

std::string PortBindings::DevicePath(int port) const
{
    if (port >= 0 && port < kPortCount && !paths_[static_cast<std::size_t>(port)].empty())
        return paths_[static_cast<std::size_t>(port)];
    // Port 3 without a binding gives /dev/ttyS2.
    return "/dev/ttyS" + std::to_string(port - 1);
}

} // namespace q5x
