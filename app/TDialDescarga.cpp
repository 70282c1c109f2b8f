/*
 * Runs a download as a chain of callbacks: the selected port picks a probe, the probe yields a
 * code, the code finds an instrument row, the row's protocol fetches the memory image, and the
 * image goes to OpenDownloadedLog. The session holds the port, the timer and the protocol; this
 * dialog keeps the row in running_ and the flags that say how far a close has got. An image has to
 * be handed over before the session drops its protocol, because it only views the protocol's
 * memory. Closing has stages too: the dialog disappears at once, while FinishClose gives the main
 * window back after the port or the analyser library is done.
 */
#include "app/TDialDescarga.h"

#include "app/DownloadAnalyserPath.h"
#include "app/PortSelector.h"
#include "app/ProgramInfo.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"

#include "instruments/ReplyCodes.h"
#include "instruments/XmodemReceiver.h"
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

// StartIdentification takes the first for Probe::Recorder and the second for any other probe. A
// row with its own line reopens the port with that before the download.
constexpr instruments::SerialLineSetup RecorderProbeLine { 500000, true };
constexpr instruments::SerialLineSetup LoggerProbeLine { 115200, false };

// The instrument's bytes are Windows-1252, so they are converted before Qt reads them as UTF-8. A
// degree sign arrives as the single byte B0, which is not valid UTF-8 alone; it becomes C2 B0
// first.
QString FromInstrument(const std::string& text)
{
    return QString::fromStdString(platform::windows1252ToUtf8(text));
}

} // namespace

// The dialog has no parent, so Qt does not delete it with the main window; its owner has to. The
// instrument table is copied into the member, which lets a caller replace rows without touching
// the shared table.
TDialDescarga::TDialDescarga(TVP& mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      Instruments(instruments::InstrumentTable().begin(), instruments::InstrumentTable().end()),
      AnalyserPath(RunAnalyserPath),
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
    // Sized once for the longest line a recorder's transfer shows on it, of thousands of blocks.
    for (const std::string& line : instruments::XmodemReceiver::WaitingTexts(9999))
        FitBarTo(QString::fromStdString(line) + QStringLiteral("  100%"));
    MensajeQ58 = new QLabel(this);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setMinimumSize(420, 180);

    LabelBlocksMissing = new QLabel(this);
    LabelBlocksMissing->setWordWrap(true);
    LabelBlocksMissing->setMaximumWidth(420);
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
    layout->addWidget(LabelBlocksMissing);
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
    // The dialog follows the layout's size hint, so it grows and shrinks as the question, the area
    // buttons or the missing-blocks label are shown and hidden. The user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter must never erase the only copy of what the download may lack.
    BotonYesErase->setAutoDefault(false);
    HideKeepMeasuringChoice();
    for (QWidget* area :
        std::initializer_list<QWidget*> { LabelSelectArea, BotonArea1, BotonArea2, BotonArea3 })
        area->hide();

    session_ = new instruments::SerialSession(this);
    session_->OnLog = [this](const std::string& line) { LogToMemo(QString::fromStdString(line)); };
    session_->OnProgress = [this](const std::int32_t* percent) { ShowProgress(percent); };
    // The last stop for an error that a guarded handler or the session reports: it is logged in
    // full, while the box shows just the general connection message. The text is read in the
    // system's 8-bit encoding.
    session_->OnError = [this](const std::string& what) {
        LogToMemo(TranslateText("Error: ") + QString::fromLocal8Bit(what.c_str()));
        MessageAndClose("CadenaConnectionBroke");
    };
    // Borrowed pointers: the session owns both objects, so they must not be deleted here.
    ComPort = session_->Port();
    RelojRespuesta = session_->ResponseTimer();

    connect(
        BotonYes, &QPushButton::clicked, this, [this] { Guarded([this] { BotonYesClick(); }); });
    connect(BotonYesErase, &QPushButton::clicked, this,
        [this] { Guarded([this] { BotonYesEraseClick(); }); });
    connect(BotonNo, &QPushButton::clicked, this, [this] { Guarded([this] { BotonNoClick(); }); });
    connect(BotonCancel, &QPushButton::clicked, this,
        [this] { Guarded([this] { BotonCancelClick(); }); });
    // The init-capture copies the number while the loop runs, so the three buttons keep 1, 2 and
    // 3. A reference to `area` would dangle once the constructor returns.
    int area = 1;
    for (QPushButton* button : { BotonArea1, BotonArea2, BotonArea3 })
        connect(button, &QPushButton::clicked, this,
            [this, n = area++] { Guarded([this, n] { BotonAreaClick(n); }); });

    Ident.OnIdentity = [this](instruments::IdentityText which, const std::string& text) {
        SetIdentity(which, text);
    };
    Ident.OnIncorrectResponse = [this] { IncorrectResponse(); };

    ReadRegistry();
}

