#pragma once
// The wzd fixtures the log-opening tests open.
#include <QDir>
#include <QFileInfo>
#include <QString>

// Tests run by CTest get the variable; one run by hand from the source root finds the tree.
inline QString WzdFixture(const char* name)
{
    const QByteArray root = qgetenv("LUMARIX_TEST_DATA");
    const QString data = root.isEmpty()
        ? QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../data"))
        : QString::fromLocal8Bit(root);
    return data + QStringLiteral("/wzd/") + QString::fromLatin1(name);
}
