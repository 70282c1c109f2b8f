#include "app/TDialDescarga.h"

#include "app/DownloadAnalyserPath.h"
#include "app/PortSelector.h"
#include "app/ProgramInfo.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"

#include "instruments/Protocolo6280.h"
#include "model/Configuration.h"
#include "model/DateTime.h"
#include "platform/SerialPortList.h"
#include "platform/SettingsStore.h"
#include "platform/core/Windows1252.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr SerialLineSetup RecorderProbeLine { 500000, true };
constexpr SerialLineSetup LoggerProbeLine { 115200, false };
constexpr int DefaultTimeoutMs = 1000;
constexpr int IdentifiedWaitMs = 200;
constexpr int RestartedWaitMs = 500;
constexpr int CloseWaitMs = 1000;

QString FromInstrument(const std::string& text)
{
    return QString::fromStdString(platform::windows1252ToUtf8(text));
}

// Keeps count of the calls into a protocol that are running, so that a protocol dropped
// from inside one of them is deleted only after the outermost has returned.
class ProtocolCall {
public:
    ProtocolCall(int& depth, std::vector<std::unique_ptr<instruments::Protocolo>>& retired)
        : depth_(depth), retired_(retired)
    {
        ++depth_;
    }
    ~ProtocolCall()
    {
        if (--depth_ == 0)
            retired_.clear();
    }
    ProtocolCall(const ProtocolCall&) = delete;
    ProtocolCall& operator=(const ProtocolCall&) = delete;

private:
    int& depth_;
    std::vector<std::unique_ptr<instruments::Protocolo>>& retired_;
};

} // namespace

