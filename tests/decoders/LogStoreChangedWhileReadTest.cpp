// An analyser log-store file that another program cuts, copies over or writes to while it is
// read: refused as a file that changed, with the process and the logs it holds as they were.
#include "decoders/LogStoreReader.h"
#include "logfile/OpenRefusal.h"
#include "model/LogDocument.h"
#include "tests/decoders/LogStoreImage.h"
#include "tests/support/FileChanges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using logstore_image::Store;

Store TrendStore(std::uint32_t frames)
{
    Store store;
    store.Header(4, { { 266, 0, 0.01f, 0 }, { 266, 1, 0.01f, 0 }, { 266, 2, 0.01f, 0 } });
    for (std::uint32_t r = 1; r <= frames; ++r) {
        const auto v = static_cast<std::uint16_t>(22900 + r % 50);
        store.Trend(std::uint64_t { r } * 1000,
            { { 266, 0, 0, { v, v, v } }, { 266, 1, 0, { v, v, v } }, { 266, 2, 0, { v, v, v } } });
    }
    return store;
}

std::vector<double> TimesOf(const LogDocument& log)
{
    std::vector<double> times;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        times.push_back(log.Records.Get(i)->time);
    return times;
}

} // namespace

TEST(LogStoreChangedWhileRead, AFileChangedUnderItsReaderIsRefusedAndTheLogsHeldStay)
{
    const auto folder = std::filesystem::temp_directory_path() /
        ("logstore-changed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> large = TrendStore(40'000).bytes();
    const std::vector<std::uint8_t> small = TrendStore(3).bytes();
    ASSERT_GT(large.size(), 20 * decoders::LogStoreProgressStep);
    const auto path = folder / "Data1.dat";
    // Another window's log, read from the same file before it was touched.
    testsupport::WriteBytes(path, large);
    LogDocument held;
    ASSERT_TRUE(decoders::ReadLogStoreFile(path, held, { "Q57", "3.04" }));
    const std::vector<double> heldBefore = TimesOf(held);

    testsupport::ReadWhileChanging(path, large, small, [&](const auto& progress) {
        LogDocument log;
        const decoders::LogStoreReadResult result =
            decoders::ReadLogStoreFile(path, log, { "Q57", "3.04" }, progress);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, logfile::ChangedWhileReadText());
    });
    EXPECT_EQ(TimesOf(held), heldBefore);
    std::filesystem::remove_all(folder);
}
