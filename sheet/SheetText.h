#pragma once
// A text of the spreadsheet's own controls in the user's language.
#include <QString>

#include <libintl.h>

namespace sheet {

inline QString SheetText(const char* english)
{
    return QString::fromUtf8(dgettext("lumarix", english));
}

} // namespace sheet
