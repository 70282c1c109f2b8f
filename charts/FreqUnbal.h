#pragma once
// The Frequency / Unbalance page: chart 0 holds frequency (left, Hz) and unbalance and per-cent
// frequency quantities (right), chart 1 the symmetrical components and imbalance, voltages
// right and currents left; each quantity as Max/Avg/Min stairs with channel-0 interruption marks.
#include "charts/BuilderContext.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

// The page's boxes in the order the builder treats them, chart by chart.
enum FreqUnbalOption : int {
    CheckFrequency,
    CheckFrequency10s,
    CBHzTol,
    CBHzMod,
    CheckUnbalVn,
    CheckUnbalVz,
    CheckUnbalAn,
    CheckUnbalAz,
    CBHzTolPerc,
    CBHzModPerc,
    CheckSequenceVpos,
    CheckSequenceVneg,
    CheckSequenceVzero,
    CBVImbal,
    CheckSequenceApos,
    CheckSequenceAneg,
    CheckSequenceAzero,
    CBAImbal,
    FreqUnbalOptionCount
};

// The checked states as the builder reads and changes them; the caller copies them back to the
// boxes without redrawing.
using FreqUnbalOptions = std::array<bool, FreqUnbalOptionCount>;

// The record kind each box draws.
std::uint8_t freqUnbalKindOf(int option);
// Whether chart `chart` (0 or 1) draws a checked box's kind that the log holds, whatever the
// box's place among the others.
bool freqUnbalChartShows(const FreqUnbalOptions& options, const BuilderContext& context, int chart);
// Whether the log holds records of a kind chart `chart` (0 or 1) draws: the page creates the
// charts its rows have records for.
bool freqUnbalChartHolds(int chart, const RecordCountArray& counts);
// Unchecks the boxes of absent main kinds and, with none checked, checks the default choice.
void chooseFreqUnbalDefault(FreqUnbalOptions& options, const BuilderContext& context);

// Builds chart `index` (0 or 1) for [start, end]; any other index is only emptied and styled.
void GraficarFreqUnbal(platform::Chart& chart, const BuilderContext& context,
    FreqUnbalOptions& options, int index, double start, double end);

} // namespace charts
