/*
 * Checks how the serial ports the system reports become entries a user can choose, and how a
 * chosen name becomes a device path. PortDisplayName gives one port its text, or no value if the
 * port is to be left out; NameSerialPorts does this for a whole list and fills two parallel lists
 * of texts and paths. SerialDevicePath translates numbered COM names.
 */
#include "platform/SerialPortList.h"

#include <gtest/gtest.h>

using platform::SerialPortRecord;

namespace {

// Ports of instruments as an instrument table names them.
const platform::InstrumentPortName Instruments[] = { { "DREXO 6250", "DREXO KS6250" },
    { "Drexo 582", "DREXO 582" }, { "Drexo 6280", "DREXO 6280" } };

// The path is /dev/ plus the name. Vendor and product stay unset unless given, as for a port that
// reports no USB identity.
SerialPortRecord Port(const char* name, const char* description,
    std::optional<std::uint16_t> vendor = {}, std::optional<std::uint16_t> product = {})
{
    return { name, QString("/dev/") + name, description, {}, vendor, product };
}

} // namespace

TEST(SerialPortNaming, InstrumentPortsAreNamedAfterTheInstrument)
{
    struct Case {
        SerialPortRecord port;
        const char* display; // nullptr: not listed
    };
    // The generic USB Serial Port description is settled by the ids: 0x3B5A with 0x7C21 gets a
    // name with the port in brackets, another product or no ids drops the port. An empty
    // description alone hides nothing, as ttyS4 in the next test shows, so rfcomm0 is dropped for
    // its name.
    const Case cases[] = {
        { Port("ttyUSB0", "FT232R USB UART"), "ttyUSB0" },
        { Port("ttyUSB1", "Drexo 6280 Logger"), "DREXO 6280" },
        { Port("ttyUSB2", "DREXO 6250"), "DREXO KS6250" },
        { Port("ttyACM0", "Drexo 582"), "DREXO 582" },
        { Port("ttyACM1", "Drexo USB Serial Port", 0x3B5A, 0x7C21), "DREXO Q56-II (ttyACM1)" },
        { Port("ttyACM2", "Drexo USB Serial Port", 0x3B5A, 0x0001), nullptr },
        { Port("ttyACM3", "Drexo USB Serial Port"), nullptr },
        { Port("ttyUSB3", "Serial over Bluetooth link"), nullptr },
        { Port("ttyUSB4", "BT dongle"), nullptr }, { Port("rfcomm0", ""), nullptr },
        { Port("ttyUSB5", "drexo 6280"), "ttyUSB5" }, // the tests are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.description.toStdString() + " on " + c.port.portName.toStdString());
        const std::optional<QString> display = platform::PortDisplayName(c.port, Instruments);
        // Ends the test on a mismatch, because c.display may be null and could not be compared as
        // text below.
        ASSERT_EQ(display.has_value(), c.display != nullptr);
        if (display) {
            EXPECT_EQ(*display, c.display);
        }
    }
}

TEST(SerialPortNaming, ListsStayParallelAndInSystemOrder)
{
    // The stale entries must vanish: the lists are replaced, not appended to.
    QStringList texts { "stale" }, names { "stale" };
    // The first port is dropped from both lists, so one index still means the same port in each.
    platform::NameSerialPorts(
        { Port("ttyUSB3", "Bluetooth"), Port("ttyUSB0", "Drexo 6280"), Port("ttyS4", "") }, texts,
        names, Instruments);
    EXPECT_EQ(texts, QStringList({ "DREXO 6280", "ttyS4" }));
    EXPECT_EQ(names, QStringList({ "/dev/ttyUSB0", "/dev/ttyS4" }));
}

TEST(SerialPortNaming, BuiltInPortNumbersOpenTheirDevice)
{
    // COM numbers start at 1 and ttyS numbers at 0, so COM12 opens ttyS11. COM0 has no counterpart
    // and, like a name with text after its number, comes back unchanged.
    EXPECT_EQ(platform::SerialDevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(platform::SerialDevicePath("COM12"), "/dev/ttyS11");
    EXPECT_EQ(platform::SerialDevicePath("/dev/pts/7"), "/dev/pts/7");
    EXPECT_EQ(platform::SerialDevicePath("COM0"), "COM0");
    EXPECT_EQ(platform::SerialDevicePath("COM3x"), "COM3x");
}
