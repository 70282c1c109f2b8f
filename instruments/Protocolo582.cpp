/*
 * Downloads the clamp meter's memory by question and answer: version, identity, directory, header,
 * records, screens, end. Request stores the command and its handler, BytesReceived gathers the
 * reply until it is whole, and the handler stores it and sends the next request. Checked frames
 * are appended to MemoryImage behind the directory and header parts. TimedOut repeats a silent
 * command; a piece that stays silent or keeps failing its check is left out and noted in lost_,
 * and the stored counts are corrected before the end command.
 */
#include "instruments/Protocolo582.h"

#include "instruments/Crc16.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace instruments {

namespace {

constexpr std::string_view kFrameStart = "{250,dat,";
// 9 + 3 + 1 + 2 + 2 bytes: a directory with its 38 bytes of payload is a frame of 55.
constexpr std::uint32_t kFrameOverhead = 17; // start, length, spare byte, check, "}\n"
constexpr std::uint32_t kDirectoryPayload = 38;
constexpr std::uint32_t kHeaderPayload = 28;
constexpr int kReplyTimeoutMs = 1500;
constexpr int kRetryLimit = 3;
// Below the buffer's 32000 bytes: passing it only logs, and the reply is still taken.
constexpr std::uint32_t kAlarmBytes = 31000;
constexpr const char* kNotAvailable = "N/A";
constexpr const char* kRetrying = N_("ERROR; Retrying....");
constexpr std::size_t kRecordKind = 0;
constexpr std::size_t kScreenKind = 1;
// By kind, in the order of the download.
constexpr const char* kKindNames[] = { N_("Records"), N_("Screens") };
// Image offsets of the counts the decoder reads: screens in the directory part, records in the
// header part, which without records is 10 bytes shorter.
constexpr std::size_t kImageScreenCount = 0;
constexpr std::size_t kImageRecordCount = 10;
constexpr std::size_t kImageHeaderEnd = 26;
constexpr std::size_t kImageNoRecordsEnd = 20;

// Low byte first: 2C 01 is 300.
std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// length counts the payload and the two check bytes behind it. Shorter input has no check to
// compare, and a payload above 65535 would be cut by the CRC's 16-bit length.
bool CheckFrame(std::uint32_t length, const std::uint8_t* data)
{
    if (length < 2 || length - 2 > 0xFFFF)
        return false;
    return Crc16Poly8005(0, data, static_cast<std::uint16_t>(length - 2)) ==
        Word(data + length - 2);
}

} // namespace

Protocolo582::Protocolo582(CalendarClock clock)
    : Protocolo(InstrumentCode(Instrument::ClampMeter582), std::move(clock))
{
    ReplyHandler = &Protocolo582::HandleDirectory;
    MemoryImage.clear();
}

void Protocolo582::Start()
{
    ResetReceive();
    RetryCount = 0;
    FramesExpected = 1;
    Request("VC?\r", &Protocolo582::HandleVersion);
}

// These three values steer what follows: LastCommand decides whether text or frames are awaited
// and is what Resend repeats, and the handler also tells TimedOut whether a piece is outstanding.
// FramesExpected is not set here, so the caller sets it first.
void Protocolo582::Request(const std::string& command, void (Protocolo582::*handler)())
{
    ReceivedCount = 0;
    ReplyHandler = handler;
    LastCommand = command;
    Send(command);
    Arm();
}

// The count lets AwaitingFrames see whether a handler has started the timer itself.
void Protocolo582::Arm()
{
    ++armed_;
    Timer(true, kReplyTimeoutMs);
}

void Protocolo582::End(int code)
{
    // Set before the callback, in which the owner may drop the protocol.
    finished_ = true;
    Finished(code);
}

// Keeps ReplyHandler and FramesExpected, so the repeated answer is treated like the first. It does
// not arm the timer; that is left to TimedOut's caller or to AwaitingFrames.
void Protocolo582::Resend()
{
    Log(N_("Number of received bytes =%1"), { std::to_string(ReceivedCount) });
    Log(N_("Retrying last command"));
    ReceivedCount = 0;
    ExpectedLength = 0;
    Send(LastCommand);
    ++RetryCount;
}

