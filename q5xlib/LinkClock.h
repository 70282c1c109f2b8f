#pragma once

#include <cstdint>

namespace q5x {

// The link's sense of time in milliseconds. The analyser's pacing (1 s reply limits, 500 ms
// pauses in the rate search) makes real-time tests slow, so a test may run the link's time
// faster than the wall clock; the library itself always runs at speed-up 1.
class LinkClock {
public:
    explicit LinkClock(unsigned speedUp = 1);

    std::uint64_t NowMs() const;
    void Sleep(std::uint32_t ms) const;
    // Wall-clock milliseconds for a span of link time, rounded up so a wait never ends early.
    int RealMs(std::uint64_t ms) const;

private:
    unsigned speedUp_;
};

} // namespace q5x
