#include "logfile/FileAccess.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <system_error>

FilePtr CheckedOpen(const std::filesystem::path& path, const char* mode)
{
    FilePtr file(std::fopen(path.c_str(), mode));
    // A folder opens for reading on this system but cannot be measured or read.
    struct stat info { };
    if (file && mode[0] != 'w' && ::fstat(::fileno(file.get()), &info) == 0 &&
        S_ISDIR(info.st_mode))
        file.reset();
    if (!file) {
        std::cerr << gettext("Cannot open file") << ": " << path.string();
        return nullptr;
    }
    if (mode[0] != 'w') {
        std::fseek(file.get(), 0, SEEK_END);
        const long size = std::ftell(file.get());
        std::fseek(file.get(), 0, SEEK_SET);
        if (size == 0) {
            std::cerr << gettext("Input file is empty") << path.string();
            return nullptr;
        }
    }
    return file;
}

std::size_t CheckedRead(void* buffer, std::size_t elementSize, std::size_t count, std::FILE* stream,
    bool allowShortRead)
{
    if (std::feof(stream) || std::ferror(stream))
        throw RecordReadError(gettext("Error reading file"));
    const std::size_t read = std::fread(buffer, elementSize, count, stream);
    if (read < count && !allowShortRead)
        throw RecordReadError(gettext("Did not read the correct number of fields"));
    return read;
}

bool RemoveFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::remove(path, error);
}

bool FileReadable(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), R_OK) == 0;
}

std::filesystem::path ExeRelativePath(const std::filesystem::path& relative)
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path() / relative;
}

std::string UniqueFileName(const std::string& prefix, const std::string& suffix)
{
    // Two scratch files asked for within one millisecond would otherwise share a name.
    static std::atomic<long long> lastTick { 0 };
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    long long last = lastTick.load();
    long long tick = now;
    do {
        tick = now > last ? now : last + 1;
    } while (!lastTick.compare_exchange_weak(last, tick));
    return prefix + "-" + std::to_string(tick) + "." + suffix;
}
