#pragma once

#include <array>
#include <string>

namespace q5x {

// Port numbers as the program knows them (the number after COM) mapped to Linux devices.
class PortBindings {
public:
    static constexpr int kPortCount = 256;

    // False for a number outside 0 to 255. An empty path removes the binding.
    bool Bind(int port, std::string path);
    // The bound device, else /dev/ttyS(port-1), the n-th built-in port.
    std::string DevicePath(int port) const;

private:
    std::array<std::string, kPortCount> paths_;
};

} // namespace q5x
