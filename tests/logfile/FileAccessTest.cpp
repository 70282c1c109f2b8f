/*
 * Checks the helpers that open, read, name and remove files, and the clearing of scratch copies
 * after a killed save. The fixture gives each of its tests a folder of its own under the system's
 * temporary directory and removes it with everything inside. Failures are checked as callers meet
 * them: an exception from a read, an empty pointer and a line on standard error from an open,
 * false from a removal.
 */
#include "logfile/FileAccess.h"
#include "logfile/AtomicFileWriter.h"
#include "logfile/ScratchLedger.h"
#include "tests/support/KilledSave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so two tests of this fixture run under one seed do
        // not share files.
        dir_ = std::filesystem::temp_directory_path() /
            ("fileaccess-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const auto path = dir_ / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(FileAccessTest, CheckedReadRefusesShortReadUnlessAllowed)
{
    const auto path = Write("three.bin", std::string("\1\2\3", 3));
    std::uint8_t buffer[4] {};

    FilePtr strict = CheckedOpen(path, "rb");
    ASSERT_TRUE(strict);
    // The inner catch checks the message and throws again, since EXPECT_THROW sees only the type
    // of what leaves the block.
    EXPECT_THROW(
        {
            try {
                CheckedRead(buffer, 1, 4, strict.get());
            } catch (const RecordReadError& error) {
                EXPECT_STREQ(error.what(), "Did not read the correct number of fields");
                throw;
            }
        },
        RecordReadError);

    // A second open starts from the first byte again; the refused read has already moved the
    // strict stream.
    FilePtr lenient = CheckedOpen(path, "rb");
    EXPECT_EQ(CheckedRead(buffer, 1, 4, lenient.get(), true), 3u);
    EXPECT_EQ(buffer[2], 3);
    // The stream is now at its end: any further read is an error, short reads allowed or not.
    EXPECT_THROW(CheckedRead(buffer, 1, 1, lenient.get(), true), RecordReadError);
}

TEST_F(FileAccessTest, CheckedOpenReportsEmptyAndMissingFilesOnStandardError)
{
    const auto empty = Write("empty.wzd", "");
    struct Case {
        std::filesystem::path path;
        const char* mode;
        bool opens;
        std::string message;
    };
    // An empty file is refused for reading but opens for writing, without a message. A folder gets
    // the same message as a missing file.
    const Case cases[] = {
        { empty, "rb", false, "Input file is empty" + empty.string() },
        { empty, "wb", true, "" },
        { dir_ / "missing.wzd", "rb", false,
            "Cannot open file: " + (dir_ / "missing.wzd").string() },
        { dir_, "rb", false, "Cannot open file: " + dir_.string() },
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        // Only the open runs under the capture, so the text compared is exactly what it wrote.
        const FilePtr file = CheckedOpen(c.path, c.mode);
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(static_cast<bool>(file), c.opens) << c.path;
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(FileAccessTest, RemoveFileAndFileReadable)
{
    const auto path = Write("a.txt", "x");
    EXPECT_TRUE(FileReadable(path));
    EXPECT_FALSE(FileReadable(dir_));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileReadable(path));
    // Removing a file that is already gone answers false rather than throwing.
    EXPECT_FALSE(RemoveFile(path));
}

TEST(ScratchFileName, HasPrefixTickAndSuffixAndNeverRepeats)
{
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        const std::string name = UniqueFileName("Screen", "bmp");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It also ensures that the name is long enough for size() - 4 not to wrap round.
        ASSERT_EQ(name.rfind("Screen-", 0), 0u) << name;
        ASSERT_EQ(name.substr(name.size() - 4), ".bmp");
        // The prefix takes 7 characters and the suffix 4, hence 11: "Screen-123.bmp" has 14, so 3
        // are taken from position 7, "123".
        const std::string digits = name.substr(7, name.size() - 11);
        ASSERT_FALSE(digits.empty());
        EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
        names.insert(name);
    }
    // A set drops duplicates, so a single repeated name would leave fewer than 100.
    EXPECT_EQ(names.size(), 100u);
}

// ---- saves a killed run left unfinished ---------------------------------------------------

namespace {

// Names in the folder that begin with a dot, which is how the test finds scratch copies.
// Subfolders are not entered, so files inside the saves folder are not counted.
std::set<std::string> hiddenFilesIn(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().front() == '.')
            names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST_F(FileAccessTest, TheScratchCopiesOfKilledSavesGoAndThoseOfRunningSavesStay)
{
    const auto saves = dir_ / "saves";
    logfile::KeepScratchLedgerIn(saves);
    testsupport::KilledSave("wzd", dir_ / "site.wzd", saves);
    testsupport::KilledSave("wzdx", dir_ / "site.wzdx", saves);
    EXPECT_GE(hiddenFilesIn(dir_).size(), 2u);
    // Taken before the running save starts, so its copy is not among the names expected to go.
    const std::set<std::string> killed = hiddenFilesIn(dir_);

    // A save still running keeps its copy; an entry that names anything but a scratch copy
    // (a damaged list) removes nothing.
    logfile::AtomicFileWriter running(dir_ / "other.wzd");
    // The leading dot makes this file count among the hidden ones, so the forged entry below
    // points at something the listing would miss if it were removed.
    const auto precious = Write(".kept", "the user's own file");
    std::ofstream(saves / "save.forged") << precious.string();

    logfile::RemoveAbandonedScratchFiles(saves);
    const std::set<std::string> left = hiddenFilesIn(dir_);
    for (const std::string& name : killed)
        EXPECT_EQ(left.count(name), 0u) << name;
    EXPECT_EQ(left.size(), 2u); // the running save's copy and .kept
    EXPECT_TRUE(std::filesystem::exists(precious));

    // Committing ends the save and its scratch copy goes, leaving only the user's file.
    running.commit();
    EXPECT_EQ(hiddenFilesIn(dir_), std::set<std::string> { ".kept" });
    // The ledger folder lies inside dir_, which TearDown deletes, so the setting is replaced
    // before the test ends.
    logfile::KeepScratchLedgerIn({});
}
