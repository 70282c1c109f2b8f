#pragma once
// Libraries loaded at run time by their bare name (the analyser library and the outside
// screen libraries) come only from the program's "libs" folder, never from the loader's
// search path, so a library of the same name elsewhere cannot stand in for ours.
#include <QLibrary>
#include <QString>

#include <memory>

namespace platform {

void SetLibrarySearchFolder(const QString& folder);
QString LibrarySearchFolder();

// The file a library of that bare name is loaded from: "lib<baseName>.so" of the search folder.
QString LibraryPath(const QString& baseName);

// The loaded library at LibraryPath(baseName), or null when it is missing or cannot be loaded.
std::unique_ptr<QLibrary> LoadLibraryByName(const QString& baseName);

} // namespace platform
