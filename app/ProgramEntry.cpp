#include "app/ProgramEntry.h"

#include "app/BatchCheck.h"
#include "app/CatalogueTranslator.h"
#include "app/LumarixApplication.h"
#include "app/ProgramInfo.h"
#include "app/ProgramWindow.h"
#include "app/TVP.h"
#include "app/Translation.h"

#include "logfile/FileAccess.h"
#include "platform/LibraryLoader.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "prefs/ColorTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <iostream>

QString HandOverPath(const QStringList& arguments)
{
    const QFileInfo file(arguments.value(1));
    // Any file but a folder, a pipe as well: the running program says why it does not open it.
    if (arguments.value(1).isEmpty() || !file.exists() || file.isDir())
        return QString();
    return file.absoluteFilePath();
}

int RunProgram()
{
    const QStringList arguments = QCoreApplication::arguments();
    if (IsBatchInvocation(arguments.mid(1)))
        return RunBatchCheck(arguments.at(1), std::cout);
    platform::SingleInstance instance(QString::fromLatin1(InstanceKey));
    // A program that was closing, or went without answering, opened nothing: once it has
    // ended, this start is the program and opens its file itself.
    if (!instance.IsFirst() &&
        (instance.HandOver(HandOverPath(arguments)) == platform::HandOverAnswer::Taken ||
            !instance.TakeOver()))
        return 0;

    platform::SetLibrarySearchFolder(QString::fromStdString(ExeRelativePath("libs").string()));
    QCoreApplication::setOrganizationName(QStringLiteral("DREXO"));
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramTitle));
    InitTranslation(QString::fromStdString(ExeRelativePath("locale").string()));
    // The toolkit's own dialogs (the file choosers, standard buttons) speak the user's
    // language too; without its catalogue they stay English.
    auto* toolkitTexts = new QTranslator(qApp);
    if (toolkitTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkitTexts);
    // Installed last, asked first: tr() texts of the program's own forms.
    QCoreApplication::installTranslator(new CatalogueTranslator(qApp));

    // Whatever escapes the window's creation or the event loop ends the run quietly.
    DeliverDroppingExceptions([&] {
        ProgramWindow program;
        TVP& window = program.window;
        QObject::connect(
            &instance, &platform::SingleInstance::HandedOver, &window, &TVP::AcceptHandOver);
        instance.Listen();
        window.show();
        QApplication::exec();
        prefs::SaveColorTable(window.ColorTable, *platform::OpenSettings());
        return true;
    });
    return 0;
}
