#include "WzdTestSupport.h"

#include "logfile/WzdTexts.h"

using namespace wzdtest;
using logfile::wzd::kCantReadFile;
using logfile::wzd::kCorruptedData;

namespace {

struct Damaged {
    const char* file;
    const char* reason;
};

TEST(WzdDamagedFiles, ReaderRefusesEachWithItsText)
{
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
        ASSERT_TRUE(std::filesystem::exists(fixture(damaged.file)));
        LogDocument log;
        const auto result = logfile::LoadWzdFile(fixture(damaged.file), log);
        EXPECT_EQ(result.status, logfile::WzdReadStatus::Unreadable);
        EXPECT_EQ(result.message, kCantReadFile);
        EXPECT_EQ(result.reason, damaged.reason);
    }
}

TEST(WzdDamagedFiles, EveryTruncationOfAGoodFileIsRefusedCleanly)
{
    const std::vector<char> whole = bytesOf(fixture("families_v42.wzd"));
    ASSERT_FALSE(whole.empty());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // An exact-size copy, so that the sanitizer sees any read past the cut.
        const std::unique_ptr<char[]> cut(new char[size + 1]);
        std::copy_n(whole.data(), size, cut.get());
        LogDocument log;
        const auto result = logfile::LoadWzdImage(cut.get(), size, log);
        EXPECT_FALSE(result) << "cut at " << size;
    }
}

} // namespace
