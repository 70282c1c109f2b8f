// A log file that another program cuts, copies over or writes to while it is read: the read is
// refused as a file that changed, the process lives on, and the logs it holds stay as they were.
// Pages of a mapped file past its new end raised a bus error that ended the process.
#include "WzdTestSupport.h"

#include "logfile/MappedFile.h"
#include "logfile/OpenRefusal.h"
#include "tests/support/FileChanges.h"
#include "tools/wzdgen/WzdLogMaker.h"

#include <cstdio>
#include <sys/mman.h>
#include <string>
#include <vector>

using namespace wzdtest;

namespace {

std::vector<std::uint8_t> madeImage(int count)
{
    wzdgen::LogSpec spec;
    spec.count = count;
    spec.kinds = { 77, 75 };
    const std::vector<unsigned char> image = wzdgen::MakeLog(spec);
    return { image.begin(), image.end() };
}

std::vector<std::string> printsOf(const LogDocument& log)
{
    std::vector<std::string> prints;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        prints.push_back(fingerprint(*log.Records.Get(i)));
    return prints;
}

} // namespace

TEST(ChangedWhileRead, AWzdChangedUnderItsReaderIsRefusedAndTheLogsHeldStay)
{
    const auto folder = freshTestFolder("changed");
    const std::vector<std::uint8_t> large = madeImage(20'000);
    const std::vector<std::uint8_t> small = madeImage(2);
    ASSERT_GT(large.size(), 2'000'000u);
    // Another window's log.
    LogDocument held;
    ASSERT_TRUE(logfile::LoadWzdFile(fixture("families_v42.wzd"), held));
    const std::vector<std::string> heldBefore = printsOf(held);

    const auto path = folder / "large.wzd";
    testsupport::ReadWhileChanging(path, large, small, [&](const auto& progress) {
        LogDocument log;
        const logfile::WzdReadResult result = logfile::LoadWzdFile(path, log, progress);
        EXPECT_EQ(result.status, logfile::WzdReadStatus::Changed);
        EXPECT_EQ(result.detail, logfile::ChangedWhileReadText());
    });
    EXPECT_EQ(printsOf(held), heldBefore);

    // The next read of a file left alone is no changed one: no fault of the reads before stays.
    LogDocument again;
    testsupport::WriteBytes(path, small);
    EXPECT_TRUE(logfile::LoadWzdFile(path, again));
    std::filesystem::remove_all(folder);
}

// A bus error outside every guarded mapping is no business of the reader's: it ends the process
// as before, rather than being retried for ever.
TEST(ChangedWhileReadDeathTest, AFaultOutsideTheGuardedMappingsStillEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto folder = freshTestFolder("unguarded");
    const auto path = folder / "plain.bin";
    testsupport::WriteBytes(path, std::vector<std::uint8_t>(1 << 16, 1));
    {
        // Installs the handler.
        const logfile::MappedFile guarded(path);
        ASSERT_TRUE(guarded.ok());
    }
    EXPECT_DEATH(
        {
            const int fd = ::open(path.c_str(), O_RDWR);
            auto* bytes = static_cast<volatile const char*>(
                ::mmap(nullptr, 1 << 16, PROT_READ, MAP_SHARED, fd, 0));
            if (::ftruncate(fd, 0) == 0)
                std::fprintf(stderr, "%d", bytes[1 << 15]);
        },
        "");
    std::filesystem::remove_all(folder);
}
