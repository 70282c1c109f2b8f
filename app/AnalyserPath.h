#pragma once
// The download dialog's road for a Q5x analyser: find it on the chosen port, connect,
// download with its screens on a worker, and hand the files to the main window.
#include <QString>

#include <array>
#include <functional>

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

// devicePath: the serial device of the chosen port entry. Finding and connecting block the
// caller (the library answers within seconds); the download runs on a worker, and `done`
// is called from the event loop when it has ended, or at once when the road ends earlier.
// The host must outlive the call to `done`.
void RunAnalyserPath(QLibrary* library, const QString& devicePath, const QString& tempFolder,
    AnalyserPathHost& host, std::function<void(AnalyserPathResult)> done);

// model;firmware;rest: the model and firmware texts.
std::array<QString, 2> SplitIdentity(const QString& idText);

} // namespace analyser
