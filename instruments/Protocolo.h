#pragma once
// The base of every serial conversation with an instrument: a state machine driven by two
// events, bytes arrived and the response timer fired. It never touches a port or a timer;
// its owner hands it the bytes and the time-outs and serves its callbacks.
#include "decoders/InstrumentDecoder.h"
#include "model/Configuration.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace instruments {

// The wall clock of the protocols; tests put their own in.
using CalendarClock = std::function<std::chrono::system_clock::time_point()>;
CalendarClock SystemCalendarClock();

// Callables bound to their owner. An owner that drops a protocol empties them, and a
// protocol calls none that is empty.
struct ProtocoloCallbacks {
    // A line for the user, UTF-8, in the user's language.
    std::function<void(const std::string& line)> OnLog;
    std::function<void(const std::int32_t* percent)> OnProgress;
    // The instrument type character, or a failure code of the concrete protocol.
    std::function<void(int code)> OnFinished;
    std::function<void(int value)> OnReply;
    std::function<void(int value, bool flag)> OnReplyFlag;
    // Stops the response timer, sets its interval and starts it again when enable is true.
    std::function<void(bool enable, int milliseconds)> OnTimer;
    std::function<void(const std::string& text)> OnSend;
};

class Protocolo : public ProtocoloCallbacks {
public:
    // Room for the longest reply; one more byte keeps the terminating zero of a text reply.
    static constexpr std::uint32_t ReceiveCapacity = 32000;

    std::int32_t Percent = 0;
    std::uint32_t PiecesReceived = 0;
    double TransferRate = 0; // bytes per second since StartSecond
    double MemoryUsedPercent = 0;
    std::uint32_t PiecesExpected = 0;
    std::int32_t RetryCount = 0;
    std::int32_t StartSecond = 0; // calendar time in whole seconds
    std::uint32_t ExpectedLength = 0; // 0: a text reply that ends with its terminator
    std::uint32_t ReceivedCount = 0;
    std::uint32_t TotalBytes = 0;
    std::string LastCommand;
    std::array<std::uint8_t, ReceiveCapacity + 1> ReceiveBuffer {};
    Configuration Config;
    double StartTime = 0; // date-time; 0 unless the concrete protocol sets it
    std::vector<std::uint8_t> MemoryImage;
    std::uint32_t ReplyTimeout = 5000; // milliseconds

    virtual ~Protocolo() = default;
    Protocolo(const Protocolo&) = delete;
    Protocolo& operator=(const Protocolo&) = delete;

    virtual void ResetReceive() { ReceivedCount = 0; }
    virtual void BytesReceived(const std::uint8_t* bytes, std::size_t count) = 0;
    virtual void Start() = 0;
    virtual void Resend() = 0;
    virtual void IssueCommand(const std::string& /*text*/) { }
    virtual void Finish() { }
    // True: keep waiting (the owner starts its timer again); false: given up.
    virtual bool TimedOut() = 0;
    // What a finished download's image lacks of what the instrument listed, told to the user
    // with the log in the user's language; empty when it lacks nothing.
    virtual std::string Lacking() const { return {}; }
    // The bytes of a finished download's image that stand for such pieces, in order.
    virtual std::vector<decoders::ImageGap> Gaps() const { return {}; }
    // What the download waits for now, for the progress bar; empty when nothing is said.
    virtual std::string Waiting() const { return {}; }

    // Empties every callback: the owner is letting go of the protocol.
    void DetachCallbacks() { static_cast<ProtocoloCallbacks&>(*this) = {}; }

    // The current calendar second of the protocol's clock.
    std::int32_t CalendarSecond() const;
    std::chrono::system_clock::time_point Now() const { return clock_(); }

protected:
    Protocolo(char instrumentType, CalendarClock clock);

    // Appends to the reply being assembled and puts a zero byte after it. A reply that
    // would pass the buffer is dropped whole (false): the time-out then resends.
    bool AppendReceived(const std::uint8_t* bytes, std::size_t count);
    // The received bytes as text, up to the first zero byte.
    std::string ReceivedText() const;

    // Logs `english` (marked with N_ for the catalogue) in the user's language.
    void Log(const char* english, std::initializer_list<std::string> values = {});
    // Logs bytes as the instrument sent them (Windows-1252).
    void LogReceived(std::string_view bytes);
    void Send(const std::string& text);
    void Timer(bool enable, int milliseconds);
    // Calls OnFinished; the owner may drop the protocol inside, so nothing may follow.
    void Finished(int code);

private:
    CalendarClock clock_;
};

// Prepares a protocol for an exchange; keeps LastCommand, Config, StartTime, MemoryImage,
// ExpectedLength and the other callbacks.
void ResetProtocol(Protocolo& protocol, std::function<void(const std::string&)> onLog,
    std::function<void(const std::int32_t*)> onProgress,
    std::function<void(const std::string&)> onSend);

// `english` translated, its %1, %2 ... filled with `values` after the translation, so that
// a translator may move them.
std::string LogLine(const char* english, std::initializer_list<std::string> values = {});
// Bytes from an instrument (Windows-1252) as a log value.
std::string InstrumentText(std::string_view bytes);

// Whole bytes per second since StartSecond; 0 within the first second.
void UpdateTransferRate(Protocolo& protocol);

} // namespace instruments
