/*
 * Gives the concrete protocols their shared plumbing: the receive buffer, the guarded callbacks,
 * the clock and the transfer figures. ResetProtocol comes before an exchange and notes its
 * starting second; AppendReceived then gathers the bytes and counts them, and UpdateTransferRate
 * divides that count by the seconds passed.
 */
#include "instruments/Protocolo.h"

#include "platform/core/Windows1252.h"
#include "texts/Catalogue.h"

#include <algorithm>
#include <cstring>

namespace instruments {

CalendarClock SystemCalendarClock()
{
    return [] { return std::chrono::system_clock::now(); };
}

// An empty clock falls back to the system clock, so clock_ can be called without a check.
Protocolo::Protocolo(char instrumentType, CalendarClock clock)
    : clock_(clock ? std::move(clock) : SystemCalendarClock())
{
    Config.instrumentType = InstrumentFromCode(instrumentType);
}

// floor and not a plain cast, so that a time before the epoch also rounds down to its second.
std::int32_t Protocolo::CalendarSecond() const
{
    using namespace std::chrono;
    return static_cast<std::int32_t>(floor<seconds>(clock_().time_since_epoch()).count());
}

bool Protocolo::AppendReceived(const std::uint8_t* bytes, std::size_t count)
{
    // Written as a subtraction so that a huge count cannot overflow the test; it relies on
    // ReceivedCount never passing ReceiveCapacity. A buffer filled to 32000 still has index 32000
    // for the zero byte.
    if (count > ReceiveCapacity - ReceivedCount) {
        ResetReceive();
        ReceiveBuffer[0] = 0;
        return false;
    }
    std::memcpy(ReceiveBuffer.data() + ReceivedCount, bytes, count);
    ReceivedCount += static_cast<std::uint32_t>(count);
    TotalBytes += static_cast<std::uint32_t>(count);
    ReceiveBuffer[ReceivedCount] = 0;
    return true;
}

std::string Protocolo::ReceivedText() const
{
    const auto* begin = ReceiveBuffer.data();
    return std::string(reinterpret_cast<const char*>(begin),
        std::find(begin, begin + ReceivedCount, std::uint8_t { 0 }) - begin);
}

std::string LogLine(const char* english, std::initializer_list<std::string> values)
{
    // An empty message id would fetch the catalogue's header.
    return texts::Fill(*english ? texts::Catalogue(english) : english, values);
}

std::string InstrumentText(std::string_view bytes)
{
    return platform::windows1252ToUtf8(bytes);
}

void Protocolo::Log(const char* english, std::initializer_list<std::string> values)
{
    if (OnLog)
        OnLog(LogLine(english, values));
}

void Protocolo::LogReceived(std::string_view bytes)
{
    if (OnLog)
        OnLog(InstrumentText(bytes));
}

void Protocolo::Send(const std::string& text)
{
    if (OnSend)
        OnSend(text);
}

void Protocolo::Timer(bool enable, int milliseconds)
{
    if (OnTimer)
        OnTimer(enable, milliseconds);
}

void Protocolo::Finished(int code)
{
    if (OnFinished)
        OnFinished(code);
}

// Takes over three callbacks, replacing earlier ones even with empty functions; OnFinished and
// OnTimer stay as they were.
void ResetProtocol(Protocolo& protocol, std::function<void(const std::string&)> onLog,
    std::function<void(const std::int32_t*)> onProgress,
    std::function<void(const std::string&)> onSend)
{
    protocol.Percent = 0;
    protocol.PiecesReceived = 0;
    protocol.TransferRate = 0;
    protocol.MemoryUsedPercent = 0;
    protocol.PiecesExpected = 0;
    protocol.RetryCount = 0;
    protocol.ReceivedCount = 0;
    protocol.TotalBytes = 0;
    protocol.ReplyTimeout = 5000;
    protocol.OnLog = std::move(onLog);
    protocol.OnProgress = std::move(onProgress);
    protocol.OnSend = std::move(onSend);
    protocol.StartSecond = protocol.CalendarSecond();
}

void UpdateTransferRate(Protocolo& protocol)
{
    const std::int64_t elapsed = std::int64_t { protocol.CalendarSecond() } - protocol.StartSecond;
    // The division is integral: 1000 bytes in 3 seconds give 333. An elapsed time of zero, or a
    // clock set back, gives 0.
    protocol.TransferRate =
        elapsed > 0 ? double(protocol.TotalBytes / std::uint64_t(elapsed)) : 0.0;
}

} // namespace instruments
