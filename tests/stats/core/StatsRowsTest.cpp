#include "stats/core/StatsRows.h"
#include "StatsTestRecords.h"

#include <gtest/gtest.h>

using namespace stats;

namespace {

platform::RegionalFormats germanFormats()
{
    platform::RegionalFormats f;
    f.decimalSeparator = ',';
    f.dateTime.dateSeparator = '.';
    f.dateTime.shortDate = "dd/mm/yyyy";
    f.dateTime.longTime = "hh:nn:ss";
    return f;
}

} // namespace

// One blank between every number and its unit: the extremes once had two, the first band share
// none ("0%" beside "0 %").
TEST(StatsRows, SummaryTextsCarryUnitsAndRegionalSeparators)
{
    qz::vector list;
    statstest::fill(list, { 230.5f, 1'234'567.0f, 229.25f, 0.5f });
    const ValueQuery q { RMSVoltPhN::KindTag, 0, 1, -1, Instrument::Logger6280, 0 };
    const auto result = computeStatistics(list, q, 45000, 45001, 230);
    const auto rows = summaryRows(result, 45000, 45001, " V", germanFormats());
    EXPECT_EQ(rows[0], "15.03.2023");
    EXPECT_EQ(rows[1], "16.03.2023");
    EXPECT_EQ(rows[2], "1234567 V");
    EXPECT_EQ(rows[3], "15.03.2023 00:01:00");
    EXPECT_EQ(rows[4], "0,5 V");
    EXPECT_EQ(rows[6], "308757 V"); // 1235027.25 / 4, six digits
    EXPECT_EQ(rows[8], "0,5 V");
    EXPECT_EQ(rows[9], "1,235E6 V");
    EXPECT_EQ(rows[10], "50 %");
    EXPECT_EQ(rows[11], "50 %");
}

// The standard deviation reads to the mean's last decimal: it had six decimals beside a mean of
// three.
TEST(StatsRows, TheSpreadHasTheMeansDecimals)
{
    qz::vector list;
    statstest::fill(list, { 230.5f, 231.25f, 229.75f, 230.125f });
    const ValueQuery q { RMSVoltPhN::KindTag, 0, 1, -1, Instrument::Logger6280, 0 };
    const auto rows = summaryRows(
        computeStatistics(list, q, 45000, 45001, 230), 45000, 45001, " V", germanFormats());
    EXPECT_EQ(rows[6], "230,406 V");
    EXPECT_EQ(rows[7], "0,64 V"); // 0.640434
}

TEST(StatsRows, NoValueLeavesOnlyTheWindow)
{
    qz::vector list;
    const auto result = computeStatistics(list, {}, 45000, 45000.5, 230);
    const auto rows = summaryRows(result, 45000, 45000.5, " V", germanFormats());
    EXPECT_EQ(rows[1], "15.03.2023 12:00:00");
    for (std::size_t r = 2; r < rows.size(); ++r)
        EXPECT_EQ(rows[r], "") << r;
}
