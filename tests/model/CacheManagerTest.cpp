#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/TimeWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double minute = 1.0 / 1440;
constexpr double start = 45000.5;

// Medida records every minute from start (values = the minute), a late dip inserted among
// them, then a profile, a relative voltage change and a screen.
class CacheManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int m = 0; m < 10; ++m) {
            auto* record = new Medida();
            record->time = start + m * minute;
            record->maxValues.resize(1);
            record->maxValues[0] = static_cast<float>(m);
            list_.Add(RecordPtr(record));
        }
        Add('D', 3);
        Add('R', 10);
        Add(151, 11);
        Add('B', 12);
    }

    void Add(std::uint8_t tag, int m)
    {
        RecordPtr record = MakeRecord(tag);
        record->time = start + m * minute;
        list_.Add(std::move(record));
    }

    qz::vector list_;
};

} // namespace

TEST_F(CacheManagerTest, CopiesTheRecordsOfTheWindowOnce)
{
    CacheManager cache(start + 2 * minute, start + 4 * minute, &list_);
    const std::span<const Medida> first = cache.GetMedida('M');
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].maxValues[0], 2.f);
    EXPECT_EQ(first[2].maxValues[0], 4.f);
    for (std::uint32_t i = 0; i < list_.Count(); ++i)
        EXPECT_NE(static_cast<const Base*>(&first[0]), list_.Get(i));
    const std::span<const Medida> again = cache.GetMedida('M');
    EXPECT_EQ(again.data(), first.data());
    EXPECT_EQ(again.size(), first.size());
    EXPECT_EQ(cache.GetDip('D').size(), 1u);
    // Tag 151 is cached with the Medida family.
    CacheManager whole(start, start + 20 * minute, &list_);
    EXPECT_EQ(whole.GetMedida(151).size(), 1u);
}

// A log of many transients holds each one's samples once: the record is small whatever its
// capacity, and the cache's copies read the samples where the log's records keep them.
TEST_F(CacheManagerTest, TransientCopiesShareTheLogsSamples)
{
    EXPECT_LT(sizeof(Transitorio), 512u);
    auto* transient = new Transitorio();
    transient->time = start + 5 * minute;
    transient->channelMask = 0x11;
    transient->samples[0].resize(3);
    transient->samples[0][2] = 7.0f;
    transient->samples[4].resize(1);
    transient->samples[4][0] = -2.0f;
    list_.Add(RecordPtr(transient));
    CacheManager cache(start, start + 20 * minute, &list_);
    const std::span<const Transitorio> copies = cache.GetTransitorio(Transitorio::KindTag);
    ASSERT_EQ(copies.size(), 1u);
    for (const std::size_t channel : { 0u, 4u }) {
        EXPECT_EQ(copies[0].samples[channel].size(), transient->samples[channel].size());
        EXPECT_EQ(
            copies[0].samples[channel].data(), std::as_const(*transient).samples[channel].data());
    }
    EXPECT_EQ(copies[0].samples[0][2], 7.0f);
}

TEST_F(CacheManagerTest, WindowWithoutRecordsHoldsNothing)
{
    struct Case {
        const char* name;
        double from;
        double to;
    };
    const Case cases[] = {
        { "before every record", start - 10 * minute, start - minute },
        { "after every record", start + 20 * minute, start + 30 * minute },
        { "between two records", start + 2.2 * minute, start + 2.8 * minute },
        { "reversed", start + 5 * minute, start + 2 * minute },
    };
    for (const Case& c : cases) {
        CacheManager cache(c.from, c.to, &list_);
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(cache.GetMedida('M').empty()) << c.name;
            EXPECT_TRUE(cache.GetDip('D').empty()) << c.name;
        }
    }
    qz::vector empty;
    CacheManager cache(start, start + minute, &empty);
    EXPECT_TRUE(cache.GetMedida('M').empty());
}

TEST_F(CacheManagerTest, KindsOfAnotherFamilyOrNotCachedGiveNothing)
{
    CacheManager cache(start, start + 10 * minute, &list_);
    EXPECT_TRUE(cache.GetDip('M').empty());
    EXPECT_TRUE(cache.GetMedida('D').empty());
    EXPECT_TRUE(cache.GetMedida('B').empty());
    EXPECT_TRUE(cache.GetMedida(150).empty());
    // A family without a getter is still copied and freed by its class.
    cache.Load('R');
}

