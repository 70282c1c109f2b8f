#pragma once
// The period of a printed report and its aggregation intervals over the record times. All
// times are day-based date-times. Intervals are closed ranges of record times: the first
// starts at the period start and ends at the last record at or before the first interval
// end, each next one starts at the record after the previous end.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qz {
class vector;
}

namespace print {

// The report dialog's eleven steps in the order of its choices, 1 week first.
inline constexpr double kGroupIntervals[] = { 7.0, 1.0, 0.5, 0.25, 0.125, 1.0 / 24, 1.0 / 48,
    1.0 / 96, 1.0 / 144, 1.0 / 288, 1.0 / 1440 };
inline constexpr int kWeekStep = 0;

// The hour of an hour item ("7 h."): its text without the last three characters; 1 when
// that is not a number.
int hourOfItem(std::string_view item);

struct ReportPeriodChoice {
    double initialDate = 0; // whole days
    int initialHour = 0;
    double finalDate = 0;
    int finalHour = 0;
    int stepIndex = 0; // into kGroupIntervals
    bool forceLimit = false;
};

struct ReportPeriod {
    double start = 0; // S
    double end = 0; // E
    double firstEnd = 0; // F, before snapping to a record
    double step = 0; // L
};

// S at the initial hour, E at the final hour's 59:59, both held inside the log's records
// (first and last time); F one step after S or, with the force limit, on the clock grid.
ReportPeriod reportPeriod(const ReportPeriodChoice& choice, double firstRecord, double lastRecord);

struct ReportInterval {
    double start = 0;
    double end = 0;
};

// Walks the intervals of a period over a record list, one at a time.
class ReportIntervals {
public:
    ReportIntervals(const qz::vector& records, const ReportPeriod& period);

    // R0 and R1: the times of the first and last record of the period; no value when no
    // record other than a stored screen lies in [S, E).
    std::optional<ReportInterval> window() const { return window_; }
    // The next interval; none after the one that ends at R1.
    std::optional<ReportInterval> next();

private:
    const qz::vector& records_;
    double step_;
    std::optional<ReportInterval> window_;
    std::optional<ReportInterval> pending_;
    std::uint32_t endIndex_ = 0; // the record that ends the pending interval
};

} // namespace print
