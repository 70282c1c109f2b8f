/*
 * Connects the download dialog to the analyser code through a host object: progress, messages and
 * the identity flow from the running download into the dialog, while the cancel state is read from
 * it. The run starts with the identity text cleared and an abort function placed in the dialog,
 * and ends with one callback that passes the result on.
 */
#include "app/DownloadAnalyserPath.h"

#include "app/AnalyserPath.h"
#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "platform/LibraryLoader.h"
#include "platform/TempFolder.h"

#include <QLabel>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSerialPort>

#include <memory>

namespace {

// Loaded at the first download and kept until the program ends.
QLibrary* AnalyserLibrary()
{
    // The static is initialised only once, so a failed load is not tried again: later downloads
    // get the same null pointer.
    static std::unique_ptr<QLibrary> library =
        platform::LoadLibraryByName(QStringLiteral("Drexo_Q5x"));
    return library.get();
}

class DialogHost : public analyser::AnalyserPathHost {
public:
    explicit DialogHost(TDialDescarga& dialog) : dialog_(dialog) { }

    void CloseOwnPort() override
    {
        // The port is released here so that it is not still held open by the dialog when the
        // analyser code wants it.
        if (dialog_.ComPort != nullptr && dialog_.ComPort->isOpen())
            dialog_.ComPort->close();
    }
    void ShowIdentityText(const QString& text) override
    {
        dialog_.IdText = text;
        dialog_.MensajeQ58->setText(text);
    }
    void SetIdentity(const QString& model, const QString& firmware) override
    {
        if (VP != nullptr) {
            VP->InstrumentIdentity[0] = model;
            VP->InstrumentIdentity[1] = firmware;
        }
    }
    void SetProgress(int percent) override { dialog_.BarraDescarga->setValue(percent); }
    void ShowLibraryError(const QString& text) override
    {
        dialog_.ShowMessage(text, TranslateText("Lumarix - DLL Error - "), QMessageBox::Critical);
    }
    void ShowMessage(const QString& text) override
    {
        dialog_.ShowMessage(text, {}, QMessageBox::Warning);
    }
    void SetInstrumentTypeText(const QString& text) override { dialog_.InstrumentTypeText = text; }
    void Note(const QString& text) override { dialog_.Memo->appendPlainText(text); }
    bool Cancelled() const override { return dialog_.AnalyserCancelled(); }
    void OpenAnalyserDownload(const QString& dataPath, const QString& screenPath, int mode) override
    {
        // The mode is stored even when no download handler is set.
        dialog_.AnalyserMode = mode;
        if (dialog_.OpenAnalyserDownload)
            dialog_.OpenAnalyserDownload(dataPath, screenPath, mode);
    }

private:
    TDialDescarga& dialog_;
};

} // namespace

void RunAnalyserPath(TDialDescarga& dialog, std::function<void(bool opened)> done)
{
    dialog.IdText.clear();
    dialog.AbortAnalyser = [] { analyser::AbortAnalyser(AnalyserLibrary()); };
    // The host lives until the road has ended, which may be after this returns.
    auto host = std::make_shared<DialogHost>(dialog);
    // The callback holds a copy of the shared pointer, which keeps the host alive after this
    // function returns. The dialog is held only by reference, so it must outlive the run.
    analyser::RunAnalyserPath(AnalyserLibrary(), dialog.PortName, platform::TempFolder::Path(),
        *host, [host, &dialog, done = std::move(done)](analyser::AnalyserPathResult result) {
            // Set before done is called, so that done can already read it; a result without an
            // error leaves the flag as it was.
            if (result.errorShown)
                dialog.AnalyserErrorShown = true;
            done(result.opened);
        });
}
