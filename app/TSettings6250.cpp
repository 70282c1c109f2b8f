/*
 * Reads, changes and erases a KS6250 recorder's settings over a serial line. The work is a chain
 * of replies: a handler stores its value, sets Protocol.OnReply for the next request and sends it.
 * Showing the dialog starts the read chain, whose values are the baseline from which Apply works
 * out how many up or down steps to send. The session's time-outs lead to a resend, to reading
 * without identification (SettingsMode 2) or to giving up. A chain needs an open port and a call
 * of AttachProtocol first.
 */
#include "app/TSettings6250.h"

#include "app/PortSelector.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "instruments/RecorderSettingsRules.h"
#include "platform/SerialPortList.h"
#include "platform/core/NumberWithUnit.h"
#include "platform/core/Windows1252.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <numeric>
#include <utility>

namespace {

constexpr instruments::SerialLineSetup RecorderLine { 500000, false };
// Progress of a full reading: six calls of Step(), from the identification to the swell threshold,
// and the jump to the maximum in ReadFinished. Without identification four calls and the jump
// remain, which makes 5.
constexpr int ReadSteps = 7;
constexpr int ReadStepsWithoutIdentification = 5;
// The memory of recorders that cannot say its size.
constexpr int OlderMemorySize = 2097152;
constexpr int LastStepWaitMs = 500;

// The text is what the list shows; the value is stored as the item's data, so that SelectByValue
// can find an entry by the number the recorder reports.
struct Choice {
    const char* text;
    int value;
};
// Values in seconds, so "5m" carries 300. The flicker list below counts in minutes instead.
constexpr Choice MainIntervals[] = { { "1s", 1 }, { "2s", 2 }, { "5s", 5 }, { "10s", 10 },
    { "30s", 30 }, { "1m", 60 }, { "5m", 300 }, { "10m", 600 }, { "15m", 900 }, { "20m", 1200 } };
constexpr Choice FlickerIntervals[] = { { "1m", 1 }, { "5m", 5 }, { "10m", 10 }, { "15m", 15 },
    { "20m", 20 } };

QString SettingsFromInstrument(const std::string& text)
{
    // fromStdString expects UTF-8, while the recorder's text is taken as Windows-1252, so it is
    // converted first.
    return QString::fromStdString(platform::windows1252ToUtf8(text));
}

void SelectByValue(QComboBox& list, int value)
{
    // A value that is not in the list gives -1 from findData, which leaves nothing selected.
    list.setCurrentIndex(list.findData(value));
}

} // namespace

