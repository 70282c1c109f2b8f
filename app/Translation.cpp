#include "app/Translation.h"

#include <QFile>

#include <libintl.h>

void InitTranslation(const QString& localeFolder)
{
    bindtextdomain(TextDomain, QFile::encodeName(localeFolder).constData());
    bind_textdomain_codeset(TextDomain, "UTF-8");
    textdomain(TextDomain);
}

QString CatalogueLanguage()
{
    // The translation of the empty text is the catalogue's header, whose "Language:" line
    // names its language; without a catalogue the empty text comes back.
    // A named empty text: a literal would be taken for a text to translate.
    static constexpr char headerKey[] = "";
    const QString header = QString::fromUtf8(dgettext(TextDomain, headerKey));
    for (const QString& line : header.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Language:")))
            return line.mid(9).trimmed().replace(QLatin1Char('_'), QLatin1Char('-'));
    return QString();
}

QString TranslateText(const char* english)
{
    if (!english || !*english)
        return QString();
    return QString::fromUtf8(dgettext(TextDomain, english));
}
