// usage: lumarix_manual LANGUAGE SOURCE.md LOCALE_FOLDER OUTPUT.pdf
// Takes the pictures of the program in LANGUAGE ("en", "de") offscreen, with settings and
// temporary files of its own, and writes the manual of SOURCE.md with them as OUTPUT.pdf.
#include "app/CatalogueTranslator.h"
#include "app/ProgramInfo.h"
#include "app/Translation.h"
#include "tools/manual/ManualDocument.h"
#include "tools/manual/ManualShots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Settings, runtime and temporary folders under `home`; nothing reaches the network.
void isolate(const QString& home)
{
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(home));
    qputenv("LUMARIX_UPDATE_POINTERS", "http://127.0.0.1:1/a http://127.0.0.1:1/b");
    // Without a display, on a screen large enough for the window the pictures show.
    const QString screen = home + QStringLiteral("/screen.json");
    QFile config(screen);
    if (config.open(QIODevice::WriteOnly))
        config.write(R"({"screens": [{"name": "manual", "x": 0, "y": 0, "width": 1120,
            "height": 760, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", QFile::encodeName(QStringLiteral("offscreen:configfile=") + screen));
}

// The offscreen platform's notes on what it cannot do with windows say nothing of the manual.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        qt_message_output(type, context, message);
}

// The program's texts in `language`, as a user of that language sees them.
void speak(const QString& language, const QString& localeFolder)
{
    qputenv("LANGUAGE", language.toLatin1());
    // gettext honours LANGUAGE only under a locale other than C.
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    QLocale::setDefault(QLocale(language));
    QCoreApplication::setOrganizationName(QStringLiteral("DREXO"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumarix Classic"));
    InitTranslation(localeFolder);
    auto* toolkitTexts = new QTranslator(qApp);
    if (toolkitTexts->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkitTexts);
    QCoreApplication::installTranslator(new CatalogueTranslator(qApp));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: lumarix_manual LANGUAGE SOURCE.md LOCALE_FOLDER OUTPUT.pdf\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return EXIT_FAILURE;
    isolate(home.path());
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    const QString language = QString::fromLocal8Bit(argv[1]);
    speak(language, QString::fromLocal8Bit(argv[3]));

    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "lumarix_manual: cannot read %s\n", argv[2]);
        return EXIT_FAILURE;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    const QString title = markdown.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('#')).trimmed();
    try {
        const auto shots = TakeManualShots(home.path());
        return WriteManualPdf(markdown, shots, QString::fromLatin1(VersionText), title,
                   QString::fromLocal8Bit(argv[4]))
            ? EXIT_SUCCESS
            : EXIT_FAILURE;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumarix_manual: %s\n", e.what());
        return EXIT_FAILURE;
    }
}
