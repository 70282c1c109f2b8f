#pragma once
// A port list whose tenth entry is the KS6250 on a terminal: COM1 to COM9 come first, so the
// list survives the rebuild before the recorder's dialogs, which address those by index.
#include <QString>
#include <QStringList>

namespace test_support {

inline constexpr int RecorderPortIndex = 9;

inline void ListRecorderPorts(const QString& pty, QStringList& texts, QStringList& devices)
{
    texts.clear();
    for (int n = 1; n <= 9; ++n)
        texts << QStringLiteral("COM%1").arg(n);
    devices = texts;
    texts << QStringLiteral("DREXO KS6250");
    devices << pty;
}

} // namespace test_support