// For a record or screen the first two time-outs resend and the third checks the line. Other
// commands are resent at the third as well, but RetryCount is then 3 and the download ends with
// code 0.
bool Protocolo582::TimedOut()
{
    // The last resend would go unanswered as well: the line is checked instead.
    if (RetryCount + 1 >= kRetryLimit && AwaitingPiece()) {
        CheckLine();
        return true;
    }
    Resend();
    if (RetryCount < kRetryLimit)
        return true;
    Log(N_("Too many retries"));
    // A set silentHandler_ means this VC? was a line check in mid-download, where the meter had
    // already answered before.
    if (LastCommand == "VC?\r" && !silentHandler_ && OnNotResponding)
        OnNotResponding();
    // A silent instrument ends the download instead of leaving it idle.
    End(0);
    return false;
}

// Takes up the download that RequestHeader left waiting without a timer. The directory is asked
// for anew, now with HandleAreaDirectory as its handler.
void Protocolo582::SelectArea(int area)
{
    awaitingChoice_ = false;
    SelectedArea = area;
    ResetReceive();
    RetryCount = 0;
    FramesExpected = 1;
    Request("{100,dir,}\r", &Protocolo582::HandleAreaDirectory);
}

// ---- receiving ----

void Protocolo582::BytesReceived(const std::uint8_t* bytes, std::size_t count)
{
    if (!AppendReceived(bytes, count)) {
        Log(N_("Alarm. Too many characters received"));
        return; // dropped whole; the time-out asks again
    }
    if (ReceivedCount > kAlarmBytes)
        Log(N_("Alarm. Too many characters received"));
    if (LastCommand == "VC?\r" || LastCommand == "ID?\r")
        AwaitingText();
    else
        AwaitingFrames();
}

// Only the first line feed counts, and only from index 15 on. An earlier one leaves the text
// waiting until the time-out asks again.
void Protocolo582::AwaitingText()
{
    const std::string text = ReceivedText();
    const auto feed = text.find('\n');
    if (feed != std::string::npos && feed >= 15)
        Dispatch();
}

void Protocolo582::AwaitingFrames()
{
    // Garbage before a frame start is dropped: keep only what may still begin one.
    std::uint32_t drop = 0;
    while (drop < ReceivedCount) {
        // Compares no more bytes than have arrived, so a beginning such as "{25" is kept until the
        // rest comes.
        const std::uint32_t n = std::min<std::uint32_t>(ReceivedCount - drop, kFrameStart.size());
        if (std::memcmp(ReceiveBuffer.data() + drop, kFrameStart.data(), n) == 0)
            break;
        // A short reply such as "{ok}" or "{fail}" is whole once it ends in "}\n".
        const std::string_view rest(
            reinterpret_cast<const char*>(ReceiveBuffer.data() + drop), ReceivedCount - drop);
        const auto close = rest.find("}\n");
        if (rest.front() == '{' && close != std::string_view::npos && close < 14) {
            // The bytes before the short reply are not dropped here; HandleEnd searches the text
            // for its answer.
            if (ReplyHandler == &Protocolo582::HandleEnd) {
                Dispatch();
            } else {
                // Where a frame is awaited only a frame counts.
                Log(N_("Unexpected reply %1"), { InstrumentText(rest.substr(0, close + 1)) });
                Resend();
            }
            return;
        }
        if (rest.front() == '{' && close == std::string_view::npos && rest.size() < 14)
            return; // may still become a short reply
        ++drop;
    }
    if (drop > 0) {
        std::memmove(ReceiveBuffer.data(), ReceiveBuffer.data() + drop, ReceivedCount - drop);
        ReceivedCount -= drop;
        ReceiveBuffer[ReceivedCount] = 0;
    }
    if (ReceivedCount < kFrameOverhead)
        return;

    // Walks from frame to frame by the announced lengths to find where the whole reply ends. The
    // 12 bytes are the frame start and the length field, without which the next step cannot be
    // measured. 64 bits keep the sum from wrapping.
    std::uint64_t end = 0;
    for (std::int32_t frame = 0; frame < FramesExpected; ++frame) {
        if (end + 12 > ReceivedCount)
            return;
        end += PayloadLength(static_cast<std::uint32_t>(end)) + kFrameOverhead;
        if (end > ReceiveCapacity) {
            // The announced frames would pass the buffer: refused and asked again.
            Log(N_("Reply too long for the buffer"));
            Resend();
            return;
        }
    }
    if (ReceivedCount < end)
        return;
    // The length alone does not finish a reply; the buffer must also end with the closing bytes.
    const bool closed =
        ReceiveBuffer[ReceivedCount - 2] == '}' && ReceiveBuffer[ReceivedCount - 1] == '\n';
    if (!closed)
        return;
    // The timer is still running here, so the time-out asks again.
    if (ReceivedCount > end) {
        Log(N_("Too many bytes received"));
        return;
    }
    Timer(false, 0);
    const std::uint32_t armed = armed_;
    Dispatch();
    // A handler that armed no timer (it asked again, or for nothing) still waits on one;
    // only the user's choice of area is waited for without.
    if (!finished_ && !awaitingChoice_ && armed_ == armed)
        Arm();
}

