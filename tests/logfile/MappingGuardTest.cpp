// The bus-error handler may run on any thread while another sets a guard up or takes it down:
// the range it finds must be one a guard published, whole, or none.
#include "logfile/MappingGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

struct Published {
    std::uintptr_t begin;
    std::uintptr_t end;
};

// Page-aligned, far from anything mapped: the guards only record them.
constexpr std::uintptr_t kPage = 4096;
constexpr Published kFirst { 0x7000'0000'0000, 0x7000'0000'0000 + 64 * kPage };
constexpr Published kSecond { 0x7100'0000'0000, 0x7100'0000'0000 + 128 * kPage };

bool isOneOf(std::uintptr_t begin, std::uintptr_t end)
{
    return (begin == kFirst.begin && end == kFirst.end) ||
        (begin == kSecond.begin && end == kSecond.end);
}

} // namespace

TEST(MappingGuard, AHandlerOnAnotherThreadSeesARangeWholeOrNotAtAll)
{
    std::atomic<bool> done { false };
    // One thread takes guards of the two ranges in turn, each reusing the entry the last freed.
    std::thread guarding([&] {
        for (int turn = 0; turn < 1'000'000; ++turn) {
            const Published& range = turn % 2 ? kSecond : kFirst;
            const logfile::MappingGuard guard(
                reinterpret_cast<const void*>(range.begin), range.end - range.begin);
        }
        done = true;
    });
    // Below both ranges, inside each, and at the first one's end: a torn read of an entry shows
    // a range starting at 0, or one that mixes the two.
    const std::uintptr_t probes[] = { kPage, kFirst.begin + kPage, kFirst.end, kSecond.begin,
        kSecond.end - 1 };
    long looks = 0;
    long torn = 0;
    while (!done.load()) {
        for (const std::uintptr_t at : probes) {
            std::uintptr_t begin = 0;
            std::uintptr_t end = 0;
            ++looks;
            if (logfile::GuardedRangeAt(at, begin, end) && !isOneOf(begin, end))
                ++torn;
        }
    }
    guarding.join();
    EXPECT_EQ(torn, 0) << "of " << looks << " looks";
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    EXPECT_FALSE(logfile::GuardedRangeAt(kFirst.begin, begin, end)) << "a freed guard still covers";
}

TEST(MappingGuard, ALiveGuardCoversItsPagesOnly)
{
    const logfile::MappingGuard guard(reinterpret_cast<const void*>(kFirst.begin), 3 * kPage + 1);
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    ASSERT_TRUE(logfile::GuardedRangeAt(kFirst.begin, begin, end));
    EXPECT_EQ(begin, kFirst.begin);
    EXPECT_EQ(end, kFirst.begin + 4 * kPage); // the last, partly used page included
    EXPECT_TRUE(logfile::GuardedRangeAt(kFirst.begin + 4 * kPage - 1, begin, end));
    EXPECT_FALSE(logfile::GuardedRangeAt(kFirst.begin + 4 * kPage, begin, end));
    EXPECT_FALSE(logfile::GuardedRangeAt(kFirst.begin - 1, begin, end));
}
