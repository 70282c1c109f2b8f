#pragma once
// The base of the voltage-recorder family: commands go out one character at a time, each
// echoed by the instrument before the next is sent; a command without reply data completes
// once its last character is out. The pauses between characters are the owner's: the
// protocol asks for one through OnPace and goes on in PaceElapsed, so no handler ever runs
// inside another one's wait.
#include "instruments/Protocolo.h"

#include <cstdint>
#include <functional>
#include <string>

namespace instruments {

class ProtocoloTORVAN : public Protocolo {
public:
    using Handler = void (ProtocoloTORVAN::*)();

    static constexpr int EchoPaceMs = 25; // before each character
    static constexpr int RestartPauseMs = 500; // after "E", before the completion runs
    static constexpr std::int32_t MaxResends = 3;

    std::uint32_t TotalExpected = 0;
    std::int32_t EchoIndex = 32000; // 1-based position of the character last sent
    bool NoReplyExpected = false;
    Handler SavedHandler = nullptr;
    std::uint32_t SavedExpectedLength = 0;
    Handler ReplyHandler = nullptr;

    // Asks the owner to call PaceElapsed once after the milliseconds given.
    std::function<void(int milliseconds)> OnPace;
    void PaceElapsed();
    bool Pacing() const { return pace_ != Pace::None; }

    void ResetReceive() override;
    void BytesReceived(const std::uint8_t* bytes, std::size_t count) override;
    void Resend() override;
    void IssueCommand(const std::string& text) override { IssueCommand(text, 1); }
    void IssueCommand(const std::string& text, std::uint32_t replyLength);
    void Finish() override;
    bool TimedOut() override;

    virtual void EraseTwiceAndRestart();
    virtual void EraseAndFinish();
    virtual void EraseAndRestart();
    virtual void RestartMeasurement();

    // Starts LastCommand, or takes the next echo while it goes out.
    void SendEchoed();

protected:
    explicit ProtocoloTORVAN(CalendarClock clock = {});

    // LastCommand := command with its completion and reply length (echoes included); the
    // response timer is armed for timeoutMs.
    void SendCommand(
        const std::string& command, Handler completion, std::uint32_t replyLength, int timeoutMs);
    // Ends as if the end of transmission had arrived: ACK, the image cut to TotalExpected.
    void FinishAsEndOfTransmission();
    // A wait of the owner's like the echo pauses: `then` runs in PaceElapsed.
    void PaceThen(int milliseconds, Handler then);

private:
    enum class Pace { None, BeforeCharacter, AfterRestart, Custom };
    void Paced(Pace next, int milliseconds);
    void RunReplyHandler();

    Pace pace_ = Pace::None;
    Handler afterPace_ = nullptr;
};

} // namespace instruments
