#pragma once

#include "q5xlib/DrexoQ5x.h"

#include <cstdio>
#include <memory>
#include <string>

namespace q5x {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Paths are the folder text with the name appended, so the folder ends with a separator.
// Folder plus name must stay below this many characters.
inline constexpr std::size_t kMaxPathLength = 200;

// False when the joined path would be kMaxPathLength characters or longer.
bool JoinPath(const char* folder, const char* name, std::string& path);

// A new output file for writing and reading back, never one that exists: 9 for an empty
// name or an existing file, 10 when it cannot be created (a path too long included).
Q5xErrorCode CreateOutputFile(const char* folder, const char* name, FilePtr& file);

// An existing regular file opened for reading; null when there is none or the path is too
// long.
FilePtr OpenInputFile(const char* folder, const char* name);

} // namespace q5x
