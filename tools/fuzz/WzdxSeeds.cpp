// Saves each readable wzd log named on the command line as a wzdx log in the seed folder, so
// the wzdx fuzzer starts from files whose tables and bodies are whole.
#include "logfile/WzdReader.h"
#include "logfile/WzdxFile.h"
#include "model/LogDocument.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: wzdx_seeds <folder> <log.wzd>...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int i = 2; i < argc; ++i) {
        LogDocument log;
        const std::filesystem::path source = argv[i];
        if (!logfile::LoadWzdFile(source, log))
            continue;
        const auto target = folder / source.filename().replace_extension(".wzdx");
        if (!SaveWzdx(log, target))
            std::fprintf(stderr, "wzdx_seeds: cannot save %s\n", target.c_str());
    }
    return 0;
}
