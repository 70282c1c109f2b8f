#pragma once
// Why a file named as a log is not opened for reading, and what the user reads about it: in the
// program's words, the system's own only for an error no other words fit.
#include <cstdint>
#include <filesystem>
#include <string>

namespace logfile {

enum class OpenRefusal : std::uint8_t {
    None,
    Missing,
    DanglingLink, // a symbolic link whose file does not exist
    NoPermission,
    Folder,
    Pipe, // opening one would wait for a writer
    Device,
    Socket,
    OutOfMemory, // the file does not fit into the memory this process may take
    System, // any other error
};

struct OpenFailure {
    OpenRefusal refusal = OpenRefusal::None;
    int error = 0; // the system's error number, for OpenRefusal::System
    explicit operator bool() const { return refusal != OpenRefusal::None; }
};

// Why `path` is no regular file to read, found without opening it; none for one that may be.
OpenFailure RefusalOfPath(const std::filesystem::path& path);
// The refusal for a file of this type (st_mode); none for a regular file.
OpenFailure RefusalOfFileType(unsigned mode);
// The refusal for an error number from opening or mapping `path`.
OpenFailure RefusalOfError(const std::filesystem::path& path, int error);

// "It is a pipe, not a log file.", from the catalogue.
std::string OpenRefusalText(const OpenFailure& failure);
// Said of a file that changed while it was read, from the catalogue.
std::string ChangedWhileReadText();

} // namespace logfile