TDialDescarga::~TDialDescarga()
{
    // The identification is a member: the session, a child, outlives it.
    session_->Drop();
}

QString TDialDescarga::Text(const char* name) const
{
    return vp_.Text(name);
}

// The presence of the instrument type decides whether this is a first start; a stored port alone
// does not count. The port is remembered as a position in the selector, so the selector must be
// filled before this dialog is constructed. With an empty selector a first start selects -1,
// meaning no entry.
void TDialDescarga::ReadRegistry()
{
    auto settings = platform::OpenSettings();
    if (!settings->contains(platform::InstrumentTypeValue)) {
        vp_.SelectorPserie->setCurrentIndex(vp_.SelectorPserie->count() > 0 ? 0 : -1);
        InstrumentTypeText = QStringLiteral("Q5x");
        settings->setValue(platform::SerialPortValue, 0);
        settings->setValue(platform::InstrumentTypeValue, InstrumentTypeText);
    } else {
        vp_.SelectorPserie->setCurrentIndex(settings->value(platform::SerialPortValue, 0).toInt());
        InstrumentTypeText = settings->value(platform::InstrumentTypeValue).toString();
    }
    // The recorder's commands follow the entry chosen, on a first start too.
    vp_.UpdateRecorderCommands();
}

// ---- Showing and closing ----

void TDialDescarga::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

// Resets what belongs to one run, since the same dialog can be shown again. PortName is fixed
// here, and both the identification and the download open that device later. The size is adjusted
// first because the position depends on it: a 440 by 300 dialog over a window centred at (960,
// 540) goes to (740, 390).
void TDialDescarga::FormShow()
{
    // Shown over the middle of the main window, whose modal dialog it is.
    adjustSize();
    move(vp_.frameGeometry().center() - QPoint(width() / 2, height() / 2));
    AnalyserErrorShown = false;
    cancelled_ = false;
    PortName = SelectedPortName();
    BarraDescarga->setValue(0);
    BarraDescarga->resetFormat();
    Memo->clear();
    BotonCancel->setText(Text("CadenaCancel"));
    BotonCancel->show();
}

// The event is accepted even though the port may still be open: the dialog goes now and
// FinishClose follows later. The base class is not called, as QDialog::closeEvent would call
// reject(), which leads back to close().
void TDialDescarga::closeEvent(QCloseEvent* event)
{
    Guarded([this] { FormClose(); });
    event->accept();
}

// Escape arrives here. Going through close() makes sure closeEvent, and with it FormClose, runs
// for this way out too.
void TDialDescarga::reject()
{
    close();
}

// Has three ways out: wait for the analyser library, finish at once when the port is not open, or
// purge and wait before closing the port. closing_ stays true through the wait, so a second close
// meanwhile does nothing.
void TDialDescarga::FormClose()
{
    if (closing_)
        return;
    session_->SetResponseTimer(false, session_->Waits.reply);
    {
        auto settings = platform::OpenSettings();
        settings->setValue(platform::SerialPortValue, vp_.SelectorPserie->currentIndex());
        settings->setValue(platform::InstrumentTypeValue, InstrumentTypeText);
    }
    // The protocol and its row go together: RunRecorderCommand and BotonAreaClick check both
    // before they send anything.
    session_->Drop();
    running_ = nullptr;
    HideKeepMeasuringChoice();
    closing_ = true;
    if (analyserRunning_) {
        // The library holds the port until its call returns: the main window, and with it
        // the port, stays out of reach until then.
        cancelled_ = true;
        // cancelled_ and closing_ are both set by now, because the callback in TryAnalyserPath
        // reads them: the first keeps it from trying another probe, the second makes it run
        // FinishClose.
        if (AbortAnalyser)
            AbortAnalyser();
        return;
    }
    if (!session_->IsOpen()) {
        FinishClose();
        return;
    }
    // The instrument may still be answering: let it finish before the line goes.
    session_->Purge();
    session_->After(session_->Waits.close, [this] { FinishClose(); });
}

