#pragma once
// The KS6250 recorder's settings: read as a chain of single requests, each reply storing a
// value, filling a control and sending the next request; applied as runs of one-unit steps
// (the recorder takes no values, only "one up" and "one down").
#include "instruments/PacedRecorderProtocol.h"
#include "instruments/SerialSession.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSerialPort;
class QStatusBar;
class QTimer;
class TVP;

class TSettings6250 : public QDialog {
    Q_OBJECT
public:
    // Read fails three times in a row in mode 1: mode 2 reads what older recorders answer.
    static constexpr int TimeoutsBeforeMode2 = 3;
    // Time-outs in mode 2 before the recorder counts as silent.
    static constexpr int TimeoutsBeforeGivingUp = 3;

    explicit TSettings6250(TVP& mainWindow);
    ~TSettings6250() override;

    QComboBox* cb_MainRecordingInterval = nullptr;
    QComboBox* cb_FlickerRecordingInterval = nullptr;
    QLabel* lb_FlickerInterval = nullptr;
    QCheckBox* CheckBoxCircular = nullptr;
    QLabel *LabelMemoriaUsada = nullptr, *LabelTimeTypical = nullptr;
    QLabel *LabelTransients = nullptr, *LabelPorcenTransient = nullptr;
    QLineEdit *EditDipLevel = nullptr, *EditSwellLevel = nullptr, *EditTransient = nullptr;
    QCheckBox* CheckBoxTransient = nullptr;
    QPushButton *BotonRead = nullptr, *BotonApply = nullptr, *BotonCancel = nullptr,
                *BotonErase = nullptr;
    QStatusBar* StatusBar6250 = nullptr;
    QProgressBar* BarraProgreso = nullptr;
    QLabel *FWlabel = nullptr, *SNlabel = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QTimer* RelojRespuesta = nullptr; // the session's response timer
    QSerialPort* ComPort = nullptr; // the session's

    int SettingsMode = 0; // 0 port closed, 1 normal, 2 recorder without identification
    int TimeoutCount = 0;
    PacedRecorderProtocol Protocol;

    // ---- Seams (the program's defaults; tests put their own in) ----
    std::function<bool(const QString& text)> AskYesNo;
    std::function<void(const QString& text)> ShowMessage;
    int ReplyTimeoutMs = 5000; // of every request

    // The port, the response timer and the guard around the protocol.
    instruments::SerialSession& Session() { return *session_; }

    void BotonReadClick();
    void BotonApplyClick();
    void BotonEraseClick();
    void BotonCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes like Cancel: a dialog only hidden would keep the port and the main window.
    void reject() override;

private:
    void FormShow();
    void CentreOnScreen();
    bool OpenPort();
    void ClosePort();
    void AttachProtocol();
    void ResetControls();
    void ReadFromStart();
    void Status(const char* textName);
    void Step();
    QString Text(const char* name) const;

    // Read chain.
    void IdentificationRead(int value);
    void SerialRead(int serial);
    void ShowIdentity();
    void MinutesRead(int minutes);
    void SecondsRead(int seconds);
    void FlickerRead(int minutes);
    void MemoryUsedRead(int used, bool linear);
    void ShowMemoryPercent(double percent);
    void DipRead(int volts);
    void SwellRead(int volts);
    void TransientRead(int code);
    void ReadFinished();
    void NoAnswer();

    // Apply steps: each sends its "up" or "down" command until its difference is 0, counted
    // for the setting it changes.
    enum ApplyPart : std::size_t {
        IntervalPart,
        FlickerPart,
        DipPart,
        SwellPart,
        TransientPart,
        MemoryPart,
        ApplyParts
    };
    using StepCommand = void (instruments::Protocolo6250::*)();
    void ApplySteps(const char* status, ApplyPart part, int& difference, StepCommand up,
        StepCommand down, std::function<void()> next);
    // `what` happened to an Apply under way, and which settings the recorder has taken.
    QString ApplyReport(const QString& what) const;
    void ApplyMinutesStep();
    void ApplySecondsStep();
    void ApplyFlickerStep();
    void ApplyDipStep();
    void ApplySwellStep();
    void ApplyTransientStep();
    void ApplyFinished();
    void CloseAfterLastStep();
    void AfterErase();

    void UpdateTimeEstimate(int seconds);
    void MainIntervalChanged();
    void FlickerIntervalChanged();
    void CheckBoxTransientClick();
    void DisableSettingsControls();
    void EnableSettingsControls();
    void SetTransientControls(bool enabled);

    void RelojRespuestaTimer();
    // A call into the protocol; an error that escapes stops the exchange.
    void Guarded(const std::function<void()>& call);

    TVP& vp_;
    instruments::SerialSession* session_ = nullptr;
    int memoryUsed_ = 0;
    int minutesRead_ = 0, secondsRead_ = 0, dipRead_ = 0, swellRead_ = 0, transientRead_ = 0;
    int flickerRead_ = 10, flickerWanted_ = 10;
    int wantedMinutes_ = 0, wantedSeconds_ = 0;
    int minutesDelta_ = 0, secondsDelta_ = 0, flickerDelta_ = 0, dipDelta_ = 0, swellDelta_ = 0,
        transientDelta_ = 0;
    bool memoryErased_ = false, settingsTouched_ = false, memoryModeChanged_ = false,
         circularRead_ = false;
    // The erase went out; the next memory reading tells whether it was done.
    bool erasePending_ = false;
    std::optional<int> eraseLeft_; // bytes an erase left, said once the reading has ended
    bool applying_ = false;
    std::array<int, ApplyParts> applySteps_ {}, applyDone_ {};
    int firmware_ = 0;
    QString firmwareText_, serialText_;
};
