/*
 * Parses log-store frames from memory, using the item sizes to step from word to word until the
 * end item, then checking the trailer. Each Next call starts at the stored offset, which moves on
 * after a good frame alone.
 */
#include "q5xlib/LogStoreFrameReader.h"

#include "q5xlib/Crc16.h"
#include "q5xlib/LogStoreItems.h"

namespace q5x {

namespace {

std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The caller must have checked that two bytes remain at this position.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

LogStoreFrameReader::LogStoreFrameReader(std::span<const std::uint8_t> file) : file_(file) { }

LogStoreFrameStatus LogStoreFrameReader::Next(LogStoreFrame& frame)
{
    if (offset_ >= file_.size())
        return LogStoreFrameStatus::EndOfFile;
    frame.items.clear();
    std::size_t at = offset_;
    for (;;) {
        if (file_.size() - at < 2)
            return LogStoreFrameStatus::Truncated;
        std::uint16_t word = U16At(file_, at);
        int size = ItemPayloadSize(ItemId(word));
        if (size < 0)
            return LogStoreFrameStatus::UnknownItem;
        at += 2;
        if (ItemId(word) == item::kFrameEnd) {
            frame.endIndex = ItemIndex(word);
            break;
        }
        if (file_.size() - at < static_cast<std::size_t>(size))
            return LogStoreFrameStatus::Truncated;
        // The payload is a view into the file's bytes, so that memory must outlive the frame.
        frame.items.push_back({ word, file_.subspan(at, static_cast<std::size_t>(size)) });
        at += static_cast<std::size_t>(size);
    }
    // Trailer: item count, CRC over everything before it, frame number.
    if (file_.size() - at < 6)
        return LogStoreFrameStatus::Truncated;
    frame.itemCount = U16At(file_, at);
    frame.crc = U16At(file_, at + 2);
    frame.frameNumber = U16At(file_, at + 4);
    // The range ends after the two count bytes, matching what CloseFrame had in its buffer when it
    // computed the CRC.
    if (Crc16(file_.subspan(offset_, at + 2 - offset_)) != frame.crc)
        return LogStoreFrameStatus::BadCrc;
    offset_ = at + 6;
    return LogStoreFrameStatus::Good;
}

} // namespace q5x
