#pragma once
// The serial ports present now, as the port selector lists them.
#include <QStringList>

namespace platform {

// Empties both lists, then adds one display text and one device name per present serial port
// at the same index.
void ListSerialPorts(QStringList& displayTexts, QStringList& portNames);

} // namespace platform
