#include "platform/TempFolder.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString UserName()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(getuid());
}

QString UserFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/Drexo-" + UserName();
}

// The folder is ours only when it is a real directory (not a link) owned by this user; in
// a shared /tmp anybody could have put something else there first.
bool IsOwnDirectory(const QByteArray& path)
{
    struct stat info { };
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

bool MakeOwnDirectory(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (!IsOwnDirectory(native))
        return false;
    return chmod(native.constData(), 0700) == 0;
}

} // namespace

QString TempFolder::Path()
{
    return UserFolder() + "/LumarixDB/";
}

bool TempFolder::Recreate()
{
    Remove();
    return MakeOwnDirectory(UserFolder()) && MakeOwnDirectory(Path().chopped(1));
}

void TempFolder::Remove()
{
    if (!IsOwnDirectory(QFile::encodeName(UserFolder())))
        return;
    // Without the trailing '/': "link/" would resolve a link in place of the folder. remove_all
    // removes links themselves and does not descend through them.
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(Path().chopped(1)).toStdString(), ignored);
    // The user folder goes with it, unless something else was put there.
    rmdir(QFile::encodeName(UserFolder()).constData());
}

} // namespace platform
