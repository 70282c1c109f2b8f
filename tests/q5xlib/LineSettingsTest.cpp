/*
 * Checks the serial line settings and the table of port names without opening a device.
 * ApplyLineSettings works on a termios structure in memory, and PortBindings only turns numbers
 * into paths.
 */
#include "q5xlib/LineSettings.h"
#include "q5xlib/PortBindings.h"

#include <gtest/gtest.h>

namespace q5x {
namespace {

TEST(LineSettings, ApplyGivesRawEightNoneOneWithoutFlowControl)
{
    termios settings {};
    // Start from a cooked line with every flag the analyser must not have.
    settings.c_iflag = ICRNL | IXON | IXOFF | INPCK | ISTRIP;
    settings.c_oflag = OPOST;
    settings.c_lflag = ICANON | ECHO | ISIG;
    settings.c_cflag = CS7 | PARENB | CSTOPB | CRTSCTS;
    ASSERT_TRUE(ApplyLineSettings(settings, 57600));
    // CSIZE masks out the character size bits, so the leftover CS7 must be gone.
    EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(settings.c_cflag & CREAD, 0u);
    EXPECT_EQ(settings.c_iflag & (ICRNL | IXON | IXOFF | INPCK | ISTRIP), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // With VMIN and VTIME both 0 a read returns at once with whatever has arrived, even nothing.
    EXPECT_EQ(settings.c_cc[VMIN], 0);
    EXPECT_EQ(settings.c_cc[VTIME], 0);
    // 17 and 19 are the XON and XOFF characters, filled in although flow control is off.
    EXPECT_EQ(settings.c_cc[VSTART], 17);
    EXPECT_EQ(settings.c_cc[VSTOP], 19);
    EXPECT_EQ(cfgetospeed(&settings), speed_t(B57600));
    EXPECT_EQ(cfgetispeed(&settings), speed_t(B57600));
}

TEST(LineSettings, OnlyTableRatesAreAccepted)
{
    termios settings {};
    EXPECT_FALSE(ApplyLineSettings(settings, 14400));
    for (int rate : RateTable) {
        EXPECT_TRUE(ApplyLineSettings(settings, rate)) << rate;
        // Turns the stored speed back into the number, so both directions of the mapping must
        // agree.
        EXPECT_EQ(RateFor(cfgetospeed(&settings)), rate);
    }
}

TEST(PortBindings, UnboundNumberNamesTheBuiltInPortAndABindingOverridesIt)
{
    PortBindings bindings;
    // Built-in names count from 0: port 3 is ttyS2.
    EXPECT_EQ(bindings.DevicePath(3), "/dev/ttyS2");
    EXPECT_TRUE(bindings.Bind(3, "/dev/ttyUSB0"));
    EXPECT_EQ(bindings.DevicePath(3), "/dev/ttyUSB0");
    // An empty path removes the binding.
    EXPECT_TRUE(bindings.Bind(3, ""));
    EXPECT_EQ(bindings.DevicePath(3), "/dev/ttyS2");
    EXPECT_FALSE(bindings.Bind(256, "/dev/ttyUSB0"));
    EXPECT_FALSE(bindings.Bind(-1, "/dev/ttyUSB0"));
}

} // namespace
} // namespace q5x
