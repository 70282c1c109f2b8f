#include "logfile/WzdLayout.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace logfile::wzd {

int versionOfHeader(std::string_view first17)
{
    if (first17.size() < kMagicBytes)
        return 0;
    const std::string_view magic = first17.substr(0, 11);
    if (magic != "Fichero WZD" && magic != "File   WZDO")
        return 0;
    const std::string text(first17.substr(13, 4));
    // A double scaled in extended precision: "4.1" gives 40 and "4.2" gives 42, as files of
    // version 4.1 have always been read.
    const long double value = static_cast<long double>(std::strtod(text.c_str(), nullptr)) * 10.0L;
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