// closing_ is cleared before the main window is enabled and OnMainWindowEnabled runs, so code
// called from there finds Closing() false.
void TDialDescarga::FinishClose()
{
    session_->Close();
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
    // The dialog must have been shown before, as FormShow sets PortName and clears cancelled_.
    // Clearing incorrectShown_ allows the "incorrect response" box once more for this attempt.
    Guarded([this] {
        IdText.clear();
        incorrectShown_ = false;
        SelectProtocolByPort();
    });
}

// The order of the cases is the rule. What the selected port says comes first; the remembered
// instrument type counts only when the port is no instrument's entry and no recorder's. With
// neither to go by, the analyser is tried first and the logger probe is its fallback.
void TDialDescarga::SelectProtocolByPort()
{
    using instruments::Probe;
    const QString selected = vp_.SelectorPserie->currentText();
    const instruments::InstrumentRow* entry =
        instruments::InstrumentRowOfPort(selected.toStdString(), Instruments);
    const instruments::InstrumentRow* remembered =
        instruments::InstrumentRowOfType(InstrumentTypeText.toStdString(), Instruments);
    if (selected.isEmpty()) {
        MessageAndClose("CadenaSelectSerial");
    } else if (entry && entry->probe == Probe::ByPortEntry) {
        // Nothing is sent to the instrument here. The code of the entry takes the same road as a
        // probed one, so the checks in DispatchIdentified still apply.
        OnIdentified(InstrumentCode(entry->instrument));
    } else if (vp_.IsRecorderEntry(vp_.SelectorPserie->currentIndex())) {
        StartIdentification(Probe::Recorder);
    } else if (entry) {
        StartIdentification(entry->probe);
    } else if (remembered && remembered->probeBeforeAnalyser) {
        StartIdentification(remembered->probe);
    } else {
        TryAnalyserPath([this] { StartIdentification(Probe::Logger); });
    }
}

