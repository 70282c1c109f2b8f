/*
 * Rewrites the short date pattern in one pass, copying every character except the runs of y
 * outside quotes.
 */
#include "platform/core/PrintedDates.h"

namespace platform {

RegionalFormats withFourDigitYear(RegionalFormats formats)
{
    std::string& pattern = formats.dateTime.shortDate;
    std::string out;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == 'y' || c == 'Y') {
            // The whole run is taken at once, so "y", "yy" and "yyyy" each become a single "yyyy".
            std::size_t end = i;
            while (end < pattern.size() && (pattern[end] == 'y' || pattern[end] == 'Y'))
                ++end;
            out += "yyyy";
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    pattern = std::move(out);
    return formats;
}

} // namespace platform
