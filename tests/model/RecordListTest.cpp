/*
 * Exercises a list that owns records and answers questions by position, kind and time. The tests
 * build records through MakeAt and hand them over in a chosen order, then compare the list's
 * records with its item entries, counts and searches. Measurements keep their arrival order even
 * when their times run backwards, whereas a late event is inserted by time, and the searches must
 * cope with both.
 */
#include "model/RecordList.h"
#include "model/QzConfiguration.h"
#include "model/RecordKinds.h"

#include <gtest/gtest.h>

#include <fenv.h>

#include <cmath>

namespace {

// Times are counted in days, so a minute is 1/1440 and 10:00 on day 45000 is about 45000.4167.
constexpr double listMinute = 1.0 / 1440;
constexpr double t1000 = 45000 + 10 * 60 * listMinute; // 10:00

// Returns an owning raw pointer that the caller must wrap at once. The tag must belong to a record
// class, as the result of MakeRecord is used without a null check.
Base* MakeAt(std::uint8_t tag, double time, std::uint8_t mask = 0x07)
{
    Base* record = MakeRecord(tag).release();
    record->time = time;
    record->channelMask = mask;
    return record;
}

std::vector<double> Times(const qz::vector& list)
{
    std::vector<double> times;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
        times.push_back(list.Get(i)->time);
    return times;
}

} // namespace

TEST(RecordList, NewListIsEmpty)
{
    qz::vector list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.LastTime(), 0);
    EXPECT_EQ(list.CountOfKind('M'), 0);
    // With no records, 0 is not a valid position; callers must look at the count before using a
    // search result.
    EXPECT_EQ(list.FirstIndexFrom(t1000), 0);
    EXPECT_EQ(list.LastIndexUntil(t1000), 0);
    EXPECT_EQ(list.MemorySize(), 0u);
}

TEST(RecordList, MeasurementsAppendInArrivalOrderAndCountByKind)
{
    qz::vector list;
    list.Add(RecordPtr(MakeAt('M', t1000 + 10 * listMinute)));
    list.Add(RecordPtr(MakeAt('M', t1000))); // older: still appended
    list.Add(RecordPtr(MakeAt('W', t1000 + 5 * listMinute, 0x08)));
    EXPECT_EQ(
        Times(list), (std::vector<double> { t1000 + 10 * listMinute, t1000, t1000 + 5 * listMinute }));
    // The latest time in the list, not that of the last record, which lies five minutes earlier.
    EXPECT_EQ(list.LastTime(), t1000 + 10 * listMinute);
    EXPECT_EQ(list.CountOfKind('M'), 2);
    EXPECT_EQ(list.CountOfKind('W'), 1);
    EXPECT_EQ(+list.Item(2).kindTag, 'W');
    EXPECT_EQ(+list.Item(2).channelMask, 0x08);
    EXPECT_EQ(list.Last()->kindTag, 'W');
}

TEST(RecordList, LateEventGoesAfterRecordsOfTheSameTime)
{
    qz::vector list;
    for (double t : { t1000, t1000 + 5 * listMinute, t1000 + 5 * listMinute, t1000 + 10 * listMinute })
        list.Add(RecordPtr(MakeAt('M', t)));
    // The times stand at 0, 5, 5 and 10 minutes, so the event lands at index 3, behind both fives,
    // and the last measurement moves to 4.
    list.Add(RecordPtr(MakeAt('D', t1000 + 5 * listMinute, 0x01)));
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_EQ(list.Get(3)->kindTag, 'D');
    EXPECT_EQ(+list.Item(3).kindTag, 'D');
    EXPECT_EQ(+list.Item(3).channelMask, 0x01);
    EXPECT_EQ(+list.Item(4).kindTag, 'M');

    // Same time as the last record: appended.
    list.Add(RecordPtr(MakeAt('T', t1000 + 10 * listMinute)));
    EXPECT_EQ(list.Get(5)->kindTag, 'T');

    // Positions of one kind, also behind the inserted event.
    const std::vector<ItemInfo> measurements = list.ItemsOfKind('M');
    ASSERT_EQ(measurements.size(), 4u);
    EXPECT_EQ(std::uint32_t { measurements[2].index }, 2u);
    EXPECT_EQ(std::uint32_t { measurements[3].index }, 4u);
}

