#pragma once
// Downloads the memory of the 582 clamp meter: version, identity, directory, the chosen
// recording area's header and records, the saved screens, then the end command. What it
// reads is appended to MemoryImage in the layout the clamp-meter decoder reads.
#include "instruments/LostPieces.h"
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

    // Record or screen frames failing their check in a row before the download goes on
    // without that piece.
    static constexpr int FrameRepeatLimit = 5;

    void BytesReceived(const std::uint8_t* bytes, std::size_t count) override;
    void Start() override;
    void Resend() override;
    bool TimedOut() override;
    void SelectArea(int area);
    // The records and screens it went on without, by number and cause.
    std::string Lacking() const override;
    // Where the records it went without would have stood: the image closes up over them.
    std::vector<decoders::ImageGap> Gaps() const override;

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
    // A failed record or screen frame: asked again, up to FrameRepeatLimit times in a row, then
    // left out.
    void FrameFailed();
    // After a record or screen went unanswered: the version query shows whether the line is up.
    void CheckLine();
    void HandleLineCheck();
    bool AwaitingPiece() const;
    // Goes on without the record or screen due next.
    void LosePiece(LostPieces::Loss loss);
    std::string PieceName() const; // the record or screen due next, for the log
    // Writes the counts of what arrived into the image, whose pieces lie one after the other.
    void CountStoredPieces();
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
    // The request that went unanswered while the line is checked: a record block is then asked
    // for record by record, so that one piece the meter cannot send costs no other.
    void (Protocolo582::*silentHandler_)() = nullptr;
    std::int32_t singlyUntil_ = 0; // records before this are asked for one at a time
    std::uint32_t storedRecords_ = 0;
    std::uint16_t storedScreens_ = 0;
    bool countsWritten_ = false;
    LostPieces lost_;
    std::vector<decoders::ImageGap> closedUp_; // in order
};

} // namespace instruments
