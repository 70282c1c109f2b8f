// Numbered items named in runs, as the notices of a download name what a log went without.
#include "texts/NumberRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    std::uint32_t first;
    std::uint32_t last;
    const char* note = "";
};

texts::NumberRuns Runs(const std::vector<Item>& items)
{
    texts::NumberRuns runs;
    for (const Item& item : items)
        runs.Add(item.first, item.last, item.note);
    return runs;
}

} // namespace

TEST(NumberRuns, NamesRunsFromOneWithTheirNotes)
{
    struct Case {
        std::vector<Item> items;
        const char* names;
        std::uint32_t count;
    };
    const Case cases[] = {
        { {}, "", 0 },
        { { { 1, 1 }, { 3, 3 }, { 4, 5 } }, "2, 4-6", 4 },
        // A following item with another note starts a run of its own.
        { { { 4, 4, "after 10:00:03" }, { 5, 5, "after 10:00:03" }, { 6, 6, "after 10:00:06" } },
            "5-6 (after 10:00:03), 7 (after 10:00:06)", 3 },
        { { { 0xFFFFFFFE, 0xFFFFFFFE } }, "4294967295", 1 },
    };
    for (const Case& c : cases) {
        const texts::NumberRuns runs = Runs(c.items);
        EXPECT_EQ(runs.Names(), c.names);
        EXPECT_EQ(runs.Count(), c.count) << c.names;
        EXPECT_EQ(runs.Empty(), c.count == 0) << c.names;
        EXPECT_FALSE(runs.Cut()) << c.names;
    }
}

// Past twenty runs the names end in "...", and every item still counts.
TEST(NumberRuns, LongListNamesItsFirstRunsAndCountsThemAll)
{
    texts::NumberRuns runs;
    for (std::uint32_t n = 0; n < 2000000; n += 2)
        runs.Add(n);
    EXPECT_TRUE(runs.Cut());
    EXPECT_EQ(runs.Count(), 1000000u);
    EXPECT_EQ(runs.Names(),
        "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, ...");

    texts::NumberRuns exactly;
    for (std::uint32_t n = 0; n < 2 * texts::NumberRuns::kRunsNamed; n += 2)
        exactly.Add(n);
    EXPECT_FALSE(exactly.Cut());
}