void TDialDescarga::TryAnalyserPath(std::function<void()> notFound)
{
    // Set before the call, since AnalyserPath may report back before it returns. While it is set,
    // FormClose leaves the finishing to the callback below.
    analyserRunning_ = true;
    AnalyserPath(*this, [this, notFound = std::move(notFound)](bool opened) {
        Guarded([&] {
            // Cleared before anything else: the close() further down runs FormClose, which would
            // otherwise wait for a library call that has already ended.
            analyserRunning_ = false;
            AbortAnalyser = nullptr;
            // The dialog has already been closed and FormClose returned early, so the port and the
            // main window are still to be released here. Nothing is opened and no further probe
            // starts.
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

void TDialDescarga::StartIdentification(instruments::Probe probe)
{
    const bool recorder = probe == instruments::Probe::Recorder;
    // The recorder's line is purged before it opens, the logger's after.
    if (recorder)
        session_->Purge();
    if (!OpenPort(recorder ? RecorderProbeLine : LoggerProbeLine)) {
        BotonCancel->show();
        MessageAndClose("CadenaErrorWhilePort");
        return;
    }
    if (!recorder)
        session_->Purge();
    // Ident is a member and is only attached, unlike a download protocol, which the session
    // adopts. That is why its counter and table are set afresh at each start.
    session_->Attach(Ident, [this](int code) { OnIdentified(code); });
    Ident.RestartCount = 0;
    Ident.Instruments = Instruments;
    session_->Call([this, recorder] {
        if (recorder)
            Ident.ProbeRecorder();
        else
            Ident.ProbeLogger();
    });
}

// Each bad answer is logged, but the box appears once per identification, however often the probe
// is repeated.
void TDialDescarga::IncorrectResponse()
{
    LogToMemo(Text("T_IncorrectResponse"));
    if (incorrectShown_)
        return;
    incorrectShown_ = true;
    // Shown from the event loop: a modal box must not run inside the protocol's handler.
    QTimer::singleShot(0, this, [this] { Message(Text("T_IncorrectResponse")); });
}

// The instrument answered in the end: the advice to try again is stale and would stay over
// the log the download opens.
void TDialDescarga::DismissIncorrectResponse()
{
    // No pointer to the box is kept, so it is found by its text among the dialog's children. A box
    // with another parent would not be found.
    const QString text = Text("T_IncorrectResponse");
    for (QMessageBox* box : findChildren<QMessageBox*>())
        if (box->isVisible() && box->text() == text)
            box->reject();
}

// ---- After the identification ----

void TDialDescarga::OnIdentified(int code)
{
    // The identification is over: its timer and protocol are stopped before the pause, so a late
    // timeout cannot report a second result. The result is captured by value because the dispatch
    // runs after this method has returned.
    session_->SetResponseTimer(false, session_->Waits.reply);
    session_->Drop();
    const instruments::Identification found = instruments::Identify(code, Instruments);
    session_->After(session_->Waits.identified, [this, found] { DispatchIdentified(found); });
}

// Each status leads to a download, to a message and a close, or, when nothing was found, possibly
// to the analyser as a last try.
void TDialDescarga::DispatchIdentified(const instruments::Identification& found)
{
    using Status = instruments::IdentificationStatus;
    switch (found.status) {
    case Status::Found: {
        DismissIncorrectResponse();
        const instruments::InstrumentRow& row = *found.row;
        // FormClose stores this text, and SelectProtocolByPort looks it up at the next download as
        // the remembered type. The same instrument can have two texts, depending on whether it was
        // reached through its own port entry.
        InstrumentTypeText = QString::fromLatin1(
            vp_.SelectorPserie->currentText() == QLatin1String(row.port.display)
                ? row.portTypeText
                : row.typeText);
        CreateDownloadProtocol(row);
        return;
    }
    case Status::Busy:
        MessageAndClose("CadenaPleaseSetThe");
        return;
    case Status::NotSupported:
        MessageAndClose("CadenaInstrNotSupp");
        return;
    case Status::OldFirmware:
        // The box is the dialog's modal child: a disabled dialog would disable it too.
        Message(MainWindowTitle() + Text("CadenaFW6280_1") + QLatin1Char('\n') +
                Text("CadenaFW6280_2") + QLatin1Char('\n') + Text("CadenaFW6280_3"),
            QStringLiteral("Lumarix"), QMessageBox::Critical);
        // With the port closed here, the FormClose that follows finds it closed and finishes at
        // once, without the pause for an instrument that may still be answering.
        session_->Close();
        session_->Drop();
        close();
        return;
    case Status::NothingFound:
        break;
    }
    const auto nothingFound = [this] {
        Message(Text("CadenaNoInstrDetected"), {}, QMessageBox::Critical);
        close();
    };
    // The probe of a remembered instrument went first: the analyser comes after it.
    const instruments::InstrumentRow* remembered =
        instruments::InstrumentRowOfType(InstrumentTypeText.toStdString(), Instruments);
    // For such an instrument the order is probe, analyser, message. For the others
    // SelectProtocolByPort has already tried the analyser, or the port entry made that pointless,
    // so the message comes straight away.
    if (remembered && remembered->probeBeforeAnalyser) {
        TryAnalyserPath(nothingFound);
        return;
    }
    if (AnalyserErrorShown)
        close();
    else
        nothingFound();
}

// Reopens the port when the row has a line of its own; otherwise the port stays as it is. The row
// is used by reference for the whole download, so Instruments must not be changed until running_
// is cleared.
void TDialDescarga::CreateDownloadProtocol(const instruments::InstrumentRow& row)
{
    if (!row.createDownload) {
        MessageAndClose("CadenaInstrNotSupp");
        return;
    }
    if (row.line) {
        session_->Purge();
        if (!OpenPort(*row.line)) {
            BotonCancel->show();
            MessageAndClose("CadenaErrorWhilePort");
            return;
        }
    }
    if (row.logLine)
        LogToMemo(TranslateText(row.logLine));
    // Set before Start, because the protocol may finish or call Tell from within it, and
    // OnDownloadFinished reads both values.
    running_ = &row;
    told_ = false;
    instruments::DownloadSession& downloadSession = *this;
    // The session owns the protocol from here on; the reference is good until Drop. The dialog
    // passes itself as the DownloadSession through which the protocol sets the identity, offers
    // areas and shows texts.
    instruments::Protocolo& download = session_->Adopt(row.createDownload(downloadSession),
        [this](int finished) { OnDownloadFinished(finished); });
    session_->Call([&download] { download.Start(); });
}

namespace {

// A code as the log shows it: an instrument's letter, or the number of a failure (0 and the
// protocols' own codes are not printable).
QString CodeText(int code)
{
    // 65 is shown as "A", while 0, 32 (a space) and 127 are shown as numbers, as they would be
    // invisible in the log.
    if (code > ' ' && code < 0x7F)
        return QChar(code);
    return QString::number(code);
}

} // namespace

// Sorts the ends of a download: complete, broken off with usable data, or failed. The first two
// hand the image over; the rest only say why and close.
void TDialDescarga::OnDownloadFinished(int code)
{
    const instruments::InstrumentRow* row = running_;
    // The range check protects the cast: 321 cut down to a char would be 65 and pass for the
    // finish code "A". Which codes mean success is up to the row, so without a row no download is
    // complete.
    const bool complete = row && code > 0 && code <= 0xFF &&
        row->finishCodes.find(static_cast<char>(code)) != std::string_view::npos;
    LogToMemo(TranslateText(complete ? N_("Download complete. Received Code=%1")
                                     : N_("Download ended. Received Code=%1"))
                  .arg(CodeText(code)));
    session_->SetResponseTimer(false, 1);
    if (complete) {
        // The decoders, widget-free, read the identity from the configuration.
        Configuration& config = session_->Owned()->Config;
        // The indexes are the values of IdentityText under which SetIdentity stored the texts.
        // This has to come before HandOverDownload, which passes Config on.
        config.model = vp_.InstrumentIdentity[0].toStdString();
        config.firmware = vp_.InstrumentIdentity[1].toStdString();
        config.serialNumber = vp_.InstrumentIdentity[2].toStdString();
        // The protocol is deliberately not dropped here: it carries the erase and restart
        // commands, and its image is opened only after the user has answered.
        if (row->after == instruments::AfterDownload::KeepMeasuring) {
            ShowKeepMeasuringChoice(session_->Owned()->Lacking());
            return;
        }
        HandOverDownload();
        session_->Drop();
        close();
        return;
    }
    if (code == instruments::reply::BrokenOff) {
        // What arrived still opens, its notice saying where it ends; the instrument keeps the
        // rest and wants a reset before the next try.
        LogToMemo(QString::fromStdString(session_->Owned()->Lacking()));
        Message(Text("CadenaConnectionBroke"));
        HandOverDownload();
        session_->Drop();
        close();
        return;
    }
    // The cases below open no log, so the protocol can go before their boxes are shown. Anything
    // that needs Owned() belongs above this line.
    session_->Drop();
    if (code == instruments::reply::Broken) {
        // The protocol's own box has said why already (a clamp meter that never answered).
        if (told_)
            close();
        else
            MessageAndClose("CadenaConnectionBroke");
        return;
    }
    if (code == instruments::reply::Busy) {
        MessageAndClose("CadenaPleaseSetThe");
        return;
    }
    // The row may translate its protocol's own failure codes. Without such a function, or when it
    // returns null, the general message below is used.
    if (const char* failure = row && row->failure ? row->failure(code) : nullptr) {
        Message(TranslateText(failure));
        close();
        return;
    }
    MessageAndClose("CadenaSorryThisInstr");
}

void TDialDescarga::HandOverDownload()
{
    const instruments::Protocolo* download = session_->Owned();
    if (!download)
        return;
    // The start time is cut to whole seconds: 12:30:45.678 becomes 12:30:45.000. If it cannot be
    // encoded again the original value is kept, and a protocol without a start time gives 0.
    double timeBase = 0;
    if (download->StartTime > 0) {
        DateTimeParts parts = DecodeDateTime(download->StartTime);
        parts.millisecond = 0;
        timeBase = EncodeDateTime(parts).value_or(download->StartTime);
    }
    // The bytes are viewed in the protocol's memory, not copied, so the callers drop the protocol
    // only after this method returns.
    const decoders::DownloadImage image { std::as_bytes(std::span(download->MemoryImage)), timeBase,
        download->Lacking(), download->Gaps() };
    // A decoder that refuses the image would otherwise leave the user without a word.
    if (OpenDownloadedLog && OpenDownloadedLog(download->Config, image) == 0)
        Message(TranslateText("The downloaded data could not be opened."));
}

// ---- The recorder's question and the clamp meter's areas ----

void TDialDescarga::ShowKeepMeasuringChoice(const std::string& lacking)
{
    // The answers end the download; "No" is the way out.
    BotonCancel->hide();
    // With nothing lacking, the label stays hidden as HideKeepMeasuringChoice left it, and the
    // question stands alone.
    if (!lacking.empty()) {
        // Said before the question, where the user reads it, not lines up in the log: an erase
        // now would lose what the log lacks.
        const QString warning = QString::fromStdString(lacking) + QLatin1Char('\n') +
            TranslateText(N_("The recorder still holds them: download again before erasing its "
                             "memory."));
        LabelBlocksMissing->setText(warning);
        LabelBlocksMissing->show();
        LogToMemo(warning);
    }
    for (QWidget* widget :
        std::initializer_list<QWidget*> { LabelDownloadComplete, BotonYes, BotonYesErase, BotonNo })
        widget->show();
}

// The answers call this before anything else, so a second click cannot start another command while
// the first one runs.
void TDialDescarga::HideKeepMeasuringChoice()
{
    for (QWidget* widget : std::initializer_list<QWidget*> {
             LabelBlocksMissing, LabelDownloadComplete, BotonYes, BotonYesErase, BotonNo })
        widget->hide();
}

// `command` names a member of the row, restartRecording or eraseMemory, and `running_->*command`
// picks this instrument's function, which may be empty.
void TDialDescarga::RunRecorderCommand(RecorderCommand command, std::function<void(int)> then)
{
    instruments::Protocolo* download = session_->Owned();
    // `then` is not called in this case. The download goes straight to its common end, so the log
    // still opens; a missing erase command therefore also means that no restart is sent.
    if (!download || !running_ || !(running_->*command)) {
        OnMeasurementRestarted('N');
        return;
    }
    // Replaces the handler set at Adopt: the protocol now reports the end of the command, which
    // must not reach OnDownloadFinished again.
    download->OnFinished = std::move(then);
    const auto& run = running_->*command;
    session_->Call([&run, download] { run(*download); });
}

void TDialDescarga::BotonYesClick()
{
    HideKeepMeasuringChoice();
    RunRecorderCommand(&instruments::InstrumentRow::restartRecording,
        [this](int code) { OnMeasurementRestarted(code); });
}

// Erasing comes first and the restart follows from OnEraseFinished, since a protocol runs one
// command at a time here.
void TDialDescarga::BotonYesEraseClick()
{
    HideKeepMeasuringChoice();
    RunRecorderCommand(
        &instruments::InstrumentRow::eraseMemory, [this](int code) { OnEraseFinished(code); });
}

void TDialDescarga::BotonNoClick()
{
    // Sends nothing to the recorder; the code only leads into the common end, which opens the log
    // and closes the port.
    HideKeepMeasuringChoice();
    OnMeasurementRestarted('N');
}

void TDialDescarga::OnEraseFinished(int code)
{
    // A recorder that has stopped answering gets no restart command. After any other code the
    // restart is sent, whatever the erase reported.
    if (code == instruments::reply::ClosingUnanswered) {
        OnMeasurementRestarted(code);
        return;
    }
    RunRecorderCommand(&instruments::InstrumentRow::restartRecording,
        [this](int code) { OnMeasurementRestarted(code); });
}

// The common end of the three answers. Closing the session first on a silent recorder also decides
// the way out below: with the port closed there is no pause, otherwise the line is purged and
// given time before it closes.
void TDialDescarga::OnMeasurementRestarted(int code)
{
    session_->SetResponseTimer(false, 1);
    if (code == instruments::reply::ClosingUnanswered) {
        // The recorder is gone: nothing more can come from the line, and what was downloaded
        // is whole, so it still opens, after the user has read why the recorder may be idle.
        session_->Close();
        const QString text =
            TranslateText(N_("The recorder stopped answering: it may not be recording now."));
        LogToMemo(text);
        Message(text);
    } else {
        LogToMemo(TranslateText("Measurement restarted. Received Code=%1").arg(CodeText(code)));
    }
    // Has to stand before both ways out, because each of them drops the protocol that holds the
    // image.
    HandOverDownload();
    const auto finish = [this] {
        session_->Close();
        session_->Drop();
        running_ = nullptr;
        close();
    };
    if (!session_->IsOpen()) {
        finish();
        return;
    }
    session_->Purge();
    session_->Drop();
    session_->After(session_->Waits.restarted, finish);
}

// Called by a protocol that needs the user to choose. It goes on when BotonAreaClick passes the
// number, 1 to 3, to the row's selectArea.
void TDialDescarga::OfferAreas(bool area1, bool area2, bool area3)
{
    LabelSelectArea->show();
    BotonArea1->setVisible(area1);
    BotonArea2->setVisible(area2);
    BotonArea3->setVisible(area3);
}

void TDialDescarga::BotonAreaClick(int area)
{
    // Hidden before the command is sent, so an area can be chosen once per offer.
    for (QWidget* widget :
        std::initializer_list<QWidget*> { LabelSelectArea, BotonArea1, BotonArea2, BotonArea3 })
        widget->hide();
    instruments::Protocolo* download = session_->Owned();
    if (!download || !running_ || !running_->selectArea)
        return;
    const auto& select = running_->selectArea;
    session_->Call([&select, download, area] { select(*download, area); });
}

void TDialDescarga::BotonCancelClick()
{
    session_->SetResponseTimer(false, session_->Waits.reply);
    BotonCancel->setText(Text("CadenaCancel"));
    close();
}

// ---- What the download protocols may ask ----

void TDialDescarga::RunStep(const std::function<void()>& step)
{
    session_->Call(step);
}

// The enumerator's value is the index, so the order of IdentityText must match the reads in
// OnDownloadFinished: 0 model, 1 firmware, 2 serial number.
void TDialDescarga::SetIdentity(instruments::IdentityText which, const std::string& text)
{
    vp_.InstrumentIdentity[static_cast<std::size_t>(which)] = FromInstrument(text);
}

// Remembers that the user has been told, so that OnDownloadFinished closes without a second box
// when the protocol then ends with Broken.
void TDialDescarga::Tell(const char* textName)
{
    told_ = true;
    if (ShowMessage)
        ShowMessage(Text(textName), QStringLiteral("Lumarix"), QMessageBox::Critical);
}

// ---- Protocol callbacks ----

void TDialDescarga::LogToMemo(const QString& line)
{
    Memo->appendPlainText(line);
}

// A null percent leaves the bar where it is and refreshes only the waiting text.
void TDialDescarga::ShowProgress(const std::int32_t* percent)
{
    if (percent)
        BarraDescarga->setValue(*percent);
    // What the download waits for, so that a bar standing still says why.
    const instruments::Protocolo* download = session_->Current();
    const std::string waiting = download ? download->Waiting() : std::string();
    if (waiting.empty()) {
        BarraDescarga->resetFormat();
    } else {
        // Qt puts the percentage in place of %p: a waiting text "Block 12" at 40 shows as "Block
        // 12  40%". The width is then fitted to this finished text, not to the format.
        BarraDescarga->setFormat(QString::fromStdString(waiting) + QStringLiteral("  %p%"));
        FitBarTo(BarraDescarga->text());
    }
}

// Only ever widens the bar, so it does not jump as the texts change. A text 200 pixels wide with
// characters averaging 7 asks for 228.
void TDialDescarga::FitBarTo(const QString& text)
{
    // The style keeps a few characters' room around the text before it wraps it.
    const QFontMetrics metrics = BarraDescarga->fontMetrics();
    const int width = metrics.horizontalAdvance(text) + 4 * metrics.averageCharWidth();
    if (width > BarraDescarga->minimumWidth())
        BarraDescarga->setMinimumWidth(width);
}

// ---- Port ----

bool TDialDescarga::OpenPort(const instruments::SerialLineSetup& line)
{
    // PortName is not worked out again here, so the identification and the download open the same
    // device.
    if (vp_.PortDeviceNames.isEmpty())
        vp_.RebuildPortLists();
    session_->SetPortName(PortName);
    return session_->Open(line);
}

// ---- Messages and errors ----

void TDialDescarga::Message(const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    if (ShowMessage)
        ShowMessage(text, caption, icon);
}

// close() does not end the calling method or destroy the dialog, so a caller must return by itself
// if nothing more is to happen.
void TDialDescarga::MessageAndClose(const char* textName)
{
    Message(Text(textName));
    close();
}

// Button clicks, show and close events and the analyser's callback run through here, because Qt
// does not support exceptions passing through its event loop.
void TDialDescarga::Guarded(const std::function<void()>& handler)
{
    session_->Guarded(handler);
}
