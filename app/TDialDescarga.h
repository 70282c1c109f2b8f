#pragma once
// The download dialog: owns the serial port, the response timer, the identification and the
// running download protocol; finds the instrument on the selected port and hands a finished
// download to the main window. Every wait is a step of its one timer, never a nested loop.
#include "app/DownloadProtocolTable.h"
#include "instruments/ProtocoloIdent.h"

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

class TDialDescarga : public QDialog {
    Q_OBJECT
public:
    // Reads the remembered port and instrument type (a first start stores the defaults).
    explicit TDialDescarga(TVP& mainWindow);
    ~TDialDescarga() override;

    QProgressBar* BarraDescarga = nullptr;
    QTimer* RelojRespuesta = nullptr;
    QLabel* LabelDownloadComplete = nullptr;
    QLabel* LabelSelectArea = nullptr;
    QLabel* MensajeQ58 = nullptr;
    QPushButton *BotonYes = nullptr, *BotonYesErase = nullptr, *BotonNo = nullptr;
    QPushButton *BotonArea1 = nullptr, *BotonArea2 = nullptr, *BotonArea3 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* BotonCancel = nullptr;
    QSerialPort* ComPort = nullptr;

    int AnalyserMode = 0;
    QString InstrumentTypeText; // "Q5x", "6250", "6280", "6280USB" or "Drexo 582"
    bool AnalyserErrorShown = false;
    QString IdText;
    instruments::ProtocoloIdent Ident;
    instruments::Protocolo* CurrentProtocol = nullptr;
    QString PortName;

    // ---- Seams (the program's defaults; tests put their own in) ----
    std::vector<DownloadProtocolRow> DownloadProtocols;
    std::function<void(TDialDescarga&, std::function<void(bool opened)>)> AnalyserPath;
    // Opens the hand-over as a new log; 0 when the decoder refused it.
    std::function<int(const Configuration&)> OpenDownloadedLog;
    // Opens an analyser download (log store, current screen, mode index) as a new log.
    std::function<int(const QString& dataPath, const QString& screenPath, int mode)>
        OpenAnalyserDownload;
    std::function<void(const QString& text, const QString& caption, QMessageBox::Icon icon)>
        ShowMessage;
    // The main window takes input again after the dialog has closed.
    std::function<void()> OnMainWindowEnabled;
    // Set by the analyser road while the library works for it: asks the library to give up.
    std::function<void()> AbortAnalyser;

    // The Download command, after the dialog is shown.
    void IdentificarEquipo();

    // ---- Protocol callbacks ----
    void LogToMemo(const std::string& line);
    void ShowProgress(const std::int32_t* percent);
    void SendToPort(const std::string& text);
    void SetResponseTimer(bool enable, int milliseconds);
    void OnIdentified(int code);
    void OnDownloadFinished(int code);
    void OnMeasurementRestarted(int code);
    void OnEraseFinished(int code);
    void OnAreasOffered(bool area1, bool area2, bool area3);

    // ---- Buttons ----
    void BotonYesClick();
    void BotonYesEraseClick();
    void BotonNoClick();
    void BotonCancelClick();
    void BotonAreaClick(int area);

    // A timed step of the running protocol's own (its echo pauses): guarded, and the
    // protocol kept alive until it returns.
    void RunProtocolStep(const std::function<void()>& step);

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
    void ReadRegistry();
    void FormShow();
    void FormClose();
    void SelectProtocolByPort();
    void StartRecorderIdentification();
    void StartLoggerIdentification();
    void StartIdentification(void (instruments::ProtocoloIdent::*probe)());
    void DispatchIdentified(int code);
    // A log opened or an error shown ends the download; `notFound` runs when no analyser
    // answered.
    void TryAnalyserPath(std::function<void()> notFound);
    // The port closed and the main window given back.
    void FinishClose();
    void CreateDownloadProtocol(char code);
    void Attach(instruments::Protocolo& protocol, std::function<void(int)> onFinished);
    void HandOverDownload();
    void HideKeepMeasuringChoice();
    using RecorderCommand = std::function<void(instruments::Protocolo&)> DownloadProtocolRow::*;
    // A closing command of the recorder, `then` called when it ends; without the command the
    // measurement counts as not restarted.
    void RunRecorderCommand(RecorderCommand command, std::function<void(int)> then);
    void ShowKeepMeasuringChoice();
    const DownloadProtocolRow* RowFor(char code) const;

    bool OpenPort(const SerialLineSetup& line);
    void SetLine(const SerialLineSetup& line);
    void PurgePort();

    void ExcesoTiempo();
    void DatosSerieDisponiblesComPort();
    void IncorrectResponse();
    // The protocol lets go of the port and the timer; deleted once no call into it runs.
    void DropProtocol();
    // One timed step of the dialog on the response timer; replaces a pending one.
    void After(int milliseconds, std::function<void()> step);
    // Runs a handler; an error that escapes ends the download with the connection message.
    void Guarded(const std::function<void()>& handler);
    void Message(const QString& text, const QString& caption = {},
        QMessageBox::Icon icon = QMessageBox::Warning);
    void MessageAndClose(const char* textName);

    TVP& vp_;
    std::unique_ptr<instruments::Protocolo> download_;
    std::vector<std::unique_ptr<instruments::Protocolo>> retired_;
    std::function<void()> step_;
    int protocolCalls_ = 0; // calls into a protocol now running
    bool timerSetInTimeout_ = false;
    bool incorrectShown_ = false;
    bool closing_ = false;
    bool analyserRunning_ = false;
    bool cancelled_ = false;
};
