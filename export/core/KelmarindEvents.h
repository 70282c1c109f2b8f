#pragma once
// The analyser's event list ("events.dat", lines ended by CR) as the events CSV of the
// Kelmarind format (lines ended by LF) under a fixed header.
#include <string>
#include <string_view>

namespace exportcore {

inline constexpr std::string_view KelmarindEventsHeader =
    "TIME,INPUT,TYPE,HARMONICS NR,DIRECTION,DURATION,VALUE,UNIT\n";

// "20120304050607" gives "2012.03.04 05:06:07"; the unknown time "------------.--" gives
// "----.--.-- --:--:--". Parts past the end of a short stamp are cut there.
std::string FormatEventTime(std::string_view stamp);

// The whole events file for the bytes of "events.dat": the header, the time line and one
// line per event. A line too short for its rule keeps the fields it has.
std::string ConvertEvents(std::string_view input);

} // namespace exportcore