TEST_F(CacheManagerTest, ReleaseMakesTheNextRequestCopyAgain)
{
    CacheManager cache(start, start + minute, &list_);
    ASSERT_EQ(cache.GetMedida('M').size(), 2u);
    static_cast<Medida*>(list_.Get(0))->maxValues[0] = 42.f;
    EXPECT_EQ(cache.GetMedida('M')[0].maxValues[0], 0.f); // copies do not follow the list
    cache.Release('M');
    EXPECT_EQ(cache.GetMedida('M')[0].maxValues[0], 42.f);
}

// Whatever kinds and layouts are added: the records of every cached kind are held as copies
// made with its layout's class, and a kind kept out of the cache is never copied.
TEST(CacheManagerFamilies, EveryCachedKindIsCopiedWithItsLayoutsClass)
{
    qz::vector list;
    for (int tag = 0; tag < KindTagCount; ++tag)
        if (RecordPtr record = MakeRecord(std::uint8_t(tag))) {
            record->time = start + tag * minute;
            list.Add(std::move(record));
        }
    CacheManager cache(start, start + KindTagCount * minute, &list);
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
        const Base& record = *list.Get(i);
        cache.Load(record.kindTag);
        withRecordType(record.kindTag, [&]<class T>() {
            using Family = typename DescriptionOf<T>::Class;
            int visits = 0;
            cache.Visit<Family>(record.kindTag, [&](const Family& held) {
                ++visits;
                EXPECT_EQ(held.time, record.time) << RecordClassName(record.kindTag);
                const bool copied = static_cast<const Base*>(&held) != &record;
                EXPECT_EQ(copied, CacheFamilyOf(record.kindTag) != CacheFamily::None)
                    << RecordClassName(record.kindTag);
            });
            EXPECT_EQ(visits, 1) << RecordClassName(record.kindTag);
        });
    }
}

// A period without measurements from minute 4 to minute 7 (no Medida records in it) and a
// window that starts inside it, at minute 5: the period is the window's, and the record of
// minute 4, which holds only up to it, leads nothing; a window starting after the period's end
// is led as usual, and an interruption that ended before the window is not the window's.
TEST(CacheManagerIntervals, APeriodBegunBeforeTheWindowReachesIntoIt)
{
    qz::vector list;
    const auto medida = [&list](int m) {
        auto* record = new Medida();
        record->time = start + m * minute;
        list.Add(RecordPtr(record));
    };
    const auto interval = [&list](std::uint8_t tag, int m, int minutes) {
        RecordPtr record = MakeRecord(tag);
        record->time = start + m * minute;
        static_cast<Interrupcion&>(*record).duration = minutes * minute;
        list.Add(std::move(record));
    };
    medida(0);
    interval(Interrupcion::KindTag, 1, 1);
    medida(2);
    medida(4);
    interval(SinMedidas::KindTag, 4, 3);
    medida(7);
    medida(8);

    CacheManager inside(start + 5 * minute, start + 9 * minute, &list);
    const std::span<const Interrupcion> gaps = inside.GetInterrupcion(SinMedidas::KindTag);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_DOUBLE_EQ(gaps[0].time, start + 4 * minute);
    EXPECT_TRUE(inside.GetInterrupcion(Interrupcion::KindTag).empty());
    const std::span<const Medida> held =
        inside.GetMedida(Medida::KindTag, CacheManager::Lead::RecordBefore);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_DOUBLE_EQ(held[0].time, start + 7 * minute);
    EXPECT_EQ(inside.RecordBefore(Medida::KindTag), nullptr);

    CacheManager after(start + 7.5 * minute, start + 9 * minute, &list);
    ASSERT_NE(after.RecordBefore(Medida::KindTag), nullptr);
    EXPECT_DOUBLE_EQ(after.RecordBefore(Medida::KindTag)->time, start + 7 * minute);
    EXPECT_TRUE(after.GetInterrupcion(SinMedidas::KindTag).empty());
}

namespace {

constexpr long long msPerDay = 86'400'000;
constexpr long long eightAm = 45370 * msPerDay + 8 * 3'600'000;
constexpr long long tenMinutes = 600'000;

// Records of channels AN to NG every ten minutes from 08:00, their times summed from the
// interval as a recorder's memory gives them, and the milliseconds of each.
struct SummedLog {
    qz::vector list;
    std::vector<long long> ms;

