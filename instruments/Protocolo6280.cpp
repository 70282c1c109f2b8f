/*
 * Downloads a logger's memory by request and reply and builds it into one image. ReplyHandler
 * holds the step that takes the next reply: attention, directory, settings, then the records,
 * screens, thumbnails and curve pieces. BytesReceived assembles a frame or a short status reply
 * and dispatches it; the handler stores the payload and sends the next request. Handler and piece
 * state are set before a request goes out, since its reply may arrive within the send. Pieces left
 * unanswered, refused or failing their check go into lost_ and the download continues without
 * them. finished_ is set before each Finished call and shuts out later bytes and resends.
 */
#include "instruments/Protocolo6280.h"

#include "decoders/LoggerImage.h"
#include "instruments/Crc16.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace instruments {

namespace {

constexpr std::string_view k6280FrameStart = "{102,dat,";
constexpr std::uint32_t k6280FrameOverhead = 17; // start, length, spare byte, check, "}\r"
// The counted data starts at byte 13, after the 9-byte start, the 3-byte length and the spare
// byte. Its first two bytes are not stored, so the payload starts at 15 and holds length - 2
// bytes; the directory lengths below add 2 for the same reason.
constexpr std::uint32_t kPayloadOffset = 15;
constexpr std::uint32_t kDirectoryFrameLength = decoders::kLoggerDirectoryBytes + 2;
// A directory that ends after the curves offset still holds every field anything reads.
constexpr std::uint32_t kShortestDirectoryFrame = decoders::kLoggerDirectoryUsedBytes + 2;
constexpr int kRequestTimeoutMs = 2500;
constexpr int kRetryTimeoutMs = 1000; // what the owner restarts its timer with
// Passing this count only writes a log line; reception goes on up to the buffer's capacity.
constexpr std::uint32_t k6280AlarmBytes = 7000;
constexpr int kResendLimit = 4;

// Directory fields the download reads or fills in (byte offsets, little-endian).
constexpr std::size_t kThumbnailCount = 4;
constexpr std::size_t kThumbnailOffset = 6;
constexpr std::size_t kScreenCount = 10;
constexpr std::size_t kScreenOffset = 12;
constexpr std::size_t kMode = 16;
constexpr std::size_t kSettingsOffset = 18;
constexpr std::size_t kRecordCount = 22;
constexpr std::size_t kRecordsOffset = 26;
constexpr std::size_t kCurveCount = 30;
constexpr std::size_t kCurvesOffset = 34;

// substr clamps to the text's end, so a text shorter than the prefix just compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

Protocolo6280::Protocolo6280(CalendarClock clock)
    : Protocolo(InstrumentCode(Instrument::Logger6280), std::move(clock))
{
    ResetReceive();
    MemoryImage.clear();
}

// Judges the reply by its beginning alone, so a frame gives 2 before its length or check has been
// looked at. The handlers act on 1, 2 and, for the directory, -1; the other codes all count as
// "not the expected answer".
int Protocolo6280::ClassifyReply(std::string_view text)
{
    if (StartsWith(text, "{ok}"))
        return 1;
    if (StartsWith(text, "{empty}"))
        return 0;
    if (StartsWith(text, "{busy}"))
        return -1;
    if (StartsWith(text, "{fail}"))
        return -2;
    if (StartsWith(text, "{102,dat"))
        return 2;
    return -4;
}

// ---- receiving ----

void Protocolo6280::BytesReceived(const std::uint8_t* bytes, std::size_t count)
{
    if (finished_)
        return;
    if (!AppendReceived(bytes, count)) {
        Log(N_("Alarma"));
        return; // dropped whole; the time-out asks again
    }
    if (ReceivedCount > k6280AlarmBytes)
        Log(N_("Alarma"));
    const std::string text = ReceivedText();
    const auto close = text.find("}\r\n");
    // Even a frame of length 0 has its closing brace at byte 15, so a brace before 14 belongs to a
    // status reply: "{ok}" closes at 3, "{empty}" at 6. The timer is left running here, so a
    // handler that returns without a new request is still followed by a time-out.
    if (close != std::string::npos && close < 14) {
        Dispatch();
        return;
    }
    if (ReceivedCount < k6280FrameOverhead)
        return;
    if (std::memcmp(ReceiveBuffer.data(), k6280FrameStart.data(), k6280FrameStart.size()) != 0) {
        // One byte per arrival: garbage ahead of a frame is worn away as bytes keep coming.
        std::memmove(ReceiveBuffer.data(), ReceiveBuffer.data() + 1, ReceivedCount - 1);
        // The count shrinks with the shift, and the freed byte is cleared so that the buffered
        // text ends where the count says.
        --ReceivedCount;
        ReceiveBuffer[ReceivedCount] = 0;
    }
    // Widened to 64 bits before adding, then held against the capacity. A length field of 1000
    // means 1017 bytes on the line.
    const std::uint64_t frameBytes = std::uint64_t { FrameLength() } + k6280FrameOverhead;
    if (frameBytes > ReceiveCapacity) {
        // Never assembled past the buffer: dropped, and the time-out asks again.
        Log(N_("Frame too long for the receive buffer"));
        ResetReceive();
        return;
    }
    // This pair can also occur inside the binary data, so it only says that a frame may be
    // complete; the comparison with frameBytes below decides.
    if (ReceiveBuffer[ReceivedCount - 2] != '}' || ReceiveBuffer[ReceivedCount - 1] != '\r')
        return;
    if (ReceivedCount == frameBytes) {
        Timer(false, 1000);
        // Request counts requests_ up and arms a timer, while Resend does neither. An unchanged
        // number after Dispatch therefore shows that no new timer is running.
        const std::uint32_t armed = requests_;
        Dispatch();
        // A handler that armed no timer of its own (it asked for nothing, or sent the same
        // command again) still waits on one: the time-out asks again.
        if (!finished_ && requests_ == armed)
            Timer(true, kRetryTimeoutMs);
    } else if (ReceivedCount > frameBytes) {
        Log(N_("Too Many Bytes received"));
    }
}

void Protocolo6280::Dispatch()
{
    (this->*ReplyHandler)();
}

// Three bytes, lowest first, right behind the 9-byte frame start: E8 03 00 gives 1000. The number
// covers the data from byte 13 up to the check, not the frame's own 17 bytes. Only meaningful once
// at least 12 bytes are in the buffer.
std::uint32_t Protocolo6280::FrameLength() const
{
    const std::uint8_t* at = ReceiveBuffer.data() + 9;
    return at[0] | at[1] << 8 | static_cast<std::uint32_t>(at[2]) << 16;
}

// Runs the CRC from 0 over the counted data, including the two bytes StorePiece skips, and
// compares it with the two bytes behind it, lowest first. The length is held against ReceivedCount
// first, so a frame that claims more than arrived fails instead of being read past its end.
bool Protocolo6280::CheckFrameCrc()
{
    const std::uint32_t length = FrameLength();
    if (ClassifyReply(ReceivedText()) != 2 || length + k6280FrameOverhead > ReceivedCount)
        return false;
    const std::uint8_t* data = ReceiveBuffer.data() + 13;
    const std::uint16_t stored = static_cast<std::uint16_t>(data[length] | data[length + 1] << 8);
    return Crc16Poly8005(0, data, static_cast<std::uint16_t>(length)) == stored;
}

// ---- requests and resends ----

// GCC 12 reports overlapping copies in std::string's copy of a short text it
// inlines here; the copy never overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void Protocolo6280::Start()
{
    ReplyHandler = &Protocolo6280::AcceptOk;
    ResetReceive();
    LastCommand = "\r";
    // Armed from the start: an instrument that never says "{ok}" ends the download.
    Timer(true, kRequestTimeoutMs);
    Send(LastCommand);
}
#pragma GCC diagnostic pop

// Send comes last because the reply may be handled before it returns: by then the buffer must be
// empty, LastCommand set for a resend and the timer armed. Arming it after Send would override
// what the nested handler had set.
void Protocolo6280::Request(const std::string& command)
{
    ++requests_;
    ResetReceive();
    LastCommand = command;
    Timer(true, kRequestTimeoutMs);
    Send(LastCommand);
}

void Protocolo6280::RequestPiece(std::string_view prefix, std::int32_t n)
{
    // Counted before sending: an owner may hand over the reply within OnSend.
    ++PiecesReceived;
    Request(std::string(prefix) + std::to_string(n) + "}\r");
}

// Repeats LastCommand up to four times since ResendCount was last cleared; the fifth call gives
// up. It arms no timer itself: after a time-out the owner restarts its own, and after a reply
// BytesReceived does. Giving up reports failure_, which is 0 for silence or the code of the last
// refused directory.
void Protocolo6280::Resend()
{
    if (finished_)
        return;
    if (++ResendCount > kResendLimit) {
        if (failure_ == 0 && ReplyHandler == &Protocolo6280::AcceptPiece) {
            // Silence to one piece after the others came: is the line down, or does the
            // logger lack what its directory lists?
            Log(N_("No answer for %1; checking the line"), { CurrentPieceName() });
            ReplyHandler = &Protocolo6280::AcceptAttentionAfterSilence;
            // Leaves the line check no repeats: the next time-out counts to 5 and, as the handler
            // is no longer AcceptPiece, ends the download.
            ResendCount = kResendLimit;
            Request("\r");
            return;
        }
        finished_ = true;
        Finished(failure_);
        return;
    }
    ResetReceive();
    Send(LastCommand);
}

// Returns true while the download goes on and the owner's timer is still needed, false once the
// resends are used up or the download had already ended.
bool Protocolo6280::TimedOut()
{
    // Silence is the line's fault, whatever was refused before.
    failure_ = 0;
    Resend();
    return !finished_;
}

// Reached only after silence to a piece. An "{ok}" shows that the line works, so the piece is
// written off and the download resumes with fresh resend and repeat counts.
void Protocolo6280::AcceptAttentionAfterSilence()
{
    if (ClassifyReply(ReceivedText()) != 1)
        return; // the running timer ends the download as a broken line
    ReplyHandler = &Protocolo6280::AcceptPiece;
    ResendCount = 0;
    repeats_ = 0;
    const auto missing = static_cast<std::uint32_t>(PieceIndex - 1);
    Log(N_("The logger answers but does not send %1; going on without it"), { CurrentPieceName() });
    LosePieces(missing, missing, Loss::NotSent);
    const std::uint32_t count = DirectoryField(Row(Kind).countField);
    // Silent pieces in a row end the whole kind, sparing a full round of time-outs for each one
    // left. With 10 pieces and no. 4 (from 0) the last silent one, 5 to 9 are written off,
    // PiecesReceived grows by 5 and PieceIndex becomes 10, so RequestNextPiece moves to the next
    // kind.
    if (++silentInRow_ >= SilentRunLimit && missing + 1 < count) {
        Log(N_("The logger left %1 of them in a row unanswered; the rest are not asked for"),
            { std::to_string(silentInRow_) });
        // Those never asked for count as handled, for the progress.
        PiecesReceived += count - (missing + 1);
        LosePieces(missing + 1, count - 1, Loss::NotAsked);
        PieceIndex = static_cast<std::int32_t>(count);
    }
    RequestNextPiece();
}

// PiecesReceived already includes the piece being answered, as RequestPiece counts it on sending:
// 50 of 200 gives 25. The product is taken in 64 bits so that large counts don't overflow, and an
// expected count of 0 gives 0. Clearing ResendCount gives the next request its full set of
// resends.
void Protocolo6280::ProgressStep()
{
    Percent = PiecesExpected
        ? static_cast<std::int32_t>(std::uint64_t { PiecesReceived } * 100 / PiecesExpected)
        : 0;
    ResendCount = 0;
    UpdateTransferRate(*this);
    if (OnProgress)
        OnProgress(&Percent);
}

// Handles a piece that was refused or failed its check. Below the limit it takes back the two
// counts made when the piece was requested, so the RequestNextPiece that follows in AcceptPiece
// asks for the same number again. At the limit the counts stay and the piece is written off.
// Refusals and failed checks share repeats_; the last answer decides the cause recorded.
void Protocolo6280::RepeatPiece(bool crcFailed)
{
    if (++repeats_ < PieceRepeatLimit) {
        if (crcFailed)
            Log(N_("CRC Mismatch: %1 is asked for again"), { CurrentPieceName() });
        --PieceIndex;
        --PiecesReceived;
        return;
    }
    Log(crcFailed ? N_("Left out after %1 failed checks: %2")
                  : N_("Left out after %1 refusals: %2"),
        { std::to_string(repeats_), CurrentPieceName() });
    repeats_ = 0;
    const auto piece = static_cast<std::uint32_t>(PieceIndex - 1);
    LosePieces(piece, piece, crcFailed ? Loss::FailedCheck : Loss::NotSent);
}

// Notes the pieces first to last, both included and counted from 0, under their kind and cause.
// For kinds kept in place it also marks the bytes they leave empty: with offset 2000 and size 100,
// pieces 3 to 4 give the gap 2300 up to, not including, 2500.
void Protocolo6280::LosePieces(std::uint32_t first, std::uint32_t last, Loss loss)
{
    KindLosses& lost = lost_[static_cast<std::size_t>(Kind)][static_cast<std::size_t>(loss)];
    lost.pieces.Add(first, last);
    // Copied now because CountStoredPieces may later lower the directory's count, while the
    // message must name the number first listed.
    lost.total = DirectoryField(Row(Kind).countField);
    const PieceRow& row = Row(Kind);
    if (!row.keptInPlace)
        return;
    const std::uint64_t size = PieceSize(Kind);
    const std::uint64_t offset = DirectoryField(row.offsetField);
    const auto begin = static_cast<std::size_t>(offset + size * first);
    // Clipped to the image, so a gap never reaches past its end; a range that is empty or wholly
    // outside adds none.
    const auto end = static_cast<std::size_t>(
        std::min<std::uint64_t>(offset + size * (std::uint64_t { last } + 1), MemoryImage.size()));
    if (begin >= end)
        return;
    // Pieces are lost in ascending order, so comparing with the last gap is enough to join
    // neighbours. A lost last record and a lost first curve piece join too, since the curves start
    // where the records end.
    if (!gaps_.empty() && gaps_.back().end == begin)
        gaps_.back().end = end;
    else
        gaps_.push_back({ begin, end });
}

std::vector<decoders::ImageGap> Protocolo6280::Gaps() const
{
    return gaps_;
}

// Takes n from 0 and names it from 1: n = 0 of 12 reads as 1 of 12.
std::string Protocolo6280::PieceName(PieceKind kind, std::uint32_t n, std::uint32_t total)
{
    return texts::Fill(texts::Catalogue(N_("%1 %2 of %3")),
        { texts::Catalogue(Row(kind).one), std::to_string(n + 1), std::to_string(total) });
}

std::string Protocolo6280::CurrentPieceName() const
{
    return PieceName(
        Kind, static_cast<std::uint32_t>(PieceIndex - 1), DirectoryField(Row(Kind).countField));
}

// One line for each kind and cause that lost something, joined by line breaks; empty when nothing
// was lost. The number of pieces is added to the first two messages only when their list is cut.
std::string Protocolo6280::Lacking() const
{
    std::string text;
    for (const PieceKind kind :
        { PieceKind::Record, PieceKind::Screen, PieceKind::Thumbnail, PieceKind::Curve }) {
        for (const Loss loss : { Loss::NotSent, Loss::FailedCheck, Loss::NotAsked }) {
            const auto& [pieces, total] =
                lost_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(loss)];
            if (pieces.Empty())
                continue;
            const bool cut = pieces.Cut();
            const char* english = nullptr;
            std::string fourth = std::to_string(pieces.Count());
            switch (loss) {
            case Loss::NotSent:
                english = cut
                    ? N_("%1 the logger did not send were left out of the log: %4, no. %2 of %3")
                    : N_("%1 the logger did not send were left out of the log: no. %2 of %3");
                break;
            case Loss::FailedCheck:
                english = cut ? N_("%1 whose data from the instrument kept failing its check "
                                   "were left out of the log: %4, no. %2 of %3")
                              : N_("%1 whose data from the instrument kept failing its check "
                                   "were left out of the log: no. %2 of %3");
                break;
            case Loss::NotAsked:
                // One run a kind: the rest of it, after the silent ones.
                english = N_("%1 that were not asked for, since the logger had left %4 of them "
                             "in a row unanswered, were left out of the log: no. %2 of %3");
                // The run stops a kind as soon as it reaches the limit, so the limit is also the
                // number that was left unanswered.
                fourth = std::to_string(SilentRunLimit);
                break;
            }
            if (!text.empty())
                text += '\n';
            text += texts::Fill(texts::Catalogue(english),
                { texts::Catalogue(Row(kind).many), pieces.Names(), std::to_string(total),
                    fourth });
        }
    }
    return text;
}

