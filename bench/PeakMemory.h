#pragma once
// The process's peak and present resident memory, for the benchmarks' counters.
#include <fstream>
#include <string>

inline double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name(field);
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::stod(line.substr(name.size())) / 1024.0;
    return 0;
}

inline double peakMiB()
{
    return statusMiB("VmHWM:");
}

inline double residentMiB()
{
    return statusMiB("VmRSS:");
}
