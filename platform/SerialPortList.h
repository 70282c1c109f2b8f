#pragma once
// The serial ports present now, as the port selector lists them, with the instruments' own
// USB ports named after the instrument.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// What the system says of one serial port.
struct SerialPortRecord {
    QString portName; // "ttyUSB0"
    QString systemLocation; // "/dev/ttyUSB0"
    QString description;
    QString manufacturer;
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
};

// An instrument's own USB port: a port whose description or manufacturer contains `contains`
// (case-sensitive) is listed as `display`.
struct InstrumentPortName {
    const char* contains;
    const char* display;
};

// The selector text of a port, or nothing for a port that is not listed. Bluetooth links are
// never listed; the instruments' names come before the analysers'.
std::optional<QString> PortDisplayName(
    const SerialPortRecord& port, std::span<const InstrumentPortName> instruments);

// Empties both lists, then adds the display text and the device path of every listed port at
// the same index, in the order given.
void NameSerialPorts(const std::vector<SerialPortRecord>& ports, QStringList& displayTexts,
    QStringList& portNames, std::span<const InstrumentPortName> instruments);

// NameSerialPorts over the ports the system enumerates.
void ListSerialPorts(QStringList& displayTexts, QStringList& portNames,
    std::span<const InstrumentPortName> instruments);

// The device to open for a port name: "COMn" is the n-th built-in port /dev/ttyS(n-1);
// anything else is a device path already.
QString SerialDevicePath(const QString& portName);

} // namespace platform
