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
    // A line of the dialog's memo saying what the road is trying.
    virtual void Note(const QString& /*text*/) { }
    // The user cancelled: the road stops at its next step, says nothing more and opens
    // nothing. The host asks the library to abort its running call (AbortAnalyser).
    virtual bool Cancelled() const { return false; }
    virtual void OpenAnalyserDownload(
        const QString& dataPath, const QString& screenPath, int mode) = 0;
};

struct AnalyserPathResult {
    bool opened = false;
    // An error box was shown: the dialog's later "no instrument" message is suppressed.
    bool errorShown = false;
};

inline constexpr int kAnalyserRate = 57600;

// devicePath: the serial device of the chosen port entry. Every blocking library call (the
// rate search alone takes up to 16 s) runs on a worker while the event loop turns; `done` is
// called from the event loop once the library has returned from its last call, or at once
// when the road ends before any. The host must outlive the call to `done`.
void RunAnalyserPath(QLibrary* library, const QString& devicePath, const QString& tempFolder,
    AnalyserPathHost& host, std::function<void(AnalyserPathResult)> done);

// From the event loop, while the road runs: the library's running call gives up within about
// a second. Nothing when the library lacks the export.
void AbortAnalyser(QLibrary* library);

// model;firmware;rest: the model and firmware texts.
std::array<QString, 2> SplitIdentity(const QString& idText);

} // namespace analyser
