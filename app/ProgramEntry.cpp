#include "app/ProgramEntry.h"

#include "app/TVP.h"
#include "app/Translation.h"

#include "platform/LibraryLoader.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>
#include <iostream>

QString HandOverPath(const QStringList& arguments)
{
    const QFileInfo file(arguments.value(1));
    if (arguments.value(1).isEmpty() || !file.isFile())
        return QString();
    return file.absoluteFilePath();
}

int RunProgram()
{
    const QStringList arguments = QCoreApplication::arguments();
    platform::SingleInstance instance(QString::fromLatin1(InstanceKey));
    if (!instance.IsFirst()) {
        instance.HandOver(HandOverPath(arguments));
        return 0;
    }

    const QString programFolder = QCoreApplication::applicationDirPath();
    platform::SetLibrarySearchFolder(programFolder + "/libs");
    QCoreApplication::setOrganizationName(QStringLiteral("DREXO"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumarix Classic"));
    InitTranslation(programFolder + "/locale");

    try {
        TVP window;
        VP = &window;
        // The unattended run shows nothing modal from its first moment.
        window.BatchMode = arguments.value(2) == QLatin1String("-batch");
        QObject::connect(
            &instance, &platform::SingleInstance::HandedOver, &window, &TVP::AcceptHandOver);
        instance.Listen();
        window.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        std::cerr << "Lumarix: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Lumarix: unknown exception" << std::endl;
    }
    return 0;
}
