#pragma once
// Downloads the memory of the 582 clamp meter: version, identity, directory, the chosen
// recording area's header and records, the saved screens, then the end command. What it
// reads is appended to MemoryImage in the layout the clamp-meter decoder reads.
#include "instruments/Protocolo.h"
#include "instruments/ProtocoloIdent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace instruments {

class Protocolo582 : public Protocolo {
public:
    explicit Protocolo582(CalendarClock clock = {});

    std::array<std::uint8_t, 4> DirectoryHead {};
    std::uint16_t DirectoryWord1 = 0;
    std::uint16_t DirectoryWord2 = 0;
    std::uint16_t FirmwareMajor = 0;
    std::uint16_t FirmwareMinor = 0;
    std::string InstrumentName;
    std::uint16_t ScreenCount = 0;
    std::uint16_t AreaCount1 = 0;
    std::uint16_t AreaCount2 = 0;
    std::uint16_t AreaCount3 = 0;
    std::uint16_t ConcatCount = 0;
    std::uint32_t RecordCount = 0;
    std::int32_t NextRecord = 0;
    std::int32_t NextScreen = 0;
    std::int32_t FramesExpected = 1;
    std::int32_t RecordsPerRequest = 5;
    std::int32_t SelectedArea = 1;
    void (Protocolo582::*ReplyHandler)() = nullptr;

    // Offer the areas whose flag is true; the download waits, without timer, for SelectArea.
    std::function<void(bool area1, bool area2, bool area3)> OnAreas;
    std::function<void(IdentityText which, const std::string& text)> OnIdentity;
    // The instrument never answered the version request.
    std::function<void()> OnNotResponding;

    // Record or screen frames failing their check in a row before the download gives up.
    static constexpr int FrameRepeatLimit = 5;

    void BytesReceived(const std::uint8_t* bytes, std::size_t count) override;
    void Start() override;
    void Resend() override;
    bool TimedOut() override;
    void SelectArea(int area);

private:
    void HandleVersion();
    void HandleIdentity();
    void HandleDirectory();
    void HandleAreaDirectory();
    void HandleHeader();
    void HandleRecord();
    void HandleRecordBlock();
    void HandleScreen();
    void HandleEnd();

    void Request(const std::string& command, void (Protocolo582::*handler)());
    void RequestHeader();
    void RequestRecords();
    void RequestScreen();
    bool StoreRecordFrame(std::uint32_t offset);
    bool StoreScreenFrame();
    bool StoreFrame(std::uint32_t offset);
    // A failed record or screen frame: asked again, up to FrameRepeatLimit times in a row.
    bool RepeatAllowed();
    bool FrameAt(std::uint32_t offset, std::uint32_t minimumPayload) const;
    std::uint32_t PayloadLength(std::uint32_t offset) const;
    const std::uint8_t* Payload() const { return ReceiveBuffer.data() + 13; }
    void Dispatch();
    void AwaitingText();
    void AwaitingFrames();

    // Arms the response timer for a reply; counted, so a frame handler that armed none is seen.
    void Arm();
    // OnFinished, once; the owner may drop the protocol inside.
    void End(int code);

    int badFrames_ = 0;
    std::uint32_t armed_ = 0;
    bool finished_ = false;
    bool awaitingChoice_ = false; // the areas are offered: the user's answer is awaited
};

} // namespace instruments