TDialDescarga::TDialDescarga(TVP& mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      DownloadProtocols(DownloadProtocolTable()), AnalyserPath(RunAnalyserPath),
      ShowMessage([](const QString& text, const QString& caption, QMessageBox::Icon icon) {
          ShowMessageBox(text, caption, icon);
      }),
      vp_(mainWindow)
{
    setObjectName(QStringLiteral("DialDescarga"));
    setWindowTitle(TranslateText("Download"));
    setWindowModality(Qt::ApplicationModal);

    BarraDescarga = new QProgressBar(this);
    BarraDescarga->setRange(0, 100);
    MensajeQ58 = new QLabel(this);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setMinimumSize(420, 180);

    LabelDownloadComplete = new QLabel(TranslateText("Download complete. Keep measuring?"), this);
    BotonYes = new QPushButton(TranslateText("Yes"), this);
    BotonYesErase = new QPushButton(TranslateText("Yes, and erase memory"), this);
    BotonNo = new QPushButton(TranslateText("No"), this);
    LabelSelectArea = new QLabel(TranslateText("Select recording area"), this);
    BotonArea1 = new QPushButton(TranslateText("Area 1"), this);
    BotonArea2 = new QPushButton(TranslateText("Area 2"), this);
    BotonArea3 = new QPushButton(TranslateText("Area 3"), this);
    BotonCancel = new QPushButton(TranslateText("Cancel"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BarraDescarga);
    layout->addWidget(MensajeQ58);
    layout->addWidget(LabelDownloadComplete);
    auto* answers = new QHBoxLayout;
    for (QPushButton* button : { BotonYes, BotonYesErase, BotonNo })
        answers->addWidget(button);
    layout->addLayout(answers);
    layout->addWidget(LabelSelectArea);
    auto* areas = new QHBoxLayout;
    for (QPushButton* button : { BotonArea1, BotonArea2, BotonArea3 })
        areas->addWidget(button);
    layout->addLayout(areas);
    layout->addWidget(Memo);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BotonCancel);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    HideKeepMeasuringChoice();
    for (QWidget* area :
        std::initializer_list<QWidget*> { LabelSelectArea, BotonArea1, BotonArea2, BotonArea3 })
        area->hide();

    RelojRespuesta = new QTimer(this);
    RelojRespuesta->setTimerType(Qt::PreciseTimer);
    RelojRespuesta->setInterval(2000);
    connect(RelojRespuesta, &QTimer::timeout, this, &TDialDescarga::ExcesoTiempo);

    ComPort = new QSerialPort(this);
    connect(ComPort, &QSerialPort::readyRead, this, &TDialDescarga::DatosSerieDisponiblesComPort);

    connect(
        BotonYes, &QPushButton::clicked, this, [this] { Guarded([this] { BotonYesClick(); }); });
    connect(BotonYesErase, &QPushButton::clicked, this,
        [this] { Guarded([this] { BotonYesEraseClick(); }); });
    connect(BotonNo, &QPushButton::clicked, this, [this] { Guarded([this] { BotonNoClick(); }); });
    connect(BotonCancel, &QPushButton::clicked, this,
        [this] { Guarded([this] { BotonCancelClick(); }); });
    int area = 1;
    for (QPushButton* button : { BotonArea1, BotonArea2, BotonArea3 })
        connect(button, &QPushButton::clicked, this,
            [this, n = area++] { Guarded([this, n] { BotonAreaClick(n); }); });

    Ident.OnIdentity = [this](instruments::IdentityText which, const std::string& text) {
        vp_.InstrumentIdentity[static_cast<std::size_t>(which)] = FromInstrument(text);
    };
    Ident.OnIncorrectResponse = [this] { IncorrectResponse(); };

    ReadRegistry();
}

TDialDescarga::~TDialDescarga()
{
    if (CurrentProtocol)
        CurrentProtocol->DetachCallbacks();
}

QString TDialDescarga::Text(const char* name) const
{
    return vp_.Text(name);
}

void TDialDescarga::ReadRegistry()
{
    auto settings = platform::OpenSettings();
    if (!settings->contains(platform::InstrumentTypeValue)) {
        vp_.SelectorPserie->setCurrentIndex(vp_.SelectorPserie->count() > 0 ? 0 : -1);
        InstrumentTypeText = QStringLiteral("Q5x");
        settings->setValue(platform::SerialPortValue, 0);
        settings->setValue(platform::InstrumentTypeValue, InstrumentTypeText);
        return;
    }
    vp_.SelectorPserie->setCurrentIndex(settings->value(platform::SerialPortValue, 0).toInt());
    vp_.UpdateRecorderCommands();
    InstrumentTypeText = settings->value(platform::InstrumentTypeValue).toString();
}

// ---- Showing and closing ----

void TDialDescarga::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

void TDialDescarga::FormShow()
{
    // Shown over the middle of the main window, whose modal dialog it is.
    adjustSize();
    move(vp_.frameGeometry().center() - QPoint(width() / 2, height() / 2));
    AnalyserErrorShown = false;
    cancelled_ = false;
    PortName = SelectedPortName();
    BarraDescarga->setValue(0);
    Memo->clear();
    BotonCancel->setText(Text("CadenaCancel"));
    BotonCancel->show();
}

void TDialDescarga::closeEvent(QCloseEvent* event)
{
    Guarded([this] { FormClose(); });
    event->accept();
}

void TDialDescarga::reject()
{
    close();
}

void TDialDescarga::FormClose()
{
    if (closing_)
        return;
    SetResponseTimer(false, DefaultTimeoutMs);
    {
        auto settings = platform::OpenSettings();
        settings->setValue(platform::SerialPortValue, vp_.SelectorPserie->currentIndex());
        settings->setValue(platform::InstrumentTypeValue, InstrumentTypeText);
    }
    DropProtocol();
    HideKeepMeasuringChoice();
    closing_ = true;
    if (analyserRunning_) {
        // The library holds the port until its call returns: the main window, and with it
        // the port, stays out of reach until then.
        cancelled_ = true;
        if (AbortAnalyser)
            AbortAnalyser();
        return;
    }
    if (!ComPort->isOpen()) {
        FinishClose();
        return;
    }
    // The instrument may still be answering: let it finish before the line goes.
    PurgePort();
    After(CloseWaitMs, [this] { FinishClose(); });
}

void TDialDescarga::FinishClose()
{
    if (ComPort->isOpen())
        ComPort->close();
    closing_ = false;
    vp_.SetWindowEnabled(true);
    if (OnMainWindowEnabled)
        OnMainWindowEnabled();
}

QString TDialDescarga::SelectedPortName() const
{
    return platform::SerialDevicePath(vp_.PortDeviceName(vp_.SelectorPserie->currentIndex()));
}

// ---- Choosing the way to the instrument ----

void TDialDescarga::IdentificarEquipo()
{
    Guarded([this] {
        IdText.clear();
        incorrectShown_ = false;
        SelectProtocolByPort();
    });
}

void TDialDescarga::SelectProtocolByPort()
{
    const QString selected = vp_.SelectorPserie->currentText();
    if (selected.isEmpty()) {
        MessageAndClose("CadenaSelectSerial");
    } else if (selected == QLatin1String("DREXO 582")) {
        OnIdentified('3');
    } else if (vp_.IsRecorderEntry(vp_.SelectorPserie->currentIndex())) {
        StartRecorderIdentification();
    } else if (selected == QLatin1String("DREXO 6280") ||
        InstrumentTypeText == QLatin1String("6280")) {
        StartLoggerIdentification();
    } else {
        TryAnalyserPath([this] { StartLoggerIdentification(); });
    }
}

void TDialDescarga::TryAnalyserPath(std::function<void()> notFound)
{
    analyserRunning_ = true;
    AnalyserPath(*this, [this, notFound = std::move(notFound)](bool opened) {
        Guarded([&] {
            analyserRunning_ = false;
            AbortAnalyser = nullptr;
            if (cancelled_) {
                if (closing_)
                    FinishClose();
                return;
            }
            // An analyser that answered and then failed has had its box: no other probe
            // goes to it.
            if (opened || AnalyserErrorShown)
                close();
            else
                notFound();
        });
    });
}

void TDialDescarga::StartRecorderIdentification()
{
    PurgePort();
    if (!OpenPort(RecorderProbeLine)) {
        BotonCancel->show();
        MessageAndClose("CadenaErrorWhilePort");
        return;
    }
    StartIdentification(&instruments::ProtocoloIdent::ProbeRecorder);
}

void TDialDescarga::StartLoggerIdentification()
{
    if (!OpenPort(LoggerProbeLine)) {
        BotonCancel->show();
        MessageAndClose("CadenaErrorWhilePort");
        return;
    }
    PurgePort();
    StartIdentification(&instruments::ProtocoloIdent::ProbeLogger);
}

void TDialDescarga::StartIdentification(void (instruments::ProtocoloIdent::*probe)())
{
    Attach(Ident, [this](int code) { OnIdentified(code); });
    Ident.RestartCount = 0;
    ProtocolCall call(protocolCalls_, retired_);
    (Ident.*probe)();
}

void TDialDescarga::Attach(instruments::Protocolo& protocol, std::function<void(int)> onFinished)
{
    CurrentProtocol = &protocol;
    protocol.ResetReceive();
    instruments::ResetProtocol(
        protocol, [this](const std::string& line) { LogToMemo(line); },
        [this](const std::int32_t* percent) { ShowProgress(percent); },
        [this](const std::string& text) { SendToPort(text); });
    protocol.OnTimer = [this](bool enable, int ms) { SetResponseTimer(enable, ms); };
    protocol.OnFinished = std::move(onFinished);
}

void TDialDescarga::IncorrectResponse()
{
    LogToMemo(Text("T_IncorrectResponse").toStdString());
    if (incorrectShown_)
        return;
    incorrectShown_ = true;
    // Shown from the event loop: a modal box must not run inside the protocol's handler.
    QTimer::singleShot(0, this, [this] { Message(Text("T_IncorrectResponse")); });
}

// ---- After the identification ----

void TDialDescarga::OnIdentified(int code)
{
    SetResponseTimer(false, DefaultTimeoutMs);
    DropProtocol();
    After(IdentifiedWaitMs, [this, code] { DispatchIdentified(code); });
}

void TDialDescarga::DispatchIdentified(int code)
{
    switch (code) {
    case '1':
        InstrumentTypeText = QStringLiteral("6250");
        CreateDownloadProtocol('1');
        return;
    case '3':
        InstrumentTypeText = QStringLiteral("Drexo 582");
        CreateDownloadProtocol('3');
        return;
    case 'F':
        InstrumentTypeText = vp_.SelectorPserie->currentText() == QLatin1String("DREXO 6280")
            ? QStringLiteral("6280USB")
            : QStringLiteral("6280");
        CreateDownloadProtocol('F');
        return;
    case 'L':
        MessageAndClose("CadenaPleaseSetThe");
        return;
    // 't' and 's' are recognised recorders too, whose protocol the program does not have.
    case 'A':
    case 'D':
    case 'H':
    case 'N':
    case 'P':
    case 'Q':
    case 'R':
    case 'T':
    case 'a':
    case 'q':
    case 't':
    case 's':
        MessageAndClose("CadenaInstrNotSupp");
        return;
    case 'X':
        // The box is the dialog's modal child: a disabled dialog would disable it too.
        Message(MainWindowTitle() + Text("CadenaFW6280_1") + QLatin1Char('\n') +
                Text("CadenaFW6280_2") + QLatin1Char('\n') + Text("CadenaFW6280_3"),
            QStringLiteral("Lumarix"), QMessageBox::Critical);
        if (ComPort->isOpen())
            ComPort->close();
        DropProtocol();
        close();
        return;
    default:
        break;
    }
    const auto nothingFound = [this] {
        Message(Text("CadenaNoInstrDetected"), {}, QMessageBox::Critical);
        close();
    };
    if (InstrumentTypeText == QLatin1String("6280")) {
        TryAnalyserPath(nothingFound);
        return;
    }
    if (AnalyserErrorShown)
        close();
    else
        nothingFound();
}

const DownloadProtocolRow* TDialDescarga::RowFor(char code) const
{
    for (const DownloadProtocolRow& row : DownloadProtocols)
        if (row.code == code)
            return &row;
    return nullptr;
}

void TDialDescarga::CreateDownloadProtocol(char code)
{
    const DownloadProtocolRow* row = RowFor(code);
    if (!row) {
        MessageAndClose("CadenaInstrNotSupp");
        return;
    }
    if (row->line) {
        PurgePort();
        if (!OpenPort(*row->line)) {
            BotonCancel->show();
            MessageAndClose("CadenaErrorWhilePort");
            return;
        }
    }
    if (row->logLine)
        LogToMemo(row->logLine);
    download_ = row->create(*this);
    Attach(*download_, [this](int finished) { OnDownloadFinished(finished); });
    ProtocolCall call(protocolCalls_, retired_);
    download_->Start();
}

namespace {

// A code as the log shows it: an instrument's letter, or the number of a failure (0 and the
// protocols' own codes are not printable).
std::string CodeText(int code)
{
    if (code > ' ' && code < 0x7F)
        return std::string(1, static_cast<char>(code));
    return std::to_string(code);
}

QString LoggerFailureText(int code)
{
    using instruments::Protocolo6280;
    if (code == Protocolo6280::FinishedUnknownLayout)
        return TranslateText(
            "The logger recorded in a mode this program cannot read; nothing was downloaded.");
    if (code == Protocolo6280::FinishedDamagedDirectory)
        return TranslateText("The logger's memory directory is damaged; nothing was downloaded.");
    return TranslateText(
        "The logger does not send every record its memory directory lists; nothing was "
        "downloaded.");
}

} // namespace

void TDialDescarga::OnDownloadFinished(int code)
{
    const bool complete = code == '3' || code == 'F' || code == '1' || code == 'S';
    LogToMemo(std::string(complete ? "Download complete" : "Download ended") +
        ". Received Code=" + CodeText(code));
    SetResponseTimer(false, 1);
    const auto copyIdentity = [this] {
        Configuration& config = download_->Config;
        config.model = vp_.InstrumentIdentity[0].toStdString();
        config.firmware = vp_.InstrumentIdentity[1].toStdString();
        config.serialNumber = vp_.InstrumentIdentity[2].toStdString();
    };
    switch (code) {
    case 0:
        DropProtocol();
        MessageAndClose("CadenaConnectionBroke");
        return;
    // The logger's decoder, widget-free, reads the identity from the configuration too.
    case '3':
    case 'F':
        copyIdentity();
        HandOverDownload();
        DropProtocol();
        close();
        return;
    case instruments::Protocolo6280::FinishedBusy:
        DropProtocol();
        MessageAndClose("CadenaPleaseSetThe");
        return;
    case instruments::Protocolo6280::FinishedUnknownLayout:
    case instruments::Protocolo6280::FinishedDamagedDirectory:
    case instruments::Protocolo6280::FinishedPieceMissing:
        DropProtocol();
        Message(LoggerFailureText(code));
        close();
        return;
    case '1':
    case 'S':
        ShowKeepMeasuringChoice();
        copyIdentity();
        return;
    default:
        DropProtocol();
        MessageAndClose("CadenaSorryThisInstr");
        return;
    }
}

void TDialDescarga::HandOverDownload()
{
    if (!download_)
        return;
    vp_.DownloadBuffer = QByteArray(reinterpret_cast<const char*>(download_->MemoryImage.data()),
        static_cast<qsizetype>(download_->MemoryImage.size()));
    double timeBase = 0;
    if (download_->StartTime > 0) {
        DateTimeParts parts = DecodeDateTime(download_->StartTime);
        parts.millisecond = 0;
        timeBase = EncodeDateTime(parts).value_or(download_->StartTime);
    }
    vp_.DownloadTimeBase = timeBase;
    const Configuration config = download_->Config;
    // A decoder that refuses the image would otherwise leave the user without a word.
    if (OpenDownloadedLog && OpenDownloadedLog(config) == 0)
        Message(TranslateText("The downloaded data could not be opened."));
}

// ---- The recorder's question and the clamp meter's areas ----

void TDialDescarga::ShowKeepMeasuringChoice()
{
    // The answers end the download; "No" is the way out.
    BotonCancel->hide();
    for (QWidget* widget :
        std::initializer_list<QWidget*> { LabelDownloadComplete, BotonYes, BotonYesErase, BotonNo })
        widget->show();
}

void TDialDescarga::HideKeepMeasuringChoice()
{
    for (QWidget* widget :
        std::initializer_list<QWidget*> { LabelDownloadComplete, BotonYes, BotonYesErase, BotonNo })
        widget->hide();
}

void TDialDescarga::RunRecorderCommand(RecorderCommand command, std::function<void(int)> then)
{
    const DownloadProtocolRow* row =
        download_ ? RowFor(InstrumentCode(download_->Config.instrumentType)) : nullptr;
    if (!row || !(row->*command)) {
        OnMeasurementRestarted('N');
        return;
    }
    download_->OnFinished = std::move(then);
    ProtocolCall call(protocolCalls_, retired_);
    (row->*command)(*download_);
}

void TDialDescarga::BotonYesClick()
{
    HideKeepMeasuringChoice();
    RunRecorderCommand(
        &DownloadProtocolRow::restartRecording, [this](int code) { OnMeasurementRestarted(code); });
}

void TDialDescarga::BotonYesEraseClick()
{
    HideKeepMeasuringChoice();
    RunRecorderCommand(
        &DownloadProtocolRow::eraseMemory, [this](int code) { OnEraseFinished(code); });
}

void TDialDescarga::BotonNoClick()
{
    HideKeepMeasuringChoice();
    OnMeasurementRestarted('N');
}

void TDialDescarga::OnEraseFinished(int /*code*/)
{
    RunRecorderCommand(
        &DownloadProtocolRow::restartRecording, [this](int code) { OnMeasurementRestarted(code); });
}

void TDialDescarga::OnMeasurementRestarted(int code)
{
    SetResponseTimer(false, 1);
    LogToMemo("Measurement restarted. Received Code=" + CodeText(code));
    HandOverDownload();
    const auto finish = [this] {
        if (ComPort->isOpen())
            ComPort->close();
        DropProtocol();
        close();
    };
    if (!ComPort->isOpen()) {
        finish();
        return;
    }
    PurgePort();
    DropProtocol();
    After(RestartedWaitMs, finish);
}

void TDialDescarga::OnAreasOffered(bool area1, bool area2, bool area3)
{
    LabelSelectArea->show();
    BotonArea1->setVisible(area1);
    BotonArea2->setVisible(area2);
    BotonArea3->setVisible(area3);
}

void TDialDescarga::BotonAreaClick(int area)
{
    for (QWidget* widget :
        std::initializer_list<QWidget*> { LabelSelectArea, BotonArea1, BotonArea2, BotonArea3 })
        widget->hide();
    const DownloadProtocolRow* row =
        download_ ? RowFor(InstrumentCode(download_->Config.instrumentType)) : nullptr;
    if (!row || !row->selectArea)
        return;
    ProtocolCall call(protocolCalls_, retired_);
    row->selectArea(*download_, area);
}

void TDialDescarga::BotonCancelClick()
{
    SetResponseTimer(false, DefaultTimeoutMs);
    BotonCancel->setText(Text("CadenaCancel"));
    close();
}

// ---- Protocol callbacks ----

void TDialDescarga::LogToMemo(const std::string& line)
{
    Memo->appendPlainText(FromInstrument(line));
}

void TDialDescarga::ShowProgress(const std::int32_t* percent)
{
    if (percent)
        BarraDescarga->setValue(*percent);
}

void TDialDescarga::SendToPort(const std::string& text)
{
    if (!ComPort->isOpen())
        return;
    // Qt's clear() would also drop its own unsent bytes: purge only what came in.
    ComPort->clear(QSerialPort::Input);
    ComPort->write(text.data(), static_cast<qint64>(text.size()));
    ComPort->flush();
}

void TDialDescarga::SetResponseTimer(bool enable, int milliseconds)
{
    // Any setting of the timer supersedes a pending step of the dialog.
    step_ = nullptr;
    timerSetInTimeout_ = true;
    RelojRespuesta->stop();
    RelojRespuesta->setInterval(milliseconds);
    if (enable)
        RelojRespuesta->start();
}

void TDialDescarga::After(int milliseconds, std::function<void()> step)
{
    SetResponseTimer(true, milliseconds);
    step_ = std::move(step);
}

void TDialDescarga::ExcesoTiempo()
{
    Guarded([this] {
        if (step_) {
            auto step = std::move(step_);
            step_ = nullptr;
            RelojRespuesta->stop();
            step();
            return;
        }
        SetResponseTimer(false, DefaultTimeoutMs);
        if (!CurrentProtocol)
            return;
        timerSetInTimeout_ = false;
        ProtocolCall call(protocolCalls_, retired_);
        const bool keepWaiting = CurrentProtocol->TimedOut();
        // A protocol that set the timer itself (its own wait) keeps that setting.
        if (!timerSetInTimeout_)
            SetResponseTimer(keepWaiting, DefaultTimeoutMs);
    });
}

void TDialDescarga::DatosSerieDisponiblesComPort()
{
    Guarded([this] {
        if (!ComPort->isOpen())
            return;
        const QByteArray bytes = ComPort->readAll();
        if (bytes.isEmpty() || !CurrentProtocol)
            return;
        ProtocolCall call(protocolCalls_, retired_);
        CurrentProtocol->BytesReceived(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size()));
    });
}

