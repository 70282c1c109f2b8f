#include "platform/SerialPortList.h"

#include <QRegularExpression>
#include <QSerialPortInfo>

namespace platform {

namespace {

struct UsbIds {
    std::uint16_t vendor;
    std::uint16_t product;
};

// The first rule whose text the port's description or manufacturer contains (case-sensitive)
// decides; a port no rule matches is listed under its own name. What the USB descriptors say on
// Linux is not known for certain: these rules and the instruments' port entries are the places
// to adjust.
struct NamingRule {
    const char* contains;
    std::optional<UsbIds> ids; // the rule holds only for this vendor and product
    const char* display; // nullptr: not listed; "%1" stands for the port name
};

constexpr NamingRule Unlisted[] = {
    { "BT", {}, nullptr },
    { "Bluetooth", {}, nullptr },
};
// After the instruments' own ports.
constexpr NamingRule Analysers[] = {
    { "Drexo USB Serial Port", UsbIds { 0x3B5A, 0x7C21 }, "DREXO Q56-II (%1)" },
    { "Drexo USB Serial Port", {}, nullptr },
};

bool IdsMatch(const SerialPortRecord& port, const UsbIds& ids)
{
    return port.vendorId == ids.vendor && port.productId == ids.product;
}

} // namespace

std::optional<QString> PortDisplayName(
    const SerialPortRecord& port, std::span<const InstrumentPortName> instruments)
{
    // Bluetooth serial links come and go with the pairing; they are never an instrument cable.
    if (port.systemLocation.startsWith(QLatin1String("/dev/rfcomm")))
        return std::nullopt;
    const QString friendly = port.description + QLatin1Char(' ') + port.manufacturer;
    const auto contains = [&](const char* text) {
        return friendly.contains(QLatin1String(text), Qt::CaseSensitive);
    };
    for (const NamingRule& rule : Unlisted)
        if (contains(rule.contains))
            return std::nullopt;
    for (const InstrumentPortName& instrument : instruments)
        if (contains(instrument.contains))
            return QString::fromLatin1(instrument.display);
    for (const NamingRule& rule : Analysers) {
        if (!contains(rule.contains) || (rule.ids && !IdsMatch(port, *rule.ids)))
            continue;
        if (!rule.display)
            return std::nullopt;
        return QString::fromLatin1(rule.display).replace(QLatin1String("%1"), port.portName);
    }
    return port.portName;
}

void NameSerialPorts(const std::vector<SerialPortRecord>& ports, QStringList& displayTexts,
    QStringList& portNames, std::span<const InstrumentPortName> instruments)
{
    displayTexts.clear();
    portNames.clear();
    for (const SerialPortRecord& port : ports)
        if (std::optional<QString> display = PortDisplayName(port, instruments)) {
            displayTexts.append(*display);
            portNames.append(port.systemLocation);
        }
}

void ListSerialPorts(QStringList& displayTexts, QStringList& portNames,
    std::span<const InstrumentPortName> instruments)
{
    std::vector<SerialPortRecord> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortRecord port { info.portName(), info.systemLocation(), info.description(),
            info.manufacturer(), {}, {} };
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports.push_back(std::move(port));
    }
    NameSerialPorts(ports, displayTexts, portNames, instruments);
}

QString SerialDevicePath(const QString& portName)
{
    static const QRegularExpression builtIn(QStringLiteral("^COM([1-9][0-9]*)$"));
    const QRegularExpressionMatch match = builtIn.match(portName);
    if (!match.hasMatch())
        return portName;
    return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
}

} // namespace platform
