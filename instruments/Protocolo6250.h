#pragma once
// The KS6250 recorder: its settings, clock and identification by echoed "?" commands, then
// the recorded memory by an XMODEM-1K transfer. The download dialog runs the whole chain
// from Start; the settings dialog uses the single requests, each answering through OnReply
// (or OnReplyFlag), and the step commands that move a setting by one unit.
#include "instruments/ProtocoloIdent.h"
#include "instruments/ReplyCodes.h"
#include "instruments/ProtocoloTORVAN.h"
#include "instruments/XmodemReceiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace instruments {

class Protocolo6250 : public ProtocoloTORVAN {
public:
    // Short identification replies asked again before the recorder counts as silent.
    static constexpr int MaxIdentificationRequests = 3;

    std::int32_t BlockMinutes = 0;
    std::int32_t BlockSeconds = 0;
    std::int32_t FirmwareVersion = 0; // the version text 1.25 gives 125
    bool Downloading = false;

    // The model, firmware and serial-number texts the recorder reported.
    std::function<void(IdentityText which, const std::string& text)> OnIdentity;

    explicit Protocolo6250(CalendarClock clock = {});
    ~Protocolo6250() override;

    void Start() override;
    void Resend() override;
    bool TimedOut() override;
    void BytesReceived(const std::uint8_t* bytes, std::size_t count) override;
    // Ends an erase: the "?B" has gone out (code 0).
    void RestartMeasurement() override;

    void RequestIdentification();
    void EraseMemory();
    void RestartRecording();
    std::string IdentificationText() const;
    bool Transferring() const { return receiver_ != nullptr; }
    // The memory blocks the transfer went on without, by number and cause, and their bytes.
    std::string Lacking() const override;
    std::vector<decoders::ImageGap> Gaps() const override;
    std::string Waiting() const override;

    // ---- Single requests of the settings dialog ----
    void ReadBlockMinutes();
    void ReadBlockSeconds();
    void ReadFlickerInterval();
    void ReadSerialNumber();
    void ReadMemoryUsed();
    void ReadMemorySize();
    void ReadDipThreshold();
    void ReadSwellThreshold();
    void ReadTransientThreshold();
    void StepMinutesUp();
    void StepMinutesDown();
    void StepSecondsUp();
    void StepSecondsDown();
    void StepFlickerUp();
    void StepFlickerDown();
    void StepDipUp();
    void StepDipDown();
    void StepSwellUp();
    void StepSwellDown();
    void StepTransientUp();
    void StepTransientDown();
    void ToggleCircularMemory();

private:
    using Own = void (Protocolo6250::*)();
    static Handler Of(Own handler) { return static_cast<Handler>(handler); }
    // A command of the download chain or a single request: the response timer armed.
    void Send6250(const std::string& command, std::uint32_t replyLength, Own handler);
    // An erase or restart after the download, without reply data: its time-outs end in
    // ClosingUnanswered.
    void SendClosing(const std::string& command, Own handler);
    // atol of a fixed field of the reply; highBits clears the two top bits of the bytes
    // whose offsets are set in the mask first.
    long Number(std::size_t first, std::size_t count, unsigned clearMask = 0) const;
    bool EchoedQuestion() const
    {
        return ReceivedCount > 0 && ReceiveBuffer[0] == reply::RecorderEcho;
    }
    void Reply(long value);

    // Download chain.
    void HandleTypeAndMinutes();
    void HandleSeconds();
    void HandleInterruptionFlags();
    void HandleDipThreshold();
    void HandleSwellThreshold();
    void HandleTransientThreshold();
    void HandleInterruptionsOn();
    void HandleClock();
    void ParseIdentification();
    void ContinueAfterIdentification();
    void HandleFlickerInterval();
    void HandleSerialNumber();
    void StartXmodemDownload();
    void WaitForNextSecond();
    // A step after a time-out also renews the progress text.
    void ApplyTransferStep(const XmodemReceiver::Step& step, bool timedOut = false);
    void EndTransfer();
    void FinishWithRecorderCode();

    // Settings replies.
    void ReplyBlockMinutes();
    void ReplyBlockSeconds();
    void ReplyNumberAfterTwoEchoes();
    void ReplyTransientThreshold();
    void ReplySerialNumber();
    void ReplyMemoryUsed();
    void ReplyMemorySize();
    void ReplyStep();

    std::unique_ptr<XmodemReceiver> receiver_;
    LostPieces lost_; // of the last transfer
    // The first block still in the recorder when the line died during the transfer.
    std::optional<std::uint32_t> brokenAt_;
    bool closing_ = false; // an erase or restart after the download is out
    std::int32_t waitSecond_ = 0;
    int identificationRequests_ = 0;
};

} // namespace instruments