void Protocolo582::Dispatch()
{
    if (ReplyHandler)
        (this->*ReplyHandler)();
}

// Three bytes, low byte first, behind the 9 bytes of the frame start: 26 00 00 is 38. The caller
// makes sure that offset + 12 bytes have arrived.
std::uint32_t Protocolo582::PayloadLength(std::uint32_t offset) const
{
    const std::uint8_t* at = ReceiveBuffer.data() + offset + 9;
    return at[0] | at[1] << 8 | static_cast<std::uint32_t>(at[2]) << 16;
}

// Tests the fixed 17 bytes first, since the length may be read only when they are there, and the
// announced length before the check runs over it. With 38 bytes of payload at offset 0, the check
// stands at 51 and the frame ends at 55.
bool Protocolo582::FrameAt(std::uint32_t offset, std::uint32_t minimumPayload) const
{
    if (offset + kFrameOverhead > ReceivedCount)
        return false;
    if (std::memcmp(ReceiveBuffer.data() + offset, kFrameStart.data(), kFrameStart.size()) != 0)
        return false;
    const std::uint32_t length = PayloadLength(offset);
    if (length < minimumPayload || offset + length + kFrameOverhead > ReceivedCount)
        return false;
    return CheckFrame(length + 2, ReceiveBuffer.data() + offset + 13);
}

// ---- the download ----

void Protocolo582::HandleVersion()
{
    const std::string text = ReceivedText();
    const auto comma = text.find(',');
    if (OnIdentity)
        OnIdentity(IdentityText::Firmware,
            comma == std::string::npos ? kNotAvailable : text.substr(0, comma));
    ResetReceive();
    RetryCount = 0;
    FramesExpected = 1;
    Request("ID?\r", &Protocolo582::HandleIdentity);
}

void Protocolo582::HandleIdentity()
{
    const std::string text = ReceivedText();
    const auto first = text.find(',');
    // The search and the copy both start two characters past the first comma, skipping the one
    // right after it: "AB, 123,x" gives "123". A missing comma gives the "N/A" text.
    const auto second = first == std::string::npos ? first : text.find(',', first + 2);
    if (OnIdentity) {
        OnIdentity(IdentityText::SerialNumber,
            second == std::string::npos ? kNotAvailable
                                        : text.substr(first + 2, second - first - 2));
    }
    ResetReceive();
    RetryCount = 0;
    FramesExpected = 1;
    Request("{100,dir,}\r", &Protocolo582::HandleDirectory);
}

void Protocolo582::HandleDirectory()
{
    // A directory that is no whole, checked frame would give the counts of stale bytes.
    if (!FrameAt(0, kDirectoryPayload)) {
        Resend();
        return;
    }
    Log(N_("Directory response received"));
    std::copy_n(ReceiveBuffer.begin() + 9, 4, DirectoryHead.begin());
    const std::uint8_t* p = Payload();
    DirectoryWord1 = Word(p);
    DirectoryWord2 = Word(p + 2);
    FirmwareMajor = Word(p + 4);
    FirmwareMinor = Word(p + 6);
    Log(N_("Firmware version=%1.%2"),
        { std::to_string(FirmwareMajor), std::to_string(FirmwareMinor) });
    const auto* name = reinterpret_cast<const char*>(p + 8);
    InstrumentName.assign(name, std::find(name, name + 20, '\0'));
    Log(N_("Inst. ID=%1"), { InstrumentText(InstrumentName) });
    if (OnIdentity)
        OnIdentity(IdentityText::Model, InstrumentName);
    ScreenCount = Word(p + 28);
    AreaCount1 = Word(p + 30);
    AreaCount2 = Word(p + 32);
    AreaCount3 = Word(p + 34);
    ConcatCount = Word(p + 36);
    Log(N_("ScreenCount=%1"), { std::to_string(ScreenCount) });
    Log(N_("Rec. area 1 count=%1"), { std::to_string(AreaCount1) });
    Log(N_("Rec. area 2 count=%1"), { std::to_string(AreaCount2) });
    Log(N_("Rec. area 3 count==%1"), { std::to_string(AreaCount3) });
    Log(N_("Concat. area count==%1"), { std::to_string(ConcatCount) });
    PiecesExpected = ScreenCount;
    // The image starts with these five counts, the screens first, which puts the screen count at
    // offset 0.
    MemoryImage.insert(MemoryImage.end(), p + 28, p + 38);
    ReceivedCount = 0;
    if (AreaCount1 + AreaCount2 + AreaCount3 + ConcatCount > 0) {
        NextRecord = 0;
        Log(N_("Requesting Header"));
        RequestHeader();
    } else {
        NextScreen = 0;
        // Ten zero bytes take the header's place, so the record count at offset 10 reads 0 and the
        // screens begin at 20.
        MemoryImage.insert(MemoryImage.end(), 10, 0);
        Log(N_("Requesting Screens"));
        RequestScreen();
    }
}