// Screens and thumbnails are packed without gaps, so their counts must drop to what was stored, or
// a reader would take the zeroed slots at the end for pictures. With 3 of 5 screens stored the
// count becomes 3; the offsets stay. Directory and image are both changed, the directory being the
// image's beginning. Must run after the last piece, as RequestNextPiece compares against these
// counts.
void Protocolo6280::CountStoredPieces()
{
    for (const PieceKind kind : { PieceKind::Record, PieceKind::Screen, PieceKind::Thumbnail }) {
        const PieceRow& row = Row(kind);
        const std::uint32_t stored = stored_[static_cast<std::size_t>(kind)];
        if (row.keptInPlace || stored >= DirectoryField(row.countField))
            continue;
        const std::size_t width = row.countField == kRecordCount ? 4 : 2;
        for (std::size_t i = 0; i < width; ++i) {
            Directory[row.countField + i] = static_cast<std::uint8_t>(stored >> (8 * i));
            MemoryImage[row.countField + i] = Directory[row.countField + i];
        }
    }
}

// ---- the download ----

void Protocolo6280::AcceptOk()
{
    const std::string text = ReceivedText();
    // Any other answer leaves handler and timer alone, so the attention request is repeated until
    // the resends run out.
    if (ClassifyReply(text) != 1) {
        Log(N_("Response=%1"), { InstrumentText(text) });
        Log(N_("{ok} NOT received. Please check connection"));
        return;
    }
    Log(N_("{ok} Received"));
    ResendCount = 0;
    ReplyHandler = &Protocolo6280::AcceptDirectory;
    Request("{100,dir,}\r");
    Log(N_("Requesting Directory"));
}

