// Converts arbitrary bytes as a log store into CSV files: the conversion finishes or refuses,
// never reads past the store or writes past its lines.
#include "q5xlib/AnalyserOperations.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("csv-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (std::FILE* store = fmemopen(const_cast<std::uint8_t*>(data), size, "rb")) {
        q5x::ConvertTrendsToCsv(store, folder.string());
        std::fclose(store);
    }
    if (std::FILE* events = fmemopen(const_cast<std::uint8_t*>(data), size, "rb")) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        q5x::ConvertEventsToCsv(events, folder.string());
        std::fclose(events);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
