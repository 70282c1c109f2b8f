#include "logfile/FileAccess.h"

#include <climits>
#include <cstdlib>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <string_view>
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

std::filesystem::path SaveDestination(const std::filesystem::path& target)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error))
        return target;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    return error ? target : resolved;
}

bool ReplaceRefused(const std::filesystem::path& destination)
{
    struct stat info { };
    if (::stat(destination.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(destination.c_str(), W_OK) != 0;
}

ScratchFile CreateScratchBeside(const std::filesystem::path& destination, std::size_t reserve)
{
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : ".";
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    static constexpr std::string_view suffix = ".XXXXXX";
    // A leading point and the suffix around the name; a name as long as the folder allows
    // is shortened, at a character boundary of its UTF-8.
    std::string name = destination.filename().string();
    const auto room = static_cast<std::size_t>(
        std::max(1L, nameMax - 1 - long(suffix.size()) - static_cast<long>(reserve)));
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    std::string pattern = (folder / ("." + name + std::string(suffix))).string();
    ScratchFile scratch;
    scratch.fd = ::mkstemp(pattern.data());
    if (scratch.fd >= 0)
        scratch.path = pattern;
    return scratch;
}
