#include "logfile/WzdLayout.h"

#include <charconv>
#include <cmath>
#include <string>

namespace logfile::wzd {

int versionOfHeader(std::string_view first17)
{
    if (first17.size() < kMagicBytes)
        return 0;
    const std::string_view magic = first17.substr(0, 11);
    if (magic != "Fichero WZD" && magic != "File   WZDO")
        return 0;
    // The text is read as a C number whatever the user's locale: under a comma locale "4.2"
    // would read as 4 and every later block be misplaced. Leading blanks and a plus sign are
    // skipped as the C reader skips them; what follows the number is ignored.
    std::string_view text = first17.substr(13, 4);
    while (!text.empty() && std::string_view(" \t\n\v\f\r").find(text.front()) != text.npos)
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc())
        number = 0;
    // A double scaled in extended precision: "4.1" gives 40 and "4.2" gives 42, as files of
    // version 4.1 have always been read.
    const long double value = static_cast<long double>(number) * 10.0L;
    if (!(value > 0))
        return 0;
    if (value >= 50)
        return 50;
    return static_cast<int>(std::trunc(value));
}

bool isAcceptedVersion(int v)
{
    return v == 10 || v == 20 || v == 21 || v == 30 || (v >= 40 && v <= 50);
}

} // namespace logfile::wzd
