#pragma once
// The wzd fixtures and analyser log-store files the log-opening tests open.
#include <QDir>
#include <QFileInfo>
#include <QString>

// Tests run by CTest get the variable; one run by hand from the source root finds the tree.
inline QString TestDataFolder()
{
    const QByteArray root = qgetenv("LUMARIX_TEST_DATA");
    return root.isEmpty()
        ? QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../data"))
        : QString::fromLocal8Bit(root);
}

inline QString WzdFixture(const char* name)
{
    return TestDataFolder() + QStringLiteral("/wzd/") + QString::fromLatin1(name);
}

inline QString LogStoreFixture(const char* name)
{
    return TestDataFolder() + QStringLiteral("/logstore/") + QString::fromLatin1(name);
}
