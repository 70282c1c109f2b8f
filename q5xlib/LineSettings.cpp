/*
 * Translates between line rates and termios speeds and prepares a termios structure for raw binary
 * traffic. ApplyLineSettings changes only the structure, so the caller reads it from the device
 * first and writes it back afterwards.
 */
#include "q5xlib/LineSettings.h"

#include <algorithm>
#include <sys/ioctl.h>

namespace q5x {

namespace {

struct RateSpeed {
    int rate;
    speed_t speed;
};

// Must cover every rate in RateTable: one without an entry here gets B0 from SpeedFor, and
// ApplyLineSettings then refuses it.
constexpr std::array<RateSpeed, 8> kSpeeds { { { 19200, B19200 }, { 115200, B115200 },
    { 57600, B57600 }, { 38400, B38400 }, { 9600, B9600 }, { 4800, B4800 }, { 2400, B2400 },
    { 1200, B1200 } } };

constexpr cc_t kXon = 17;
constexpr cc_t kXoff = 19;

} // namespace

bool IsTableRate(int rate)
{
    return std::find(RateTable.begin(), RateTable.end(), rate) != RateTable.end();
}

speed_t SpeedFor(int rate)
{
    for (const auto& entry : kSpeeds) {
        if (entry.rate == rate)
            return entry.speed;
    }
    return B0;
}

int RateFor(speed_t speed)
{
    for (const auto& entry : kSpeeds) {
        if (entry.speed == speed)
            return entry.rate;
    }
    return 0;
}

bool ApplyLineSettings(termios& settings, int rate)
{
    speed_t speed = SpeedFor(rate);
    // Tested before any flag is touched, so a refused rate leaves `settings` unchanged.
    if (speed == B0)
        return false;
    // Binary: no break, parity, CR/LF or case handling, no stripping to 7 bits.
    settings.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    settings.c_iflag |= IGNPAR;
    settings.c_oflag &= ~OPOST;
    settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CREAD turns the receiver on, and CLOCAL makes the port ignore the modem status lines, so a
    // cable without carrier detect still works.
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_cc[VSTART] = kXon;
    settings.c_cc[VSTOP] = kXoff;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    return true;
}

void RaiseModemLines(int fd)
{
    // TIOCMBIS sets only the bits named here and leaves the other modem lines alone.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIS, &lines);
}

} // namespace q5x
