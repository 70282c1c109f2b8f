#pragma once

#include "q5xlib/AnalyserDates.h"
#include "q5xlib/RawReplyFile.h"

#include <cstdint>

namespace q5x {

// One line of the analyser's event list ("events.dat").
struct EventLine {
    DateFields date;
    unsigned phase = 0;
    // 261 to 264 for the events the log store keeps; 0 for the kinds it passes over.
    std::uint16_t id = 0;
    float value = 0;
    std::uint32_t durationMs = 0;
    // Only events with a duration are kept.
    bool hasDuration = false;

    bool Kept() const { return id != 0 && hasDuration; }
};

enum class EventLineResult { Parsed, Malformed };

// The two date-time fields that open the list.
bool ReadEventListStart(ReplyCursor& cursor, DateFields& first, DateFields& second);
// A malformed line ends the list; the cursor then stands somewhere inside it.
EventLineResult ParseEventLine(ReplyCursor& cursor, EventLine& line);

} // namespace q5x
