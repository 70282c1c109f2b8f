#include "logfile/ScratchLedger.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace logfile {

namespace {

constexpr std::string_view kJournal = "-journal";

std::mutex ledgerMutex;
std::filesystem::path ledgerFolder; // guarded by ledgerMutex

std::filesystem::path currentLedger()
{
    const std::lock_guard lock(ledgerMutex);
    return ledgerFolder;
}

// Only what a save names its scratch copies may be removed: "." + name + "." + six
// characters, so that a damaged entry can never name the user's own file.
bool looksLikeScratch(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    if (!path.is_absolute() || name.size() < 9 || name.front() != '.' ||
        name[name.size() - 7] != '.')
        return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void removeRegularFile(const std::string& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(path.c_str());
}

std::string readAll(int fd)
{
    std::string text;
    char chunk[512];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(chunk, std::size_t(n));
    }
    return text;
}

} // namespace

void KeepScratchLedgerIn(const std::filesystem::path& folder)
{
    const std::lock_guard lock(ledgerMutex);
    ledgerFolder = folder;
}

void RemoveAbandonedScratchFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path entry = it->path();
        const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A lock that is taken means a save still running, in this run or another.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const std::filesystem::path scratch = readAll(fd);
            if (looksLikeScratch(scratch)) {
                removeRegularFile(scratch.string());
                removeRegularFile(scratch.string() + std::string(kJournal));
            }
            ::unlink(entry.c_str());
        }
        ::close(fd);
    }
}

ScratchLedgerEntry::ScratchLedgerEntry(const std::filesystem::path& scratch)
{
    const std::filesystem::path folder = currentLedger();
    if (folder.empty())
        return;
    // Made with the first entry, so that a run that saves nothing leaves no trace.
    ::mkdir(folder.c_str(), 0700);
    std::string pattern = (folder / "save.XXXXXX").string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    fd_ = fd;
    entry_ = pattern;
    const std::string text = std::filesystem::absolute(scratch).string();
    // Locked before the path is in: a clean-up never reads a half-written entry as abandoned.
    if (::flock(fd_, LOCK_EX) != 0 ||
        ::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        drop();
}

ScratchLedgerEntry::~ScratchLedgerEntry()
{
    drop();
}

ScratchLedgerEntry::ScratchLedgerEntry(ScratchLedgerEntry&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), entry_(std::move(other.entry_))
{
    other.entry_.clear();
}

ScratchLedgerEntry& ScratchLedgerEntry::operator=(ScratchLedgerEntry&& other) noexcept
{
    if (this != &other) {
        drop();
        fd_ = std::exchange(other.fd_, -1);
        entry_ = std::move(other.entry_);
        other.entry_.clear();
    }
    return *this;
}

void ScratchLedgerEntry::drop() noexcept
{
    if (fd_ < 0)
        return;
    // Unlinked while still locked, so a clean-up never takes a finished save for a killed one.
    ::unlink(entry_.c_str());
    ::close(fd_);
    fd_ = -1;
    entry_.clear();
}

} // namespace logfile
