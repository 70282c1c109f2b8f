#include "app/ProgramInfo.h"

#include "app/Translation.h"
#include "platform/LibraryLoader.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

QString LanguageCode = QStringLiteral("en");

QStringList UpdatePointerUrls()
{
    const QString overridden = qEnvironmentVariable("LUMARIX_UPDATE_POINTERS");
    if (!overridden.isEmpty())
        return overridden.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    return { QStringLiteral("https://download.drexo.example/lumarix/lumarix_update_pointer2.xml"),
        QStringLiteral("https://www.drexo.example/lumarix/Lumarix_update_pointer.xml") };
}

QString MainWindowTitle()
{
    // The manual follows the language of the messages (LANGUAGE may differ from the locale),
    // keeping the locale's region when the two agree.
    const QString locale = QLocale().name().replace('_', '-');
    const QString messages = CatalogueLanguage();
    LanguageCode = messages.isEmpty() || locale.startsWith(messages) ? locale : messages;
    return QStringLiteral("Lumarix ") + FileVersionText(QString::fromLatin1(ProgramFileName));
}

QString FileVersionText(const QString& moduleName)
{
    if (moduleName == QLatin1String(ProgramFileName))
        return QString::fromLatin1(VersionText);
    const QFileInfo library(platform::LibraryPath(moduleName));
    if (!library.exists())
        return QStringLiteral("0.0.0.0");
    // Our libraries name their exports after themselves without the underscore.
    using VersionQuery = const char* (*)();
    if (const auto loaded = platform::LoadLibraryByName(moduleName)) {
        const QString query = QString(moduleName).remove('_') + QStringLiteral("_QueryDLLVersion");
        if (const auto version = reinterpret_cast<VersionQuery>(loaded->resolve(query.toLatin1())))
            if (const char* text = version(); text && *text)
                return QString::fromLatin1(text);
    }
    const QString versioned = QFileInfo(library.canonicalFilePath()).fileName();
    QStringList numbers =
        versioned.mid(versioned.indexOf(".so") + 3).split('.', Qt::SkipEmptyParts).mid(0, 4);
    // A library that says nothing of its version is named as it is.
    if (numbers.isEmpty())
        return versioned;
    while (numbers.size() < 4)
        numbers.append(QStringLiteral("0"));
    return numbers.join('.');
}
