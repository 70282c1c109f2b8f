#include "app/Translation.h"

#include <QFile>

#include <libintl.h>

void InitTranslation(const QString& localeFolder)
{
    bindtextdomain(TextDomain, QFile::encodeName(localeFolder).constData());
    bind_textdomain_codeset(TextDomain, "UTF-8");
    textdomain(TextDomain);
}

QString TranslateText(const char* english)
{
    if (!english || !*english)
        return QString();
    return QString::fromUtf8(dgettext(TextDomain, english));
}
