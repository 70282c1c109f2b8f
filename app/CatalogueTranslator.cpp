/*
 * A catalogue lookup that hands back the very pointer it was given found no entry, and becomes a
 * null QString.
 */
#include "app/CatalogueTranslator.h"

#include "texts/Catalogue.h"

QString CatalogueTranslator::translate(
    const char*, const char* sourceText, const char* disambiguation, int) const
{
    if (!sourceText || !*sourceText)
        return QString();
    const char* found = texts::Catalogue(disambiguation, sourceText);
    return found == sourceText ? QString() : QString::fromUtf8(found);
}
