/*
 * Carries one conversation between a serial port, a single timer and the protocol that currently
 * answers. Arriving bytes and time-outs enter through Guarded and are passed to the current
 * protocol, whose sends, log lines, progress and timer settings come back through the callbacks
 * Attach installs. A protocol may end its own conversation from inside a call, so dropped
 * protocols wait in a retired list until the call count is back at zero. The owner's timed steps
 * share the timer with the protocol's response time-outs, and whichever was set last holds.
 */
#include "instruments/SerialSession.h"

#include <QSerialPort>
#include <QTimer>

#include <exception>

namespace instruments {

// Keeps count of the calls into a protocol that are running, so that a protocol dropped from
// inside one of them is deleted only after the outermost has returned.
class SerialSession::CallDepth {
public:
    explicit CallDepth(SerialSession& session) : session_(session) { ++session_.calls_; }
    ~CallDepth()
    {
        // Also runs while an exception unwinds, so the count is already lowered when Guarded's
        // catch calls Drop.
        if (--session_.calls_ == 0)
            session_.retired_.clear();
    }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;

private:
    SerialSession& session_;
};

SerialSession::SerialSession(QObject* parent)
    : QObject(parent), port_(new QSerialPort(this)), timer_(new QTimer(this))
{
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(2000);
    // Both entries from Qt's event loop are guarded, because an exception must not travel through
    // Qt's signal delivery.
    connect(timer_, &QTimer::timeout, this, [this] { Guarded([this] { TimerFired(); }); });
    connect(port_, &QSerialPort::readyRead, this, [this] { Guarded([this] { BytesArrived(); }); });
}

SerialSession::~SerialSession()
{
    // An attached protocol can belong to someone else and outlive the session, while its callbacks
    // still capture this session.
    if (current_)
        current_->DetachCallbacks();
}

void SerialSession::Log(const std::string& line)
{
    if (OnLog)
        OnLog(line);
}

// ---- Port ----

void SerialSession::SetPortName(const QString& device)
{
    portName_ = device;
}

bool SerialSession::Open(const SerialLineSetup& line)
{
    if (port_->isOpen())
        port_->close();
    port_->setPortName(portName_);
    port_->setBaudRate(line.baudRate);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(
        line.handshake ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        Log(port_->errorString().toStdString());
        return false;
    }
    // A line without modem lines (a pseudo-terminal) refuses DTR, which is not an error.
    if (line.handshake)
        port_->setDataTerminalReady(true);
    // Forgets the error a refused DTR leaves behind, so that it is not taken for a later failure.
    port_->clearError();
    return true;
}

bool SerialSession::IsOpen() const
{
    return port_->isOpen();
}

void SerialSession::Close()
{
    if (port_->isOpen())
        port_->close();
}

void SerialSession::Purge()
{
    if (port_->isOpen())
        port_->clear(QSerialPort::AllDirections);
}

void SerialSession::Send(const std::string& text)
{
    if (!port_->isOpen())
        return;
    // Qt's clear() would also drop its own unsent bytes: purge only what came in.
    port_->clear(QSerialPort::Input);
    port_->write(text.data(), static_cast<qint64>(text.size()));
    port_->flush();
}

// ---- Protocol ----

void SerialSession::Attach(Protocolo& protocol, std::function<void(int code)> onFinished)
{
    current_ = &protocol;
    protocol.ResetReceive();
    ResetProtocol(
        protocol, [this](const std::string& line) { Log(line); },
        [this](const std::int32_t* percent) {
            if (OnProgress)
                OnProgress(percent);
        },
        [this](const std::string& text) { Send(text); });
    protocol.OnTimer = [this](bool enable, int ms) { SetResponseTimer(enable, ms); };
    protocol.OnFinished = std::move(onFinished);
}

Protocolo& SerialSession::Adopt(
    std::unique_ptr<Protocolo> protocol, std::function<void(int code)> onFinished)
{
    // Comes before the assignment to owned_, which would otherwise destroy the earlier protocol at
    // once, even in the middle of one of its calls.
    Drop();
    owned_ = std::move(protocol);
    Attach(*owned_, std::move(onFinished));
    return *owned_;
}

void SerialSession::Drop()
{
    // A pending step belongs to the owner and survives the drop; without one, the timer was only
    // running for the protocol.
    if (!step_)
        timer_->stop();
    if (current_)
        current_->DetachCallbacks();
    current_ = nullptr;
    if (owned_) {
        retired_.push_back(std::move(owned_));
        if (calls_ == 0)
            retired_.clear();
    }
}

void SerialSession::Call(const std::function<void()>& call)
{
    Guarded([&] {
        if (!current_)
            return;
        CallDepth depth(*this);
        call();
    });
}

// ---- Timer ----

void SerialSession::SetResponseTimer(bool enable, int milliseconds)
{
    step_ = nullptr;
    // Tells TimerFired that the timer was set while the protocol handled its time-out.
    timerSetInTimeout_ = true;
    timer_->stop();
    timer_->setInterval(milliseconds);
    if (enable)
        timer_->start();
}

void SerialSession::After(int milliseconds, std::function<void()> step)
{
    // Must come first: SetResponseTimer clears step_, so a step stored earlier would be lost.
    SetResponseTimer(true, milliseconds);
    step_ = std::move(step);
}

void SerialSession::TimerFired()
{
    if (step_) {
        // The step is taken out and the repeating timer stopped before it runs, so that it can
        // schedule a successor with After without having it cancelled here.
        auto step = std::move(step_);
        step_ = nullptr;
        timer_->stop();
        step();
        return;
    }
    // The timer is left running here, so OnTimeout is called again at the same interval until
    // someone sets the timer.
    if (OnTimeout) {
        CallDepth depth(*this);
        OnTimeout();
        return;
    }
    SetResponseTimer(false, Waits.reply);
    if (!current_)
        return;
    // Cleared only after the call above, which sets it itself; from here on, true means that
    // TimedOut or something it called set the timer, a step given to After included.
    timerSetInTimeout_ = false;
    CallDepth depth(*this);
    const bool keepWaiting = current_->TimedOut();
    // A protocol that set the timer itself (its own wait) keeps that setting.
    if (!timerSetInTimeout_)
        SetResponseTimer(keepWaiting, Waits.reply);
}

void SerialSession::BytesArrived()
{
    if (!port_->isOpen())
        return;
    // Read even when no protocol is current, so that stray bytes do not wait in the port for the
    // next one.
    const QByteArray bytes = port_->readAll();
    if (bytes.isEmpty() || !current_)
        return;
    CallDepth depth(*this);
    current_->BytesReceived(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()));
}

void SerialSession::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        // Dropped before the owner hears of it, so OnError can already adopt another protocol.
        Drop();
        if (OnError)
            OnError(error.what());
    }
}

} // namespace instruments
