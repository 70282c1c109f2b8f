#include "logfile/FileAccess.h"

#include <cerrno>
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

namespace {

// Scratch files older than this were left by a run that ended during its save.
const std::filesystem::file_time_type kRunStarted = std::filesystem::file_time_type::clock::now();

constexpr std::string_view kScratchSuffix = ".XXXXXX";
constexpr std::string_view kJournal = "-journal";

std::filesystem::path folderOf(const std::filesystem::path& destination)
{
    return destination.has_parent_path() ? destination.parent_path() : ".";
}

// The destination's name as its scratch files carry it: a name as long as the folder allows
// is shortened, at a character boundary of its UTF-8, to leave room for a leading point, the
// suffix and `reserve` bytes.
std::string scratchStem(const std::filesystem::path& destination, long nameMax, std::size_t reserve)
{
    std::string name = destination.filename().string();
    const auto room = static_cast<std::size_t>(
        std::max(1L, nameMax - 1 - long(kScratchSuffix.size()) - static_cast<long>(reserve)));
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

// "." + stem + "." + six characters mkstemp chooses, with or without "-journal".
bool isScratchOf(std::string_view file, const std::string& stem)
{
    if (file.ends_with(kJournal))
        file.remove_suffix(kJournal.size());
    if (file.size() != 1 + stem.size() + kScratchSuffix.size() || file.front() != '.' ||
        file.substr(1, stem.size()) != stem || file[1 + stem.size()] != '.')
        return false;
    const std::string_view random = file.substr(2 + stem.size());
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void removeStaleScratchFiles(const std::filesystem::path& destination, long nameMax)
{
    // Either writer's stem: the wzdx store leaves room for its journal's name.
    const std::string stems[] = { scratchStem(destination, nameMax, 0),
        scratchStem(destination, nameMax, kJournal.size()) };
    std::error_code error;
    for (std::filesystem::directory_iterator it(folderOf(destination), error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isScratchOf(name, stems[0]) && !isScratchOf(name, stems[1]))
            continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored) &&
            it->last_write_time(ignored) < kRunStarted)
            std::filesystem::remove(it->path(), ignored);
    }
}

} // namespace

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
    // One link at a time, so that a link naming no file yet still gives the path it names.
    // A loop ends on a link, which the save then refuses.
    std::filesystem::path path = target;
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            return target;
        path = next.is_absolute() ? next : folderOf(path) / next;
    }
    return path.lexically_normal();
}

SaveProblem SaveProblemOf(const std::filesystem::path& destination, int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // a limit on the size of files leaves no room just as a full disk does
        return SaveProblem::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return SaveProblem::ReadOnly;
    default:
        break;
    }
    std::error_code ignored;
    if (error == ENOENT || error == ENOTDIR ||
        !std::filesystem::is_directory(folderOf(destination), ignored))
        return SaveProblem::NoFolder;
    return SaveProblem::Other;
}

std::string SystemErrorText(int error)
{
    return std::system_category().message(error);
}

bool ReplaceRefused(const std::filesystem::path& destination)
{
    struct stat info { };
    if (::stat(destination.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(destination.c_str(), W_OK) != 0;
}

// GCC 12 reports overlapping copies in std::string's copy of a short text it
// inlines here; the copy never overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
ScratchFile CreateScratchBeside(const std::filesystem::path& destination, std::size_t reserve)
{
    const std::filesystem::path folder = folderOf(destination);
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    removeStaleScratchFiles(destination, nameMax);
    std::string pattern =
        (folder / ("." + scratchStem(destination, nameMax, reserve) + std::string(kScratchSuffix)))
            .string();
    ScratchFile scratch;
    scratch.fd = ::mkstemp(pattern.data());
    if (scratch.fd < 0) {
        scratch.error = errno;
        return scratch;
    }
    scratch.path = pattern;
    scratch.ledger = logfile::ScratchLedgerEntry(scratch.path);
    return scratch;
}
#pragma GCC diagnostic pop

ScratchFile BeginScratchSave(const std::filesystem::path& target, std::size_t reserve)
{
    ScratchFile scratch;
    scratch.destination = SaveDestination(target);
    std::error_code ignored;
    if (std::filesystem::is_symlink(scratch.destination, ignored))
        scratch.error = ELOOP;
    else if (ReplaceRefused(scratch.destination))
        scratch.error = EACCES;
    if (scratch.error != 0)
        return scratch;
    const std::filesystem::path destination = scratch.destination;
    scratch = CreateScratchBeside(destination, reserve);
    scratch.destination = destination;
    return scratch;
}
