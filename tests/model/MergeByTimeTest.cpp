#include "model/RecordOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records named by their minute; a minute above 1000 marks a second-sequence record.
struct Timeline {
    std::vector<std::unique_ptr<Base>> records;

    std::vector<Base*> make(std::initializer_list<int> minutes, bool second)
    {
        std::vector<Base*> sequence;
        for (int minute : minutes) {
            records.push_back(std::make_unique<Base>());
            records.back()->time = 45000 + minute / 1440.0;
            records.back()->channelMask = second ? 1 : 0;
            sequence.push_back(records.back().get());
        }
        return sequence;
    }
};

// GCC 12 reports overlapping copies in std::string's copy of a short text it
// inlines here; the copy never overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string describe(const std::vector<Base*>& merged)
{
    std::string text;
    for (const Base* record : merged) {
        const int minute = static_cast<int>((record->time - 45000) * 1440 + 0.5);
        text += (record->channelMask ? "e" : "") + std::to_string(minute) + " ";
    }
    return text;
}
#pragma GCC diagnostic pop

// Records what was added; the timeline keeps owning the records.
struct FakeList {
    std::vector<Base*> added;
    void Add(RecordPtr record) { added.push_back(record.release()); }
};

TEST(MergeByTime, KeepsBothSequencesInTimeOrder)
{
    struct Case {
        std::initializer_list<int> first;
        std::initializer_list<int> second;
        const char* expected; // e: a second-sequence record
    };
    const Case cases[] = {
        { { 600, 600, 610 }, { 605 }, "600 600 e605 610 " },
        // An event older than the first record goes first, not after the first record.
        { { 600, 610 }, { 595 }, "e595 600 610 " },
        { { 600, 610 }, { 600 }, "e600 600 610 " },
        { { 600, 610 }, { 610, 620 }, "600 e610 610 e620 " },
        { { 600, 610 }, {}, "600 610 " },
        { {}, { 605, 607 }, "e605 e607 " },
        { { 600, 600 }, { 590, 600, 630 }, "e590 e600 600 600 e630 " },
    };
    for (const auto& c : cases) {
        Timeline timeline;
        const auto first = timeline.make(c.first, false);
        const auto second = timeline.make(c.second, true);
        FakeList list;
        MergeByTime(first, second, list);
        EXPECT_EQ(describe(list.added), c.expected);
    }
}

} // namespace
