#include "decoders/LogStoreFrameChecks.h"

#include "decoders/LogStoreFrames.h"

#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <boost/crc.hpp>

#include <utility>

namespace decoders {

namespace {

constexpr std::size_t kTimeBytes = 6;
// Every other item of every frame: a gain and an offset, or a status and three values.
constexpr std::size_t kItemBytes = 8;
constexpr std::size_t kTrailerBytes = 6;
constexpr std::size_t kUnknownContent = 4;

// Frame numbers are 16 bits and wrap after 65535, so a long sound file counts on through 0;
// a number half the range or more ahead of another stands behind it.
constexpr std::uint16_t kBehind = 0x8000;

// The numbers that lie strictly between two frames' numbers, counted on through the wrap.
std::uint16_t NumbersBetween(std::uint16_t before, std::uint16_t after)
{
    return static_cast<std::uint16_t>(after - before - 1);
}

std::uint16_t WordAt(std::span<const std::uint8_t> file, std::size_t at)
{
    return static_cast<std::uint16_t>(file[at] | file[at + 1] << 8);
}

std::optional<FrameKind> KindOfOpening(std::uint16_t id)
{
    switch (id) {
    case kWiringId:
    case kStartDateId:
        return FrameKind::Header;
    case kRecordTimeId:
        return FrameKind::Trend;
    case kEventTimeId:
        return FrameKind::Event;
    case kSampleTimeId:
        return FrameKind::Samples;
    default:
        return std::nullopt;
    }
}

// A header's first items in their order, with their payloads; every later item is a scale.
std::size_t HeaderItemBytes(std::uint16_t id, unsigned position, bool wiring)
{
    const unsigned leading = position - (wiring ? 1 : 0);
    if (position == 0 && id == kWiringId)
        return 1;
    if (leading == 0 && id == kStartDateId)
        return 4;
    if (leading == 1 && id == kStartTimeId)
        return 5;
    return kItemBytes;
}

void AddLine(std::string& text, const char* english, std::size_t value)
{
    if (value == 0)
        return;
    text += '\n';
    text += texts::Fill(texts::Catalogue(english), { std::to_string(value) });
}

} // namespace

std::optional<FrameKind> OpeningKind(std::span<const std::uint8_t> file, std::size_t at)
{
    if (at > file.size() || file.size() - at < 2)
        return std::nullopt;
    return KindOfOpening(ItemId(WordAt(file, at)));
}

std::optional<FrameSpan> MeasureFrame(std::span<const std::uint8_t> file, std::size_t at)
{
    const std::optional<FrameKind> kind = OpeningKind(file, at);
    if (!kind)
        return std::nullopt;
    FrameSpan frame;
    frame.kind = *kind;
    frame.begin = at;
    std::size_t pos = at;
    for (;;) {
        if (file.size() - pos < 2)
            return std::nullopt;
        const std::uint16_t id = ItemId(WordAt(file, pos));
        pos += 2;
        if (id == kFrameEndId)
            break;
        std::size_t payload = kItemBytes;
        if (frame.kind == FrameKind::Header) {
            payload = HeaderItemBytes(id, frame.items, frame.wiring);
            frame.wiring = frame.wiring || (frame.items == 0 && id == kWiringId);
        } else if (frame.items == 0) {
            payload = kTimeBytes;
        }
        if (file.size() - pos < payload)
            return std::nullopt;
        pos += payload;
        ++frame.items;
    }
    if (file.size() - pos < kTrailerBytes)
        return std::nullopt;
    frame.count = WordAt(file, pos);
    const std::uint16_t crc = WordAt(file, pos + 2);
    frame.number = WordAt(file, pos + 4);
    frame.end = pos + kTrailerBytes;
    // CRC-16/XMODEM (Boost's type of that name is another CRC).
    boost::crc_optimal<16, 0x1021, 0, 0, false, false> computed;
    computed.process_bytes(file.data() + at, pos + 2 - at);
    frame.crcGood = computed.checksum() == crc;
    return frame;
}

bool ItemCountMatches(const FrameSpan& frame)
{
    switch (frame.kind) {
    case FrameKind::Event:
        return frame.count == 3;
    case FrameKind::Header:
        return frame.count == frame.items || (!frame.wiring && frame.count == frame.items + 1);
    case FrameKind::Trend:
    case FrameKind::Samples:
        break;
    }
    return frame.count == frame.items;
}

void LogStoreChecks::Start(const FrameSpan& header)
{
    Number(header.number, true);
}

void LogStoreChecks::Damaged(std::span<const std::uint8_t> file, std::size_t from, std::size_t to)
{
    Stretch stretch;
    stretch.first = OpeningKind(file, from);
    stretch.bytes = to - from;
    for (std::size_t at = from; at < to;) {
        const std::optional<FrameSpan> frame = MeasureFrame(file, at);
        if (!frame || frame->end > to) {
            stretch.incomplete = at == from && stretch.first && !frame;
            stretch.frames.clear();
            break;
        }
        stretch.frames.push_back(frame->kind);
        at = frame->end;
    }
    stretch_ = std::move(stretch);
}

// The frames of a damaged stretch are counted where they can still be measured; otherwise the
// numbers of the frames around it tell how many it held.
void LogStoreChecks::CloseStretch(std::optional<std::uint16_t> nextNumber)
{
    const Stretch stretch = *std::exchange(stretch_, std::nullopt);
    if (!stretch.frames.empty()) {
        crcFailures_ += static_cast<std::uint32_t>(stretch.frames.size());
        for (const FrameKind kind : stretch.frames)
            LeftOut(kind, 1);
        expected_ = static_cast<std::uint16_t>(expected_ + stretch.frames.size());
        return;
    }
    if (!nextNumber) {
        // A file cut inside a frame lost that frame and whatever followed it, which no count can
        // tell: the cut is said without one.
        if (stretch.incomplete) {
            endsInsideFrame_ = true;
            return;
        }
        ++crcFailures_;
        LeftOut(stretch.first, 1);
        return;
    }
    const std::uint16_t before = last_.value_or(0);
    const std::uint16_t between = NumbersBetween(before, *nextNumber);
    if (between == 0 && !stretch.first) {
        // No frame is missing: bytes that belong to none lay between two frames.
        unframedBytes_ += stretch.bytes;
        expected_ = *nextNumber;
        return;
    }
    const std::uint32_t frames = between > 0 && between < kBehind ? between : 1u;
    crcFailures_ += frames;
    LeftOut(stretch.first, 1);
    LeftOut(std::nullopt, frames - 1);
    expected_ = *nextNumber;
}

void LogStoreChecks::LeftOut(std::optional<FrameKind> kind, std::uint32_t frames)
{
    leftOut_[kind ? static_cast<std::size_t>(*kind) : kUnknownContent] += frames;
}

// A number that differs from the frame's place is one failure: a single wrong number leaves
// the next frame in its place. When the next frame follows the wrong number instead, frames
// were missing before it.
void LogStoreChecks::Number(std::uint16_t number, bool kept)
{
    if (number == expected_) {
        lastJump_.reset();
    } else if (last_ && NumbersBetween(*last_, number) == 0) {
        if (const auto jump = std::exchange(lastJump_, std::nullopt)) {
            --outOfSequence_;
            missing_ += *jump;
        }
    } else {
        // A frame left out keeps its wrong number to itself.
        if (!kept)
            return;
        ++outOfSequence_;
        const auto ahead = static_cast<std::uint16_t>(number - expected_);
        lastJump_ = ahead < kBehind ? std::optional<std::uint32_t>(ahead) : std::nullopt;
        last_ = number;
        ++expected_;
        return;
    }
    expected_ = static_cast<std::uint16_t>(number + 1);
    last_ = number;
}

bool LogStoreChecks::Accept(const FrameSpan& frame)
{
    if (stretch_)
        CloseStretch(frame.number);
    if (frame.kind == FrameKind::Header) {
        ++repeatedHeaders_;
        Number(frame.number, false);
        return false;
    }
    if (!ItemCountMatches(frame)) {
        ++countFailures_;
        LeftOut(frame.kind, 1);
        Number(frame.number, false);
        return false;
    }
    Number(frame.number, true);
    return true;
}

void LogStoreChecks::End()
{
    if (stretch_)
        CloseStretch(std::nullopt);
}

std::string LogStoreChecks::Notice() const
{
    std::string text;
    AddLine(text, N_("Frames failing their CRC check: %1"), crcFailures_);
    AddLine(text, N_("Frames whose item count is wrong: %1"), countFailures_);
    AddLine(text, N_("Frames numbered out of sequence: %1"), outOfSequence_);
    AddLine(text, N_("Frames missing from the file: %1"), missing_);
    AddLine(text, N_("Repeated header frames: %1"), repeatedHeaders_);
    AddLine(text, N_("Bytes that belong to no frame: %1"), unframedBytes_);
    if (endsInsideFrame_)
        text += '\n' +
            std::string(texts::Catalogue(N_(
                "The file ends inside a frame: that frame and whatever followed it are missing.")));
    AddLine(text, N_("Trend records left out: %1"),
        leftOut_[static_cast<std::size_t>(FrameKind::Trend)]);
    AddLine(text, N_("Events left out: %1"), leftOut_[static_cast<std::size_t>(FrameKind::Event)]);
    AddLine(text, N_("Waveform samples left out: %1"),
        leftOut_[static_cast<std::size_t>(FrameKind::Samples)]);
    AddLine(text, N_("Frames of unknown content left out: %1"), leftOut_[kUnknownContent]);
    if (text.empty())
        return text;
    return texts::Catalogue(N_("The file fails some of its checks:")) + text;
}

} // namespace decoders
