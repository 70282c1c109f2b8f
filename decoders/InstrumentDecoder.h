#pragma once
// What a decoder of an instrument's downloaded memory image offers. Decoders are widget-free:
// the download subsystem hands them the bytes it received.
#include "platform/core/RegionalFormats.h"
#include "texts/NumberRuns.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct LogDocument;

namespace decoders {

struct DecodeResult {
    bool ok = false;
    std::string message; // the reason of a failure, for the user; empty on success
    std::string notice = {}; // told to the user although the log opens (what it lacks)
    // Records and saved screens the image gave no sound time, left out of the log, that the
    // notice does not name already; the user is told how many (UndatedNotice).
    std::uint32_t undated = 0;
    std::uint32_t undatedScreens = 0;

    explicit operator bool() const { return ok; }
};

// Bytes [begin, end) of an image that hold nothing from the instrument: a piece the transfer
// went on without, left zero at its place. An image that closes up over such pieces instead
// marks where they stood with a gap of no bytes that counts them.
struct ImageGap {
    std::size_t begin;
    std::size_t end;
    // The pieces it stands for, as a notice names them ("memory blocks 6-7").
    std::string name = {};
    std::uint32_t closedUp = 0; // pieces left out at `begin`, which then equals `end`
};

struct DownloadImage {
    std::span<const std::byte> bytes;
    double timeBase = 0; // date-time the recording started; only the recorder's image needs it
    // What the transfer went on without, for the user; told before what the decoder says.
    std::string lacking = {};
    // In order; a decoder reads nothing that touches one.
    std::vector<ImageGap> gaps = {};
    // How the notices write the times that place what a log went without.
    platform::RegionalFormats formats = {};
};

// Two notices one after the other, a line apart when both say something.
std::string JoinNotices(std::string first, const std::string& second);

// What the user is told of records and saved screens left out of a log for want of a sound
// time, in the reader's language; empty when none was.
std::string UndatedNotice(std::uint32_t records, std::uint32_t screens);

// Adds an item (from 0) left out for want of a sound time, placed by the time of the last one
// kept before it, when there was one.
void AddUndated(texts::NumberRuns& undated, std::uint32_t item, std::optional<double> after,
    const platform::RegionalFormats& formats);

// Names them, of `total` the memory listed: "Records without a valid time were left out of the
// log: no. 2 (after ...) of 3". `kinds` is the English plural, starting the sentence; empty
// when none was left out.
std::string UndatedNotice(const char* kinds, const texts::NumberRuns& undated, std::uint32_t total);

class InstrumentDecoder {
public:
    virtual ~InstrumentDecoder() = default;
    // Adds the records of the image to a log whose configuration the download has set.
    virtual DecodeResult Decode(const DownloadImage& image, LogDocument& log) const = 0;
};

} // namespace decoders
