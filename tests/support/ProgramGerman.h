#pragma once
// German messages from the program's catalogues for the life of the object. A test that uses
// it depends on lumarix_catalogues.
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

class ProgramGerman {
public:
    ProgramGerman()
    {
        const char* bound = bindtextdomain("lumarix", nullptr);
        boundBefore_ = bound ? bound : "";
        const char* messages = std::setlocale(LC_MESSAGES, nullptr);
        messagesBefore_ = messages ? messages : "C";
        // LANGUAGE is honoured only under a locale other than C.
        EXPECT_NE(std::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
        setenv("LANGUAGE", "de", 1);
        bindtextdomain("lumarix", LUMARIX_PROGRAM_LOCALE_DIR);
        bind_textdomain_codeset("lumarix", "UTF-8");
    }
    ~ProgramGerman()
    {
        unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, messagesBefore_.c_str());
        if (!boundBefore_.empty())
            bindtextdomain("lumarix", boundBefore_.c_str());
    }
    ProgramGerman(const ProgramGerman&) = delete;
    ProgramGerman& operator=(const ProgramGerman&) = delete;

private:
    std::string boundBefore_;
    std::string messagesBefore_;
};
