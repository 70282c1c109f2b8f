// The per-log record arena: slots, blocks, freeing by kind, release with the log. Leaks of
// the records' own heap members and reads of freed slots are the sanitizers' to report.
#include "model/RecordArena.h"
#include "model/EventKinds.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/Records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

bool aligned(const void* p, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

std::vector<std::uint8_t> everyKind()
{
    std::vector<std::uint8_t> tags;
    for (int tag = 0; tag < KindTagCount; ++tag)
        if (RecordKindExists(static_cast<std::uint8_t>(tag)))
            tags.push_back(static_cast<std::uint8_t>(tag));
    return tags;
}

// Gives a record's heap members something to own, so a destructor that does not run leaks.
void growHeapMembers(Base& record, std::uint32_t n)
{
    withRecordType(record.kindTag, [&]<class T>() {
        auto& r = static_cast<T&>(record);
        if constexpr (std::is_base_of_v<EventoVelka, T>) {
            r.timeAxis.resize(n);
            r.cycleValues.resize(n);
        } else if constexpr (std::is_base_of_v<PerfilRMS, T>) {
            for (auto& channel : r.maxima)
                channel.assign(n, 1.0f);
        } else if constexpr (std::is_base_of_v<MapaDeBits, T>) {
            r.bytes.resize(n);
        }
    });
}

} // namespace

TEST(RecordArena, SlotsKeepTheirClassAlignmentAndLargeRequestsGetABlockOfTheirOwn)
{
    RecordArena arena;
    for (std::uint8_t tag : everyKind()) {
        RecordPtr record = arena.Make(tag);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->kindTag, tag);
        const std::size_t alignment =
            withRecordType(tag, []<class T>() -> std::size_t { return alignof(T); });
        EXPECT_TRUE(aligned(record.get(), alignment)) << RecordClassName(tag);
        EXPECT_TRUE(arena.Contains(record.get()));
        EXPECT_EQ(RecordArena::OwnerOf(record.get()), &arena);
    }
    for (std::size_t alignment : { 1, 2, 8, 16, 64 }) {
        void* odd = arena.Allocate(3, 1);
        void* slot = arena.Allocate(24, alignment);
        EXPECT_TRUE(aligned(slot, alignment)) << alignment;
        EXPECT_NE(odd, slot);
    }
    const std::size_t blocks = arena.BlockCount();
    // Larger than any block so far: the arena grows a block to fit it.
    constexpr std::size_t huge = std::size_t(40) << 20;
    auto* big = static_cast<std::byte*>(arena.Allocate(huge, 16));
    big[0] = big[huge - 1] = std::byte { 1 };
    EXPECT_EQ(arena.BlockCount(), blocks + 1);
    EXPECT_GE(arena.BytesInBlocks(), huge);
    EXPECT_TRUE(arena.Contains(big + huge - 1));
    // The next slot still comes from a block with room left, never past the end of one.
    auto* after = static_cast<std::byte*>(arena.Allocate(64, 8));
    EXPECT_TRUE(arena.Contains(after + 63));

    int onTheHeap = 0;
    EXPECT_FALSE(arena.Contains(&onTheHeap));
    EXPECT_EQ(RecordArena::OwnerOf(&onTheHeap), nullptr);
    const RecordPtr heapRecord = MakeRecord(Medida::KindTag);
    EXPECT_EQ(RecordArena::OwnerOf(heapRecord.get()), nullptr);
}

TEST(RecordArena, RecordsOfEveryKindWithHeapMembersAreDestroyedWhenFreed)
{
    RecordArena arena;
    for (std::uint8_t tag : everyKind()) {
        RecordPtr record = arena.Make(tag);
        growHeapMembers(*record, 1000);
        // Through DeleteRecord, as a list, a conversion or a reader's failure frees one.
        record.reset();
        TypedRecordPtr<Base> again(arena.Make(tag).release());
        growHeapMembers(*again, 10);
        DeleteRecord(again.release());
    }
}

