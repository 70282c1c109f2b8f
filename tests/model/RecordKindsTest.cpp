#include "model/RecordKinds.h"
#include "model/RecordOperations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

bool hasNoClass(int tag)
{
    return tag == 4 || tag == 5 || tag >= KindTagCount;
}

TEST(RecordKinds, EveryTagUpTo151ExceptFourAndFiveHasExactlyOneClass)
{
    std::set<std::string> names;
    for (int tag = 0; tag < 256; ++tag) {
        const auto t = static_cast<std::uint8_t>(tag);
        EXPECT_EQ(RecordKindExists(t), !hasNoClass(tag)) << tag;
        if (hasNoClass(tag)) {
            EXPECT_TRUE(RecordClassName(t).empty()) << tag;
            EXPECT_EQ(RecordSize(t), 0u) << tag;
            EXPECT_EQ(LayoutOf(t), RecordLayout::None) << tag;
            continue;
        }
        EXPECT_TRUE(names.insert(std::string(RecordClassName(t))).second) << RecordClassName(t);
    }
    EXPECT_EQ(names.size(), 150u);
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
        made->time = 45000.5;
        RecordPtr copy = CopyRecord(*made);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kindTag, t);
        EXPECT_EQ(copy->time, 45000.5);
    }
}

} // namespace
