#include "texts/Catalogue.h"

#include <libintl.h>

#include <string>

namespace texts {

const char* Catalogue(const char* english)
{
    return dgettext("lumarix", english);
}

const char* Catalogue(const char* context, const char* english)
{
    if (!context || !*context)
        return Catalogue(english);
    // The catalogue keys a context entry by context, EOT, text; the key comes back unfound.
    const std::string key = std::string(context) + '\4' + english;
    const char* found = dgettext("lumarix", key.c_str());
    return found == key.c_str() ? english : found;
}

} // namespace texts
