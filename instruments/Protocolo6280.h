#pragma once
// Downloads the memory of the 6280 logger: directory, settings block, records, screens,
// thumbnails and curve pieces, each asked for on its own, placed into MemoryImage in the layout
// the logger decoder reads. Replies are short texts ("{ok}\r\n") or length-prefixed data frames
// checked with CRC-16/UMTS.
#include "instruments/Protocolo.h"
#include "texts/NumberRuns.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace instruments {

class Protocolo6280 : public Protocolo {
public:
    explicit Protocolo6280(CalendarClock clock = {});

    std::int32_t PieceIndex = 0; // pieces of the current kind asked for; PieceIndex - 1 is due
    std::uint32_t ResendCount = 0;
    std::array<std::uint8_t, 46> Directory {};
    void (Protocolo6280::*ReplyHandler)() = &Protocolo6280::AcceptOk;
    enum class PieceKind { Record, Screen, Thumbnail, Curve };
    PieceKind Kind = PieceKind::Record; // the kind AcceptPiece is receiving

    // Far beyond any instrument's memory: a directory asking for more is damaged.
    static constexpr std::uint64_t ImageCap = std::uint64_t { 64 } << 20;
    // Rejected replies to one piece in a row before the download goes on without it.
    static constexpr int PieceRepeatLimit = 5;
    // Pieces of a kind left unanswered in a row, while the logger answered its line check,
    // before the rest of the kind is not asked for: each costs 7.5 s of silence (the request's
    // 2.5 s and four resends), so a logger that lacks a long tail of its directory's pieces
    // still ends its download within a minute a kind.
    static constexpr int SilentRunLimit = 8;
    // OnFinished codes besides the instrument type: the logger is recording ('L', as the
    // identification reports it), or its directory names a mode without a record layout.
    static constexpr int FinishedBusy = 'L';
    static constexpr int FinishedUnknownLayout = '?';
    // The directory stays short of its fields after every resend, or asks for more than a
    // download may hold.
    static constexpr int FinishedDamagedDirectory = -1;

    void BytesReceived(const std::uint8_t* bytes, std::size_t count) override;
    void Start() override;
    void Resend() override;
    bool TimedOut() override;
    // The pieces it went on without, by kind and cause.
    std::string Lacking() const override;
    // The places of the records and curve pieces it went without, which lie zero.
    std::vector<decoders::ImageGap> Gaps() const override;

    // Reply classes by how the reply begins: {ok} 1, {empty} 0, {busy} -1, {fail} -2, a data
    // frame 2, anything else -4.
    static int ClassifyReply(std::string_view text);

private:
    void AcceptOk();
    void AcceptDirectory();
    void AcceptSettings();
    // Records, screens, thumbnails and curve pieces: one reply handler for all four kinds.
    void AcceptPiece();
    void RequestNextPiece();
    // After a piece went unanswered: an "{ok}" to "\r" shows the line is up.
    void AcceptAttentionAfterSilence();

    struct PieceRow {
        const char* command; // followed by the piece number and "}\r"
        std::size_t countField; // directory offsets of the kind's count and image offset
        std::size_t offsetField;
        bool crcChecked;
        const char* nextLog; // logged when the kind is done; none after the last kind
        const char* one; // the kind's name, English: in the middle of a sentence
        const char* many; // and at its start, in the plural
        // Pieces found by their place, a missing one's bytes left zero: records, whose place
        // sets their half-second and their curve, and curve pieces, which the event records
        // address. Screens are stored one after the other, leaving out those not given.
        bool keptInPlace;
    };
    // Why the download went on without a piece.
    enum class Loss { NotSent, FailedCheck, NotAsked };
    static constexpr std::size_t kLosses = 3;
    // The pieces of a kind (from 0) the image lacks for one cause.
    struct KindLosses {
        texts::NumberRuns pieces;
        std::uint32_t total = 0; // of the kind, as the directory lists them
    };
    static const PieceRow& Row(PieceKind kind);
    std::uint32_t PieceSize(PieceKind kind) const;

    void Dispatch();
    void Request(const std::string& command);
    void RequestPiece(std::string_view prefix, std::int32_t n);
    void ProgressStep();
    // False, with the download ended, when the directory cannot be laid out.
    bool BuildImageHead();
    bool CheckFrameCrc();
    // A data frame's payload, cut to bytes, at offset in MemoryImage.
    void StorePiece(std::uint64_t offset, std::uint32_t bytes);
    // Takes back the piece just asked for, to ask for it again, unless it was refused too often.
    void RepeatPiece(bool crcFailed);
    // Goes on without pieces first to last of the current kind.
    void LosePieces(std::uint32_t first, std::uint32_t last, Loss loss);
    // "record 4 of 10", in the user's language; n from 0.
    static std::string PieceName(PieceKind kind, std::uint32_t n, std::uint32_t total);
    std::string CurrentPieceName() const; // the piece just asked for
    // Writes the counts of what arrived into the image's directory, for the kinds stored one
    // after the other.
    void CountStoredPieces();
    std::uint32_t FrameLength() const;
    std::uint32_t DirectoryField(std::size_t offset) const;

    std::uint32_t recordSize_ = 0;
    std::uint32_t curvePieceSize_ = 16;
    int repeats_ = 0;
    bool finished_ = false;
    // What the resend limit ends with: 0 (no answer) unless the last reply was refused.
    int failure_ = 0;
    std::uint32_t requests_ = 0; // requests that armed the timer, to tell whether a handler did
    std::array<std::uint32_t, 4> stored_ {}; // pieces stored, by kind
    std::array<std::array<KindLosses, kLosses>, 4> lost_ {}; // by kind, then cause
    int silentInRow_ = 0; // pieces of the current kind left unanswered since the last answer
    std::vector<decoders::ImageGap> gaps_; // in image order: the kinds kept in place
};

} // namespace instruments
