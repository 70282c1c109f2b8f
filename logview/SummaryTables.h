#pragma once
// The cells of the Summary page's five grids, worked out from a log's configuration, its record
// counts and what its window holds. Texts of the program's table are looked up through the
// callbacks, so the rules stay free of the user interface.
#include "logview/RecordCounters.h"
#include "model/Configuration.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace summary {

using Row = std::array<std::string, 2>; // title, value
using Grid = std::vector<Row>;

enum GridIndex { InstInfo, SoftwareInfo, MeasSummary, RecSummary, EventsSummary, GridCount };

struct SummaryInputs {
    const Configuration* config = nullptr;
    const RecordCountArray* counts = nullptr;
    bool noRecords = false;
    // The log holds one Info record and screen bitmaps: it has no recording times.
    bool identityWithScreens = false;
    double firstTime = 0;
    double lastTime = 0;
    int profiles = 0;
    int screens = 0;
    int waveformRecords = 0;
    int inrushRecords = 0;
    // Tabs that Part of the preparation made visible, for a logger log without a mode.
    bool powerTab = false;
    bool harmonicsTab = false;
    bool dipsSwellsTab = false;
    std::function<std::string(std::string_view)> text;
    std::function<std::string(std::string_view, int)> line;
    // A date-time in the locale's short date and long time format, midnight without the time.
    std::function<std::string(double)> dateTime;
    // The desktop's, for the nominal values shown.
    char decimalSeparator = '.';
};

struct SummaryTables {
    std::array<Grid, GridCount> grids;
    int measGridHeight = 136;
    int measGroupHeight = 171;
    // The application mode that a logger log without one takes from its visible tabs.
    std::optional<int> derivedAppMode;
};

SummaryTables BuildSummary(const SummaryInputs& in);

// The program, clamp-meter library and analyser library version texts for the program-version
// code a log was written with; "N/A" (the given text) where unknown.
// `clampLibrary`: the clamp meter's library version (a date) in the user's language.
std::array<std::string, 3> SoftwareVersions(
    std::int64_t code, const std::string& na, const std::string& clampLibrary);
// The recorder's firmware number: first, third and fourth character of the firmware text
// (1.25 gives 125); 0 when they are no number or the text is too short.
int RecorderFirmwareNumber(std::string_view firmware);
// A recording interval (hours of the day only) filled into `pattern`'s %1-%4 as hours, minutes,
// seconds and milliseconds: "0h 10m 0s 0msec".
std::string IntervalText(double interval, const std::string& pattern);
// A time's `dateTime` text and its milliseconds filled into `pattern`: %1 the date and time, %2
// the milliseconds without padding ("05/03/2012 10:15:00 250msec").
std::string TimeWithMilliseconds(
    double time, const std::string& dateTime, const std::string& pattern);

} // namespace summary
