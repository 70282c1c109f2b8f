#include "model/CacheManager.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"

#include <gtest/gtest.h>

#include <utility>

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