// Concatenated areas win over single ones and need no choice. Otherwise the sum of the counts
// decides, so a single area with a count of 2 is also offered to the user.
void Protocolo582::RequestHeader()
{
    FramesExpected = 1;
    if (ConcatCount != 0) {
        Request("{250,hdr,recC,hdr1}\r", &Protocolo582::HandleHeader);
        Log(N_("Requesting Area 1-2-3"));
        return;
    }
    if (AreaCount1 + AreaCount2 + AreaCount3 > 1) {
        // Tells AwaitingFrames to leave the timer off, since the user may take any time to choose.
        awaitingChoice_ = true;
        if (OnAreas)
            OnAreas(AreaCount1 != 0, AreaCount2 != 0, AreaCount3 != 0);
        return;
    }
    // HandleDirectory calls this only with some count above zero, so area 3 is what remains when 1
    // and 2 are empty.
    const int area = AreaCount1 ? 1 : AreaCount2 ? 2 : 3;
    Request("{250,hdr,rec" + std::to_string(area) + ",hdr1}\r", &Protocolo582::HandleHeader);
    Log(N_("Requesting Area %1"), { std::to_string(area) });
}

// The directory's contents are not read again; its arrival only leads on to the header of the
// chosen area.
void Protocolo582::HandleAreaDirectory()
{
    FramesExpected = 1;
    Request(
        "{250,hdr,rec" + std::to_string(SelectedArea) + ",hdr1}\r", &Protocolo582::HandleHeader);
}

void Protocolo582::HandleHeader()
{
    if (!FrameAt(0, kHeaderPayload))
        return; // the time-out asks again
    Log(N_("Header received"));
    const std::uint8_t* p = Payload();
    // Two words, the low one first: 2 and then 1 make 65538.
    RecordCount = Word(p + 2) | static_cast<std::uint32_t>(Word(p + 4)) << 16;
    Log(N_("u32RecordCount=%1"), { std::to_string(RecordCount) });
    PiecesExpected += RecordCount;
    MemoryImage.insert(MemoryImage.end(), p + 2, p + 6);
    const std::uint16_t function = Word(p + 8);
    Log(N_("eInstFunc=%1"), { std::to_string(function) });
    MemoryImage.insert(MemoryImage.end(), p + 8, p + 10);
    // Both branches add ten bytes after the count and the function, so the records start at offset
    // 26 either way. Fields that do not apply are filled with zeros to keep the later offsets.
    if (function == 6) {
        MemoryImage.insert(MemoryImage.end(), 10, 0);
    } else {
        MemoryImage.insert(MemoryImage.end(), p + 10, p + 14);
        Log(N_("Avg. Interval=%1"), { std::to_string(Word(p + 22)) });
        MemoryImage.insert(MemoryImage.end(), p + 22, p + 26);
        if (function != 0 && function != 1)
            MemoryImage.insert(MemoryImage.end(), p + 26, p + 28);
        else
            MemoryImage.insert(MemoryImage.end(), 2, 0);
    }
    NextRecord = 0;
    RequestRecords();
}