void Protocolo6280::AcceptDirectory()
{
    Log(N_("Directory response received"));
    const int reply = ClassifyReply(ReceivedText());
    if (reply == -1) {
        Log(N_("Instrument busy (Run mode). Please change to Hold mode"));
        finished_ = true;
        Finished(FinishedBusy);
        return;
    }
    // Waits for the time-out to ask again. ResendCount isn't cleared, so such replies can't
    // prolong the download without end.
    if (reply != 2)
        return;
    const std::uint32_t length = FrameLength();
    if (length < kShortestDirectoryFrame) {
        Log(N_("Directory of %1 bytes refused; asking again"), { std::to_string(length) });
        // Set before Resend so that, if this was the last try allowed, the download ends as a
        // damaged directory and not as a broken line. A later time-out sets it back to 0.
        failure_ = FinishedDamagedDirectory;
        Resend();
        return;
    }
    // The fields the download needs are the first ones: a longer directory still has them.
    if (length > kDirectoryFrameLength)
        Log(N_("Directory of %1 bytes: its first %2 read"),
            { std::to_string(length), std::to_string(kDirectoryFrameLength) });
    if (!BuildImageHead())
        return;
    // Only an accepted directory counts as an answer: stray replies must not keep the
    // resends going for ever.
    ResendCount = 0;
    ReplyHandler = &Protocolo6280::AcceptSettings;
    Log(N_("Requesting Header"));
    PieceIndex = 0;
    Request("{102,rec,hdr1}\r");
}

