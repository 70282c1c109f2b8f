/*
 * Loads libraries by full path from one folder, which is state shared by the whole process: set it
 * before the first load that needs it.
 */
#include "platform/LibraryLoader.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {
QString& Folder()
{
    static QString folder;
    return folder;
}
} // namespace

void SetLibrarySearchFolder(const QString& folder)
{
    Folder() = folder;
}

QString LibrarySearchFolder()
{
    // Empty means unset; the default needs the application object to exist already.
    if (Folder().isEmpty())
        return QCoreApplication::applicationDirPath() + "/libs";
    return Folder();
}

QString LibraryPath(const QString& baseName)
{
    return QDir(LibrarySearchFolder()).filePath("lib" + baseName + ".so");
}

std::unique_ptr<QLibrary> LoadLibraryByName(const QString& baseName)
{
    auto library = std::make_unique<QLibrary>(LibraryPath(baseName));
    if (!library->load())
        return nullptr;
    return library;
}

} // namespace platform
