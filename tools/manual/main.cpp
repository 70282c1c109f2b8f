// usage: lumarix_manual LANGUAGE SOURCE.md LOCALE_FOLDER TEMPLATE.pot OUTPUT.pdf
// Tours the program offscreen in LANGUAGE ("en", "de"), with its regional formats and with
// settings and temporary files of its own, and writes the manual of SOURCE.md with the
// pictures of the tour as OUTPUT.pdf. Fails, writing nothing, when a name the manual gives is
// not what the program shows (or, quoted, writes: TEMPLATE.pot lists its texts) in LANGUAGE.
#include "app/CatalogueTranslator.h"
#include "app/ProgramInfo.h"
#include "app/Translation.h"
#include "tools/manual/ManualDocument.h"
#include "tools/manual/ManualNames.h"
#include "tools/manual/ManualShots.h"
#include "tools/manual/WrittenTexts.h"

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
#include <cstring>
#include <exception>

namespace {

// What a user of the language runs the program under: its locale (dates, times and numbers as
// the desktop formats them) and the free texts of the logs shown. German needs the locale
// de_DE.UTF-8, which the build makes (LOCPATH); English takes the neutral one every system has.
struct Speaker {
    const char* language;
    const char* locale;
    DemoTexts texts;
};

constexpr Speaker kSpeakers[] = {
    { "en", "C.UTF-8", { "Substation 4, feeder B", "Municipal utility", "Screen %1: %2 x %3" } },
    { "de", "de_DE.UTF-8", { "Umspannwerk 4, Abgang B", "Stadtwerke", "Bildschirm %1: %2 × %3" } },
};

const Speaker* speakerOf(const char* language)
{
    for (const Speaker& speaker : kSpeakers)
        if (std::strcmp(speaker.language, language) == 0)
            return &speaker;
    return nullptr;
}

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
    // Without a display, on a screen of a small desktop, which holds the main window at the
    // size it opens with.
    const QString screen = home + QStringLiteral("/screen.json");
    QFile config(screen);
    if (config.open(QIODevice::WriteOnly))
        config.write(R"({"screens": [{"name": "manual", "x": 0, "y": 0, "width": 1280,
            "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", QFile::encodeName(QStringLiteral("offscreen:configfile=") + screen));
}

// The offscreen platform's notes on what it cannot do with windows say nothing of the manual.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        qt_message_output(type, context, message);
}

// The desktop of a user of `speaker`'s language, before the application reads it.
void sitAt(const Speaker& speaker)
{
    qputenv("LANGUAGE", speaker.language);
    qputenv("LC_ALL", speaker.locale);
    qputenv("LANG", speaker.locale);
}

// The program's texts in the language of the desktop, as a user of that language sees them;
// false when the desktop's locale is missing.
bool speak(const Speaker& speaker, const QString& localeFolder)
{
    const char* locale = std::setlocale(LC_ALL, nullptr);
    if (!locale || std::strcmp(locale, speaker.locale) != 0) {
        std::fprintf(stderr, "lumarix_manual: the locale %s is missing (LOCPATH names where)\n",
            speaker.locale);
        return false;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("DREXO"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumarix Classic"));
    InitTranslation(localeFolder);
    auto* toolkitTexts = new QTranslator(qApp);
    if (toolkitTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkitTexts);
    QCoreApplication::installTranslator(new CatalogueTranslator(qApp));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const Speaker* speaker = argc == 6 ? speakerOf(argv[1]) : nullptr;
    if (!speaker) {
        std::fprintf(stderr,
            "usage: lumarix_manual en|de SOURCE.md LOCALE_FOLDER TEMPLATE.pot OUTPUT.pdf\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return EXIT_FAILURE;
    isolate(home.path());
    sitAt(*speaker);
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    if (!speak(*speaker, QString::fromLocal8Bit(argv[3])))
        return EXIT_FAILURE;

    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "lumarix_manual: cannot read %s\n", argv[2]);
        return EXIT_FAILURE;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    const QString title =
        markdown.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('#')).trimmed();
    const QSet<QString> written = WrittenTexts(QString::fromLocal8Bit(argv[4]));
    if (written.isEmpty()) {
        std::fprintf(stderr, "lumarix_manual: cannot read the template %s\n", argv[4]);
        return EXIT_FAILURE;
    }
    try {
        const ManualTour tour = TakeManualTour(home.path(), speaker->texts);
        const QStringList unknown = UnknownNames(
            NamedItems(markdown),
            [&tour](const QString& name) { return tour.shown.contains(name); },
            [&written](const QString& text) { return written.contains(text); });
        for (const QString& name : unknown)
            std::fprintf(stderr, "%s:%s: not what the program shows in %s\n", argv[2],
                qPrintable(name), speaker->language);
        if (!unknown.isEmpty())
            return EXIT_FAILURE;
        return WriteManualPdf(markdown, tour.shots, QString::fromLatin1(VersionText), title,
                   QString::fromLocal8Bit(argv[5]))
            ? EXIT_SUCCESS
            : EXIT_FAILURE;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumarix_manual: %s\n", e.what());
        return EXIT_FAILURE;
    }
}