// Reads a field lowest byte first: two bytes for the thumbnail count, screen count and mode, four
// for the rest. Bytes 2C 01 are taken from the top, 1 and then 1 * 256 + 44 = 300. A new two-byte
// field must be added to this test.
std::uint32_t Protocolo6280::DirectoryField(std::size_t offset) const
{
    std::uint32_t value = 0;
    const std::size_t width =
        offset == kThumbnailCount || offset == kScreenCount || offset == kMode ? 2 : 4;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | Directory[offset + i];
    return value;
}

// Turns the received directory into the head of a zero-filled image. The offsets are computed anew
// in the order directory, thumbnails, screens, settings, records, curves: 2 thumbnails and 3
// screens put the settings 5 * 712 = 3560 bytes behind the directory. On false the download has
// already been finished with its code, and the caller must send nothing more.
bool Protocolo6280::BuildImageHead()
{
    // The reserved fields a shorter directory lacks stay 0.
    Directory.fill(0);
    std::copy_n(ReceiveBuffer.begin() + kPayloadOffset,
        std::min<std::size_t>(FrameLength() - 2, Directory.size()), Directory.begin());
    const std::uint32_t thumbnails = DirectoryField(kThumbnailCount);
    const std::uint32_t screens = DirectoryField(kScreenCount);
    const std::uint32_t records = DirectoryField(kRecordCount);
    const std::uint32_t curves = DirectoryField(kCurveCount);
    const int mode = static_cast<int>(DirectoryField(kMode));
    const auto size = decoders::LoggerRecordSize(mode);
    // An unknown mode matters only when there are records to size; without them the record size is
    // 0 and the screens can still be fetched.
    if (!size && records > 0) {
        Log(N_("Recording mode %1 has no known record layout"), { std::to_string(mode) });
        finished_ = true;
        Finished(FinishedUnknownLayout);
        return false;
    }
    recordSize_ = size.value_or(0);
    curvePieceSize_ = decoders::LoggerCurvePieceSize(mode);

    const std::uint64_t thumbnailOffset = decoders::kLoggerDirectoryBytes;
    const std::uint64_t screenOffset = thumbnailOffset + std::uint64_t { thumbnails } * 712;
    const std::uint64_t settingsOffset = screenOffset + std::uint64_t { screens } * 712;
    const std::uint64_t recordsOffset = settingsOffset + decoders::kLoggerSettingsBytes;
    std::uint64_t end = recordsOffset + std::uint64_t { recordSize_ } * records;
    std::uint64_t curvesOffset = 0;
    if (curves > 0) {
        curvesOffset = end;
        end += std::uint64_t { curves } * 16;
    }
    const std::uint64_t pieces = std::uint64_t { screens } + records + thumbnails + curves;
    // Checked before the image is allocated, with sums in 64 bits so that huge counts can't wrap
    // round to a small size.
    if (end > ImageCap || pieces > ImageCap) {
        Log(N_("The directory asks for more than the %1 MiB a download may hold"),
            { std::to_string(ImageCap >> 20) });
        finished_ = true;
        Finished(FinishedDamagedDirectory);
        return false;
    }
    const auto put = [this](std::size_t offset, std::uint64_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            Directory[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(kThumbnailOffset, thumbnailOffset);
    put(kScreenOffset, screenOffset);
    put(kSettingsOffset, settingsOffset);
    put(kRecordsOffset, recordsOffset);
    put(kCurvesOffset, curvesOffset);

    PiecesExpected = static_cast<std::uint32_t>(pieces);
    PiecesReceived = 0;
    UpdateTransferRate(*this);
    if (OnProgress)
        OnProgress(&Percent);
    // Zeros everywhere first: a piece that never comes then reads as zeros, and each later one can
    // be copied straight to its place.
    MemoryImage.assign(static_cast<std::size_t>(end), 0);
    std::copy(Directory.begin(), Directory.end(), MemoryImage.begin());
    return true;
}

// Copies the payload of the frame in the buffer to its place, at most the given number of bytes. A
// length of 102 carries 100 bytes, so a 128-byte piece keeps 28 zeros at its end. The image grows
// if the piece reaches past it, as BuildImageHead reserves 16 bytes a curve whatever
// curvePieceSize_ is.
void Protocolo6280::StorePiece(std::uint64_t offset, std::uint32_t bytes)
{
    // A short payload fills what it has; the rest of the piece stays zero.
    const std::uint32_t length = FrameLength();
    const std::uint32_t payload = length >= 2 ? length - 2 : 0;
    const std::uint32_t copied = std::min(bytes, payload);
    if (MemoryImage.size() < offset + bytes)
        MemoryImage.resize(static_cast<std::size_t>(offset + bytes), 0);
    std::copy_n(ReceiveBuffer.begin() + kPayloadOffset, copied, MemoryImage.begin() + offset);
}

void Protocolo6280::AcceptSettings()
{
    if (ClassifyReply(ReceivedText()) != 2)
        return;
    ResendCount = 0;
    ReplyHandler = &Protocolo6280::AcceptPiece;
    StorePiece(DirectoryField(kSettingsOffset), decoders::kLoggerSettingsBytes);
    Log(N_("Requesting Records"));
    Kind = PieceKind::Record;
    PieceIndex = 0;
    RequestNextPiece();
}

// The table is indexed by the kind's number, so its rows must keep the order of PieceKind. A null
// nextLog marks the last kind and ends the download in RequestNextPiece. The names are only marked
// for translation here and looked up where they are used.
const Protocolo6280::PieceRow& Protocolo6280::Row(PieceKind kind)
{
    // In the order of the download; each kind's reply handling is the same but for these.
    static const PieceRow rows[] = {
        { "{102,rec,rec", kRecordCount, kRecordsOffset, true, N_("Requesting Screens"),
            N_("record"), N_("Records"), true },
        { "{102,rec,scr", kScreenCount, kScreenOffset, false, N_("Requesting Thumbnails"),
            N_("screen"), N_("Screens"), false },
        { "{102,rec,thu", kThumbnailCount, kThumbnailOffset, false, N_("Requesting Curves"),
            N_("thumbnail"), N_("Thumbnails"), false },
        { "{102,rec,crv", kCurveCount, kCurvesOffset, true, nullptr, N_("curve piece"),
            N_("Curve pieces"), true },
    };
    return rows[static_cast<int>(kind)];
}

std::uint32_t Protocolo6280::PieceSize(PieceKind kind) const
{
    switch (kind) {
    case PieceKind::Record:
        return recordSize_;
    case PieceKind::Curve:
        return curvePieceSize_;
    default:
        return decoders::kLoggerScreenBytes;
    }
}

// Sends the request for piece PieceIndex or, when the kind has none left, moves on; the loop
// passes over kinds with a count of 0.
void Protocolo6280::RequestNextPiece()
{
    for (;;) {
        const PieceRow& row = Row(Kind);
        if (static_cast<std::uint32_t>(PieceIndex) < DirectoryField(row.countField)) {
            // The index is raised before the request goes out, so while a reply is awaited the
            // piece in question is PieceIndex - 1, as the other methods reckon. Number 0 of the
            // records is asked for as "{102,rec,rec0}" and a carriage return.
            RequestPiece(row.command, PieceIndex++);
            return;
        }
        PieceIndex = 0;
        if (!row.nextLog) {
            finished_ = true;
            CountStoredPieces();
            Finished(InstrumentCode(Config.instrumentType));
            return;
        }
        if (Kind == PieceKind::Record)
            ResetReceive();
        Log(row.nextLog);
        Kind = static_cast<PieceKind>(static_cast<int>(Kind) + 1);
        silentInRow_ = 0;
    }
}

void Protocolo6280::AcceptPiece()
{
    ProgressStep();
    // Any answer, even a refusal, breaks a run of silence.
    silentInRow_ = 0;
    const PieceRow& row = Row(Kind);
    const bool frame = ClassifyReply(ReceivedText()) == 2;
    const bool crcFailed = frame && row.crcChecked && !CheckFrameCrc();
    if (frame && !crcFailed) {
        repeats_ = 0;
        const std::uint32_t size = PieceSize(Kind);
        std::uint32_t& stored = stored_[static_cast<std::size_t>(Kind)];
        // Screens and thumbnails one after the other: one the logger did not give leaves no gap.
        const std::uint32_t slot =
            row.keptInPlace ? static_cast<std::uint32_t>(PieceIndex - 1) : stored;
        // Counted only once a piece is accepted: if screen 2 is written off, screen 3 goes into
        // slot 2.
        ++stored;
        StorePiece(DirectoryField(row.offsetField) + std::uint64_t { size } * slot, size);
    } else {
        RepeatPiece(crcFailed);
    }
    RequestNextPiece();
}

} // namespace instruments