    // Periods without measurements of `gapChannels` from gapMs on, lasting gapLengthMs.
    explicit SummedLog(int count, std::vector<std::uint8_t> gapChannels = {}, long long gapMs = 0,
        long long gapLengthMs = 0)
    {
        double t = DateTimeFromMs(eightAm);
        for (int n = 0; n < count; ++n, t += 10.0 / 1440) {
            const long long at = eightAm + n * tenMinutes;
            if (at > gapMs && at - tenMinutes <= gapMs)
                for (const std::uint8_t channel : gapChannels) {
                    RecordPtr record = MakeRecord(SinMedidas::KindTag);
                    record->time = DateTimeFromMs(gapMs);
                    static_cast<SinMedidas&>(*record).duration = DateTimeFromMs(gapLengthMs);
                    static_cast<SinMedidas&>(*record).channel = channel;
                    list.Add(std::move(record));
                }
            auto* record = new Medida();
            record->time = t;
            record->channelMask = 0x0F;
            // Each channel's value names it: 10 times its number.
            record->sizeArrays(4);
            for (std::uint32_t slot = 0; slot < 4; ++slot)
                record->avgValues[slot] = float(10 * slot);
            list.Add(RecordPtr(record));
            ms.push_back(at);
        }
    }
};

} // namespace