TEST(RecordList, TimeSearches)
{
    qz::vector list;
    for (int m : { 0, 5, 5, 10, 15 })
        list.Add(RecordPtr(MakeAt('M', t1000 + m * listMinute)));
    struct Case {
        double t;
        int first;
        int last;
    };
    // A 0 can mean either the first record or no match. Between records the results cross: at 7
    // minutes the first from there is 3 and the last until there is 2, an empty range.
    const Case cases[] = {
        { t1000 - listMinute, 0, 0 }, // before every record: last gives 0
        { t1000, 0, 0 }, { t1000 + 5 * listMinute, 1, 2 }, { t1000 + 7 * listMinute, 3, 2 },
        { t1000 + 15 * listMinute, 4, 4 },
        { t1000 + 20 * listMinute, 0, 4 }, // after every record: first gives 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.FirstIndexFrom(c.t), c.first) << c.t;
        EXPECT_EQ(list.LastIndexUntil(c.t), c.last) << c.t;
    }
}

// The searches bisect a time-ordered list and scan one that is not; both must answer as a
// plain scan does, duplicates and probes between records included.
TEST(RecordList, TimeSearchesAnswerAsALinearScan)
{
    const std::vector<std::vector<double>> lists {
        { 1, 2, 2, 2, 3, 5, 5, 8 },
        { 1, 1, 1 },
        { 4 },
        { 1, 3, 2, 5, 4 }, // a clock set back while recording
        { 2, 2, 1 },
    };
    for (const auto& times : lists) {
        qz::vector list;
        for (double t : times)
            list.Add(RecordPtr(MakeAt('M', t1000 + t * listMinute)));
        // Half steps are exact in binary, so each whole probe equals a record's time bit for bit.
        // In the list 1, 3, 2, 5, 4 a probe of 2 must give first 1 and last 2.
        for (double probe = -0.5; probe <= 9; probe += 0.5) {
            const double t = t1000 + probe * listMinute;
            int first = 0, last = 0;
            for (int i = 0; i < int(times.size()); ++i)
                if (list.Get(i)->time >= t) {
                    first = i;
                    break;
                }
            for (int i = int(times.size()) - 1; i >= 0; --i)
                if (list.Get(i)->time <= t) {
                    last = i;
                    break;
                }
            EXPECT_EQ(list.FirstIndexFrom(t), first) << probe << " in list of " << times.size();
            EXPECT_EQ(list.LastIndexUntil(t), last) << probe << " in list of " << times.size();
        }
        // Each comparison with NaN is false, so no record matches and the answer is the fallback
        // 0.
        EXPECT_EQ(list.LastIndexUntil(std::nan("")), 0);
    }
}

TEST(RecordList, RemoveLastHandsTheRecordToTheCaller)
{
    qz::vector list;
    list.Add(RecordPtr(MakeAt('M', t1000)));
    list.Add(RecordPtr(MakeAt('D', t1000 + listMinute)));
    // The pointer is taken before the removal, because afterwards the list no longer reaches the
    // record. From then on the test owns it and must delete it.
    Base* last = list.Last();
    list.RemoveLast();
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.CountOfKind('D'), 0);
    EXPECT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(last->time, t1000 + listMinute); // still valid
    DeleteRecord(last);
}

TEST(RecordList, MemorySizeCountsTheClassOfEachKind)
{
    qz::vector list;
    for (int i = 0; i < 1000; ++i)
        list.Add(RecordPtr(MakeAt('M', t1000 + i * listMinute)));
    for (int i = 0; i < 10; ++i)
        list.Add(RecordPtr(MakeAt('T', t1000 + 1000 * listMinute)));
    list.Add(RecordPtr(MakeAt(150, t1000 + 1000 * listMinute))); // not estimated
    // The record of kind 150 adds nothing to the sum, although it is in the list.
    EXPECT_EQ(list.MemorySize(), 1000 * RecordSize('M') + 10 * RecordSize('T'));
    static_assert(sizeof(list.MemorySize()) == 8, "large logs exceed 4 GiB");
}

TEST(RecordList, ArithmeticFaultsGiveInfinityAfterTheFirstList)
{
    // With these traps on, a division by zero would end the process with a signal. Constructing
    // the list has to turn them off again, even if an earlier test already made one.
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    qz::vector list;
    EXPECT_EQ(fegetexcept(), 0);
    // Being volatile keeps the compiler from working out the division in advance, so it really
    // runs under the current trap settings.
    volatile double zero = 0;
    EXPECT_TRUE(std::isinf(1.0 / zero));
}

TEST(RecordList, SaveAndLoadWithoutAStoreFailInsteadOfCrashing)
{
    qz::vector list;
    qz::Configuration header;
    Configuration config;
    ScreenList screens;
    // Nothing here sets up a store, so both calls have to report failure through their return
    // value.
    EXPECT_FALSE(list.Save("/tmp/never.wzdx", header, screens));
    EXPECT_FALSE(list.Load("/tmp/never.wzdx", config, screens));
}
