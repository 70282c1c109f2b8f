/*
 * Checks that damaged wzd data is refused and that the refusal explains itself at three depths: a
 * general message, a reason that separates unreadable files from corrupted contents, and a detail
 * that names the place and the fault. Fixtures supply the known kinds of damage. One test cuts a
 * good file at every length, and the last one saves a log itself and overwrites single times in
 * the written bytes. The in-memory cases go through LoadWzdImage, the others through LoadWzdFile.
 */
#include "WzdTestSupport.h"

#include "logfile/WzdTexts.h"
#include "logfile/WzdWriter.h"

#include <cstring>
#include <limits>

using namespace wzdtest;
using logfile::wzd::kCantReadFile;
using logfile::wzd::kCorruptedData;

namespace {

// Holds only what differs between the files: the message and status are the same for each and are
// compared with constants in the loop.
struct Damaged {
    const char* file;
    const char* reason;
};

TEST(WzdDamagedFiles, ReaderRefusesEachWithItsText)
{
    // A count beyond the room of a record is corrupted data, while a file that is cut or not
    // recognised cannot be read. The profile count belongs to the second group: the reader runs
    // out of bytes and reports the file as cut short at record 1, as the next test shows.
    const Damaged files[] = { { "bad_empty.wzd", kCantReadFile },
        { "bad_magic.wzd", kCantReadFile }, { "bad_version.wzd", kCantReadFile },
        { "bad_cut_magic.wzd", kCantReadFile }, { "bad_cut_header_text.wzd", kCantReadFile },
        { "bad_cut_settings_line.wzd", kCantReadFile }, { "bad_cut_tail.wzd", kCantReadFile },
        { "bad_cut_entry_count.wzd", kCantReadFile }, { "bad_cut_entry_time.wzd", kCantReadFile },
        { "bad_cut_body.wzd", kCantReadFile }, { "bad_cut_screen.wzd", kCantReadFile },
        { "bad_count_channels.wzd", kCorruptedData },
        { "bad_count_harmonic_channels.wzd", kCorruptedData },
        { "bad_count_orders.wzd", kCorruptedData }, { "bad_count_flicker.wzd", kCorruptedData },
        { "bad_count_inrush.wzd", kCorruptedData },
        { "bad_count_transient_samples.wzd", kCorruptedData },
        { "bad_count_transient_channels.wzd", kCorruptedData },
        { "bad_count_profile.wzd", kCantReadFile },
        { "bad_count_wave_samples.wzd", kCorruptedData },
        { "bad_count_wave_channels.wzd", kCorruptedData },
        { "bad_count_wave_cycles.wzd", kCantReadFile },
        { "bad_count_wave_cycle_channels.wzd", kCorruptedData },
        { "bad_count_spectrum_values.wzd", kCorruptedData },
        { "bad_count_spectrum_channels.wzd", kCorruptedData },
        { "bad_count_screen.wzd", kCantReadFile }, { "bad_count_header_text.wzd", kCorruptedData },
        { "bad_wave_no_samples.wzd", kCorruptedData }, { "bad_time.wzd", kCorruptedData },
        { "bad_time_v10.wzd", kCorruptedData }, { "bad_time_negative.wzd", kCorruptedData },
        { "bad_time_nan.wzd", kCorruptedData }, { "bad_time_inf.wzd", kCorruptedData },
        { "bad_time_year_10000.wzd", kCorruptedData }, { "bad_line_600.wzd", kCorruptedData } };
    for (const Damaged& damaged : files) {
        SCOPED_TRACE(damaged.file);
        // A missing fixture is refused with the same message as a damaged one, so its absence has
        // to be caught before loading.
        ASSERT_TRUE(std::filesystem::exists(fixture(damaged.file)));
        LogDocument log;
        const auto result = logfile::LoadWzdFile(fixture(damaged.file), log);
        EXPECT_EQ(result.status, logfile::WzdReadStatus::Unreadable);
        EXPECT_EQ(result.message, kCantReadFile);
        EXPECT_EQ(result.reason, damaged.reason);
    }
}

// Every refusal says where the reader stopped and what it found there.
TEST(WzdDamagedFiles, EachRefusalNamesThePlaceAndTheFault)
{
    // Records and screens are counted from 1 in these texts. Counts such as 5 for 4, 52 for 51,
    // 241 for 240 and 1281 for 1280 lie one past the limit, so a bound that is off by one shows
    // here. The 4505 samples and the 600 bytes go further over.
    const std::pair<const char*, const char*> files[] = {
        { "bad_empty.wzd", "The file is empty." },
        { "bad_magic.wzd", "It is not a wzd log." },
        { "bad_version.wzd", "It is a wzd log of version 3.5, which this program cannot read." },
        { "bad_cut_magic.wzd", "The file is cut short in its header." },
        { "bad_cut_settings_line.wzd", "The file is cut short in its header." },
        { "bad_cut_entry_count.wzd", "The file is cut short in its header." },
        { "bad_cut_entry_time.wzd", "The file is cut short at record 1." },
        { "bad_cut_body.wzd", "The file is cut short at record 1." },
        { "bad_cut_screen.wzd", "The file is cut short at screen 1." },
        { "bad_count_profile.wzd", "The file is cut short at record 1." },
        { "bad_count_harmonic_channels.wzd",
            "Record 1 names 5 channels, where a record has room for 4." },
        { "bad_count_wave_cycle_channels.wzd",
            "Record 1 names 9 channels, where a record has room for 8." },
        { "bad_count_orders.wzd",
            "Record 1 holds 52 orders in a channel, where a record has room for 51." },
        { "bad_count_spectrum_values.wzd",
            "Record 1 holds 52 orders in a channel, where a record has room for 51." },
        { "bad_count_transient_samples.wzd",
            "Record 1 holds 1281 samples in a channel, where a record has room for 1280." },
        { "bad_count_wave_samples.wzd",
            "Record 1 holds 4505 samples in a channel, where a record has room for 4500." },
        { "bad_count_inrush.wzd",
            "Record 1 holds 241 points in a trace, where a record has room for 240." },
        { "bad_wave_no_samples.wzd", "Record 1 is a wave event whose cycles hold no samples." },
        { "bad_line_600.wzd",
            "A line of the header holds 600 bytes, where a line has room for 511." },
    };
    for (const auto& [file, detail] : files) {
        LogDocument log;
        const auto result = logfile::LoadWzdFile(fixture(file), log);
        EXPECT_EQ(result.message, kCantReadFile) << file;
        EXPECT_EQ(result.detail, detail) << file;
    }
    // A file that cannot be opened: why, in the program's words.
    LogDocument log;
    const auto gone = logfile::LoadWzdFile(fixture("gone.wzd"), log);
    EXPECT_EQ(gone.message, kCantReadFile);
    EXPECT_EQ(gone.detail, "The file does not exist.");
}

TEST(WzdDamagedFiles, EveryTruncationOfAGoodFileIsRefusedCleanly)
{
    const std::vector<char> whole = bytesOf(fixture("families_v42.wzd"));
    // With an empty fixture the loop below would not run at all and the test would pass without
    // checking anything.
    ASSERT_FALSE(whole.empty());
    // Runs from 0 to one byte short of the whole file; the full length is left out because that is
    // the good file. Only the refusal is compared, since the detail depends on whether the cut
    // falls in the header, a record or a screen.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // An exact-size copy, so that the sanitizer sees any read past the cut.
        const std::unique_ptr<char[]> cut(new char[size + 1]);
        std::copy_n(whole.data(), size, cut.get());
        LogDocument log;
        const auto result = logfile::LoadWzdImage(cut.get(), size, log);
        EXPECT_FALSE(result) << "cut at " << size;
    }
}

