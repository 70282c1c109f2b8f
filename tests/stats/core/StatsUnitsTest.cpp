#include "stats/core/StatsUnits.h"
#include "stats/core/StatsSelectors.h"
#include "stats/core/StatsTexts.h"

#include <gtest/gtest.h>

using namespace stats;

namespace {

std::string unitText(std::string_view text)
{
    return unitOf(text, [](std::string_view name) { return englishCaption(name); }).unit;
}

} // namespace

TEST(StatsUnits, AnEqualCaptionWinsOverAnEarlierContainedOne)
{
    struct Case {
        const char* text;
        const char* unit;
    };
    for (const Case& c : { Case { "Unbalance Vneg", " V" }, Case { "Energy Loss Active", " Wh" },
             Case { "Total Load Unbalance Angle", " \xC2\xBA" }, Case { "W Fund IEEE", " W" },
             Case { "VA Fund IEEE", " VA" }, Case { "Unbalance Power IEEE", " VA" },
             Case { "Efficiency Factor IEEE", " %" }, Case { "Frequency 10s", " Hz" },
             Case { "Loss Neutral", " " }, Case { "200ms Period Voltage", " V" },
             Case { "200ms Period Current", " A" }, Case { "THD", " %" }, Case { "THD W", " %" },
             Case { "Reactive Energy", " VARh" }, Case { "", " " } })
        EXPECT_EQ(unitText(c.text), c.unit) << c.text;
}

TEST(StatsUnits, AxisTitleWrapsTheUnit)
{
    const auto lookup = [](std::string_view name) { return englishCaption(name); };
    EXPECT_EQ(unitOf("Vrms ph-n", lookup).axisTitle, "( V )");
    EXPECT_EQ(unitOf("Loss Neutral", lookup).axisTitle, "");
}

TEST(StatsUnits, EveryOfferedItemGetsTheUnitOfItsTable)
{
    // Items by number (1-based) and the unit the item table gives them.
    const std::vector<std::pair<std::vector<int>, const char*>> expected {
        { { 1, 3, 4, 6, 8, 10, 12, 18, 19, 20, 22, 24, 32, 33, 34, 119, 120 }, " V" },
        { { 2, 5, 7, 9, 11, 13, 21, 23, 25, 35, 36, 37, 123 }, " A" },
        { { 28, 29, 30, 31, 58, 72, 118, 121, 122, 124, 125, 126, 127, 128, 131, 132, 133 }, " %" },
        { { 26, 27, 38, 39, 40, 41 }, " Hz" },
        { { 42, 53, 54, 67, 75, 90, 95 }, " W" },
        { { 43, 76, 77, 78 }, " var" },
        { { 44, 55, 56, 57, 60, 68, 70, 73, 74, 79, 91, 92, 93 }, " VA" },
        { { 85, 88, 89, 102, 103, 104, 105, 106, 107 }, " Wh" },
        { { 86 }, " VARh" },
        { { 87 }, " VAh" },
        { { 14, 15, 80, 81, 82, 83, 84 }, " \xC2\xBA" },
        { { 16, 17, 45, 46, 47, 48, 49, 50, 51, 52, 59, 61, 62, 63, 64, 65, 66, 69, 71, 94, 96, 97,
              98, 99, 100, 101, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 129, 130, 134,
              135 },
            " " },
    };
    const auto items = parameterItems();
    ASSERT_EQ(items.size(), 135u);
    for (const auto& [numbers, unit] : expected)
        for (int n : numbers)
            EXPECT_EQ(
                unitText(parameterText(items[std::size_t(n - 1)].label, englishStatsTexts())), unit)
                << "item " << n;
}
