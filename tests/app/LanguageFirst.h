#pragma once
// The language of a test's windows, set before they exist: they translate their texts when
// they are built. A base class placed before the fixture that builds the windows, or an object
// around what opens none.
#include "AppTestSupport.h"
#include "TestPaths.h"

#include <optional>

class LanguageFirst {
public:
    explicit LanguageFirst(bool german)
    {
        if (german)
            german_.emplace(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
    }

private:
    std::optional<GermanMessages> german_;
};
