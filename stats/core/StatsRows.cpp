#include "stats/core/StatsRows.h"

#include "platform/core/FormatFloat.h"
#include "platform/core/FormatGeneral.h"
#include "platform/core/NumberWithUnit.h"

#include <cmath>

namespace stats {

namespace {

// `value` to the last decimal `shown`, a number in general format, has: a spread read finer than
// the mean it lies around is noise (six decimals beside a mean of three).
std::string toDecimalsOf(double value, const std::string& shown, char separator)
{
    if (shown.find('E') != std::string::npos)
        return platform::formatGeneral(value, 6, 2, separator);
    const std::size_t point = shown.find(separator);
    const std::size_t decimals = point == std::string::npos ? 0 : shown.size() - point - 1;
    const std::string pattern = decimals == 0 ? "0" : "0." + std::string(decimals, '#');
    return platform::FloatFormat(pattern, separator)(value);
}

} // namespace

std::array<std::string, 12> summaryRows(const StatisticsResult& result, double start, double end,
    const std::string& unit, const platform::RegionalFormats& formats)
{
    using platform::formatGeneral;
    std::array<std::string, 12> rows;
    rows[0] = platform::dateTimeText(start, formats);
    rows[1] = platform::dateTimeText(end, formats);
    if (!result.summary)
        return rows;
    using platform::withUnit;
    const char sep = formats.decimalSeparator;
    const platform::FloatFormat extreme("0.###", sep);
    const CollectedValues& c = result.collected;
    const Summary& s = *result.summary;
    rows[2] = withUnit(extreme(c.maximum), unit);
    rows[3] = platform::timeStampText(c.timeOfMaximum, formats);
    rows[4] = withUnit(extreme(c.minimum), unit);
    rows[5] = platform::timeStampText(c.timeOfMinimum, formats);
    const std::string mean = formatGeneral(s.mean, 6, 2, sep);
    rows[6] = withUnit(mean, unit);
    rows[7] = withUnit(toDecimalsOf(s.standardDeviation, mean, sep), unit);
    rows[8] = withUnit(formatGeneral(s.percentile5, 4, 1, sep), unit);
    rows[9] = withUnit(formatGeneral(s.percentile95, 4, 1, sep), unit);
    // Without a nominal voltage (a zero ratio) there is no band.
    if (std::isfinite(s.share85To110)) {
        rows[10] = withUnit(formatGeneral(s.share85To110, 4, 2, sep), "%");
        rows[11] = withUnit(formatGeneral(s.share90To110, 4, 2, sep), "%");
    }
    return rows;
}

std::array<ExtremeRow, 5> extremeRows(
    const ExtremeTable& table, const platform::RegionalFormats& formats)
{
    const platform::FloatFormat value("0.####", formats.decimalSeparator);
    std::array<ExtremeRow, 5> rows;
    for (std::size_t r = 0; r < table.size(); ++r)
        if (table[r])
            rows[r] = { platform::timeStampText(table[r]->time, formats), value(table[r]->value) };
    return rows;
}

} // namespace stats
