/*
 * Checks the ranking of a log's five highest and five lowest values, their display rows, and the
 * walk that gathers them together with the window statistics. Each test fills a record list and
 * queries it through l1Average(), and all but the row test flatten the slots with table(). Records
 * made by statstest::fill lie one minute apart from kStart, so the expected pairs read as value
 * and position in the list.
 */
#include "stats/core/ExtremeValues.h"
#include "StatsTestRecords.h"
#include "platform/core/RegionalFormats.h"
#include "stats/core/PageFigures.h"
#include "stats/core/StatsRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace stats;

namespace {

// Times are in days, so a minute is 1/1440.
constexpr double kMinute = 1.0 / 1440;
constexpr double kStart = 45000;

ValueQuery l1Average()
{
    return { RMSVoltPhN::KindTag, 0, 1, -1, Instrument::Logger6280, 0 };
}

// Empty slots are left out, so a short result means unfilled places. Rounding to whole minutes
// removes the error of adding 1/1440 to 45000, which lets the pairs be compared exactly.
std::vector<std::pair<double, double>> table(const ExtremeTable& t)
{
    std::vector<std::pair<double, double>> out;
    for (const auto& slot : t)
        if (slot)
            out.emplace_back(slot->value, std::round((slot->time - kStart) / kMinute));
    return out;
}

} // namespace

TEST(ExtremeValues, EqualValuesRankTheLaterRecordFirst)
{
    qz::vector list;
    statstest::fill(list, { 5, 7, 7 });
    const Extremes e = extremeValues(list, l1Average());
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(table(e.highest), (P { { 7, 2 }, { 7, 1 }, { 5, 0 } }));
    EXPECT_EQ(table(e.lowest), (P { { 5, 0 }, { 7, 2 }, { 7, 1 } }));
    EXPECT_FALSE(e.highest[3]);
    EXPECT_FALSE(e.lowest[4]);
}

TEST(ExtremeValues, KeepsTheFiveBestOfTheWholeLogWhateverTheirSize)
{
    qz::vector list;
    // The NaN at minute 4 must appear in neither table.
    statstest::fill(
        list, { 3, -2'000'000, 9, 1, std::numeric_limits<float>::quiet_NaN(), 2'000'000, 4, 8, 0 });
    // Other kinds and other channels never count.
    list.Add(RecordPtr(statstest::medida(
        RMSCurrent::KindTag, kStart + 20 * kMinute, 0x10, { 99 }, { 99 }, { 99 })));
    list.Add(RecordPtr(statstest::medida(
        RMSVoltPhN::KindTag, kStart + 21 * kMinute, 0x02, { 99 }, { 99 }, { 99 })));
    // Had a 99 counted, it would stand second among the highest, between 2,000,000 and 9.
    const Extremes e = extremeValues(list, l1Average());
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(table(e.highest), (P { { 2'000'000, 5 }, { 9, 2 }, { 8, 7 }, { 4, 6 }, { 3, 0 } }));
    EXPECT_EQ(table(e.lowest), (P { { -2'000'000, 1 }, { 0, 8 }, { 1, 3 }, { 3, 0 }, { 4, 6 } }));
}

TEST(ExtremeValues, RowsShowFourDecimalsAndEmptyPlaces)
{
    qz::vector list;
    list.Add(RecordPtr(statstest::voltage(0.25, 5))); // a time stamp without a date
    list.Add(RecordPtr(statstest::voltage(45000, 1.25f))); // a date without a time
    list.Add(RecordPtr(statstest::voltage(45000.5, 230.123456f)));
    platform::RegionalFormats comma;
    comma.decimalSeparator = ',';
    comma.dateTime.dateSeparator = '.';
    comma.dateTime.shortDate = "dd/mm/yyyy";
    const auto rows = extremeRows(extremeValues(list, l1Average()).highest, comma);
    // Four decimals at most: 230.123456 becomes 230,1235, while 5 and 1,25 get no trailing zeros.
    EXPECT_EQ(rows[0].value, "230,1235");
    EXPECT_EQ(rows[0].time, "15.03.2023 12:00:00");
    EXPECT_EQ(rows[1].value, "5");
    EXPECT_EQ(rows[1].time, "06:00:00");
    EXPECT_EQ(rows[2].value, "1,25");
    EXPECT_EQ(rows[2].time, "15.03.2023");
    EXPECT_EQ(rows[3].time, "");
    EXPECT_EQ(rows[4].value, "");
}

TEST(PageFigures, OneWalkGivesTheWindowsStatisticsAndTheWholeLogsExtremes)
{
    qz::vector list;
    statstest::fill(list, { 3, 9, 1, 4, 8, 2 });
    const double start = kStart + kMinute;
    const double end = kStart + 3 * kMinute;
    // The window holds minutes 1 to 3, thus 9, 1 and 4; the extremes still cover all six values.
    const PageFigures f = pageFigures(list, l1Average(), start, end, 230);
    auto values = f.statistics.collected.values; // reordered by the percentiles
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<double> { 1, 4, 9 }));
    EXPECT_EQ(f.statistics.summary->mean,
        computeStatistics(list, l1Average(), start, end, 230).summary->mean);
    EXPECT_EQ(table(f.extremes.highest), table(extremeValues(list, l1Average()).highest));
}
