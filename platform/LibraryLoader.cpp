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
    if (Folder().isEmpty())
        return QCoreApplication::applicationDirPath() + "/libs";
    return Folder();
}

std::unique_ptr<QLibrary> LoadLibraryByName(const QString& baseName)
{
    const QString path = QDir(LibrarySearchFolder()).filePath("lib" + baseName + ".so");
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load())
        return nullptr;
    return library;
}

} // namespace platform
