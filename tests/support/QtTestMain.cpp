// Test main for widget tests: an offscreen QApplication with its own settings, state and
// runtime folders, so tests never touch the user's configuration and run without a display.
#include "CommaLocale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // QSettings fixes its location at first use, so this must precede the application.
    QTemporaryDir home;
    if (!home.isValid())
        return EXIT_FAILURE;
    const QByteArray runtimeDir = (home.path() + "/runtime").toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(runtimeDir));
    QFile::setPermissions(QString::fromLocal8Bit(runtimeDir),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir);
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit());

    QApplication app(argc, argv);
    if (!RequestedLocaleInEffect())
        return EXIT_FAILURE;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
