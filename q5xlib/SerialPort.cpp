/*
 * Drives a terminal device through a non-blocking descriptor that only one opener may hold. Open
 * publishes the descriptor in fd_ after every required setting has succeeded, and the other
 * methods take a negative fd_ as closed. Reads return at once with what is there; WaitReadable and
 * WriteAll use poll to wait for a limited time.
 */
#include "q5xlib/SerialPort.h"

#include "q5xlib/LineSettings.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace q5x {

SerialPort::~SerialPort()
{
    Close();
}

bool SerialPort::Open(const std::string& path, int rate)
{
    // The old line is given up first, so a failed Open leaves the port closed, not on its former
    // device.
    Close();
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Not shared: a second opener, in this process or another, is refused.
    termios settings {};
    // The lock belongs to this open descriptor and ends when it is closed, so the failure path
    // needs no unlock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::tcgetattr(fd, &settings) != 0 ||
        !ApplyLineSettings(settings, rate) || ::tcsetattr(fd, TCSANOW, &settings) != 0) {
        ::close(fd);
        return false;
    }
    (void)::ioctl(fd, TIOCEXCL);
    RaiseModemLines(fd);
    fd_ = fd;
    return true;
}

void SerialPort::Close()
{
    if (fd_ >= 0) {
        // Exclusive mode outlives this descriptor while anyone else holds the line open.
        (void)::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
}

bool SerialPort::SetRate(int rate)
{
    speed_t speed = SpeedFor(rate);
    termios settings {};
    // B0 would mean hanging up the line, so it is refused, and before the flush, so that a bad
    // rate discards nothing.
    if (fd_ < 0 || speed == B0)
        return false;
    ::tcflush(fd_, TCIOFLUSH);
    if (::tcgetattr(fd_, &settings) != 0)
        return false;
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    return ::tcsetattr(fd_, TCSANOW, &settings) == 0;
}

long SerialPort::ReadAvailable(std::uint8_t* buffer, std::size_t count)
{
    if (fd_ < 0)
        return -1;
    for (;;) {
        ssize_t n = ::read(fd_, buffer, count);
        if (n > 0)
            return static_cast<long>(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        // 0 on a non-blocking terminal with VMIN 0 means nothing waiting, unless the line
        // hung up; poll tells the two apart.
        if (n == 0) {
            pollfd p { fd_, POLLIN, 0 };
            if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0)
                return -1;
            return 0;
        }
        return -1;
    }
}

bool SerialPort::WaitReadable(int realMs)
{
    if (fd_ < 0)
        return false;
    pollfd p { fd_, POLLIN, 0 };
    // poll takes a negative timeout as endless, so it becomes 0 here. A signal can end the wait
    // early, which also gives false.
    int r = ::poll(&p, 1, realMs < 0 ? 0 : realMs);
    return r > 0 && (p.revents & POLLIN) != 0;
}

bool SerialPort::WriteAll(const std::uint8_t* bytes, std::size_t count, int realMs)
{
    using Clock = std::chrono::steady_clock;
    if (fd_ < 0)
        return false;
    // One deadline covers the whole buffer, however many partial writes it takes. The first write
    // is tried even when realMs is 0, and a false result may come after some bytes have gone out.
    auto deadline = Clock::now() + std::chrono::milliseconds(realMs);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // Less than a whole millisecond left rounds down to 0 and counts as expired.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p { fd_, POLLOUT, 0 };
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return true;
}

} // namespace q5x
