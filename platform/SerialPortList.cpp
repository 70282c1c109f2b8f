#include "platform/SerialPortList.h"

#include <QSerialPortInfo>

namespace platform {

void ListSerialPorts(QStringList& displayTexts, QStringList& portNames)
{
    displayTexts.clear();
    portNames.clear();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        displayTexts.append(port.portName());
        portNames.append(port.systemLocation());
    }
}

} // namespace platform
