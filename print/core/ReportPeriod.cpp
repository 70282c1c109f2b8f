#include "print/core/ReportPeriod.h"

#include "model/MapaDeBits.h"
#include "model/RecordList.h"
#include "model/TimeWindow.h"

#include <charconv>
#include <cmath>

namespace print {

namespace {
constexpr double kHour = 1.0 / 24;
constexpr double kSecond = 1.0 / 86400;
// Starts within half a second of a grid point count as on it.
constexpr double kGridTolerance = 0.5 * kSecond;
// A start plus a step lands an ulp off the record it names; records carry milliseconds at
// most, so 10 microseconds never takes in a later record.
constexpr double kEndTolerance = 1e-5 * kSecond;
} // namespace

int hourOfItem(std::string_view item)
{
    if (item.size() < 3)
        return 1;
    item.remove_suffix(3);
    int hour = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), hour);
    return error == std::errc() && end == item.data() + item.size() ? hour : 1;
}

ReportPeriod reportPeriod(const ReportPeriodChoice& choice, double firstRecord, double lastRecord)
{
    ReportPeriod period;
    const int stepCount = int(std::size(kGroupIntervals));
    const int stepIndex =
        choice.stepIndex >= 0 && choice.stepIndex < stepCount ? choice.stepIndex : 0;
    period.step = kGroupIntervals[stepIndex];
    period.start = choice.initialDate + choice.initialHour * kHour;
    if (firstRecord > period.start)
        period.start = firstRecord;
    period.end = choice.finalDate + choice.finalHour * kHour + 3599 * kSecond; // hh:59:59
    if (lastRecord < period.end)
        period.end = lastRecord;

    if (choice.forceLimit) {
        double f = std::floor(period.start) + (stepIndex == kWeekStep ? 7 : 1);
        while (period.start + kGridTolerance + period.step < f)
            f -= period.step;
        period.firstEnd = f;
    } else {
        period.firstEnd = period.start + period.step;
    }
    if (period.firstEnd > period.end)
        period.firstEnd = period.end;
    return period;
}

ReportIntervals::ReportIntervals(const qz::vector& records, const ReportPeriod& period)
    : records_(records), step_(period.step)
{
    const std::uint32_t count = records.Count();
    std::uint32_t first = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Base* record = records.Get(i);
        if (record->kindTag != MapaDeBits::KindTag && TimeAtOrAfter(record->time, period.start) &&
            TimeBefore(record->time, period.end)) {
            first = i;
            break;
        }
    }
    if (first == count)
        return;
    // A record lies at or before E (the one found), so the search's 0 means record 0 here.
    const std::uint32_t last = std::uint32_t(records.LastIndexUntil(period.end));
    window_ = ReportInterval { records.Get(first)->time, records.Get(last)->time };
    const double firstEnd = std::max(period.firstEnd, records.Get(first)->time);
    endIndex_ = std::uint32_t(records.LastIndexUntil(firstEnd + kEndTolerance));
    pending_ = ReportInterval { period.start, records.Get(endIndex_)->time };
}

std::optional<ReportInterval> ReportIntervals::next()
{
    if (!pending_ || pending_->end > window_->end)
        return std::nullopt;
    const ReportInterval current = *pending_;
    pending_.reset();
    if (current.end < window_->end && endIndex_ + 1 < records_.Count()) {
        // The next interval starts at the record after this one's end.
        const std::uint32_t startIndex = endIndex_ + 1;
        const double start = records_.Get(startIndex)->time;
        endIndex_ = std::uint32_t(records_.LastIndexUntil(start + step_ + kEndTolerance));
        double end = records_.Get(endIndex_)->time;
        if (end > window_->end) {
            end = window_->end;
            endIndex_ = std::uint32_t(records_.LastIndexUntil(end));
        }
        pending_ = ReportInterval { start, end };
    }
    return current;
}

} // namespace print