// The callback given to Protocol uses session_, which is created only in the body below. This
// works because the lambda captures the dialog and reads session_ when it is called, so the
// protocol must not call back before then.
TSettings6250::TSettings6250(TVP& mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      Protocol([this](const std::function<void()>& step) { session_->Call(step); }),
      AskYesNo([](const QString& text) {
          return ShowMessageBox(text, QStringLiteral("Lumarix"), QMessageBox::Warning,
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
      }),
      ShowMessage([](const QString& text) { ShowMessageBox(text); }), vp_(mainWindow)
{
    setObjectName(QStringLiteral("Settings6250"));
    setWindowTitle(TranslateText("Drexo KS6250 Settings"));
    setWindowModality(Qt::ApplicationModal);

    auto* settings = new QGroupBox(TranslateText("Settings"), this);
    cb_MainRecordingInterval = new QComboBox(settings);
    for (const Choice& choice : MainIntervals)
        cb_MainRecordingInterval->addItem(QString::fromLatin1(choice.text), choice.value);
    cb_FlickerRecordingInterval = new QComboBox(settings);
    for (const Choice& choice : FlickerIntervals)
        cb_FlickerRecordingInterval->addItem(QString::fromLatin1(choice.text), choice.value);
    lb_FlickerInterval = new QLabel(TranslateText("Flicker/THD Interval"), settings);
    CheckBoxCircular = new QCheckBox(TranslateText("Circular Memory"), settings);
    LabelMemoriaUsada = new QLabel(settings);
    LabelTimeTypical = new QLabel(settings);
    EditDipLevel = new QLineEdit(settings);
    EditDipLevel->setToolTip(QStringLiteral("0 - 300V"));
    EditSwellLevel = new QLineEdit(settings);
    EditSwellLevel->setToolTip(QStringLiteral("0 - 300V"));
    EditTransient = new QLineEdit(settings);
    EditTransient->setToolTip(QStringLiteral("2 - 20V"));
    LabelTransients = new QLabel(TranslateText("Transient Sensitivity"), settings);
    LabelPorcenTransient = new QLabel(QStringLiteral("V"), settings);
    CheckBoxTransient = new QCheckBox(TranslateText("Disable Transient Recording"), settings);
    FWlabel = new QLabel(settings);
    SNlabel = new QLabel(settings);

    auto* grid = new QGridLayout(settings);
    int row = 0;
    // Adds a row and moves the counter on. The rows placed by hand below do that with row++ in
    // their last call; the flicker and transient captions are members because they are hidden or
    // disabled later.
    const auto addRow = [&](const char* caption, QWidget* field, QWidget* unit = nullptr) {
        grid->addWidget(new QLabel(TranslateText(caption), settings), row, 0);
        grid->addWidget(field, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
        ++row;
    };
    addRow(N_("Firmware version"), FWlabel);
    addRow(N_("Serial number"), SNlabel);
    addRow(N_("Main Interval"), cb_MainRecordingInterval);
    grid->addWidget(lb_FlickerInterval, row, 0);
    grid->addWidget(cb_FlickerRecordingInterval, row++, 1);
    addRow(N_("Memory Used"), LabelMemoriaUsada);
    addRow(N_("Typical Continuous Measurement"), LabelTimeTypical);
    grid->addWidget(CheckBoxCircular, row++, 1);
    addRow(N_("Dip Threshold"), EditDipLevel, new QLabel(QStringLiteral("V"), settings));
    addRow(N_("Swell Threshold"), EditSwellLevel, new QLabel(QStringLiteral("V"), settings));
    grid->addWidget(LabelTransients, row, 0);
    grid->addWidget(EditTransient, row, 1);
    grid->addWidget(LabelPorcenTransient, row++, 2);
    grid->addWidget(CheckBoxTransient, row++, 1);
    grid->addWidget(
        new QLabel(TranslateText("Recording starts next time the KS6250 is plugged in"), settings),
        row++, 0, 1, 3);

    BotonRead = new QPushButton(TranslateText("Read KS6250 Settings"), this);
    BotonApply = new QPushButton(TranslateText("Apply"), this);
    BotonCancel = new QPushButton(TranslateText("Cancel"), this);
    BotonErase = new QPushButton(TranslateText("Erase Recorded Data"), this);
    BarraProgreso = new QProgressBar(this);
    StatusBar6250 = new QStatusBar(this);
    StatusBar6250->setSizeGripEnabled(false);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->hide(); // the protocol log, for a look in a debugger or a test

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { BotonRead, BotonErase, BotonApply, BotonCancel })
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addLayout(buttons);
    layout->addWidget(BarraProgreso);
    layout->addWidget(StatusBar6250);
    layout->addWidget(Memo);
    // The window follows its layout's size hint, so it adapts when the flicker row is hidden or
    // shown, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    session_ = new instruments::SerialSession(this);
    session_->Waits.close = LastStepWaitMs;
    session_->OnLog = [this](const std::string& line) {
        Memo->appendPlainText(QString::fromStdString(line));
    };
    session_->OnError = [this](const std::string& what) {
        Memo->appendPlainText(TranslateText("Error: ") + QString::fromLocal8Bit(what.c_str()));
        NoAnswer();
    };
    // The dialog counts the time-outs itself and has the request sent again.
    session_->OnTimeout = [this] { RelojRespuestaTimer(); };
    // Shortcuts to the session's own timer and port; BotonReadClick asks ComPort for its state and
    // last error.
    RelojRespuesta = session_->ResponseTimer();
    ComPort = session_->Port();

    connect(
        BotonRead, &QPushButton::clicked, this, [this] { Guarded([this] { BotonReadClick(); }); });
    connect(BotonApply, &QPushButton::clicked, this,
        [this] { Guarded([this] { BotonApplyClick(); }); });
    connect(BotonErase, &QPushButton::clicked, this,
        [this] { Guarded([this] { BotonEraseClick(); }); });
    connect(BotonCancel, &QPushButton::clicked, this,
        [this] { Guarded([this] { BotonCancelClick(); }); });
    // activated fires for a choice by the user and not for setCurrentIndex. Selecting the value
    // read from the recorder therefore does not set settingsTouched_. The flicker list relies on
    // the same.
    connect(
        cb_MainRecordingInterval, &QComboBox::activated, this, [this] { MainIntervalChanged(); });
    connect(cb_FlickerRecordingInterval, &QComboBox::activated, this,
        [this] { FlickerIntervalChanged(); });
    // clicked is not emitted by setChecked, so ticking the box from a reading does not run the
    // handler and overwrite the sensitivity.
    connect(CheckBoxTransient, &QCheckBox::clicked, this, [this] { CheckBoxTransientClick(); });
}

TSettings6250::~TSettings6250()
{
    ClosePort();
    // The protocol is a member: the session, a child, outlives it.
    session_->Drop();
    Protocol.DetachCallbacks();
}

QString TSettings6250::Text(const char* name) const
{
    return vp_.Text(name);
}

void TSettings6250::Status(const char* textName)
{
    StatusBar6250->showMessage(Text(textName));
}

void TSettings6250::Step()
{
    // QProgressBar ignores a value beyond its maximum, so a surplus step leaves the bar where it
    // is.
    BarraProgreso->setValue(BarraProgreso->value() + 1);
}

void TSettings6250::Guarded(const std::function<void()>& call)
{
    session_->Guarded(call);
}

// ---- Showing and closing ----

void TSettings6250::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

void TSettings6250::FormShow()
{
    ResetControls();
    // Index 2 is "10m", in line with the 10 minutes assumed below. The row stays hidden until
    // EnableSettingsControls finds firmware that has it.
    cb_FlickerRecordingInterval->setCurrentIndex(2);
    cb_FlickerRecordingInterval->hide();
    lb_FlickerInterval->hide();
    CentreOnScreen();
    // Read and wanted value start equal, so a recorder that never reports a flicker interval gets
    // a difference of 0 and no flicker steps.
    flickerRead_ = flickerWanted_ = 10;
    memoryErased_ = circularRead_ = erasePending_ = applying_ = false;
    eraseLeft_.reset();
    firmware_ = 0;
    SettingsMode = 0;
    // Per showing: an earlier silent recorder must not shorten this one's patience.
    TimeoutCount = 0;
    BarraProgreso->setMaximum(ReadSteps);
    Status("CadenaReadingFirmware");
    // A port that is already open counts as a failure just like one that cannot be opened. Nothing
    // is requested then, and the main window's SettingsAborted flag is set.
    if (session_->IsOpen() || !OpenPort()) {
        ShowMessage(Text("CadenaErrorWhilePort"));
        vp_.SettingsAborted = true;
        return;
    }
    AttachProtocol();
    SettingsMode = 1;
    // The handler is set before the request goes out, so that the reply finds it in place. The
    // whole read chain keeps this order.
    Protocol.OnReply = [this](int value) { IdentificationRead(value); };
    Protocol.RequestIdentification();
}

// Placed anew at every showing: a position kept from an earlier one may lie off the screen.
void TSettings6250::CentreOnScreen()
{
    // The size has to be settled first, because the position is worked out from it. On a 1920 x
    // 1040 area at the origin the centre is (959, 519), so a dialog of 400 x 500 goes to (759,
    // 269).
    adjustSize();
    const QScreen* screen = vp_.screen() ? vp_.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TSettings6250::ResetControls()
{
    cb_MainRecordingInterval->setCurrentIndex(-1);
    // A recorder that does not answer its identification must not show an earlier one's.
    firmwareText_.clear();
    serialText_.clear();
    FWlabel->clear();
    SNlabel->clear();
    LabelTimeTypical->clear();
    for (QLineEdit* edit : { EditDipLevel, EditSwellLevel, EditTransient })
        edit->clear();
    // A new reading replaces what the user chose, so the marks that make Apply insist on an erased
    // memory are cleared with it.
    settingsTouched_ = memoryModeChanged_ = false;
    BarraProgreso->setValue(0);
    DisableSettingsControls();
}

void TSettings6250::closeEvent(QCloseEvent* event)
{
    // Closed in the middle of applying: the recorder keeps the settings sent so far.
    const QString report =
        applying_ ? ApplyReport(TranslateText("Applying was stopped.")) : QString();
    applying_ = false;
    ClosePort();
    vp_.SetWindowEnabled(true);
    // The base class handler is not called: QDialog's version would call reject(), which leads
    // through the Cancel handler back to close().
    event->accept();
    // Said once the dialog has gone, so that the box does not stand over a closing window.
    if (!report.isEmpty())
        QTimer::singleShot(0, this, [this, report] { ShowMessage(report); });
}

void TSettings6250::reject()
{
    // Escape arrives here. The default would merely hide the dialog; going through Cancel closes
    // the port and runs closeEvent, which enables the main window again.
    Guarded([this] { BotonCancelClick(); });
}

bool TSettings6250::OpenPort()
{
    // The main window's port list may not have been filled yet, and the selector's index is looked
    // up through it.
    if (vp_.PortDeviceNames.isEmpty())
        vp_.RebuildPortLists();
    session_->SetPortName(
        platform::SerialDevicePath(vp_.PortDeviceName(vp_.SelectorPserie->currentIndex())));
    return session_->Open(RecorderLine);
}

// The protocol and its timers stop before the line goes: a reply handler must not send on a
// closed port.
void TSettings6250::ClosePort()
{
    session_->SetResponseTimer(false, ReplyTimeoutMs);
    Protocol.StopPacing();
    session_->Close();
}

void TSettings6250::AttachProtocol()
{
    // Called at the start of a reading, an apply and an erase. The handler given here treats the
    // end it is told of as a silent recorder.
    session_->Attach(Protocol, [this](int) { NoAnswer(); });
    Protocol.ReplyTimeout = static_cast<std::uint32_t>(ReplyTimeoutMs);
}

void TSettings6250::RelojRespuestaTimer()
{
    ++TimeoutCount;
    // Reading in mode 1 has a limit of its own, because reaching it leads to another way of
    // reading and not to giving up. With a limit of 3, two time-outs send the request again and
    // the third goes on below.
    const int limit =
        SettingsMode == 1 && !applying_ ? TimeoutsBeforeMode2 : TimeoutsBeforeGivingUp;
    if (TimeoutCount < limit) {
        Memo->appendPlainText(TranslateText("Timeout"));
        Protocol.Resend();
        return;
    }
    TimeoutCount = 0;
    if (applying_) {
        // Cleared before the report is shown, so that closing the dialog afterwards does not
        // report the same interruption a second time from closeEvent.
        applying_ = false;
        NoAnswer();
        ShowMessage(ApplyReport(
            TranslateText("The recorder stopped answering while the settings were applied.")));
        return;
    }
    if (SettingsMode != 1) {
        NoAnswer();
        return;
    }
    // No identification: a recorder of the first series, read without it.
    SettingsMode = 2;
    CheckBoxCircular->setChecked(false);
    CheckBoxCircular->setEnabled(false);
    SetTransientControls(false);
    CheckBoxTransient->setEnabled(false);
    BarraProgreso->setMaximum(ReadStepsWithoutIdentification);
    Protocol.OnReply = [this](int minutes) { MinutesRead(minutes); };
    Protocol.ReadBlockMinutes();
}

// The recorder stays silent: nothing more is asked, and the user may read again or leave.
void TSettings6250::NoAnswer()
{
    session_->SetResponseTimer(false, ReplyTimeoutMs);
    Protocol.StopPacing();
    StatusBar6250->showMessage(TranslateText("The recorder does not answer"));
    // Read and Cancel come back, but Apply and Erase stay as they are: after a broken reading the
    // form may hold incomplete values, and Apply computes its steps from them.
    BotonRead->setEnabled(true);
    BotonCancel->setEnabled(true);
    unsetCursor();
    // A reading cut short says nothing of the next erase.
    eraseLeft_.reset();
    // The exchange clears the mark while testing it, so an unconfirmed erase is reported once,
    // even if the recorder falls silent again later.
    if (std::exchange(erasePending_, false))
        ShowMessage(TranslateText(
            "The recorder stopped answering: it has not confirmed that its memory is erased."));
}

// ---- Read chain ----

void TSettings6250::ReadFromStart()
{
    AttachProtocol();
    // Once a recorder has been found to give no identification, a new reading skips that request
    // and does not wait for its time-outs again.
    if (SettingsMode == 2) {
        Protocol.OnReply = [this](int minutes) { MinutesRead(minutes); };
        BarraProgreso->setMaximum(ReadStepsWithoutIdentification);
        Status("CadenaReadingMinutes");
        Protocol.ReadBlockMinutes();
        return;
    }
    Protocol.OnReply = [this](int value) { IdentificationRead(value); };
    BarraProgreso->setMaximum(ReadSteps);
    Status("CadenaReadingFirmware");
    Protocol.RequestIdentification();
}

void TSettings6250::IdentificationRead(int)
{
    Step();
    Status("CadenaReadingMinutes");
    // The handler's argument is ignored: the text and the version number are taken from the
    // protocol object, which has both ready when the reply is handed on.
    firmwareText_ = SettingsFromInstrument(Protocol.IdentificationText()).trimmed();
    Protocol.Config.firmware = firmwareText_.toStdString();
    firmware_ = Protocol.FirmwareVersion;
    // The serial number is requested from firmware 123 on. Older recorders get "N/A", and both
    // ways meet in ShowIdentity, which carries the chain on.
    if (firmware_ >= 123) {
        Protocol.OnReply = [this](int serial) { SerialRead(serial); };
        Protocol.ReadSerialNumber();
        return;
    }
    serialText_ = TranslateText("N/A");
    ShowIdentity();
}

void TSettings6250::SerialRead(int serial)
{
    serialText_ = QString::number(serial);
    ShowIdentity();
}

void TSettings6250::ShowIdentity()
{
    FWlabel->setText(firmwareText_);
    SNlabel->setText(serialText_);
    Protocol.OnReply = [this](int minutes) { MinutesRead(minutes); };
    Protocol.ReadBlockMinutes();
}

void TSettings6250::MinutesRead(int minutes)
{
    Step();
    // Kept as the baseline: Apply sends as many minute steps as the wanted value differs from this
    // one.
    minutesRead_ = minutes;
    // The recorder holds the interval as a minutes and a seconds value, and the one that is not 0
    // selects the entry. Minutes 5 and seconds 0 select the item with 300, "5m". A 0 leaves the
    // choice to the other value.
    if (minutes == 1 || minutes == 5 || minutes == 10 || minutes == 15 || minutes == 20) {
        SelectByValue(*cb_MainRecordingInterval, minutes * 60);
        UpdateTimeEstimate(minutes * 60);
    } else if (minutes != 0) {
        cb_MainRecordingInterval->setCurrentIndex(-1);
        // A value outside the list, such as 7, leaves nothing selected. UpdateTimeEstimate returns
        // early in that case without touching the label, so it is cleared here; the call still
        // sets the wanted interval to 0.
        LabelTimeTypical->clear();
        UpdateTimeEstimate(0);
    }
    Status("CadenaReadingSeconds");
    Protocol.OnReply = [this](int seconds) { SecondsRead(seconds); };
    Protocol.ReadBlockSeconds();
}

void TSettings6250::SecondsRead(int seconds)
{
    Step();
    secondsRead_ = seconds;
    // Runs after the minutes, so a seconds value other than 0 decides the selection. For "30s" the
    // minutes reply is 0 and changes nothing, and 30 is found here.
    if (seconds == 1 || seconds == 2 || seconds == 5 || seconds == 10 || seconds == 30) {
        SelectByValue(*cb_MainRecordingInterval, seconds);
        UpdateTimeEstimate(seconds);
    } else if (seconds != 0) {
        cb_MainRecordingInterval->setCurrentIndex(-1);
        LabelTimeTypical->clear();
        UpdateTimeEstimate(0);
    }
    // From firmware 125 on the flicker interval is read before the memory; older recorders keep
    // the value set in FormShow or chosen in the list.
    if (firmware_ >= 125) {
        Status("CadenaReadingFlickerInterval");
        Protocol.OnReply = [this](int minutes) { FlickerRead(minutes); };
        Protocol.ReadFlickerInterval();
        return;
    }
    Status("CadenaReadingMemory");
    Protocol.OnReplyFlag = [this](int used, bool linear) { MemoryUsedRead(used, linear); };
    Protocol.ReadMemoryUsed();
}

void TSettings6250::FlickerRead(int minutes)
{
    // Set before the estimate is updated, because the recording time depends on the flicker
    // interval as well.
    flickerRead_ = flickerWanted_ = minutes;
    if (minutes > 0) {
        SelectByValue(*cb_FlickerRecordingInterval, minutes);
        UpdateTimeEstimate(wantedMinutes_ * 60 + wantedSeconds_);
    }
    Status("CadenaReadingMemory");
    Protocol.OnReplyFlag = [this](int used, bool linear) { MemoryUsedRead(used, linear); };
    Protocol.ReadMemoryUsed();
}

void TSettings6250::MemoryUsedRead(int used, bool linear)
{
    Step();
    // The recorder reports linear memory and the box shows circular, hence the negation. In mode 2
    // the box stays unticked and locked, and the flag is not used.
    if (SettingsMode != 2) {
        CheckBoxCircular->setChecked(!linear);
        circularRead_ = !linear;
    }
    memoryUsed_ = used;
    // Only an empty memory lets Apply change the recording interval or the memory mode.
    memoryErased_ = used == 0;
    // After an erase this reading decides whether it worked. If 4096 bytes are still in use,
    // eraseLeft_ holds 4096 for ReadFinished to report; with 0 it stays empty. In an ordinary
    // reading eraseLeft_ is left alone.
    if (std::exchange(erasePending_, false))
        eraseLeft_ = used != 0 ? std::optional(used) : std::nullopt;
    // The memory size can be asked for from firmware 118 on. Below that, and in mode 2 where no
    // version was read, the fixed size is used.
    if (firmware_ > 117) {
        Protocol.OnReply = [this](int size) {
            ShowMemoryPercent(instruments::MemoryUsedPercent(memoryUsed_, size));
        };
        Protocol.ReadMemorySize();
        return;
    }
    ShowMemoryPercent(instruments::MemoryUsedPercent(used, OlderMemorySize));
}

void TSettings6250::ShowMemoryPercent(double percent)
{
    // Rounded to two decimals: 12.3456 becomes 1234.56, then 1235, and is shown as 12.35.
    LabelMemoriaUsada->setText(QString::fromStdString(
        platform::withUnit(QString::number(std::round(percent * 100) / 100).toStdString(), "%")));
    Status("CadenaReadingDip");
    Protocol.OnReply = [this](int volts) { DipRead(volts); };
    Protocol.ReadDipThreshold();
}

void TSettings6250::DipRead(int volts)
{
    Step();
    EditDipLevel->setText(QString::number(volts));
    dipRead_ = volts;
    Status("CadenaReadingSwell");
    Protocol.OnReply = [this](int swell) { SwellRead(swell); };
    Protocol.ReadSwellThreshold();
}

void TSettings6250::SwellRead(int volts)
{
    EditSwellLevel->setText(QString::number(volts));
    swellRead_ = volts;
    // Firmware below 110 is not asked for a transient threshold, so its reading ends here.
    if (firmware_ >= 110) {
        Step();
        Status("CadenaReadingTransient");
        Protocol.OnReply = [this](int code) { TransientRead(code); };
        Protocol.ReadTransientThreshold();
        return;
    }
    ReadFinished();
}

void TSettings6250::TransientRead(int code)
{
    // The recorder reports a code and not volts. Apply counts its steps in codes, so the raw code
    // is the baseline; the field gets volts only if the code stands for some.
    transientRead_ = code;
    if (const auto volts = instruments::TransientVoltsOfCode(code))
        EditTransient->setText(QString::number(*volts));
    const bool disabled = code == instruments::TransientsDisabledCode;
    CheckBoxTransient->setChecked(disabled);
    ReadFinished();
}

void TSettings6250::ReadFinished()
{
    // The number of steps depends on the firmware, so the bar is set to its end whatever the count
    // came to.
    BarraProgreso->setValue(BarraProgreso->maximum());
    Status("CadenaInstOnHold");
    EnableSettingsControls();
    // Reported last, when the controls are usable again. The exchange empties the value, so the
    // next reading does not repeat the message.
    if (const auto left = std::exchange(eraseLeft_, std::nullopt))
        ShowMessage(TranslateText("The recorder did not erase its memory: it still holds %1 bytes.")
                        .arg(*left));
}

// ---- Estimate and controls ----

void TSettings6250::UpdateTimeEstimate(int seconds)
{
    // These two are what Apply compares with the values read: 300 gives 5 and 0, 30 gives 0 and
    // 30. They are set before the early return, so they also follow when no entry is selected.
    wantedMinutes_ = seconds / 60;
    wantedSeconds_ = seconds % 60;
    if (cb_MainRecordingInterval->currentIndex() < 0)
        return;
    const auto time = instruments::EstimateRecordingTime(seconds, flickerWanted_);
    if (!time) {
        LabelTimeTypical->clear();
        return;
    }
    LabelTimeTypical->setText(QString::number(time->days) + TranslateText(" days ") +
        QString::number(time->hours) + TranslateText(" hours ") + QString::number(time->minutes) +
        TranslateText(" minutes"));
}

void TSettings6250::MainIntervalChanged()
{
    const int index = cb_MainRecordingInterval->currentIndex();
    UpdateTimeEstimate(index < 0 ? 0 : cb_MainRecordingInterval->itemData(index).toInt());
    // Set even if the same entry is picked again, so Apply then asks for an erased memory although
    // the interval has not changed.
    settingsTouched_ = true;
}

void TSettings6250::FlickerIntervalChanged()
{
    const int index = cb_FlickerRecordingInterval->currentIndex();
    flickerWanted_ = index < 0 ? 0 : cb_FlickerRecordingInterval->itemData(index).toInt();
    UpdateTimeEstimate(wantedMinutes_ * 60 + wantedSeconds_);
    settingsTouched_ = true;
}

void TSettings6250::CheckBoxTransientClick()
{
    // Ticking the box empties and locks the field. Unticking fills in 20, the top of the accepted
    // 2 to 20 V, so that Apply does not fail on an empty field.
    SetTransientControls(!CheckBoxTransient->isChecked());
    if (!CheckBoxTransient->isChecked())
        EditTransient->setText(QStringLiteral("20"));
}

void TSettings6250::SetTransientControls(bool enabled)
{
    if (!enabled)
        EditTransient->clear();
    for (QWidget* widget :
        std::initializer_list<QWidget*> { EditTransient, LabelTransients, LabelPorcenTransient })
        widget->setEnabled(enabled);
}

void TSettings6250::DisableSettingsControls()
{
    // The wait cursor stays until EnableSettingsControls, NoAnswer or CloseAfterLastStep takes it
    // away, so a chain has to end in one of them.
    setCursor(Qt::WaitCursor);
    // Cancel stays: the user may always leave, and a recorder unplugged mid-way is left.
    for (QWidget* widget :
        std::initializer_list<QWidget*> { cb_MainRecordingInterval, CheckBoxCircular, EditDipLevel,
            EditSwellLevel, EditTransient, CheckBoxTransient, BotonApply, BotonErase, BotonRead })
        widget->setEnabled(false);
}

void TSettings6250::EnableSettingsControls()
{
    for (QWidget* widget :
        std::initializer_list<QWidget*> { cb_MainRecordingInterval, EditDipLevel, EditSwellLevel })
        widget->setEnabled(true);
    if (firmware_ >= 124) {
        cb_FlickerRecordingInterval->show();
        lb_FlickerInterval->show();
    }
    // The circular and transient controls are locked again here, because a recorder in mode 2
    // reported neither setting and Apply sends neither.
    if (SettingsMode == 2) {
        CheckBoxCircular->setChecked(false);
        CheckBoxCircular->setEnabled(false);
        CheckBoxTransient->setChecked(false);
        CheckBoxTransient->setEnabled(false);
        SetTransientControls(false);
    } else {
        CheckBoxCircular->setEnabled(true);
        CheckBoxTransient->setEnabled(true);
        SetTransientControls(!CheckBoxTransient->isChecked());
    }
    for (QPushButton* button : { BotonApply, BotonErase, BotonRead, BotonCancel })
        button->setEnabled(true);
    unsetCursor();
}

// ---- Buttons ----

void TSettings6250::BotonReadClick()
{
    cb_FlickerRecordingInterval->setCurrentIndex(-1);
    ResetControls();
    // The port normally stays open between readings. It is opened again only if it was closed in
    // the meantime, and the message depends on whether the port itself reports an error.
    if (!ComPort->isOpen()) {
        if (!OpenPort()) {
            ShowMessage(Text(ComPort->error() != QSerialPort::NoError ? "CadenaErrorWhilePort"
                                                                      : "CadenaErrorWhileFile"));
            return;
        }
    }
    ReadFromStart();
}

void TSettings6250::BotonApplyClick()
{
    instruments::WantedSettings wanted;
    wanted.intervalChosen = cb_MainRecordingInterval->currentIndex() >= 0;
    wanted.dip = EditDipLevel->text().toStdString();
    wanted.swell = EditSwellLevel->text().toStdString();
    wanted.transient = EditTransient->text().toStdString();
    wanted.transientsDisabled = CheckBoxTransient->isChecked();
    wanted.withTransients = SettingsMode != 2;
    using Problem = instruments::SettingsProblem;
    const auto problemText = [](Problem problem) -> const char* {
        switch (problem) {
        case Problem::NotEnoughParameters:
            return N_("There are not enough parameters");
        case Problem::DipThreshold:
            return N_("Dip Threshold must be an integer value between 0 and 300V");
        case Problem::SwellThreshold:
            return N_("Swell Threshold must be an integer value between 0 and 300V");
        case Problem::SwellNotAboveDip:
            return N_("Swell threshold must be at least 5 Volts greater than Dip threshold");
        case Problem::TransientSensitivity:
            return N_("Transient Sensitivity must be an integer value between 2 and 20V");
        case Problem::None:
            break;
        }
        return nullptr;
    };
    // A null text means that the check found no problem. Nothing has been sent up to here, so a
    // refused value leaves the recorder untouched.
    if (const char* text = problemText(instruments::CheckWantedSettings(wanted))) {
        ShowMessage(TranslateText(text));
        return;
    }
    memoryModeChanged_ = circularRead_ != CheckBoxCircular->isChecked();
    if ((settingsTouched_ || memoryModeChanged_) && !memoryErased_) {
        ShowMessage(TranslateText("Memory must be erased before changing circular memory or "
                                  "applying a different recording interval."));
        // Reading again puts the recorder's own settings back on the form and clears the marks for
        // changed settings, so the refused choice does not linger.
        BotonReadClick();
        return;
    }
    // Values are changed by single steps up or down, so the signed differences are what counts.
    // From 30 s to 5 min the minutes differ by 5 - 0 = 5 and the seconds by 0 - 30 = -30.
    minutesDelta_ = wantedMinutes_ - minutesRead_;
    secondsDelta_ = wantedSeconds_ - secondsRead_;
    flickerDelta_ = flickerWanted_ - flickerRead_;
    // The checks above passed: both fields hold integers.
    dipDelta_ = instruments::TypedInteger(wanted.dip).value_or(dipRead_) - dipRead_;
    swellDelta_ = instruments::TypedInteger(wanted.swell).value_or(swellRead_) - swellRead_;
    // Counted in codes. Switching transients off means stepping to the code for "disabled"; volts
    // without a code fall back to the code read, which makes the difference 0.
    if (CheckBoxTransient->isChecked())
        transientDelta_ = instruments::TransientsDisabledCode - transientRead_;
    else if (SettingsMode == 2)
        transientDelta_ = 0;
    else
        transientDelta_ = instruments::TransientCodeOfVolts(
                              instruments::TypedInteger(wanted.transient).value_or(0))
                              .value_or(transientRead_) -
            transientRead_;
    // The order has to match ApplyPart and the captions in ApplyReport, which use the same index.
    // Minutes and seconds share the first entry: the change from 30 s to 5 min counts 5 + 30 = 35
    // steps.
    applySteps_ = { std::abs(minutesDelta_) + std::abs(secondsDelta_), std::abs(flickerDelta_),
        std::abs(dipDelta_), std::abs(swellDelta_), std::abs(transientDelta_),
        memoryModeChanged_ ? 1 : 0 };
    applyDone_ = {};
    const int steps = std::accumulate(applySteps_.begin(), applySteps_.end(), 0);
    // With nothing to change the sum is 0, and a QProgressBar with a range of 0 to 0 would show a
    // busy animation, hence at least 1.
    BarraProgreso->setMaximum(std::max(steps, 1));
    BarraProgreso->setValue(0);
    Status("CadenaApplyingSettings");
    DisableSettingsControls();
    AttachProtocol();
    // Set before the first command, because the time-out handler and closeEvent look at it to
    // decide whether to report what was applied.
    applying_ = true;
    TimeoutCount = 0;
    ApplyMinutesStep();
}

QString TSettings6250::ApplyReport(const QString& what) const
{
    static constexpr const char* Captions[ApplyParts] = { N_("Main Interval"),
        N_("Flicker/THD Interval"), N_("Dip Threshold"), N_("Swell Threshold"),
        N_("Transient Sensitivity"), N_("Circular Memory") };
    QStringList applied, notApplied;
    for (std::size_t part = 0; part < ApplyParts; ++part) {
        const int steps = applySteps_[part];
        const int done = applyDone_[part];
        const QString caption = TranslateText(Captions[part]);
        // A setting that needed no steps appears in neither list. One stopped halfway counts as
        // not applied but shows how far it got, as in "Dip Threshold (3 of 10 steps)".
        if (steps == 0)
            continue;
        if (done == steps)
            applied << caption;
        else if (done == 0)
            notApplied << caption;
        else
            notApplied << TranslateText("%1 (%2 of %3 steps)").arg(caption).arg(done).arg(steps);
    }
    QString text = what;
    if (!applied.isEmpty())
        text += QLatin1Char('\n') +
            TranslateText("Applied: %1").arg(applied.join(QStringLiteral(", ")));
    if (!notApplied.isEmpty())
        text += QLatin1Char('\n') +
            TranslateText("Not applied: %1").arg(notApplied.join(QStringLiteral(", ")));
    return text;
}

void TSettings6250::ApplySteps(const char* status, ApplyPart part, int& difference, StepCommand up,
    StepCommand down, std::function<void()> next)
{
    Status(status);
    // Nothing to change, so the next setting follows at once. If that holds for the whole chain,
    // it runs through without sending a command and the dialog closes after the usual wait.
    if (difference == 0) {
        next();
        return;
    }
    const StepCommand command = difference > 0 ? up : down;
    // Sends one command per reply until the difference is used up: -2 sends down, the reply makes
    // it -1, down goes out again, and the next reply makes it 0 and calls next. The difference is
    // captured by reference, so it must be a member that outlives this call. Steps are counted on
    // their reply, so applyDone_ holds confirmed ones.
    Protocol.OnReply = [this, part, &difference, command, next](int) {
        Step();
        ++applyDone_[part];
        // An answered step shows that the recorder is alive, so the time-out limit starts anew for
        // the following one.
        TimeoutCount = 0;
        difference += difference > 0 ? -1 : 1;
        if (difference != 0)
            (Protocol.*command)();
        else
            next();
    };
    (Protocol.*command)();
}

void TSettings6250::ApplyMinutesStep()
{
    using P = instruments::Protocolo6250;
    // Minutes and seconds are stepped separately but both count for IntervalPart, so the report
    // names the interval once.
    ApplySteps("CadenaApplyingMinutes", IntervalPart, minutesDelta_, &P::StepMinutesUp,
        &P::StepMinutesDown, [this] { ApplySecondsStep(); });
}

void TSettings6250::ApplySecondsStep()
{
    using P = instruments::Protocolo6250;
    ApplySteps("CadenaApplyingSeconds", IntervalPart, secondsDelta_, &P::StepSecondsUp,
        &P::StepSecondsDown, [this] { ApplyFlickerStep(); });
}

void TSettings6250::ApplyFlickerStep()
{
    using P = instruments::Protocolo6250;
    ApplySteps("CadenaApplyingFlicker", FlickerPart, flickerDelta_, &P::StepFlickerUp,
        &P::StepFlickerDown, [this] {
            // The steps have been confirmed, so the wanted value becomes the new baseline.
            flickerRead_ = flickerWanted_;
            ApplyDipStep();
        });
}

void TSettings6250::ApplyDipStep()
{
    using P = instruments::Protocolo6250;
    ApplySteps("CadenaApplyingDip", DipPart, dipDelta_, &P::StepDipUp, &P::StepDipDown,
        [this] { ApplySwellStep(); });
}

void TSettings6250::ApplySwellStep()
{
    using P = instruments::Protocolo6250;
    ApplySteps(
        "CadenaApplyingSwell", SwellPart, swellDelta_, &P::StepSwellUp, &P::StepSwellDown, [this] {
            // In mode 2 the chain ends here, without the transient and circular memory steps.
            if (SettingsMode == 1) {
                ApplyTransientStep();
                return;
            }
            ApplyFinished();
        });
}

void TSettings6250::ApplyTransientStep()
{
    using P = instruments::Protocolo6250;
    ApplySteps("CadenaApplyingTransient", TransientPart, transientDelta_, &P::StepTransientUp,
        &P::StepTransientDown, [this] {
            // The command for circular memory toggles the mode, so it may go out only if the box
            // differs from the mode read; otherwise it would switch to the wrong one.
            if (!memoryModeChanged_) {
                CloseAfterLastStep();
                return;
            }
            Status("CadenaApplyingMemory");
            Protocol.OnReply = [this](int) {
                // The toggle is a single step, so its one reply completes this part of the report.
                ++applyDone_[MemoryPart];
                ApplyFinished();
            };
            Protocol.ToggleCircularMemory();
        });
}

void TSettings6250::ApplyFinished()
{
    BarraProgreso->setValue(BarraProgreso->maximum());
    Status("CadenaApplyingFinished");
    CloseAfterLastStep();
}

// The last step's character may still be on its way: closing the port at once would restore
// the line's old settings under it.
void TSettings6250::CloseAfterLastStep()
{
    // Cleared before the dialog closes itself, otherwise closeEvent would report a finished apply
    // as stopped.
    applying_ = false;
    session_->After(session_->Waits.close, [this] {
        ClosePort();
        close();
        unsetCursor();
    });
}

void TSettings6250::BotonEraseClick()
{
    if (!AskYesNo(TranslateText("Recorded data will be erased. Continue?")))
        return;
    // The memory counts as erased once the recorder's reading says so.
    erasePending_ = true;
    DisableSettingsControls();
    AttachProtocol();
    // The end of an erase is awaited through OnFinished, not OnReply. It is set after
    // AttachProtocol, which prepares the protocol for the new chain.
    Protocol.OnFinished = [this](int) { AfterErase(); };
    BarraProgreso->setValue(0);
    // The erase takes the place of the identification as first step. From firmware 110 on that
    // makes six steps and the final jump; below that the swell reply does not count, which leaves
    // 6.
    BarraProgreso->setMaximum(firmware_ >= 110 ? ReadSteps : ReadSteps - 1);
    Status("CadenaErasingMemory");
    Protocol.EraseMemory();
}

void TSettings6250::AfterErase()
{
    // From here on an end means silence again. The reading restarts at the minutes, since the
    // identity has not changed, and its memory value shows whether the erase worked.
    Protocol.OnFinished = [this](int) { NoAnswer(); };
    Step();
    Protocol.OnReply = [this](int minutes) { MinutesRead(minutes); };
    Status("CadenaReadingMinutes");
    Protocol.ReadBlockMinutes();
}

void TSettings6250::BotonCancelClick()
{
    BarraProgreso->setValue(0);
    Status("CadenaClosing");
    // Brings back the buttons and the normal cursor before leaving. applying_ is left as it is, so
    // that closeEvent can still report an apply that was cut short.
    EnableSettingsControls();
    ClosePort();
    close();
}
