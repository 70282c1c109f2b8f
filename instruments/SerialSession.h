#pragma once
// One serial conversation with an instrument: the port, the response timer, the protocol that
// is handed the port's bytes and the timer's time-outs, and the guard that ends the
// conversation when an error escapes a handler. Every wait is a step of the one timer, never
// a nested loop. The download dialog and the recorder's settings dialog each own one.
#include "instruments/Protocolo.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSerialPort;
class QTimer;

namespace instruments {

// How the port is set for a probe, a download or the recorder's settings.
struct SerialLineSetup {
    qint32 baudRate;
    bool handshake; // DTR and RTS handshake; false: no flow control
};

// The waits of a conversation and its owner, in milliseconds; tests shorten them.
struct SessionWaits {
    int reply = 1000; // the timer's interval after a protocol's time-out asked to go on
    int identified = 200; // after the identification, before the download protocol starts
    int restarted = 500; // after the recorder's closing command, before the port closes
    int close = 1000; // after a close, for the instrument to finish its answer
};

class SerialSession : public QObject {
    Q_OBJECT
public:
    explicit SerialSession(QObject* parent = nullptr);
    ~SerialSession() override;

    SessionWaits Waits;

    // ---- The owner's side ----
    std::function<void(const std::string& line)> OnLog;
    std::function<void(const std::int32_t* percent)> OnProgress;
    // An error escaped a handler; the protocol has been let go already.
    std::function<void(const std::string& what)> OnError;
    // Takes the place of the protocol's own TimedOut when set (the settings dialog counts its
    // time-outs itself).
    std::function<void()> OnTimeout;

    QSerialPort* Port() const { return port_; }
    QTimer* ResponseTimer() const { return timer_; }

    void SetPortName(const QString& device);
    const QString& PortName() const { return portName_; }
    // Opens (or reopens) the port with the line's settings; the system's reason is logged.
    bool Open(const SerialLineSetup& line);
    bool IsOpen() const;
    void Close();
    // Drops what came in and what waits to go out.
    void Purge();
    // Only what came in is dropped, so that bytes still going out stay.
    void Send(const std::string& text);

    // Makes `protocol` the one that answers; it logs, reports progress, sends and sets the
    // timer through the session, and `onFinished` hears its end.
    void Attach(Protocolo& protocol, std::function<void(int code)> onFinished);
    // The same for a protocol the session keeps until it is dropped.
    Protocolo& Adopt(std::unique_ptr<Protocolo> protocol, std::function<void(int code)> onFinished);
    Protocolo* Current() const { return current_; }
    Protocolo* Owned() const { return owned_.get(); }
    // The protocol lets go of the port and the timer; deleted once no call into it runs.
    void Drop();

    // Stops the timer, sets its interval and starts it again when enable is true. Any setting
    // supersedes a pending step.
    void SetResponseTimer(bool enable, int milliseconds);
    // One timed step of the owner on the response timer; replaces a pending one.
    void After(int milliseconds, std::function<void()> step);
    // A call into the current protocol (a button's command, its own paced step): guarded, and
    // the protocol kept alive until it returns. Nothing runs without a protocol.
    void Call(const std::function<void()>& call);
    // Runs a handler; an error that escapes drops the protocol and goes to OnError.
    void Guarded(const std::function<void()>& handler);

private:
    class CallDepth;

    void TimerFired();
    void BytesArrived();
    void Log(const std::string& line);

    QSerialPort* port_;
    QTimer* timer_;
    QString portName_;
    Protocolo* current_ = nullptr;
    std::unique_ptr<Protocolo> owned_;
    std::vector<std::unique_ptr<Protocolo>> retired_;
    std::function<void()> step_;
    int calls_ = 0; // calls into a protocol now running
    bool timerSetInTimeout_ = false;
};

} // namespace instruments
