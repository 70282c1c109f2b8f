#pragma once
// What the report loop needs of a log window besides reading it: one hidden chart that is
// redrawn for every printed cell, the report window, one record cache per interval, and the
// charts of the whole-log sections. The log window's adapter implements it; tests fake it.
#include "print/PrintedLog.h"

#include <optional>

namespace print {

// Interval sections first, in printing order, then the whole-log sections.
enum class ReportSection {
    VoltsAmps,
    Harmonics,
    Frequency,
    Unbalance,
    Flicker,
    Power,
    Energy,
    Mains,
    PowerHarm,
    Waveform,
    DipsSwells,
    Statistics,
    Transients,
    EventProfiles,
    Inrush,
    Count
};
inline constexpr int kIntervalSectionCount = int(ReportSection::Waveform);

// The log-window page an interval section prints the charts of.
int PageOfSection(ReportSection section);

// How the Harmonics and Power Harmonics sections draw their charts; AsPage keeps the page's.
enum class HarmonicsDisplay { AsPage, Histogram, TimeEvolution, PhaseAngle };

class ReportSource : public PrintedLog {
public:
    virtual platform::Chart& hiddenChart() = 0;
    // R0 and R1, kept by the log window after the report.
    virtual void setReportWindow(double start, double end) = 0;
    // The record cache of one interval, the builders' source until endInterval.
    virtual void beginInterval(double start, double end) = 0;
    virtual void endInterval() = 0;
    // Redraws the hidden chart as chart `index` of the section's page for one interval.
    virtual void drawIntervalChart(ReportSection section, int index, double start, double end) = 0;
    // The displays the report draws the two harmonics sections in; the pages keep their own.
    virtual void setHarmonicsDisplays(HarmonicsDisplay /*harmonics*/, HarmonicsDisplay /*power*/) {
    }
    // The Energy page's aggregation step as its minutes and seconds texts, when it aggregates.
    struct Aggregation {
        QString minutes;
        QString seconds;
    };
    virtual std::optional<Aggregation> energyAggregation() const { return std::nullopt; }
    // Whole-log sections: the number of cells, and the chart for cell k (null leaves the cell
    // empty); finish undoes what prepare changed on a page chart.
    virtual int wholeLogCharts(ReportSection section) = 0;
    virtual platform::Chart* prepareWholeLogChart(ReportSection section, int k) = 0;
    virtual void finishWholeLogChart(ReportSection, int) { }
};

} // namespace print
