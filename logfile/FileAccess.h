#pragma once

#include "logfile/ScratchLedger.h"
#include "model/RecordListStore.h"
#include "model/RecordReadError.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// Checked file access for the log readers and writers, and names of scratch files.

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file with an fopen mode. On failure, and for an empty file opened for reading, writes
// the reason and the path to standard error and returns null; it never throws.
FilePtr CheckedOpen(const std::filesystem::path& path, const char* mode);

// Reads count elements of elementSize bytes. Throws RecordReadError (the readers let it end the
// read) when the stream is already at its end or in error, and when fewer elements arrive unless
// allowShortRead.
std::size_t CheckedRead(void* buffer, std::size_t elementSize, std::size_t count, std::FILE* stream,
    bool allowShortRead = false);

bool RemoveFile(const std::filesystem::path& path);
bool FileReadable(const std::filesystem::path& path);

// The folder of the running program followed by relative.
std::filesystem::path ExeRelativePath(const std::filesystem::path& relative);

// prefix + "-" + a millisecond tick count + "." + suffix; never the same name twice in one run.
std::string UniqueFileName(const std::string& prefix, const std::string& suffix);

// Where saving to `target` writes: a symbolic link is followed to the file it names, so the
// link stays a link and its file gets the log; one that names no file yet makes it there.
std::filesystem::path SaveDestination(const std::filesystem::path& target);

// Why saving to `destination` failed, from the error number of the call that failed and what
// the file and its folder are now.
SaveProblem SaveProblemOf(const std::filesystem::path& destination, int error);

// The detail of a failed save for the user: the system's own words for `error`.
std::string SystemErrorText(int error);

// An existing file that the user has made read-only is not replaced, even by a user (the
// superuser) whom the permissions would not stop.
bool ReplaceRefused(const std::filesystem::path& destination);

// A private scratch file in the folder of `destination`, named after it and within the
// folder's limit on name length, leaving `reserve` bytes for names its user derives from it;
// fd is negative when none could be made.
struct ScratchFile {
    int fd = -1;
    std::filesystem::path path;
    std::filesystem::path destination; // what the save replaces, links followed
    int error = 0; // why there is none
    logfile::ScratchLedgerEntry ledger; // kept by the save until it ends
};
// Scratch files of `destination` that a save killed before this run left behind (those of a
// save still running elsewhere are newer) are removed first, with the journals named after them.
ScratchFile CreateScratchBeside(const std::filesystem::path& destination, std::size_t reserve = 0);

// The start of every save to `target`: its destination (SaveDestination) and a scratch file
// beside it; none for a read-only file (EACCES) or a loop of links (ELOOP).
ScratchFile BeginScratchSave(const std::filesystem::path& target, std::size_t reserve = 0);