// Windows whose edges lie on a record, a rounding step beside it, a millisecond off it or
// between two records: the window's records are exactly those whose millisecond lies within
// it, copied or read where they lie, and the record before leads only a window it is not in.
TEST(CacheManagerEdges, AWindowHoldsTheRecordsWhoseMillisecondLiesWithinIt)
{
    SummedLog log(12);
    struct Edge {
        const char* name;
        long long offsetMs;
        int rounding; // steps of the double beside the millisecond
    };
    const Edge edges[] = { { "on a record", 0, 0 }, { "a step before", 0, -1 },
        { "a step after", 0, 1 }, { "a millisecond before", -1, 0 },
        { "a millisecond after", 1, 0 }, { "between records", 5 * 60'000, 0 } };
    const auto at = [](long long ms, int rounding) {
        double t = DateTimeFromMs(ms);
        for (; rounding < 0; ++rounding)
            t = std::nextafter(t, 0.0);
        for (; rounding > 0; --rounding)
            t = std::nextafter(t, 1e9);
        return t;
    };
    for (const Edge& from : edges)
        for (const Edge& to : edges)
            for (const long long lengthMs : { 0LL, 2 * tenMinutes }) {
                const long long fromMs = eightAm + 2 * tenMinutes + from.offsetMs;
                const long long toMs = eightAm + 2 * tenMinutes + lengthMs + to.offsetMs;
                SCOPED_TRACE(std::string(from.name) + " to " + to.name + " over " +
                    std::to_string(lengthMs) + " ms");
                std::vector<long long> expected;
                for (const long long ms : log.ms)
                    if (fromMs <= ms && ms <= toMs)
                        expected.push_back(ms);
                CacheManager cache(at(fromMs, from.rounding), at(toMs, to.rounding), &log.list);
                const auto msOf = [](const Medida& r) { return DateTimeSpanMs(r.time); };
                std::vector<long long> read;
                cache.ReadMedida(Medida::KindTag).forEach([&](const Medida& r) {
                    read.push_back(msOf(r));
                });
                EXPECT_EQ(read, expected);
                const std::span<const Medida> copies =
                    cache.GetMedida(Medida::KindTag, CacheManager::Lead::RecordBefore);
                const bool led = std::find(log.ms.begin(), log.ms.end(), fromMs) == log.ms.end();
                ASSERT_EQ(copies.size(), expected.size() + (led ? 1 : 0));
                for (std::size_t i = 0; i < expected.size(); ++i)
                    EXPECT_EQ(msOf(copies[i + (led ? 1 : 0)]), expected[i]);
                if (led) {
                    EXPECT_LT(msOf(copies[0]), fromMs);
                }
            }
}

// A period without measurements ends the record before the window on its own channel only: the
// leading record comes without that channel and the others hold on through the period. It ends
// every channel where it names all of a record's channels, or for an instrument whose periods
// stop every channel. A window of one instant inside the period (records go on in it) shows the
// period's channel nothing.
TEST(CacheManagerEdges, APeriodWithoutMeasurementsEndsTheLeadOnItsOwnChannel)
{
    const long long gapStart = eightAm + 3 * 60'000; // 08:03
    const long long gapLength = 29 * 60'000; // to 08:32
    struct Case {
        const char* name;
        std::vector<std::uint8_t> channels; // of the periods
        bool everyChannel;
        long long fromMs;
        int leadMask; // -1: no lead
        long long leadMs;
    };
    const long long at0530 = eightAm + 5 * 60'000 + 30'000;
    const long long at1500 = eightAm + 15 * 60'000;
    const long long at3500 = eightAm + 35 * 60'000;
    const Case cases[] = {
        { "AN's period, window inside it", { 0 }, false, at0530, 0x0E, eightAm },
        { "a current's period", { 5 }, false, at0530, 0x0F, eightAm },
        { "a period on each channel", { 0, 1, 2, 3 }, false, at0530, -1, 0 },
        { "an instrument stopped", { 0 }, true, at0530, -1, 0 },
        { "one instant inside AN's period", { 0 }, false, at1500, 0x0E, eightAm + tenMinutes },
        { "one instant after the period", { 0 }, false, at3500, 0x0F, eightAm + 3 * tenMinutes },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummedLog log(8, c.channels, gapStart, gapLength);
        const double from = DateTimeFromMs(c.fromMs);
        const bool instant = c.fromMs != at0530;
        const double to = instant ? from : DateTimeFromMs(eightAm + 6 * tenMinutes);
        CacheManager cache(from, to, &log.list, c.everyChannel);
        // Every channel a record keeps reads its own value, in a copy as where it lies.
        const auto ownValues = [](const Medida& r) {
            for (int channel = 0; channel < 8; ++channel)
                if (TestChannelBit(unsigned(channel), r.channelMask)) {
                    EXPECT_EQ(r.avgValues[std::uint32_t(ChannelSlot(channel, r.channelMask))],
                        float(10 * channel))
                        << "channel " << channel;
                }
        };
        std::vector<std::pair<long long, int>> read;
        cache.ReadMedida(Medida::KindTag, CacheManager::Lead::RecordBefore)
            .forEach([&](const Medida& r) {
                read.emplace_back(DateTimeSpanMs(r.time), r.channelMask);
                ownValues(r);
            });
        const std::span<const Medida> copies =
            cache.GetMedida(Medida::KindTag, CacheManager::Lead::RecordBefore);
        ASSERT_EQ(copies.size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(DateTimeSpanMs(copies[i].time), read[i].first);
            EXPECT_EQ(copies[i].channelMask, read[i].second);
            ownValues(copies[i]);
        }
        if (c.leadMask < 0) {
            EXPECT_EQ(cache.RecordBefore(Medida::KindTag), nullptr);
            ASSERT_FALSE(read.empty());
            EXPECT_GT(read[0].first, c.fromMs);
            continue;
        }
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read[0].first, c.leadMs);
        EXPECT_EQ(read[0].second, c.leadMask);
        // The log's own record keeps its channels.
        ASSERT_NE(cache.RecordBefore(Medida::KindTag), nullptr);
        EXPECT_EQ(cache.RecordBefore(Medida::KindTag)->channelMask, 0x0F);
        for (std::size_t i = 1; i < read.size(); ++i)
            EXPECT_EQ(read[i].second, 0x0F);
    }
}

// The periods that end a stair's value: those in the window on one of its channels, every one
// for a value that names no channel or an instrument that stops altogether; one begun before
// the window ends its lead instead.
TEST(CacheManagerEdges, AStairEndsAtTheWindowsPeriodsOfItsChannels)
{
    const long long gapStart = eightAm + 3 * 60'000;
    struct Case {
        const char* name;
        std::uint8_t gapChannel;
        bool everyChannel;
        long long fromMs;
        std::uint8_t valueChannels;
        bool ends;
    };
    const Case cases[] = {
        { "AN's period, AN's value", 0, false, eightAm, 0x01, true },
        { "AN's period, a current's value", 0, false, eightAm, 0x20, false },
        { "a current's period, a value of no channel", 5, false, eightAm, 0x00, true },
        { "an instrument stopped", 0, true, eightAm, 0x20, true },
        { "a period begun before the window", 0, false, eightAm + 5 * 60'000, 0x01, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummedLog log(8, { c.gapChannel }, gapStart, 29 * 60'000);
        CacheManager cache(DateTimeFromMs(c.fromMs), DateTimeFromMs(eightAm + 6 * tenMinutes),
            &log.list, c.everyChannel);
        const std::vector<double> ends = cache.StairEnds(c.valueChannels);
        ASSERT_EQ(ends.size(), c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_EQ(DateTimeSpanMs(ends[0]), gapStart);
        }
    }
}
