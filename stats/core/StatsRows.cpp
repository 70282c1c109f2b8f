#include "stats/core/StatsRows.h"

#include "platform/core/FormatFloat.h"
#include "platform/core/FormatGeneral.h"

#include <cmath>

namespace stats {

std::array<std::string, 12> summaryRows(const StatisticsResult& result, double start, double end,
    const std::string& unit, const platform::RegionalFormats& formats)
{
    using platform::formatGeneral;
    std::array<std::string, 12> rows;
    rows[0] = platform::dateTimeText(start, formats);
    rows[1] = platform::dateTimeText(end, formats);
    if (!result.summary)
        return rows;
    const char sep = formats.decimalSeparator;
    // One blank between number and unit on every row: the unit text brings it.
    const platform::FloatFormat extreme("0.###", sep);
    const CollectedValues& c = result.collected;
    const Summary& s = *result.summary;
    rows[2] = extreme(c.maximum) + unit;
    rows[3] = platform::timeStampText(c.timeOfMaximum, formats);
    rows[4] = extreme(c.minimum) + unit;
    rows[5] = platform::timeStampText(c.timeOfMinimum, formats);
    rows[6] = formatGeneral(s.mean, 6, 2, sep) + unit;
    rows[7] = formatGeneral(s.standardDeviation, 6, 2, sep) + unit;
    rows[8] = formatGeneral(s.percentile5, 4, 1, sep) + unit;
    rows[9] = formatGeneral(s.percentile95, 4, 1, sep) + unit;
    // Without a nominal voltage (a zero ratio) there is no band.
    if (std::isfinite(s.share85To110)) {
        rows[10] = formatGeneral(s.share85To110, 4, 2, sep) + " %";
        rows[11] = formatGeneral(s.share90To110, 4, 2, sep) + " %";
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
