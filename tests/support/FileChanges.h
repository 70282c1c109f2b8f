#pragma once
// What another program does to a log file while this one reads it: a shell's truncate, a copy
// over it, a tool writing into it. Done by a thread of its own while the reader waits in its
// progress, so the moment is the test's, not the scheduler's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

enum class FileChange {
    CutToHalf,
    CutToNothing,
    CopiedOver, // emptied, then written with another, smaller file
    OverwrittenInPlace, // other bytes at its start, the size kept
    Grown, // bytes appended
};

inline const std::vector<FileChange>& EveryFileChange()
{
    static const std::vector<FileChange> all { FileChange::CutToHalf, FileChange::CutToNothing,
        FileChange::CopiedOver, FileChange::OverwrittenInPlace, FileChange::Grown };
    return all;
}

inline std::string NameOf(FileChange change)
{
    switch (change) {
    case FileChange::CutToHalf:
        return "cut to half";
    case FileChange::CutToNothing:
        return "cut to nothing";
    case FileChange::CopiedOver:
        return "copied over";
    case FileChange::OverwrittenInPlace:
        return "overwritten in place";
    case FileChange::Grown:
        return "grown";
    }
    return {};
}

// The file's modification time an hour back, as a file saved earlier: a write within the same
// tick of the clock as its making would leave the time as it was.
inline void AgeFile(const std::filesystem::path& path)
{
    struct stat info { };
    ::stat(path.c_str(), &info);
    const timespec times[2] { info.st_atim, { info.st_mtim.tv_sec - 3600, info.st_mtim.tv_nsec } };
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// `other` is what a copy over the file writes. False when the change could not be made.
inline bool ChangeFile(const std::filesystem::path& path, FileChange change,
    const std::vector<std::uint8_t>& other)
{
    bool made = false;
    std::thread([&] {
        const auto size = static_cast<off_t>(std::filesystem::file_size(path));
        const int fd =
            ::open(path.c_str(), O_WRONLY | (change == FileChange::CopiedOver ? O_TRUNC : 0));
        if (fd < 0)
            return;
        const std::vector<std::uint8_t> junk(4096, 0x5A);
        const auto wrote = [](ssize_t n, std::size_t wanted) {
            return n == static_cast<ssize_t>(wanted);
        };
        switch (change) {
        case FileChange::CutToHalf:
            made = ::ftruncate(fd, size / 2) == 0;
            break;
        case FileChange::CutToNothing:
            made = ::ftruncate(fd, 0) == 0;
            break;
        case FileChange::CopiedOver:
            made = wrote(::write(fd, other.data(), other.size()), other.size());
            break;
        case FileChange::OverwrittenInPlace: {
            const std::size_t n = std::min<std::size_t>(junk.size(), static_cast<std::size_t>(size));
            made = wrote(::pwrite(fd, junk.data(), n, 0), n);
            break;
        }
        case FileChange::Grown:
            made = wrote(::pwrite(fd, junk.data(), junk.size(), size), junk.size());
            break;
        }
        made = ::close(fd) == 0 && made;
    }).join();
    return made;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
        static_cast<std::streamsize>(bytes.size()));
}

// A read of the file, handed the progress it is to report to.
using ReadWithProgress =
    std::function<void(const std::function<bool(std::uint64_t done, std::uint64_t total)>&)>;

// Writes `bytes` to `path` and reads it, once for every change at each of three points of the
// read: when the progress has passed a tenth, half and nine tenths of the file. A copy over it
// writes `other`. `read` checks what each read gave.
inline void ReadWhileChanging(const std::filesystem::path& path,
    const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& other,
    const ReadWithProgress& read)
{
    for (const FileChange change : EveryFileChange()) {
        for (const double at : { 0.1, 0.5, 0.9 }) {
            SCOPED_TRACE(NameOf(change) + " at " + std::to_string(at));
            WriteBytes(path, bytes);
            AgeFile(path);
            bool changed = false;
            read([&](std::uint64_t done, std::uint64_t total) {
                if (!changed && done >= at * total) {
                    EXPECT_TRUE(ChangeFile(path, change, other));
                    changed = true;
                }
                return true;
            });
            EXPECT_TRUE(changed);
        }
    }
}

} // namespace testsupport
