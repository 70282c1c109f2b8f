/*
 * Looks a text up in the captions given to the export, then in the built-in English table; a text
 * found in neither comes back as an empty string.
 */
#include "export/core/ExportOptions.h"

#include "texts/TextTable.h"

namespace exportcore {

std::string ExportTexts::caption(std::string_view name) const
{
    if (auto it = captions.find(name); it != captions.end())
        return it->second;
    const char* english = texts::englishText(name);
    return english ? std::string(english) : std::string();
}

std::string ExportTexts::line(std::string_view list, int index) const
{
    // List entries share the captions map: entry 2 of "units" has the key "units#2".
    std::string key(list);
    key += '#';
    key += std::to_string(index);
    if (auto it = captions.find(key); it != captions.end())
        return it->second;
    const char* english = texts::englishLine(list, index);
    return english ? std::string(english) : std::string();
}

} // namespace exportcore
