/*
 * Checks the functions that look up, make and copy records by tag against the list of record
 * classes itself. The list macro is expanded once to collect the tags and once to compare each
 * class with the lookups, so a class added to it is covered without editing the tests. Tags
 * outside that set must give empty answers.
 */
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The tags of the classes in the kind list; every other tag has none.
std::set<int> classTags()
{
    std::set<int> tags;
#define LUMARIX_TEST_TAG(T) tags.insert(T::KindTag);
    LUMARIX_RECORD_KINDS(LUMARIX_TEST_TAG)
#undef LUMARIX_TEST_TAG
    return tags;
}

bool hasNoClass(int tag)
{
    static const std::set<int> tags = classTags();
    return !tags.contains(tag);
}

// Whatever kinds are added: each class of the list answers for its own tag, and a tag that no
// class declares has no name, size or layout.
TEST(RecordKinds, EachClassOwnsItsTagAndOtherTagsHaveNone)
{
#define LUMARIX_TEST_CLASS(T)                                                                      \
    EXPECT_EQ(RecordClassName(T::KindTag), #T);                                                    \
    EXPECT_EQ(RecordSize(T::KindTag), sizeof(T)) << #T;                                            \
    EXPECT_EQ(LayoutOf(T::KindTag), T::Layout) << #T;
    LUMARIX_RECORD_KINDS(LUMARIX_TEST_CLASS)
#undef LUMARIX_TEST_CLASS
    std::set<std::string> names;
    // An int counter, because a std::uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int tag = 0; tag < 256; ++tag) {
        const auto t = static_cast<std::uint8_t>(tag);
        EXPECT_EQ(RecordKindExists(t), !hasNoClass(tag)) << tag;
        if (hasNoClass(tag)) {
            EXPECT_TRUE(RecordClassName(t).empty()) << tag;
            EXPECT_EQ(RecordSize(t), 0u) << tag;
            EXPECT_EQ(LayoutOf(t), RecordLayout::None) << tag;
            continue;
        }
        // Loops elsewhere stop at KindTagCount, so a class with a higher tag would be skipped
        // there.
        EXPECT_LT(tag, KindTagCount);
        // Insertion fails when two tags answer with the same name.
        EXPECT_TRUE(names.insert(std::string(RecordClassName(t))).second) << RecordClassName(t);
    }
    EXPECT_EQ(names.size(), classTags().size());
}

TEST(RecordKinds, MadeCopiedAndDeletedRecordsKeepTheirTag)
{
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const auto t = static_cast<std::uint8_t>(tag);
        if (hasNoClass(tag)) {
            EXPECT_EQ(MakeRecord(t), nullptr);
            continue;
        }
        RecordPtr made = MakeRecord(t);
        ASSERT_NE(made, nullptr) << tag;
        EXPECT_EQ(made->kindTag, t) << RecordClassName(t);
        // 45000.5 has an exact binary form, so the copy can be compared for equality.
        made->time = 45000.5;
        RecordPtr copy = CopyRecord(*made);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kindTag, t);
        EXPECT_EQ(copy->time, 45000.5);
    }
}

} // namespace
