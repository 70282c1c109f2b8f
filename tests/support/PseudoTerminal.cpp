/*
 * Plays the device end of a serial line over a pseudo-terminal whose master is read and written
 * without blocking. Reads and writes wait in polls of at most 20 ms and look at stop_ between
 * them. Stop() sets that flag and signals wake_, which cuts short the sleeps and the waits for
 * input. ServeCommands() builds on ReadByte() and LineSpeed() to cut the byte stream into
 * commands.
 */
#include "PseudoTerminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace test_support {

PseudoTerminal::PseudoTerminal()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128] {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Without raw mode the terminal would echo, translate "\r" and hold input back until a line
    // ends.
    termios raw {};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0)
        throw std::runtime_error("cannot open the slave");
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    wake_ = ::eventfd(0, EFD_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal()
{
    ::close(wake_);
    ::close(slave_);
    ::close(master_);
}

void PseudoTerminal::Stop()
{
    // The flag is set before the wake-up, so a woken loop already sees it. Nothing here reads
    // wake_ back: it stays readable, and later waits on it return at once too.
    stop_ = true;
    std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

speed_t PseudoTerminal::LineSpeed() const
{
    termios settings {};
    // Terminal settings belong to the line, not to a descriptor, so a speed set through another
    // open of the slave shows here.
    if (::tcgetattr(slave_, &settings) != 0)
        return B0;
    return ::cfgetospeed(&settings);
}

void PseudoTerminal::SleepMs(int ms)
{
    pollfd p { wake_, POLLIN, 0 };
    ::poll(&p, 1, ms);
}

bool PseudoTerminal::ReadByte(std::uint8_t& byte, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!stop_) {
        // Reading comes before the deadline check, so a timeout of 0 still fetches a byte that is
        // already waiting.
        if (::read(master_, &byte, 1) == 1)
            return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p[2] { { master_, POLLIN, 0 }, { wake_, POLLIN, 0 } };
        // The slave may be closed between the calls of the code under test (POLLHUP): wait
        // in short steps.
        ::poll(p, 2, static_cast<int>(std::min<long>(left.count(), 20)));
        // A hung-up line makes poll return immediately; the short sleep keeps this loop from
        // spinning.
        if ((p[0].revents & POLLHUP) != 0 && (p[0].revents & POLLIN) == 0)
            SleepMs(5);
    }
    return false;
}

void PseudoTerminal::Write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size() && !stop_) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A full buffer or an interrupted call is tried again; on other errors the remaining bytes
        // are dropped.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd p { master_, POLLOUT, 0 };
        ::poll(&p, 1, 20);
    }
}

void PseudoTerminal::Write(const std::string& text)
{
    Write(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void PseudoTerminal::ServeCommands(
    speed_t speed, const std::function<void(const std::string&)>& handle)
{
    std::string command;
    std::uint8_t byte = 0;
    while (!Stopping()) {
        if (!ReadByte(byte, 100))
            continue;
        if (LineSpeed() != speed) {
            command.clear();
            continue;
        }
        if (byte != '\r') {
            command.push_back(static_cast<char>(byte));
            continue;
        }
        handle(command);
        command.clear();
    }
}

} // namespace test_support
