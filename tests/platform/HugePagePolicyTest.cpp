/*
 * Checks the decision whether to ask the kernel for huge pages, in the three steps it takes. The
 * texts of two kernel settings give a mode of asking, the buddyinfo text gives the number of free
 * page runs of an order, and mode, free runs and wanted pages together give yes or no. The
 * kernel's texts are literals here, so the results do not depend on the machine that runs the
 * tests.
 */
#include "platform/core/HugePagePolicy.h"

#include <gtest/gtest.h>

namespace {

using platform::HugePageAsking;

TEST(HugePagePolicy, AsksOnlyWhereAnAskedForPageCannotCompactOrIsNeeded)
{
    // In both texts the word in brackets is the active choice.
    struct Case {
        const char* enabled;
        const char* defrag;
        HugePageAsking asking;
    };
    // The defrag word matters only while enabled is at madvise. Under always, madvise and
    // defer+madvise a fault in an asked-for range may stop to compact memory, so asking waits for
    // free runs; defer and never do not stall the fault, so asking is unconditional.
    const Case cases[] = {
        // The usual setting: asking is needed, and a fault without free runs compacts.
        { "always [madvise] never\n", "always defer defer+madvise [madvise] never\n",
            HugePageAsking::WhileFree },
        { "always [madvise] never", "always defer [defer+madvise] madvise never",
            HugePageAsking::WhileFree },
        { "always [madvise] never", "[always] defer defer+madvise madvise never",
            HugePageAsking::WhileFree },
        { "always [madvise] never", "always [defer] defer+madvise madvise never",
            HugePageAsking::Always },
        { "always [madvise] never", "always defer defer+madvise madvise [never]",
            HugePageAsking::Always },
        // Huge pages come unasked, and asking would only add compaction.
        { "[always] madvise never", "always defer defer+madvise [madvise] never",
            HugePageAsking::Never },
        { "always madvise [never]", "always [defer] defer+madvise madvise never",
            HugePageAsking::Never },
        // A kernel without the settings, or with words this program does not know.
        { "", "", HugePageAsking::Never },
        { "always [madvise] never", "always defer [sometimes] never", HugePageAsking::Never },
        { "always madvise never", "always defer [defer] never", HugePageAsking::Never },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::hugePageAskingFor(c.enabled, c.defrag), c.asking)
            << c.enabled << " / " << c.defrag;
}

TEST(HugePagePolicy, FreeRunsCountEveryZoneAndTheRunsInLargerOnes)
{
    // Each zone line counts free runs by order from 0 to 10, so the last two of its eleven numbers
    // are orders 9 and 10.
    const char* buddyinfo = "Node 0, zone      DMA      0      0      0      0      0      0      "
                            "0      0      1      1      3 \n"
                            "Node 0, zone    DMA32      2      2      3      3      3      4      "
                            "1      2      2      0    752 \n"
                            "Node 0, zone   Normal   4770   2841   3683   2926   1998   1380    "
                            "622    291    152     85     75 \n";
    // Order 9 and order 10 (two runs each): DMA 1 + 3*2, DMA32 0 + 752*2, Normal 85 + 75*2.
    EXPECT_EQ(platform::freeRunsIn(buddyinfo, 9), 7u + 1504u + 235u);
    // Nothing larger than order 10 is listed, so only the last column counts here.
    EXPECT_EQ(platform::freeRunsIn(buddyinfo, 10), 3u + 752u + 75u);
    EXPECT_EQ(platform::freeRunsIn("", 9), 0u);
    // The counts before the x remain, one run of order 0 and two of order 1 worth two each, while
    // the 4 after it is dropped.
    EXPECT_EQ(platform::freeRunsIn("Node 0, zone Normal 1 2 x 4\n", 0), 1u + 4u)
        << "a damaged count ends its line";
    EXPECT_EQ(platform::freeRunsIn("no zones here\n", 0), 0u);
}

TEST(HugePagePolicy, WhileFreeAsksOnlyWithRunsToSpare)
{
    // The reserve comes on top of the wanted pages: for 16 pages, 16 + spare free runs just
    // suffice and one fewer refuses.
    const std::size_t spare = platform::kHugePagesLeftFree;
    EXPECT_TRUE(platform::shouldAskHugePages(HugePageAsking::WhileFree, 16 + spare, 16));
    EXPECT_FALSE(platform::shouldAskHugePages(HugePageAsking::WhileFree, 15 + spare, 16));
    EXPECT_FALSE(platform::shouldAskHugePages(HugePageAsking::WhileFree, 0, 1));
    // The other two modes ignore the count of free runs.
    EXPECT_TRUE(platform::shouldAskHugePages(HugePageAsking::Always, 0, 16));
    EXPECT_FALSE(platform::shouldAskHugePages(HugePageAsking::Never, 100'000, 1));
}

} // namespace
