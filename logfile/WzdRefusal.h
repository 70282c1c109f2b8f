#pragma once
// Why the wzd reader refuses a file, in the user's words: where in the file it stopped and
// what it found there.
#include "logfile/BinaryCursor.h"
#include "logfile/ImpossibleTime.h"
#include "logfile/WzdTexts.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace logfile::wzd {

// A count or number beyond what a record or the header has room for.
enum class Excess {
    Channels,
    Orders, // harmonic orders or spectrum values of one channel
    Samples, // of one channel of a transient or a wave event
    TracePoints, // of one inrush trace
    EmptyCycles, // a wave event's cycles of no sample
    UnwrittenKind, // a kind the writer never gives a body
    LineBytes, // a header line
    SettingsChannel, // a channel number of a settings line
};

// Thrown by the wzd reader: a damage like any other for the batch check, whose reason stays
// the corrupted-data text, and the excess named for the user.
class ExcessError : public CorruptFileError {
public:
    ExcessError(Excess excess, std::integral auto found, std::uint64_t room = 0)
        : CorruptFileError(kCorruptedData), excess_(excess), found_(std::to_string(found)),
          room_(room)
    {
    }
    Excess Kind() const { return excess_; }
    const std::string& Found() const { return found_; } // as the file has it, in decimal
    std::uint64_t Room() const { return room_; }

private:
    Excess excess_;
    std::string found_;
    std::uint64_t room_;
};

// A count from the file, refused above the room there is for it.
inline std::uint32_t countWithin(BinaryCursor& in, std::uint32_t room, Excess excess)
{
    const std::uint32_t n = in.u32();
    if (n > room)
        throw ExcessError(excess, n, room);
    return n;
}

// Where the reader stood: the header (no entry), or the record, screen or identification it
// was reading; records and screens count from 1.
struct ReadPlace {
    std::optional<TimedEntry> entry;
    std::uint64_t number = 0;
};

// "The file is cut short at record 12."
std::string CutShortText(const ReadPlace& place);
// "Record 3 names 9 channels, where a record has room for 8."
std::string ExcessText(const ExcessError& error, const ReadPlace& place);
// Why the first bytes are no header this reader takes: an empty file, one cut inside its
// magic, another kind of file, or a wzd version this program never wrote.
std::string UnreadableHeaderText(std::string_view firstBytes);

} // namespace logfile::wzd
