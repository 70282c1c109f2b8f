/*
 * Joins folder and name into a path and opens files there, with ownership passing to a FilePtr:
 * CreateOutputFile makes only new files, and OpenInputFile accepts only regular ones.
 */
#include "q5xlib/LibraryFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q5x {

bool JoinPath(const char* folder, const char* name, std::string& path)
{
    std::size_t folderLength = folder != nullptr ? std::strlen(folder) : 0;
    std::size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    // The longest path accepted is therefore 199 characters; on refusal `path` is left as it was.
    if (folderLength + nameLength >= kMaxPathLength)
        return false;
    path.assign(folder != nullptr ? folder : "");
    path.append(name != nullptr ? name : "");
    return true;
}

Q5xErrorCode CreateOutputFile(const char* folder, const char* name, FilePtr& file)
{
    if (name == nullptr || *name == 0)
        return Q5X_NAME_EMPTY_OR_FILE_EXISTS;
    std::string path;
    if (!JoinPath(folder, name, path))
        return Q5X_CANNOT_CREATE_FILE;
    // O_EXCL makes the test for an existing file and the creation one step, so an existing file
    // can never be overwritten.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? Q5X_NAME_EMPTY_OR_FILE_EXISTS : Q5X_CANNOT_CREATE_FILE;
    file.reset(::fdopen(fd, "w+b"));
    // The stream owns the descriptor only once fdopen succeeds; until then it must be closed by
    // hand.
    if (!file) {
        ::close(fd);
        return Q5X_CANNOT_CREATE_FILE;
    }
    return Q5X_OK;
}

FilePtr OpenInputFile(const char* folder, const char* name)
{
    std::string path;
    if (!JoinPath(folder, name, path))
        return nullptr;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    struct stat info { };
    // On Linux, fopen can open a directory for reading, so the kind of file is checked on the open
    // stream.
    if (file && (::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)))
        file.reset();
    return file;
}

} // namespace q5x
