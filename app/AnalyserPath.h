#pragma once
// The download dialog's road for a Q5x analyser: find it on the chosen port, connect,
// download with its screens on a worker, and hand the files to the main window.
#include <QString>

#include <array>

class QLibrary;

namespace analyser {

// What the road needs of the dialog and the main window.
class AnalyserPathHost {
public:
    virtual ~AnalyserPathHost() = default;
    // The dialog's own port is closed: the library opens the device itself.
    virtual void CloseOwnPort() { }
    virtual void ShowIdentityText(const QString& /*text*/) { }
    virtual void SetIdentity(const QString& /*model*/, const QString& /*firmware*/) { }
    virtual void SetProgress(int /*percent*/) { }
    // An error box under the caption "Lumarix - DLL Error - ".
    virtual void ShowLibraryError(const QString& text) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void SetInstrumentTypeText(const QString& /*text*/) { }
    virtual void CloseDialog() { }
    virtual void OpenAnalyserDownload(
        const QString& dataPath, const QString& screenPath, int mode) = 0;
};

struct AnalyserPathResult {
    bool opened = false;
    // An error box was shown: the dialog's later "no instrument" message is suppressed.
    bool errorShown = false;
};

inline constexpr int kAnalyserRate = 57600;

// devicePath: the serial device of the chosen port entry.
AnalyserPathResult RunAnalyserPath(QLibrary* library, const QString& devicePath,
    const QString& tempFolder, AnalyserPathHost& host);

// model;firmware;rest: the model and firmware texts.
std::array<QString, 2> SplitIdentity(const QString& idText);

} // namespace analyser
