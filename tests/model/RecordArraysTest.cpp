/*
 * Pins down how the record arrays treat counts, copies and storage, which differ between the three
 * templates. The bounded ones have a fixed capacity beside a count that may disagree with it, the
 * shared one also delays copying until a write, and the unbounded one allocates on growth. The
 * last test checks how a wave event sizes such arrays from its dimensions.
 */
#include "model/BoundedArray.h"
#include "model/EventoVelka.h"
#include "model/SharedBoundedArray.h"
#include "model/UnboundedArray.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(BoundedArray, StartsWithItsCapacityAsCount)
{
    EXPECT_EQ((bounded_array<float, 8> {}).size(), 8u);
    EXPECT_EQ((bounded_array<float, 1280> {}).size(), 1280u);
}

TEST(BoundedArray, CopyTakesTheSourceCountAndLeavesTheRestOfTheTarget)
{
    bounded_array<float, 8> source;
    // The count does not limit writing by index: the loop below fills all 8 places, and the copy
    // must still take just 3.
    source.resize(3);
    for (std::size_t i = 0; i < 8; ++i)
        source[i] = static_cast<float>(i + 1);
    bounded_array<float, 8> target;
    for (std::size_t i = 0; i < 8; ++i)
        target[i] = -1;
    target = source;
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(target[0], 1.0f);
    EXPECT_EQ(target[2], 3.0f);
    EXPECT_EQ(target[3], -1.0f);
}

TEST(BoundedArray, ResizeKeepsElementsAndCopyStopsAtTheCapacity)
{
    bounded_array<int, 4> array;
    array[3] = 7;
    array.resize(1);
    array.resize(4);
    EXPECT_EQ(array[3], 7);
    // resize() accepts any count, so size() may exceed the storage. Walk such an array with
    // begin() and end(), which stop at the capacity, here 4.
    array.resize(1000); // a count from a file that lies: copying must stay inside storage
    const bounded_array<int, 4> copy(array);
    EXPECT_EQ(copy.size(), 1000u);
    EXPECT_EQ(copy[3], 7);
    EXPECT_EQ(copy.end() - copy.begin(), 4);
}

TEST(BoundedArray, ReaderRefusesCountAboveCapacity)
{
    bounded_array<float, 8> array;
    array.resize(2);
    // A refused count leaves the old one in place, so a reader can fail without damaging the
    // record.
    EXPECT_FALSE(array.tryResize(9));
    EXPECT_EQ(array.size(), 2u);
    EXPECT_TRUE(array.tryResize(8));
    EXPECT_EQ(array.size(), 8u);
}

TEST(SharedBoundedArray, CountsAsABoundedArrayAndReadsUnwrittenElementsAsZero)
{
    shared_bounded_array<float, 8> array;
    EXPECT_EQ(array.size(), 8u);
    EXPECT_EQ(std::as_const(array)[7], 0.0f);
    EXPECT_FALSE(array.tryResize(9));
    EXPECT_TRUE(array.tryResize(2));
    array[1] = 5.0f;
    array.resize(4); // the written element stays, the new ones read as zero
    EXPECT_EQ(std::as_const(array)[1], 5.0f);
    EXPECT_EQ(std::as_const(array)[3], 0.0f);
    array.resize(1000); // a count from a file that lies: reading stays inside the capacity
    EXPECT_EQ(std::as_const(array).end() - std::as_const(array).begin(), 8);
    EXPECT_EQ(std::as_const(array)[7], 0.0f);
}

TEST(SharedBoundedArray, CopiesShareTheElementsUntilOneIsWritten)
{
    shared_bounded_array<float, 8> original;
    original.resize(3);
    original[2] = 7.0f;
    shared_bounded_array<float, 8> copy = original;
    EXPECT_EQ(std::as_const(copy).data(), std::as_const(original).data());
    // The first write gives this copy its own elements. The checks read through std::as_const so
    // that they use the const access and do not count as writes.
    copy[2] = 1.0f;
    EXPECT_NE(std::as_const(copy).data(), std::as_const(original).data());
    EXPECT_EQ(std::as_const(original)[2], 7.0f);
    EXPECT_EQ(std::as_const(copy)[2], 1.0f);
    EXPECT_EQ(copy.size(), 3u);
}

TEST(UnboundedArray, GrowingReplacesStorageAndShrinkingKeepsIt)
{
    unbounded_array<double> array;
    EXPECT_EQ(array.size(), 0u);
    array.resize(4);
    array[1] = 2.5;
    array.resize(2);
    EXPECT_EQ(array[1], 2.5);
    // Growth is judged against the current count of 2, not the earlier 4, so going to 3 replaces
    // the storage and loses the 2.5.
    array.resize(3);
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array[1], 0.0); // new storage, old elements not carried over
}

TEST(UnboundedArray, CopiesAreDeep)
{
    unbounded_array<WavData2> waves;
    waves.resize(2);
    waves[1].samples.resize(3);
    waves[1].samples[2] = 9.0;
    unbounded_array<WavData2> copy;
    copy = waves;
    waves[1].samples[2] = 1.0;
    ASSERT_EQ(copy.size(), 2u);
    ASSERT_EQ(copy[1].samples.size(), 3u);
    EXPECT_EQ(copy[1].samples[2], 9.0);
    EXPECT_NE(copy[1].samples.data(), waves[1].samples.data());

    unbounded_array<WavData2> moved(std::move(copy));
    EXPECT_EQ(moved[1].samples[2], 9.0);
    EXPECT_EQ(copy.size(), 0u); // NOLINT: a moved-from array is empty
}

} // namespace

TEST(EventoVelka, ImpossibleDimensionsGiveEmptyArraysNeverWrappedOnes)
{
    // The first two dimensions multiply to the sample count and the third is the cycle count, each
    // judged separately. 65536 * 65537 would wrap to 65536 in 32 bits; the row expects 0 samples
    // but keeps its 1 cycle.
    const struct {
        int a, b, c;
        std::uint32_t samples, cycles;
    } cases[] = {
        { 4, 5, 6, 20, 6 }, { -4, 5, -6, 0, 0 },
        { 65536, 65537, 1, 0, 1 }, // the product needs 33 bits
    };
    for (const auto& c : cases) {
        const EventoVelka wave(c.a, c.b, c.c);
        EXPECT_EQ(wave.timeAxis.size(), c.samples) << c.a << " x " << c.b;
        ASSERT_EQ(wave.waves.size(), 8u);
        EXPECT_EQ(wave.waves[7].samples.size(), c.samples);
        EXPECT_EQ(wave.cycleInfo.size(), c.cycles);
    }
}