// Asks for whatever NextRecord points at, so a caller repeats a record by leaving NextRecord alone
// and skips it by advancing. Past the last record it goes on to the screens.
void Protocolo582::RequestRecords()
{
    ReceivedCount = 0;
    ExpectedLength = 0;
    if (NextRecord >= static_cast<std::int64_t>(RecordCount)) {
        NextScreen = 0;
        RequestScreen();
        return;
    }
    const std::int64_t left = static_cast<std::int64_t>(RecordCount) - NextRecord;
    // The tail is fetched singly: with blocks of 4 and 10 records, 0-3 and 4-7 come as blocks,
    // then 8 and 9 alone. Records below singlyUntil_ belong to a block that went unanswered.
    if (left <= RecordsPerRequest || RecordsPerRequest == 1 || NextRecord < singlyUntil_) {
        FramesExpected = 1;
        Request("{250,rec,rec" + std::to_string(NextRecord) + "}\r", &Protocolo582::HandleRecord);
        Log(N_("Requesting record %1"), { std::to_string(NextRecord) });
        return;
    }
    FramesExpected = RecordsPerRequest;
    Request("{250,rec,rec" + std::to_string(NextRecord) + ",rec" +
            std::to_string(NextRecord + RecordsPerRequest - 1) + "}\r",
        &Protocolo582::HandleRecordBlock);
}

// Sends nothing itself: the handler that called it requests next. Below the limit that is the same
// piece again; at the limit LosePiece has moved on to the one after.
void Protocolo582::FrameFailed()
{
    if (++badFrames_ < FrameRepeatLimit) {
        Log(kRetrying);
        return;
    }
    Log(N_("Left out after %1 failed checks: %2"), { std::to_string(badFrames_), PieceName() });
    LosePiece(LostPieces::Loss::FailedCheck);
}

bool Protocolo582::AwaitingPiece() const
{
    return ReplyHandler == &Protocolo582::HandleRecord ||
        ReplyHandler == &Protocolo582::HandleRecordBlock ||
        ReplyHandler == &Protocolo582::HandleScreen;
}

// Reads ReplyHandler to tell records from screens, so it must run while the piece's own handler is
// set. Numbers shown to the user start at 1.
std::string Protocolo582::PieceName() const
{
    const bool record = ReplyHandler != &Protocolo582::HandleScreen;
    return LogLine(N_("%1 %2 of %3"),
        { LogLine(record ? N_("record") : N_("screen")),
            std::to_string((record ? NextRecord : NextScreen) + 1),
            std::to_string(record ? RecordCount : ScreenCount) });
}

// The piece is logged and its handler saved before Request puts the line check in its place. With
// RetryCount at 0 the check gets its own full set of tries.
void Protocolo582::CheckLine()
{
    Log(N_("No answer for %1; checking the line"), { PieceName() });
    silentHandler_ = ReplyHandler;
    RetryCount = 0;
    FramesExpected = 1;
    Request("VC?\r", &Protocolo582::HandleLineCheck);
}

void Protocolo582::HandleLineCheck()
{
    const auto silent = std::exchange(silentHandler_, nullptr);
    // Put back first, because PieceName and LosePiece below tell the kind of piece by it.
    ReplyHandler = silent;
    RetryCount = 0;
    badFrames_ = 0;
    if (silent == &Protocolo582::HandleRecordBlock) {
        // Which record of the block the meter cannot send is not known: each is asked alone.
        singlyUntil_ = NextRecord + RecordsPerRequest;
        RequestRecords();
        return;
    }
    Log(N_("The instrument answers but does not send %1; going on without it"), { PieceName() });
    LosePiece(LostPieces::Loss::NotSent);
    if (silent == &Protocolo582::HandleScreen)
        RequestScreen();
    else
        RequestRecords();
}

void Protocolo582::LosePiece(LostPieces::Loss loss)
{
    badFrames_ = 0;
    if (ReplyHandler == &Protocolo582::HandleScreen) {
        lost_.Lose(kScreenKind, loss, static_cast<std::uint32_t>(NextScreen),
            static_cast<std::uint32_t>(NextScreen), ScreenCount);
        ++NextScreen;
        return;
    }
    lost_.Lose(kRecordKind, loss, static_cast<std::uint32_t>(NextRecord),
        static_cast<std::uint32_t>(NextRecord), RecordCount);
    ++NextRecord;
    // Nothing is written for a lost record, so its place is an empty range at the image's present
    // end. Losing two records in a row finds the same position and raises the count of one entry
    // to 2.
    const std::size_t at = MemoryImage.size();
    if (!closedUp_.empty() && closedUp_.back().begin == at)
        ++closedUp_.back().closedUp;
    else
        closedUp_.push_back({ at, at, {}, 1 });
}

std::vector<decoders::ImageGap> Protocolo582::Gaps() const
{
    return closedUp_;
}

std::string Protocolo582::Lacking() const
{
    return lost_.Notice(kKindNames);
}

