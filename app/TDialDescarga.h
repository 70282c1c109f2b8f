#pragma once
// The download dialog: finds the instrument on the selected port through its serial session,
// runs the download protocol of the instrument's row and hands a finished download to the
// main window. Every wait is a step of the session's one timer, never a nested loop.
#include "decoders/InstrumentDecoder.h"
#include "instruments/InstrumentTable.h"
#include "instruments/ProtocoloIdent.h"
#include "instruments/SerialSession.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSerialPort;
class QTimer;
class TVP;
struct Configuration;

class TDialDescarga : public QDialog, private instruments::DownloadSession {
    Q_OBJECT
public:
    // Reads the remembered port and instrument type (a first start stores the defaults).
    explicit TDialDescarga(TVP& mainWindow);
    ~TDialDescarga() override;

    QProgressBar* BarraDescarga = nullptr;
    QLabel* LabelDownloadComplete = nullptr;
    // Above the question when the download went without memory blocks: which, and that the
    // recorder still holds them.
    QLabel* LabelBlocksMissing = nullptr;
    QLabel* LabelSelectArea = nullptr;
    QLabel* MensajeQ58 = nullptr;
    QPushButton *BotonYes = nullptr, *BotonYesErase = nullptr, *BotonNo = nullptr;
    QPushButton *BotonArea1 = nullptr, *BotonArea2 = nullptr, *BotonArea3 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* BotonCancel = nullptr;
    QSerialPort* ComPort = nullptr; // the session's
    QTimer* RelojRespuesta = nullptr; // the session's response timer

    int AnalyserMode = 0;
    QString InstrumentTypeText; // "Q5x", "6250", "6280", "6280USB" or "Drexo 582"
    bool AnalyserErrorShown = false;
    QString IdText;
    instruments::ProtocoloIdent Ident;
    QString PortName;

    // ---- Seams (the program's defaults; tests put their own in) ----
    std::vector<instruments::InstrumentRow> Instruments;
    std::function<void(TDialDescarga&, std::function<void(bool opened)>)> AnalyserPath;
    // Opens the downloaded image as a new log; 0 when the decoder refused it. The image lives
    // only through the call.
    std::function<int(const Configuration&, const decoders::DownloadImage& image)>
        OpenDownloadedLog;
    // Opens an analyser download (log store, current screen, mode index) as a new log.
    std::function<int(const QString& dataPath, const QString& screenPath, int mode)>
        OpenAnalyserDownload;
    std::function<void(const QString& text, const QString& caption, QMessageBox::Icon icon)>
        ShowMessage;
    // The main window takes input again after the dialog has closed.
    std::function<void()> OnMainWindowEnabled;
    // Set by the analyser road while the library works for it: asks the library to give up.
    std::function<void()> AbortAnalyser;

    // The port, the response timer, the running protocol and the waits.
    instruments::SerialSession& Session() { return *session_; }

    // The Download command, after the dialog is shown.
    void IdentificarEquipo();

    // ---- Protocol callbacks ----
    void LogToMemo(const QString& line);
    void ShowProgress(const std::int32_t* percent);
    void OnIdentified(int code);
    void OnDownloadFinished(int code);
    void OnMeasurementRestarted(int code);
    void OnEraseFinished(int code);

    // ---- Buttons ----
    void BotonYesClick();
    void BotonYesEraseClick();
    void BotonNoClick();
    void BotonCancelClick();
    void BotonAreaClick(int area);

    // The port of the selected entry as a device path ("COMn" is /dev/ttyS(n-1)).
    QString SelectedPortName() const;
    // A text of the program's text table, in the user's language.
    QString Text(const char* name) const;
    // True from the close until the port is closed and the main window enabled again; after
    // a cancel of the analyser road, until the library has returned.
    bool Closing() const { return closing_; }
    // The user closed the dialog while the analyser road ran: it opens no log.
    bool AnalyserCancelled() const { return cancelled_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // ---- What the download protocols may ask ----
    void RunStep(const std::function<void()>& step) override;
    void SetIdentity(instruments::IdentityText which, const std::string& text) override;
    void OfferAreas(bool area1, bool area2, bool area3) override;
    void Tell(const char* textName) override;

    void ReadRegistry();
    void FormShow();
    void FormClose();
    void SelectProtocolByPort();
    void StartIdentification(instruments::Probe probe);
    void DispatchIdentified(const instruments::Identification& found);
    // A log opened or an error shown ends the download; `notFound` runs when no analyser
    // answered.
    void TryAnalyserPath(std::function<void()> notFound);
    // The port closed and the main window given back.
    void FinishClose();
    void CreateDownloadProtocol(const instruments::InstrumentRow& row);
    void HandOverDownload();
    void HideKeepMeasuringChoice();
    // Widens the bar to show `text` on one line; the dialog grows with it.
    void FitBarTo(const QString& text);
    using RecorderCommand = std::function<void(instruments::Protocolo&)> instruments::InstrumentRow::*;
    // A closing command of the instrument, `then` called when it ends; without the command
    // the measurement counts as not restarted.
    void RunRecorderCommand(RecorderCommand command, std::function<void(int)> then);
    // `lacking`: what the download went without, said with the question.
    void ShowKeepMeasuringChoice(const std::string& lacking);

    bool OpenPort(const instruments::SerialLineSetup& line);
    void IncorrectResponse();
    void DismissIncorrectResponse();
    // Runs a handler; an error that escapes ends the download with the connection message.
    void Guarded(const std::function<void()>& handler);
    void Message(const QString& text, const QString& caption = {},
        QMessageBox::Icon icon = QMessageBox::Warning);
    void MessageAndClose(const char* textName);

    TVP& vp_;
    instruments::SerialSession* session_;
    const instruments::InstrumentRow* running_ = nullptr; // the row whose download runs
    bool incorrectShown_ = false;
    bool closing_ = false;
    bool analyserRunning_ = false;
    bool cancelled_ = false;
    bool told_ = false; // the running download has shown its own box
};
