#pragma once
// Finds out which instrument answers on a port, by one of two probes, and reports its
// one-character type code through OnFinished.
#include "instruments/Protocolo.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace instruments {

// Index of an identity text, in the order the main window keeps them.
enum class IdentityText { Model = 0, Firmware = 1, SerialNumber = 2 };

// How an instrument answers the logger probe's directory command.
struct DirectoryAnswer {
    const char* marker; // a reply holding it names the instrument; nullptr: none
    const char* log;
};

struct InstrumentRow;

class ProtocoloIdent : public Protocolo {
public:
    explicit ProtocoloIdent(CalendarClock clock = {});

    std::int32_t OkCount = 0;
    std::uint32_t RestartCount = 0; // the owner sets it to 0 before each probe
    void (ProtocoloIdent::*ReplyHandler)() = nullptr;
    // The instruments the probes tell apart; the program's table unless the owner sets it.
    std::span<const InstrumentRow> Instruments;

    // The logger probe's model, firmware and serial-number texts.
    std::function<void(IdentityText which, const std::string& text)> OnIdentity;
    // A reply to "\r" without "{ok}": called for every one; the probe goes on.
    std::function<void()> OnIncorrectResponse;

    // Recorder family: single-byte commands at 500000 Bd with DTR and RTS handshake.
    void ProbeRecorder();
    // Brace-command instruments (logger, clamp meter, older analysers) at 115200 Bd.
    void ProbeLogger();

    void BytesReceived(const std::uint8_t* bytes, std::size_t count) override;
    void Start() override { }
    void Resend() override { }
    bool TimedOut() override;

    // Before its first command a probe waits for the calendar second to move on; meanwhile
    // the response timer measures that wait and nothing that arrives is a reply.
    bool WaitingToSend() const { return waiting_; }

private:
    void CheckProbeEcho();
    void ClassifyRecorder();
    void CountOkReplies();
    void CheckDirectoryReply();
    void ParseVersionReply();
    void ParseIdReply();

    // LastCommand := text, then sent; the reply waits one second like a resend.
    void SendCommand(const std::string& text);
    // A reply that leads nowhere: the time-out resends, so a stopped timer starts again.
    void KeepWaiting();
    void WaitThenSend(int seconds, int replyTimeoutMs);
    void ArmWaitTimer();
    void SetIdentity(IdentityText which, const std::string& text);
    void FinishAs(int type);
    bool ReplyComplete() const;

    bool waiting_ = false;
    std::chrono::system_clock::time_point waitUntil_;
    int waitReplyTimeoutMs_ = 0;
};

} // namespace instruments
