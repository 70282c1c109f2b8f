/*
 * Runs link time at speedUp_ times the pace of the steady clock: reading the time multiplies by
 * the factor, while sleeping and waiting divide by it.
 */
#include "q5xlib/LinkClock.h"

#include <chrono>
#include <limits>
#include <thread>

namespace q5x {

// The factor is used as a divisor, so 0 is taken as 1.
LinkClock::LinkClock(unsigned speedUp) : speedUp_(speedUp == 0 ? 1 : speedUp) { }

std::uint64_t LinkClock::NowMs() const
{
    using namespace std::chrono;
    // Taken in microseconds so that link time still moves in fine steps after scaling: at speed-up
    // 50, whole milliseconds would make it jump by 50.
    auto us = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint64_t>(us) * speedUp_ / 1000;
}

void LinkClock::Sleep(std::uint32_t ms) const
{
    std::this_thread::sleep_for(std::chrono::microseconds(std::uint64_t { ms } * 1000 / speedUp_));
}

int LinkClock::RealMs(std::uint64_t ms) const
{
    // At speed-up 50, 1001 ms becomes (1001 + 49) / 50 = 21 real ms, where plain division would
    // give 20 and end early. Results too large for an int are held at its maximum.
    std::uint64_t real = (ms + speedUp_ - 1) / speedUp_;
    return real > std::uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                 : static_cast<int>(real);
}

} // namespace q5x
