#include "texts/Catalogue.h"

#include <libintl.h>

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

// GCC 12 reports overlapping copies in std::string's copy of a short text it
// inlines here; the copy never overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string Fill(std::string text, std::initializer_list<std::string> values)
{
    int n = 1;
    for (const std::string& value : values) {
        const std::string place = "%" + std::to_string(n++);
        if (const std::size_t at = text.find(place); at != std::string::npos)
            text.replace(at, place.size(), value);
    }
    return text;
}
#pragma GCC diagnostic pop

} // namespace texts
