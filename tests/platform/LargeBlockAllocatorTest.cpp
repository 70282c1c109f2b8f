/*
 * Checks the allocator behind large arrays, which starts big blocks on a 2 MiB boundary and keeps
 * released ones for the next request of the same size. The tests reach it through LargeVector and
 * through direct allocate and release calls, and once while the process exits.
 */
#include "platform/core/LargeBlockAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace {

TEST(LargeBlockAllocator, VectorsGrowAcrossTheThresholdAndKeepTheirValues)
{
    platform::LargeVector<double> values;
    // The array ends at 3.2 MB, more than one 2 MiB huge page, after many moves to larger blocks;
    // the sum would show a value lost on the way.
    for (int i = 0; i < 400'000; ++i)
        values.push_back(i);
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0.0), 399'999.0 * 400'000 / 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (2u << 20), 0u)
        << "large blocks start on a huge-page boundary";
    platform::LargeVector<double> copy = values;
    EXPECT_EQ(copy, values);
}

TEST(LargeBlockAllocator, ReleasedBlocksServeTheNextArrayOfTheirSize)
{
    // Blocks kept from earlier tests could be handed out instead, so the pool is emptied first.
    platform::releaseKeptLargeBlocks();
    const std::size_t bytes = 3u << 20;
    auto* first = static_cast<char*>(platform::allocateLargeBlock(bytes));
    ASSERT_NE(first, nullptr);
    // Touches the far end, which a block shorter than asked for might not have.
    first[bytes - 1] = 7;
    platform::releaseLargeBlock(first, bytes);
    auto* again = static_cast<char*>(platform::allocateLargeBlock(bytes));
    EXPECT_EQ(again, first);
    // The kept block is in use again, so this request must get a different one.
    auto* other = static_cast<char*>(platform::allocateLargeBlock(bytes));
    EXPECT_NE(other, first);
    platform::releaseLargeBlock(again, bytes);
    platform::releaseLargeBlock(other, bytes);
    platform::releaseKeptLargeBlocks();
}

// A static made before the pool's first use gives its array back during exit, after the pool.
TEST(LargeBlockAllocatorDeathTest, StaticArraysGiveTheirBlocksBackDuringExit)
{
    // This style starts the test program afresh for the child, so no earlier test has used the
    // pool before held is made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static platform::LargeVector<double> held;
            held.resize(400'000);
            // The pool keeps a block, so it has its own memory to lose at exit.
            platform::LargeVector<double>(300'000).swap(held);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
