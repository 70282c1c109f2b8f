/*
 * Writes limit files to disk, programs them into the simulated analyser and checks what arrived
 * there. A LimitFileSpec describes the file, Program builds and sends it, and the simulator's
 * record of blocks, flags and commands is the evidence. One group of tests looks at how the data
 * is cut into blocks and when the slot is selected, the other at which files are refused. The
 * simulator's record grows through a whole test, so checks made in a loop compare only its end.
 */
#include "CaseName.h"
#include "OperationsFixture.h"
#include "q5xlib/AnalyserOperations.h"

namespace q5x {
namespace {

using test::Bytes;
using test::LimitFileSpec;
using test::PrintTo;

class LimitProgrammingTest : public test::OperationsFixture {
protected:
    // Goes through a real file and OpenInputFile, so reading is tested along with sending. The
    // default slot is the one that the LimitFile cases look for in "SL 1".
    Q5xErrorCode Program(const LimitFileSpec& spec, int slot = 1)
    {
        Write("limits.kmf", test::LimitFile(spec));
        FilePtr input = OpenInputFile(folder_.c_str(), "limits.kmf");
        return ProgramLimitFile(link_, input.get(), slot);
    }
    std::size_t ReceivedBytes() const
    {
        std::size_t n = 0;
        for (const Bytes& block : sim_.ReceivedBlocks())
            n += block.size();
        return n;
    }
};

TEST_F(LimitProgrammingTest, LimitSetGoesOutInBlocksOfFiftyThenTheSlotIsSelected)
{
    struct Case {
        std::size_t length;
        std::vector<std::size_t> blocks;
        Bytes flags;
    };
    // 120 bytes go out as 50, 50 and 20, and only the short block carries 0x81. 100 bytes fill two
    // blocks exactly, both with 0x80, and no empty block follows. Without data no block is
    // expected, yet the slot is still selected.
    const Case cases[] { { 120, { 50, 50, 20 }, { 0x80, 0x80, 0x81 } },
        { 100, { 50, 50 }, { 0x80, 0x80 } }, { 0, {}, {} } };
    int slot = 0;
    for (const Case& c : cases) {
        LimitFileSpec spec;
        spec.data = Bytes(c.length, 0x33);
        EXPECT_EQ(Program(spec, slot), Q5X_OK) << c.length;
        std::vector<std::size_t> sizes;
        for (const Bytes& block : sim_.ReceivedBlocks())
            sizes.push_back(block.size());
        // Protects the iterator arithmetic below, which would step before the beginning if fewer
        // blocks had arrived than expected.
        ASSERT_GE(sizes.size(), c.blocks.size());
        EXPECT_EQ(
            std::vector<std::size_t>(sizes.end() - static_cast<long>(c.blocks.size()), sizes.end()),
            c.blocks)
            << c.length;
        Bytes flags = sim_.ReceivedBlockFlags();
        EXPECT_EQ(Bytes(flags.end() - static_cast<long>(c.flags.size()), flags.end()), c.flags);
        // Each case uses its own slot number, so the count is 1 even though earlier selections are
        // still on record.
        EXPECT_EQ(sim_.Sends("SL " + std::to_string(slot)), 1);
        ++slot;
    }
    EXPECT_EQ(sim_.Sends("PL"), 3);
    EXPECT_EQ(sim_.Sends("SUMMER"), 3);
}

TEST_F(LimitProgrammingTest, FailingSecondBlockStopsTheUploadWithoutSelectingASlot)
{
    // The first block is accepted and the second refused. Two transmissions in total mean that the
    // refused block is not repeated and nothing is sent after it.
    sim_.SetSentBlockAnswers("02");
    LimitFileSpec spec;
    EXPECT_EQ(Program(spec, 3), Q5X_COMMUNICATION_ERROR);
    EXPECT_EQ(sim_.ReceivedBlockTransmissions(), 2);
    EXPECT_EQ(sim_.Sends("SL 3"), 0);
}

struct FileCase {
    const char* name;
    // Edits a default specification, so a case states only what makes its file different.
    void (*change)(LimitFileSpec&);
    Q5xErrorCode expected;
};

class LimitFile : public LimitProgrammingTest, public testing::WithParamInterface<FileCase> { };

TEST_P(LimitFile, IsReadOrRefusedWithItsCode)
{
    LimitFileSpec spec;
    GetParam().change(spec);
    EXPECT_EQ(Program(spec), GetParam().expected);
    // The slot is selected only after a file has been accepted, so a refused file must leave no
    // "SL 1" behind.
    EXPECT_EQ(sim_.Sends("SL 1"), GetParam().expected == Q5X_OK ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(LimitProgrammingTest, LimitFile,
    testing::Values(FileCase { "ThirdEntryIsTheFirstOfTypeTwo",
                        [](LimitFileSpec& s) {
                            // The first two entries are of other types and have to be passed over;
                            // the second entry of type 2 must do no harm.
                            s.entryTypes = { 1, 5, 2, 2 };
                        },
                        Q5X_OK },
        FileCase { "FormatZeroHasShortHeaders", [](LimitFileSpec& s) { s.format = 0; }, Q5X_OK },
        FileCase { "PassedOverRecordBeforeRecordZero",
            [](LimitFileSpec& s) {
                s.recordTags = { 0x11, 0x10 };
            },
            Q5X_OK },
        FileCase { "VersionTwo", [](LimitFileSpec& s) { s.version = 2; }, Q5X_CANNOT_OPEN_INPUT },
        FileCase { "FormatSix", [](LimitFileSpec& s) { s.format = 6; }, Q5X_CANNOT_OPEN_INPUT },
        FileCase { "NoEntryOfTypeTwo",
            [](LimitFileSpec& s) {
                s.entryTypes = { 1, 3 };
            },
            Q5X_NO_USABLE_DATA },
        FileCase { "RecordListWithoutCountedRecord",
            [](LimitFileSpec& s) {
                // The same 0x10 record was accepted after 0x11 above. With 0x30 in front of it the
                // list has no usable data.
                s.recordTags = { 0x30, 0x10 };
            },
            Q5X_NO_USABLE_DATA },
        FileCase { "NoLimitField", [](LimitFileSpec& s) { s.withLimitField = false; },
            Q5X_NO_USABLE_DATA },
        FileCase { "DataOver2000Bytes", [](LimitFileSpec& s) { s.data = Bytes(2001, 1); },
            Q5X_NO_USABLE_DATA },
        FileCase { "TextOver19Characters", [](LimitFileSpec& s) { s.text = std::string(20, 't'); },
            Q5X_NO_USABLE_DATA },
        FileCase { "NameOver11Characters", [](LimitFileSpec& s) { s.name = std::string(12, 'n'); },
            Q5X_NO_USABLE_DATA }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LimitProgrammingTest, TruncatedFileIsRefused)
{
    Bytes file = test::LimitFile({});
    // The cuts fall after 5 bytes, after 40 bytes and 10 bytes before the end.
    for (std::size_t keep : { std::size_t { 5 }, std::size_t { 40 }, file.size() - 10 }) {
        Write("cut.kmf", Bytes(file.begin(), file.begin() + static_cast<long>(keep)));
        FilePtr input = OpenInputFile(folder_.c_str(), "cut.kmf");
        // The code may differ with the place of the cut, so only success is ruled out.
        EXPECT_NE(ProgramLimitFile(link_, input.get(), 0), Q5X_OK) << keep;
    }
    // No PL at all shows that a damaged file is noticed before programming starts.
    EXPECT_EQ(sim_.Sends("PL"), 0);
}

} // namespace
} // namespace q5x