// The decoder reads as many pieces as the counts say, so they must match what was stored. The flag
// keeps a second call from erasing six more bytes.
void Protocolo582::CountStoredPieces()
{
    if (std::exchange(countsWritten_, true))
        return;
    // Writes the low byte first, as Word reads it: 300 with width 2 becomes 2C 01.
    const auto put = [this](std::size_t offset, std::uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            MemoryImage[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    if (storedScreens_ < ScreenCount && MemoryImage.size() >= kImageScreenCount + 2)
        put(kImageScreenCount, storedScreens_, 2);
    if (RecordCount == 0 || storedRecords_ >= RecordCount || MemoryImage.size() < kImageHeaderEnd)
        return;
    put(kImageRecordCount, storedRecords_, 4);
    // Without records the decoder finds the screens where the shorter header ends.
    if (storedRecords_ == 0)
        MemoryImage.erase(
            MemoryImage.begin() + kImageNoRecordsEnd, MemoryImage.begin() + kImageHeaderEnd);
}

void Protocolo582::HandleRecord()
{
    ++PiecesReceived;
    if (StoreRecordFrame(0))
        RetryCount = 0;
    else
        FrameFailed();
    RequestRecords();
}

// Frames before the first bad one are kept, and the rest of the block is dropped. If the third
// frame fails, the next request starts at that record, since NextRecord has moved by two.
void Protocolo582::HandleRecordBlock()
{
    PiecesReceived += FramesExpected;
    std::uint32_t offset = 0;
    for (std::int32_t frame = 0; frame < FramesExpected; ++frame) {
        if (!StoreRecordFrame(offset)) {
            FrameFailed();
            break;
        }
        RetryCount = 0;
        offset += PayloadLength(offset) + kFrameOverhead;
    }
    RequestRecords();
}

// NextScreen advances here on success, or in LosePiece once the screen is given up; otherwise the
// same screen is requested again.
void Protocolo582::HandleScreen()
{
    ++PiecesReceived;
    if (StoreScreenFrame()) {
        RetryCount = 0;
        ++NextScreen;
        ++storedScreens_;
    } else {
        FrameFailed();
    }
    RequestScreen();
}

// A good frame also ends the series of failed checks that FrameFailed counts.
bool Protocolo582::StoreFrame(std::uint32_t offset)
{
    if (!FrameAt(offset, 0))
        return false;
    badFrames_ = 0;
    // The product is taken in 64 bits, as 32 would overflow from 42949673 pieces on. Without
    // expected pieces the division is avoided.
    Percent = PiecesExpected
        ? static_cast<std::int32_t>(std::uint64_t { PiecesReceived } * 100 / PiecesExpected)
        : 0;
    UpdateTransferRate(*this);
    if (OnProgress)
        OnProgress(&Percent);
    // Copies the length, the spare byte, the payload and the check, but neither the frame start
    // nor the closing bytes: 40 bytes of payload add 46 to the image.
    const std::uint8_t* begin = ReceiveBuffer.data() + offset + 9;
    MemoryImage.insert(MemoryImage.end(), begin, begin + PayloadLength(offset) + 6);
    return true;
}

bool Protocolo582::StoreRecordFrame(std::uint32_t offset)
{
    if (!StoreFrame(offset))
        return false;
    ++NextRecord;
    ++storedRecords_;
    return true;
}

bool Protocolo582::StoreScreenFrame()
{
    if (!StoreFrame(0))
        return false;
    Log(N_("CRC OK"));
    return true;
}

void Protocolo582::RequestScreen()
{
    ReceivedCount = 0;
    ExpectedLength = 0;
    if (NextScreen >= ScreenCount) {
        // Must wait until the last screen is stored or lost, and must come before the end command,
        // whose answer finishes the download.
        CountStoredPieces();
        Arm();
        ReceivedCount = 0;
        ReplyHandler = &Protocolo582::HandleEnd;
        LastCommand = "{250,end,}\r";
        Send(LastCommand);
        return;
    }
    FramesExpected = 1;
    // Screens are numbered from 1 in the command, records from 0.
    Request("{250,rec,scr" + std::to_string(NextScreen + 1) + "}\r", &Protocolo582::HandleScreen);
    Log(N_("Requesting screen %1"), { std::to_string(NextScreen + 1) });
}

// Only "{ok}" finishes the download, with the instrument's type code. After another reply the
// timer runs on and the end command is repeated.
void Protocolo582::HandleEnd()
{
    if (ReceivedText().find("{ok}\n") != std::string::npos)
        End(InstrumentCode(Config.instrumentType));
}

} // namespace instruments
