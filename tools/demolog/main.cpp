// Writes a demonstration log of a three-phase logger (V1-V3, I1-I4) with the records of every
// family in this folder, for looking at the chart pages in the program.
#include "tools/demolog/DemoLog.h"

#include "logfile/WzdWriter.h"
#include "model/LogDocument.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

int main(int argc, char** argv)
{
    double frequency = 50;
    int days = 4;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto number = [&arg](std::string_view prefix, auto& value) {
            if (arg.substr(0, prefix.size()) != prefix)
                return false;
            std::from_chars(arg.data() + prefix.size(), arg.data() + arg.size(), value);
            return true;
        };
        if (!number("--frequency=", frequency) && !number("--days=", days))
            path = argv[i];
    }
    if (!path || days < 1) {
        std::fprintf(stderr, "usage: demolog [--frequency=<Hz>] [--days=<n>] <file.wzd>\n");
        return 2;
    }

    LogDocument document;
    demolog::MakeDemoDocument(document, frequency, days);

    const bool ok = static_cast<bool>(logfile::SaveWzdFile(path, document));
    std::printf("%s: %u records%s\n", path, document.Records.Count(), ok ? "" : ", not written");
    return ok ? 0 : 1;
}
