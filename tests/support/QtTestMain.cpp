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
    // QSettings fixes its location at first use, so this must precede the application.
    QTemporaryDir home;
    if (!home.isValid())
        return EXIT_FAILURE;

    // Offscreen, on a screen of a user's desktop: its own screen (800 x 800) is narrower than
    // the main window's first size, so that window and its dialogs could not be tried there.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString screen = home.filePath(QStringLiteral("screen.json"));
        QFile config(screen);
        if (!config.open(QIODevice::WriteOnly) ||
            config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1600,
                "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
            return EXIT_FAILURE;
        config.close();
        qputenv("QT_QPA_PLATFORM", QFile::encodeName("offscreen:configfile=" + screen));
    }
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