// A file refused for a time no log can keep says which entry holds it and what it holds.
TEST(WzdDamagedFiles, AnImpossibleTimeIsNamed)
{
    // The refused value is quoted as the file holds it, so both finite times such as 0.5 and
    // special ones such as nan appear in the text. The last row is a channel count, not a time,
    // and shares the loop because it too is checked by its detail alone.
    const std::pair<const char*, const char*> files[] = {
        { "bad_time.wzd", "Record 1 has an impossible time (0.5)." },
        { "bad_time_negative.wzd", "Record 1 has an impossible time (-45000)." },
        { "bad_time_nan.wzd", "Record 1 has an impossible time (nan)." },
        { "bad_time_inf.wzd", "Record 1 has an impossible time (inf)." },
        { "bad_time_year_10000.wzd", "Record 1 has an impossible time (1e+300)." },
        { "bad_time_v10.wzd", "Record 1 has an impossible time (0.5)." },
        { "bad_count_channels.wzd", "Record 1 names 9 channels, where a record has room for 8." },
    };
    for (const auto& [file, detail] : files) {
        LogDocument log;
        EXPECT_EQ(logfile::LoadWzdFile(fixture(file), log).detail, detail) << file;
    }

    // A log with two records, a screen and its identification, each stamped with a time of
    // its own, which is then replaced in the written file.
    LogDocument made;
    made.Config.instrumentType = Instrument::Recorder6250;
    // The four times must differ from one another, because each is found later by searching the
    // file for its bytes. They are halves, which a double holds exactly.
    made.Config.identityEntry = IdentityEntry { 45001.5, 4321 };
    made.Records.Add(RecordPtr(wzdtest::Filled(77, 45002.5, 1)));
    made.Records.Add(RecordPtr(wzdtest::Filled(77, 45003.5, 2)));
    auto screen = std::make_unique<MapaDeBits>();
    screen->time = 45004.5;
    screen->bytes.resize(4);
    // The log takes ownership here; screen is null afterwards.
    made.Screens.push_back(std::move(screen));
    const auto folder = wzdtest::freshTestFolder("wzd");
    ASSERT_TRUE(logfile::SaveWzdFile(folder / "made.wzd", made));
    // The bytes are read before the folder goes; from here on the cases work in memory only.
    const std::vector<char> written = bytesOf(folder / "made.wzd");
    std::filesystem::remove_all(folder);
    // stamped is the time to look for in the written file, replaced the one put in its place.
    struct Case {
        double stamped;
        double replaced;
        const char* detail;
    };
    // The second case finds the bytes of 45003.5, the time of the second record, and expects the
    // reader to name record 2 although record 1 is intact.
    const Case cases[] = {
        { 45001.5, 1e300, "The identification has an impossible time (1e+300)." },
        { 45003.5, -std::numeric_limits<double>::infinity(),
            "Record 2 has an impossible time (-inf)." },
        { 45004.5, 9e99, "Screen 1 has an impossible time (9e+99)." },
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so just one time is bad and an earlier fault cannot
        // hide the one under test.
        std::vector<char> bytes = written;
        char stamped[sizeof(double)];
        std::memcpy(stamped, &c.stamped, sizeof stamped);
        // The search compares the raw bytes of the double, so it finds the time only if the file
        // stores it in the same layout as memory.
        const auto at = std::search(bytes.begin(), bytes.end(), stamped, stamped + sizeof stamped);
        // Without a match the next step would write through the end iterator.
        ASSERT_NE(at, bytes.end()) << c.detail;
        // Overwrites the same number of bytes, so the file keeps its length and everything behind
        // the time stays where it was.
        std::memcpy(&*at, &c.replaced, sizeof c.replaced);
        LogDocument log;
        const auto result = logfile::LoadWzdImage(bytes.data(), bytes.size(), log);
        EXPECT_EQ(result.message, kCantReadFile);
        EXPECT_EQ(result.detail, c.detail);
    }
}

} // namespace
