/*
 * Sorts the reasons a log cannot be opened and puts each into words. A path goes through stat: its
 * file type decides when that succeeds, errno when it fails. A caller whose own open or mapping
 * failed starts from the error number instead, and the path is then consulted only where the
 * number alone leaves the reason open. The resulting OpenFailure is plain data, turned into text
 * on request.
 */
#include "logfile/OpenRefusal.h"

#include "logfile/FileAccess.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <cerrno>
#include <sys/stat.h>

namespace logfile {

OpenFailure RefusalOfPath(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return RefusalOfError(path, errno);
    return RefusalOfFileType(info.st_mode);
}

OpenFailure RefusalOfFileType(unsigned mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return { OpenRefusal::Folder };
    if (S_ISFIFO(mode))
        return { OpenRefusal::Pipe };
    if (S_ISSOCK(mode))
        return { OpenRefusal::Socket };
    return { OpenRefusal::Device };
}

OpenFailure RefusalOfError(const std::filesystem::path& path, int error)
{
    switch (error) {
    case ENOENT: {
        struct stat link { };
        // stat and open follow links, so both give ENOENT for a link whose file is gone. lstat
        // looks at the link itself: if it finds one, the name exists and only its file is missing.
        const bool dangling = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        return { dangling ? OpenRefusal::DanglingLink : OpenRefusal::Missing };
    }
    case EACCES:
    case EPERM:
        return { OpenRefusal::NoPermission };
    case EISDIR:
        return { OpenRefusal::Folder };
    case ENXIO: // what opening a socket gives
        // Looks at the file type to name the socket or device. A regular file gives no refusal,
        // which tests false, and the error number is then reported as it came.
        if (const OpenFailure type = RefusalOfPath(path))
            return type;
        return { OpenRefusal::System, error };
    case ENOMEM:
        return { OpenRefusal::OutOfMemory };
    default:
        return { OpenRefusal::System, error };
    }
}

std::string OpenRefusalText(const OpenFailure& failure)
{
    switch (failure.refusal) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::Missing:
        return texts::Catalogue(N_("The file does not exist."));
    case OpenRefusal::DanglingLink:
        return texts::Catalogue(N_("It is a link to a file that does not exist."));
    case OpenRefusal::NoPermission:
        return texts::Catalogue(N_("You have no permission to read it."));
    case OpenRefusal::Folder:
        return texts::Catalogue(N_("It is a folder, not a log file."));
    case OpenRefusal::Pipe:
        return texts::Catalogue(N_("It is a pipe, not a log file."));
    case OpenRefusal::Device:
        return texts::Catalogue(N_("It is a device, not a log file."));
    case OpenRefusal::Socket:
        return texts::Catalogue(N_("It is a socket, not a log file."));
    case OpenRefusal::OutOfMemory:
        return texts::Catalogue(N_("There is not enough memory to open a log of this size."));
    case OpenRefusal::System:
        return SystemErrorText(failure.error);
    }
    return {};
}

std::string ChangedWhileReadText()
{
    return texts::Catalogue(N_("It changed while it was being read: another program cut it or "
                               "wrote to it. Open it again once it is complete."));
}

} // namespace logfile
