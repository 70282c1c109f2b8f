#pragma once
// Translation through GNU gettext catalogues: <folder>/<language>/LC_MESSAGES/lumarix.mo,
// the folder being "locale" beside the program. The language follows LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG as gettext reads them.
#include "texts/TextTable.h"

#include <QString>

inline constexpr char TextDomain[] = "lumarix";

// Binds the program's text domain to `localeFolder` (UTF-8 output) and makes it the default.
void InitTranslation(const QString& localeFolder);

// The language the messages are shown in, as the catalogue in use names it ("de"); empty
// while no catalogue is in use (the English texts).
QString CatalogueLanguage();

// The translation of `english`, or `english` itself when the catalogue has none. Empty texts
// are returned unchanged.
QString TranslateText(const char* english);