void TDialDescarga::RunProtocolStep(const std::function<void()>& step)
{
    Guarded([&] {
        if (!CurrentProtocol)
            return;
        ProtocolCall call(protocolCalls_, retired_);
        step();
    });
}

void TDialDescarga::DropProtocol()
{
    if (!step_)
        RelojRespuesta->stop();
    if (CurrentProtocol)
        CurrentProtocol->DetachCallbacks();
    CurrentProtocol = nullptr;
    if (download_) {
        retired_.push_back(std::move(download_));
        if (protocolCalls_ == 0)
            retired_.clear();
    }
}

// ---- Port ----

void TDialDescarga::SetLine(const SerialLineSetup& line)
{
    ComPort->setBaudRate(line.baudRate);
    ComPort->setDataBits(QSerialPort::Data8);
    ComPort->setParity(QSerialPort::NoParity);
    ComPort->setStopBits(QSerialPort::OneStop);
    ComPort->setFlowControl(
        line.handshake ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
}

bool TDialDescarga::OpenPort(const SerialLineSetup& line)
{
    if (vp_.PortDeviceNames.isEmpty())
        vp_.RebuildPortLists();
    if (ComPort->isOpen())
        ComPort->close();
    ComPort->setPortName(PortName);
    SetLine(line);
    if (!ComPort->open(QIODevice::ReadWrite)) {
        LogToMemo(ComPort->errorString().toStdString());
        return false;
    }
    // A line without modem lines (a pseudo-terminal) refuses DTR, which is not an error.
    if (line.handshake)
        ComPort->setDataTerminalReady(true);
    ComPort->clearError();
    return true;
}

void TDialDescarga::PurgePort()
{
    if (ComPort->isOpen())
        ComPort->clear(QSerialPort::AllDirections);
}

// ---- Messages and errors ----

void TDialDescarga::Message(const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    if (ShowMessage)
        ShowMessage(text, caption, icon);
}

void TDialDescarga::MessageAndClose(const char* textName)
{
    Message(Text(textName));
    close();
}

void TDialDescarga::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        LogToMemo(std::string("Error: ") + error.what());
        DropProtocol();
        MessageAndClose("CadenaConnectionBroke");
    }
}