TEST(RecordArena, ListReleasesItsBlocksWhenItCloses)
{
    std::vector<const Base*> placed;
    {
        qz::vector list;
        for (int i = 0; i < 50'000; ++i) {
            RecordPtr record =
                list.Arena().Make(i % 7 == 0 ? EventoVelka::KindTag : Medida::KindTag);
            record->time = 45000 + i;
            growHeapMembers(*record, 16);
            placed.push_back(record.get());
            list.Add(std::move(record));
        }
        EXPECT_GT(list.Arena().BlockCount(), 1u);
        EXPECT_EQ(list.Get(49'999), placed.back());
        for (const Base* record : placed)
            ASSERT_EQ(RecordArena::OwnerOf(record), &list.Arena());
    }
    for (const Base* record : { placed.front(), placed.back() })
        EXPECT_EQ(RecordArena::OwnerOf(record), nullptr);
}

TEST(RecordArena, RecordFromAnotherLogMovesInWithEveryFieldAndOutlivesThatLog)
{
    qz::vector target;
    {
        qz::vector source;
        auto medida = source.Arena().New<RMSVoltPhN>(Instrument::Logger6280, 3);
        medida->time = 45000.5;
        ASSERT_TRUE(medida->statusFlags.tryResize(4));
        ASSERT_TRUE(medida->avgValues.tryResize(4));
        medida->statusFlags[2] = 0x40;
        medida->avgValues[1] = 231.5f;
        source.Add(RecordPtr(medida.release()));
        auto wave = source.Arena().New<EventoVelka>();
        wave->time = 45001;
        wave->timeAxis.resize(3);
        wave->timeAxis[2] = 7.5;
        source.Add(RecordPtr(wave.release()));

        // Handed over as a conversion does: taken off the end (so in reverse), then added
        // elsewhere.
        for (int i = 0; i < 2; ++i) {
            Base* last = source.Last();
            source.RemoveLast();
            target.Add(RecordPtr(last));
        }
    }
    ASSERT_EQ(target.Count(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(target.Arena().Contains(target.Get(i)));
    const auto& medida = static_cast<const RMSVoltPhN&>(*target.Get(1));
    EXPECT_EQ(medida.time, 45000.5);
    EXPECT_EQ(medida.avgValues[1], 231.5f);
    ASSERT_EQ(medida.statusFlags.size(), 4u);
    EXPECT_EQ(medida.statusFlags[2], 0x40u);
    const auto& wave = static_cast<const EventoVelka&>(*target.Get(0));
    ASSERT_EQ(wave.timeAxis.size(), 3u);
    EXPECT_EQ(wave.timeAxis[2], 7.5);
}

// Random adds and frees of every kind, from the arena and the heap, against a plain model
// of what the list must hold.
TEST(RecordArena, RandomAddsAndFreesByKindKeepTheListIntact)
{
    const std::vector<std::uint8_t> kinds = everyKind();
    for (unsigned seed : { 1u, 2u, 3u }) {
        std::mt19937 random(seed);
        qz::vector list;
        std::vector<std::pair<double, std::uint8_t>> expected;
        std::map<std::uint8_t, int> counts;
        double time = 45000;
        for (int step = 0; step < 4000; ++step) {
            const std::uint8_t tag = kinds[random() % kinds.size()];
            if (IsEventTag(tag))
                continue; // events sort in by time; the model keeps arrival order
            RecordPtr record = random() % 4 == 0 ? MakeRecord(tag) : list.Arena().Make(tag);
            record->time = (time += 1.0 / 86400);
            growHeapMembers(*record, random() % 64);
            switch (random() % 5) {
            case 0: // freed before it reaches the list
                record.reset();
                break;
            case 1: // the last one taken back and freed by its kind
                if (!expected.empty()) {
                    Base* last = list.Last();
                    ASSERT_EQ(last->kindTag, expected.back().second);
                    list.RemoveLast();
                    --counts[expected.back().second];
                    expected.pop_back();
                    DeleteRecord(last);
                }
                break;
            default:
                expected.emplace_back(record->time, tag);
                ++counts[tag];
                list.Add(std::move(record));
            }
        }
        ASSERT_EQ(list.Count(), expected.size()) << seed;
        for (std::uint32_t i = 0; i < list.Count(); ++i) {
            ASSERT_EQ(list.Get(i)->time, expected[i].first) << seed << " at " << i;
            ASSERT_EQ(list.Get(i)->kindTag, expected[i].second) << seed << " at " << i;
        }
        for (const auto& [tag, count] : counts)
            EXPECT_EQ(list.CountOfKind(tag), count) << seed;
    }
}
