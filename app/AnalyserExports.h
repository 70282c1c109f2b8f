#pragma once
// The analyser library's exports as the program calls them, each looked up by name in the
// loaded library when it is needed; a missing library or export gives a null pointer.
#include "q5xlib/DrexoQ5x.h"

#include <QLibrary>
#include <QString>

namespace analyser {

template<class Function> Function Export(QLibrary* library, const char* name)
{
    return library != nullptr && library->isLoaded()
        ? reinterpret_cast<Function>(library->resolve(name))
        : nullptr;
}

// Linux has no COM numbers: the device path is bound to a port number of the library, and
// that number is passed. Returns the number, or -1 when the library cannot bind it.
int BindAnalyserPort(QLibrary* library, const QString& devicePath);

// Texts of the library's result codes as the download dialog shows them; a code without a
// line of its own shows its number.
QString AnalyserErrorText(int code);

} // namespace analyser
