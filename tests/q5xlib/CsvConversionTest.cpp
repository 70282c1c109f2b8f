/*
 * Builds small log stores in memory, frame by frame, writes them to a temporary folder and
 * compares the converted CSV files with the expected text, byte for byte. In the fixture, Header()
 * and Record() append finished frames to one buffer, which Convert() saves and hands to the
 * library and Read() follows up by loading a result. Header() comes first in a store, because it
 * sets the start time, the scales and the group order that the records rely on. The event list has
 * a test of its own, without the fixture.
 */
#include "CommaLocale.h"
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/LibraryFiles.h"
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreItems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace q5x {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kVrms = 266;
constexpr std::uint16_t kArms = 273;

// Public: the table of damaged stores builds through it.
class CsvConversionTest : public testing::Test {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "q5xcsvXXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        builder_.Restart();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Append() { file_.insert(file_.end(), builder_.Frame().begin(), builder_.Frame().end()); }
    // Groups of (id, channels, gain); the start is 2005-03-07 09:05:03.045 unless given.
    void Header(const std::vector<std::tuple<std::uint16_t, unsigned, float>>& groups,
        bool wiring = true, int hour = 9, int minute = 5, int second = 3, int ms = 45, int day = 7,
        int month = 3)
    {
        builder_.BeginFrame();
        if (wiring)
            builder_.PutWiring(4);
        builder_.PutStartDate(
            2005, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day));
        builder_.PutStartTime(static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
            static_cast<std::uint8_t>(second), static_cast<std::uint16_t>(ms));
        std::uint16_t count = 3;
        for (auto [id, channels, gain] : groups) {
            for (unsigned c = 0; c < channels; ++c, ++count)
                builder_.PutQuantityScale(ItemWord(id, c), gain, 0.0f);
        }
        builder_.CloseFrame(0, count);
        Append();
    }
    // The time counts in milliseconds from the start in the header: 1000 after 09:05:03:045 gives
    // the line for 09:05:04:045. Every channel of every group gets the same three raw values.
    void Record(std::uint64_t ms, const std::vector<std::pair<std::uint16_t, unsigned>>& groups,
        std::array<std::uint16_t, 3> raw)
    {
        builder_.BeginFrame();
        builder_.PutRecordTime(ms);
        for (auto [id, channels] : groups) {
            for (unsigned c = 0; c < channels; ++c)
                builder_.PutQuantityValues(ItemWord(id, c), 2, raw[0], raw[1], raw[2]);
        }
        builder_.CloseFrame(0, 1);
        Append();
    }
    Q5xErrorCode Convert()
    {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the file is opened for reading. A repeated call overwrites the store with the
        // current buffer.
        std::ofstream(folder_ + "/Data1.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(file_.data()), static_cast<long>(file_.size()));
        FilePtr input(std::fopen((folder_ + "/Data1.dat").c_str(), "rb"));
        return ConvertTrendsToCsv(input.get(), folder_);
    }
    std::string Read(const std::string& name) const
    {
        // Binary mode keeps the carriage returns as they are. A file that cannot be opened reads
        // as an empty string, just like an empty one.
        std::ifstream in(folder_ + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder_;
    LogStoreFrameBuilder builder_;
    Bytes file_;
};

TEST_F(CsvConversionTest, EachQuantityGetsAFileAndEachRecordALine)
{
    // The position of a group in the header gives the number in its file name, 000 and then 001.
    // The gain scales the raw values: 23012 becomes 230.12 at 0.01 and stays 23012 at 1.0.
    Header({ { kVrms, 3, 0.01f }, { kArms, 4, 1.0f } });
    Record(0, { { kVrms, 3 }, { kArms, 4 } }, { 23012, 23013, 23014 });
    Record(1000, { { kVrms, 3 }, { kArms, 4 } }, { 0, 100, 23016 });
    ASSERT_EQ(Convert(), Q5X_OK);
    EXPECT_EQ(Read("000V_RMS.csv"),
        "2005/03/07 09:05:03:045;2;230.12;230.13;230.14;2;230.12;230.13;230.14;2;230.12;230.13;"
        "230.14;\r"
        "2005/03/07 09:05:04:045;2;0.00000000;1.0000;230.16;2;0.00000000;1.0000;230.16;2;"
        "0.00000000;1.0000;230.16;\r");
    std::string amps = Read("001A_RMS.csv");
    EXPECT_EQ(amps.substr(0, amps.find('\r')),
        "2005/03/07 09:05:03:045;2;23012;23013;23014;2;23012;23013;23014;2;23012;23013;23014;2;"
        "23012;23013;23014;");
}

TEST_F(CsvConversionTest, ValuesKeepFiveSignificantDigitsWhateverTheLocale)
{
    // With a gain of 1.5 the raw values 1 and 8231 become 1.5 and 12346.5, of which five digits
    // are printed: 1.5000 and 12346.
    Header({ { 283, 1, 1.5f }, { 726, 1, 1.0f } });
    builder_.BeginFrame();
    builder_.PutRecordTime(0);
    builder_.PutQuantityValues(ItemWord(283, 0), 0, 1, 0, 8231);
    // The low word comes first: 2 * 65536 + 16 is 131088. The third word does not appear in the
    // output.
    builder_.PutQuantityValues(ItemWord(726, 0), 0, 0x0010, 0x0002, 0x7777);
    builder_.CloseFrame(0, 3);
    Append();
    {
        // Under a German desktop printf would write commas; the conversion must not.
        ScopedCommaLocale german;
        // Without the comma locale in force the conversion would pass without proving anything.
        ASSERT_TRUE(german.active());
        ASSERT_EQ(Convert(), Q5X_OK);
    }
    EXPECT_EQ(Read("000Wh.csv"), "2005/03/07 09:05:03:045;0;1.5000;0.00000000;12346;\r");
    // An energy is one 32-bit count: 0x00020010.
    EXPECT_EQ(Read("001Wh_NEW.csv"), "2005/03/07 09:05:03:045;0;131088;\r");
}

TEST_F(CsvConversionTest, TimesRollOverTheCalendarAndMillisecondsAboveNinetyNineGetABlank)
{
    // Starts half a second before the new year, so one second later day, month and year all
    // change.
    Header({ { kVrms, 1, 1.0f } }, true, 23, 59, 59, 500, 31, 12);
    Record(1000, { { kVrms, 1 } }, { 1, 1, 1 });
    // 12:30:45.620 after 23:59:59.500 is 12:30:45.120 on the next day, so the milliseconds carry
    // over into the seconds as well.
    Record(12 * 3600'000 + 30 * 60'000 + 45'000 + 620, { { kVrms, 1 } }, { 1, 1, 1 });
    ASSERT_EQ(Convert(), Q5X_OK);
    std::string text = Read("000V_RMS.csv");
    // The blank stands between the semicolon and the 2; with 45 milliseconds, as in the first
    // test, there is none.
    EXPECT_EQ(text.substr(0, 26), "2006/01/01 00:00:00:500; 2");
    EXPECT_NE(text.find("2006/01/01 12:30:45:120; 2"), std::string::npos) << text;
}

TEST_F(CsvConversionTest, HeaderWithoutWiringAndHeaderOnlyStoresConvert)
{
    Header({ { kVrms, 1, 1.0f }, { kArms, 1, 1.0f } }, false);
    // An event frame between the trends is passed over: the conversion succeeds and no line is
    // written for it.
    builder_.BeginFrame();
    builder_.PutEventTime(1, 10);
    builder_.PutEvent(item::kDip, 1, 100.0f, 20);
    builder_.CloseFrame(1, 3);
    Append();
    ASSERT_EQ(Convert(), Q5X_OK);
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/000V_RMS.csv"));
    EXPECT_EQ(Read("001A_RMS.csv"), "");
    // A second conversion into the same folder meets the first file.
    EXPECT_EQ(Convert(), Q5X_NAME_EMPTY_OR_FILE_EXISTS);
}

TEST_F(CsvConversionTest, StoresTheConversionCannotFollowAreReported)
{
    struct Case {
        const char* name;
        void (*build)(CsvConversionTest&);
        Q5xErrorCode expected;
    };
    const Case cases[] {
        { "FiveChannelGroup",
            [](CsvConversionTest& t) {
                // One channel more than the four that the first test converts successfully.
                t.Header({ { kVrms, 5, 1.0f } });
            },
            Q5X_NOT_ALL_CONVERTED },
        { "RecordWithAnotherGroupOrder",
            [](CsvConversionTest& t) {
                t.Header({ { kVrms, 1, 1.0f }, { kArms, 1, 1.0f } });
                // The record holds the same groups as the header, but they must also come in the
                // same order.
                t.Record(0, { { kArms, 1 }, { kVrms, 1 } }, { 1, 1, 1 });
            },
            Q5X_NOT_ALL_CONVERTED },
        { "FrameOfUnknownKind",
            [](CsvConversionTest& t) {
                t.Header({ { kVrms, 1, 1.0f } });
                // A frame with nothing but wiring has neither the start of a header nor the time
                // of a record.
                t.builder_.BeginFrame();
                t.builder_.PutWiring(1);
                t.builder_.CloseFrame(0, 1);
                t.Append();
            },
            Q5X_NOT_ALL_CONVERTED },
        { "TruncatedRecord",
            [](CsvConversionTest& t) {
                t.Header({ { kVrms, 1, 1.0f } });
                t.Record(0, { { kVrms, 1 } }, { 1, 1, 1 });
                // Cuts into the last record. An incomplete frame at the end counts as the end of
                // the store, not as an error.
                t.file_.erase(t.file_.end() - 9, t.file_.end());
            },
            Q5X_OK },
    };
    for (const Case& c : cases) {
        file_.clear();
        // Each case needs an empty folder, since a CSV file left by the case before would make the
        // conversion fail for that reason instead.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directory(folder_);
        builder_.Restart();
        c.build(*this);
        EXPECT_EQ(Convert(), c.expected) << c.name;
    }
}

TEST_F(CsvConversionTest, OutputPathsOver99CharactersAreRefused)
{
    const std::string root = folder_;
    // A folder inside that brings the path to 96 characters, or one more character beyond a
    // longer temporary folder: every output path is then over 99 characters.
    folder_ += '/';
    // A root of 30 characters gets the slash and 65 letters, 96 in all; "/000V_RMS.csv" then makes
    // 109.
    folder_.append(root.size() < 95 ? 95 - root.size() : 1, 'd');
    std::filesystem::create_directory(folder_);
    Header({ { kVrms, 1, 1.0f } });
    EXPECT_EQ(Convert(), Q5X_CANNOT_CREATE_FILE);
    // TearDown() deletes the folder named here, so it must be the outer one again or that would be
    // left behind.
    folder_ = root;
}

TEST(EventsCsv, LineFeedsBecomeCarriageReturnLineFeedAndAllElseIsCopied)
{
    std::string folder = (std::filesystem::temp_directory_path() / "q5xevXXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string list = "20050307090400.000,x\rline two\nend\r";
    std::ofstream(folder + "/events.dat", std::ios::binary) << list;
    // The second pass finds the CSV file of the first and is refused. The text is compared after
    // both, which also shows that the refusal left the file unchanged.
    for (Q5xErrorCode expected : { Q5X_OK, Q5X_NAME_EMPTY_OR_FILE_EXISTS }) {
        FilePtr input(std::fopen((folder + "/events.dat").c_str(), "rb"));
        EXPECT_EQ(ConvertEventsToCsv(input.get(), folder), expected);
    }
    std::ifstream in(folder + "/events.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
        "20050307090400.000,x\rline two\r\nend\r");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace q5x
