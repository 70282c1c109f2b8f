#pragma once
// A comma-decimal locale for the file tests: German desktops run the program with one, and
// the program's application object adopts it. The build makes it into the build tree
// (LUMARIX_COMMA_LOCALE_DIR), so neither root nor an installed locale is needed.
#include "TestPaths.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

inline constexpr char CommaLocaleName[] = "de_DE.UTF-8";

// Whether the C library formats numbers with a decimal comma now.
inline bool CommaLocaleInEffect()
{
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// A run under LUMARIX_COMMA_LOCALE must really have the comma: a missing locale would make
// the run pass under the C locale and prove nothing.
inline bool RequestedLocaleInEffect()
{
    if (!std::getenv("LUMARIX_COMMA_LOCALE") || CommaLocaleInEffect())
        return true;
    std::fprintf(stderr,
        "A comma-decimal locale was asked for but the C library has none "
        "(LC_ALL=%s, LOCPATH=%s).\n",
        std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "",
        std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "");
    return false;
}

// Switches the whole process to the comma locale for one scope, as QApplication does with the
// user's locale, and back afterwards.
class ScopedCommaLocale {
public:
    ScopedCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr))
    {
        if (!std::getenv("LOCPATH"))
            ::setenv("LOCPATH", LUMARIX_COMMA_LOCALE_DIR, 1);
        active_ = std::setlocale(LC_ALL, CommaLocaleName) != nullptr && CommaLocaleInEffect();
    }
    ~ScopedCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};
