#include "CommaLocale.h"
#include "WzdTestSupport.h"

#include "logfile/WzdLayout.h"
#include "logfile/WzdTexts.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordsInArena.h"

#include <bit>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sys/resource.h>

using namespace wzdtest;
using logfile::LoadWzdFile;
using logfile::ReadProgressStep;
using logfile::SaveWzdFile;
using logfile::WzdReadResult;
using logfile::WzdReadStatus;
using testsupport::FileSizeLimit;

namespace {

// A log of one format or the other, saved with the result both writers share.
struct Saved {
    bool ok;
    SaveProblem problem;
    bool cancelled = false;
};
Saved SaveAs(const std::string& extension, const std::filesystem::path& to, LogDocument& log,
    const SaveProgress& progress = {})
{
    if (extension == ".wzd") {
        const auto result = SaveWzdFile(to, log, progress);
        return { result.ok, result.problem, result.cancelled };
    }
    const StoreResult result = SaveWzdx(log, to, progress);
    return { result.ok, result.problem, result.cancelled };
}

std::unique_ptr<LogDocument> OpenAs(const std::string& extension, const std::filesystem::path& from)
{
    auto log = std::make_unique<LogDocument>();
    const bool ok = extension == ".wzd" ? static_cast<bool>(LoadWzdFile(from, *log))
                                        : static_cast<bool>(LoadWzdx(*log, from));
    return ok ? std::move(log) : nullptr;
}

class WzdWriter : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
            ("wzd-writer-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const char* name) const { return dir_ / name; }

    std::filesystem::path dir_;
};

TEST_F(WzdWriter, RewritesAFileOfItsOwnLayoutByteForByte)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("as_written_v42.wzd"), log));
    ASSERT_TRUE(SaveWzdFile(path("copy.wzd"), log));
    EXPECT_EQ(bytesOf(path("copy.wzd")), bytesOf(fixture("as_written_v42.wzd")));
}

// A German desktop reads "4.2" as 4 through the C library: the version decides the layout, so
// every block after the header would be misplaced.
TEST_F(WzdWriter, ReadsAndRewritesUnderACommaLocaleAsUnderC)
{
    ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active());
    EXPECT_EQ(logfile::wzd::versionOfHeader("Fichero WZD V 4.2"), 42);
    EXPECT_EQ(logfile::wzd::versionOfHeader("Fichero WZD V 4.1"), 40);
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("as_written_v42.wzd"), log));
    EXPECT_GT(log.Records.Count(), 0u);
    ASSERT_TRUE(SaveWzdFile(path("copy.wzd"), log));
    EXPECT_EQ(bytesOf(path("copy.wzd")), bytesOf(fixture("as_written_v42.wzd")));
    LogDocument cut;
    EXPECT_FALSE(LoadWzdFile(fixture("bad_cut_body.wzd"), cut));
}

// Both formats write beside the file they replace: the scratch name must fit the folder's
// name limit, a link must stay a link, and a file made read-only must stay untouched.
TEST_F(WzdWriter, BothFormatsSaveToLongNamesThroughLinksButNotOverReadOnlyFiles)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    const auto save = [&log](const std::string& extension, const std::filesystem::path& to) {
        return SaveAs(extension, to, log).ok;
    };
    const auto write = [](const std::filesystem::path& to, const std::string& bytes) {
        std::ofstream(to, std::ios::binary) << bytes;
    };
    for (const std::string extension : { ".wzd", ".wzdx" }) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);

        const std::filesystem::path longest =
            path((std::string(255 - extension.size(), 'n') + extension).c_str());
        ASSERT_TRUE(save(extension, longest)) << extension;
        const auto back = OpenAs(extension, longest);
        ASSERT_TRUE(back) << extension;
        EXPECT_GT(back->Records.Count(), 0u) << extension;

        const std::filesystem::path real = path(("real" + extension).c_str());
        const std::filesystem::path link = path(("link" + extension).c_str());
        write(real, "old");
        std::filesystem::create_symlink(real.filename(), link);
        EXPECT_TRUE(save(extension, link)) << extension;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << extension;
        EXPECT_GT(std::filesystem::file_size(real), 100u) << extension;

        const std::filesystem::path locked = path(("locked" + extension).c_str());
        write(locked, "old");
        std::filesystem::permissions(locked,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read);
        EXPECT_FALSE(save(extension, locked)) << extension;
        EXPECT_EQ(bytesOf(locked), std::vector<char>({ 'o', 'l', 'd' })) << extension;

        // No scratch file is left: the long-named log, the link, its file and the locked one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                      std::filesystem::directory_iterator()),
            4)
            << extension;
    }
}

TEST_F(WzdWriter, SavedLogReadsBackWithTheSameConfigurationAndRecords)
{
    for (const char* file :
        { "families_v42.wzd", "clamp_meter.wzd", "wave_event_55hz.wzd", "dialect_torvan_h.wzd" }) {
        LogDocument original;
        ASSERT_TRUE(LoadWzdFile(fixture(file), original)) << file;
        ASSERT_TRUE(SaveWzdFile(path("saved.wzd"), original)) << file;
        EXPECT_EQ(original.Config.LXVer, 4600) << file;
        LogDocument back;
        const auto result = LoadWzdFile(path("saved.wzd"), back);
        ASSERT_TRUE(result) << file << ": " << result.reason;
        const Configuration& a = original.Config;
        const Configuration& b = back.Config;
        EXPECT_EQ(a.SC, b.SC) << file;
        EXPECT_EQ(a.dipThreshold, b.dipThreshold) << file;
        EXPECT_EQ(a.swellThreshold, b.swellThreshold) << file;
        EXPECT_EQ(a.transientThreshold, b.transientThreshold) << file;
        EXPECT_EQ(a.Armon, b.Armon) << file;
        EXPECT_EQ(a.notes, b.notes) << file;
        EXPECT_EQ(a.curr, b.curr) << file;
        EXPECT_EQ((std::array { a.PT, a.ST, a.PC, a.Topol, a.appMode }),
            (std::array { b.PT, b.ST, b.PC, b.Topol, b.appMode }))
            << file;
        // A TDD record's entry is a bare time stamp, which the reader drops.
        std::vector<std::string> before, after;
        for (std::uint32_t i = 0; i < original.Records.Count(); ++i)
            if (original.Records.Get(i)->kindTag != 150)
                before.push_back(fingerprint(*original.Records.Get(i)));
        for (std::uint32_t i = 0; i < back.Records.Count(); ++i)
            after.push_back(fingerprint(*back.Records.Get(i)));
        EXPECT_TRUE(EveryRecordInTheLogsArena(back.Records)) << file;
        EXPECT_EQ(before, after) << file;
        EXPECT_EQ(original.Screens.size(), back.Screens.size()) << file;
    }
}

TEST_F(WzdWriter, SettingsWiderThanTheirOldColumnsReadBackByKey)
{
    LogDocument log;
    Configuration& c = log.Config;
    c.instrumentType = Instrument::AnalyserLogStore;
    c.dipThreshold[3] = 12345;
    c.swellThreshold[3] = -20;
    c.transientThreshold[3] = 99999;
    c.interruptionRecording[3] = 1;
    c.Me = -5;
    c.PT = c.ST = c.PC = c.SC = 1234567;
    c.VNom = 1234567.5f;
    c.Topol = 4;
    c.Armon = 2;
    c.measurementName = "Café";
    ASSERT_TRUE(SaveWzdFile(path("wide.wzd"), log));
    LogDocument back;
    ASSERT_TRUE(LoadWzdFile(path("wide.wzd"), back));
    const Configuration& b = back.Config;
    EXPECT_EQ(b.dipThreshold, c.dipThreshold);
    EXPECT_EQ(b.swellThreshold, c.swellThreshold);
    EXPECT_EQ(b.transientThreshold, c.transientThreshold);
    EXPECT_EQ(b.interruptionRecording, c.interruptionRecording);
    EXPECT_EQ((std::array { b.Me, b.PT, b.ST, b.PC, b.SC, b.Topol, b.Armon }),
        (std::array { -5, 1234567, 1234567, 1234567, 1234567, 4, 2 }));
    EXPECT_EQ(b.VNom, c.VNom);
    EXPECT_EQ(b.measurementName, "Café");
}

// Records built by the conversions get their array counts from other constructors than the
// ones the reader uses for a current file, so these compare what the file carries: mask and
// the values of each present channel.
TEST_F(WzdWriter, ConvertedLogsReadBackWithTheSameValues)
{
    auto values = [](const LogDocument& log) {
        std::vector<std::vector<float>> all;
        for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
            const Base& r = *log.Records.Get(i);
            std::vector<float> v { float(r.kindTag), float(r.channelMask), float(r.time) };
            if (LayoutOf(r.kindTag) == RecordLayout::Medida) {
                const auto& m = static_cast<const Medida&>(r);
                for (int k = 0; k < std::popcount(m.channelMask); ++k)
                    v.insert(v.end(), { m.minValues[k], m.maxValues[k], m.avgValues[k] });
            } else if (LayoutOf(r.kindTag) == RecordLayout::VHarm) {
                const auto& h = static_cast<const VHarm&>(r);
                for (const auto& channel : h.orders)
                    for (const ArmMaxMedMin& order : channel)
                        v.insert(v.end(), { order.average.magnitude, order.average.phase });
            } else {
                v.push_back(std::hash<std::string>()(fingerprint(r)) % 1000003);
            }
            all.push_back(v);
        }
        return all;
    };
    for (const char* file : { "recorder_thd.wzd", "legacy_spectra.wzd", "inout_groups.wzd",
             "version10.wzd", "recorder_correction_v30.wzd" }) {
        LogDocument original;
        ASSERT_TRUE(LoadWzdFile(fixture(file), original)) << file;
        EXPECT_TRUE(EveryRecordInTheLogsArena(original.Records)) << file;
        ASSERT_TRUE(SaveWzdFile(path("saved.wzd"), original)) << file;
        LogDocument back;
        ASSERT_TRUE(LoadWzdFile(path("saved.wzd"), back)) << file;
        EXPECT_EQ(values(original), values(back)) << file;
    }
}

TEST_F(WzdWriter, KeepsEveryWaveEventSample)
{
    for (std::uint32_t samples : { 3750u, 3001u, 750u, 0u }) {
        LogDocument log;
        log.Config.FNom = 50;
        auto wave = std::make_unique<EventoVelka>(1, static_cast<int>(samples), 2);
        wave->time = kT0;
        for (std::uint32_t j = 0; j < samples; ++j)
            wave->waves[3].samples[j] = j;
        log.Records.Add(RecordPtr(wave.release()));
        ASSERT_TRUE(SaveWzdFile(path("wave.wzd"), log));
        LogDocument back;
        ASSERT_TRUE(LoadWzdFile(path("wave.wzd"), back)) << samples;
        const auto& read = static_cast<const EventoVelka&>(*back.Records.Get(0));
        ASSERT_EQ(read.waves[3].samples.size(), samples);
        if (samples > 0) {
            EXPECT_EQ(read.waves[3].samples[samples - 1], samples - 1.0);
        }
        EXPECT_EQ(read.cycleInfo.size(), 2u);
    }
}

// A wave event from the other format may hold channels of unequal length: the wzd file gives
// each the longest count, so no sample is cut; one longer than any reader takes is refused
// with its size, before the old file is touched.
TEST_F(WzdWriter, AWaveEventKeepsItsLongestChannelOrIsRefused)
{
    const auto made = [](LogDocument& log, std::uint32_t timeAxis, std::uint32_t first,
                          std::uint32_t last) {
        auto wave = std::make_unique<EventoVelka>();
        wave->time = kT0;
        wave->timeAxis.resize(timeAxis);
        wave->waves.resize(8);
        wave->waves[0].samples.resize(first);
        wave->waves[7].samples.resize(last);
        for (std::uint32_t j = 0; j < last; ++j)
            wave->waves[7].samples[j] = 7000.0 + j;
        log.Records.Add(RecordPtr(wave.release()));
    };
    LogDocument uneven;
    made(uneven, 3000, 0, 4500);
    ASSERT_TRUE(SaveWzdFile(path("wave.wzd"), uneven));
    LogDocument back;
    ASSERT_TRUE(LoadWzdFile(path("wave.wzd"), back));
    const auto& read = static_cast<const EventoVelka&>(*back.Records.Get(0));
    ASSERT_EQ(read.waves[7].samples.size(), 4500u);
    EXPECT_EQ(read.waves[7].samples[4499], 11499.0);
    EXPECT_EQ(read.waves[0].samples.size(), 4500u);

    const std::vector<char> before = bytesOf(path("wave.wzd"));
    LogDocument tooLong;
    made(tooLong, 4501, 4501, 4501);
    const auto refused = SaveWzdFile(path("wave.wzd"), tooLong);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.detail,
        "A wave event holds 4501 samples per channel, where a wzd file has room for 4500.");
    EXPECT_EQ(bytesOf(path("wave.wzd")), before);
}

TEST_F(WzdWriter, RefusesASaveIntoAFolderThatCannotHoldFiles)
{
    // Root may write anywhere on disk, but nobody can create a file below a regular file.
    std::ofstream(path("plain")) << "x";
    LogDocument log;
    const auto result = SaveWzdFile(path("plain") / "log.wzd", log);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, logfile::wzd::kCantWriteFile);
}

TEST_F(WzdWriter, FailedWriteLeavesThePreviousFileAndNoTemporaryFile)
{
    const std::string before = "previous contents";
    std::ofstream(path("log.wzd")) << before;
    LogDocument log;
    for (int i = 0; i < 2000; ++i) {
        auto record = std::make_unique<Dip>();
        record->time = kT0 + i * kMinute;
        log.Records.Add(RecordPtr(record.release()));
    }
    // A file-size limit makes the write fail part way, as a full disk would.
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = SaveWzdFile(path("log.wzd"), log);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, logfile::wzd::kCantWriteFile);
    const std::vector<char> after = bytesOf(path("log.wzd"));
    EXPECT_EQ(std::string(after.begin(), after.end()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(WzdWriter, BothFormatsSayWhyASaveFailed)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    std::ofstream(path("plain")) << "x";
    for (const std::string extension : { ".wzd", ".wzdx" }) {
        SCOPED_TRACE(extension);
        const auto locked = path(("locked" + extension).c_str());
        std::ofstream(locked) << "old";
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
        const auto dangling = path(("dangling" + extension).c_str());
        std::filesystem::create_symlink(dir_ / "gone" / ("log" + extension), dangling);

        EXPECT_EQ(SaveAs(extension, locked, log).problem, SaveProblem::ReadOnly);
        EXPECT_EQ(SaveAs(extension, path("none") / ("log" + extension), log).problem,
            SaveProblem::NoFolder);
        EXPECT_EQ(SaveAs(extension, path("plain") / ("log" + extension), log).problem,
            SaveProblem::NoFolder);
        // A link into a folder that is not there is refused, and stays a link.
        EXPECT_EQ(SaveAs(extension, dangling, log).problem, SaveProblem::NoFolder);
        EXPECT_TRUE(std::filesystem::is_symlink(dangling));
        {
            const FileSizeLimit full(512);
            EXPECT_EQ(SaveAs(extension, path(("full" + extension).c_str()), log).problem,
                SaveProblem::DiskFull);
        }
        EXPECT_FALSE(std::filesystem::exists(path(("full" + extension).c_str())));
    }
    // Nothing is left beside the files that were there: no scratch file, no journal.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 5);
}

TEST_F(WzdWriter, LinkToAFileNotYetMadeMakesItAndStaysALink)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    std::filesystem::create_directories(path("logs"));
    for (const std::string extension : { ".wzd", ".wzdx" }) {
        SCOPED_TRACE(extension);
        const auto link = path(("link" + extension).c_str());
        std::filesystem::create_symlink(std::filesystem::path("logs") / ("new" + extension), link);
        ASSERT_TRUE(SaveAs(extension, link, log).ok);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        const auto back = OpenAs(extension, path("logs") / ("new" + extension));
        ASSERT_TRUE(back);
        EXPECT_GT(back->Records.Count(), 0u);
    }
}

TEST_F(WzdWriter, SaveRemovesOnlyTheScratchFilesAKilledSaveLeftBesideItsFile)
{
    const auto make = [&](const char* name, bool old) {
        std::ofstream(path(name)) << "scratch";
        if (old)
            std::filesystem::last_write_time(
                path(name), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    const char* stale[] = { ".log.wzd.aB3xY9", ".log.wzdx.Q0q0Q0", ".log.wzdx.Q0q0Q0-journal" };
    const char* kept[] = { ".log.wzd.aB3xY", ".log.wzd.aB3xY9z", ".log.wzd.aB3-Y9",
        "log.wzd.aB3xY9", ".other.wzd.aB3xY9", ".log.wzd.aB3xY9-wal", ".log.wzd.aB3xY9.bak" };
    for (const char* name : stale)
        make(name, true);
    for (const char* name : kept)
        make(name, true);
    // One a save still running elsewhere writes: newer than this run.
    make(".log.wzd.Now000", false);

    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    ASSERT_TRUE(SaveWzdFile(path("log.wzd"), log));
    ASSERT_TRUE(SaveWzdx(log, path("log.wzdx")));
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(path(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(path(".log.wzd.Now000")));
}

TEST_F(WzdWriter, NeitherFormatSavesATimeItsReadersWouldRefuse)
{
    const double impossible[] = { std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), -1.0,
        0.5, 1e300, 2958466.0 /* 1 January 10000 */ };
    for (const std::string extension : { ".wzd", ".wzdx" }) {
        const auto target = path(("log" + extension).c_str());
        LogDocument good;
        ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), good));
        ASSERT_TRUE(SaveAs(extension, target, good).ok);
        const std::vector<char> before = bytesOf(target);
        for (double time : impossible) {
            SCOPED_TRACE(extension + " " + std::to_string(time));
            LogDocument log;
            ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
            log.Records.Get(log.Records.Count() / 2)->time = time;
            const Saved saved = SaveAs(extension, target, log);
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.problem, SaveProblem::ImpossibleTime);
            EXPECT_EQ(bytesOf(target), before);
        }
    }
}

// The measurement name, firmware version, serial number and currency text share one settings
// line: a 511-byte measurement name was refused as "too long for a log file: 511 bytes", as if
// 511 passed a bound of 511. The refusal says the room the line leaves, and a text of exactly
// that room is written.
TEST_F(WzdWriter, ATextOfTheSettingsLineIsRefusedWithTheRoomItsLineLeaves)
{
    const std::pair<std::string Configuration::*, const char*> texts[] = {
        { &Configuration::measurementName,
            "The measurement name is too long for a log file: 511 bytes, where the line it "
            "shares with the firmware version, serial number and currency text leaves room "
            "for " },
        { &Configuration::firmware,
            "The firmware version is too long for a log file: 511 bytes, where the line it "
            "shares with the measurement name, serial number and currency text leaves room "
            "for " },
        { &Configuration::serialNumber,
            "The serial number is too long for a log file: 511 bytes, where the line it shares "
            "with the measurement name, firmware version and currency text leaves room for " },
        { &Configuration::curr,
            "The currency text is too long for a log file: 511 bytes, where the line it shares "
            "with the measurement name, firmware version and serial number leaves room for " },
    };
    const auto target = path("log.wzd");
    for (const auto& [text, told] : texts) {
        SCOPED_TRACE(told);
        LogDocument log;
        ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
        log.Config.*text = std::string(511, 'x');
        const auto refused = SaveWzdFile(target, log);
        ASSERT_FALSE(refused.ok);
        ASSERT_EQ(refused.detail.rfind(told, 0), 0u) << refused.detail;
        const std::string rest = refused.detail.substr(std::string(told).size());
        ASSERT_EQ(rest.back(), '.') << rest;
        const std::size_t room = std::stoul(rest);
        ASSERT_GT(room, 0u);
        ASSERT_LT(room, 511u);
        log.Config.*text = std::string(room + 1, 'x');
        const auto again = SaveWzdFile(target, log);
        EXPECT_FALSE(again.ok);
        EXPECT_NE(again.detail.find("room for " + std::to_string(room) + "."), std::string::npos)
            << again.detail;
        log.Config.*text = std::string(room, 'x');
        EXPECT_TRUE(SaveWzdFile(target, log).ok);
    }
}

// A free text longer than a wzd header line keeps the wzd file from being written: the save
// names the text and leaves the file as it was; the wzdx file keeps the text whole.
TEST_F(WzdWriter, AFreeTextTooLongForAWzdLineIsNamed)
{
    const std::string longText(600, 'x');
    const std::pair<std::function<void(Configuration&)>, const char*> cases[] = {
        { [&](Configuration& c) { c.location = longText; },
            "The recording location is too long for a log file: 600 bytes." },
        { [&](Configuration& c) { c.client = longText; },
            "The client is too long for a log file: 600 bytes." },
        { [&](Configuration& c) {
             c.notes = { "first", longText };
         },
            "A line of the notes is too long for a log file: 600 bytes." },
    };
    const auto target = path("log.wzd");
    LogDocument good;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), good));
    ASSERT_TRUE(SaveWzdFile(target, good).ok);
    const std::vector<char> before = bytesOf(target);
    for (const auto& [lengthen, told] : cases) {
        SCOPED_TRACE(told);
        LogDocument log;
        ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
        lengthen(log.Config);
        const auto saved = SaveWzdFile(target, log);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.detail, told);
        EXPECT_EQ(bytesOf(target), before);
        ASSERT_TRUE(SaveWzdx(log, path("log.wzdx")).ok);
        LogDocument back;
        ASSERT_TRUE(LoadWzdx(back, path("log.wzdx")).ok);
        EXPECT_EQ(back.Config.location, log.Config.location);
        EXPECT_EQ(back.Config.client, log.Config.client);
        EXPECT_EQ(back.Config.notes, log.Config.notes);
    }
}

// Whatever opens in one format saves in both and opens again with the same records (bare
// time stamps aside, which the wzd layout does not keep).
TEST_F(WzdWriter, EveryLogThatOpensSavesInBothFormatsAndOpensTheSame)
{
    // The wzd layout keeps every channel's slot, so a record read back through it may hold
    // more array elements than the one saved: kinds and times must agree, fields only through
    // the wzdx store.
    const auto kept = [](const LogDocument& log, bool fields) {
        std::vector<std::pair<double, std::string>> records;
        for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
            if (const Base& r = *log.Records.Get(i); r.kindTag != 150)
                records.emplace_back(
                    r.time, std::to_string(r.kindTag) + (fields ? fingerprint(r) : ""));
        return records;
    };
    int opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture(""))) {
        LogDocument original;
        if (!LoadWzdFile(entry.path(), original))
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++opened;
        ASSERT_TRUE(SaveAs(".wzdx", path("log.wzdx"), original).ok);
        const auto fromWzdx = OpenAs(".wzdx", path("log.wzdx"));
        ASSERT_TRUE(fromWzdx);
        EXPECT_EQ(kept(*fromWzdx, true), kept(original, true));
        ASSERT_TRUE(SaveAs(".wzd", path("log.wzd"), *fromWzdx).ok);
        const auto fromWzd = OpenAs(".wzd", path("log.wzd"));
        ASSERT_TRUE(fromWzd);
        EXPECT_EQ(kept(*fromWzd, false), kept(original, false));
    }
    EXPECT_GT(opened, 15);
}

} // namespace

namespace {

// The fixture's log lengthened past two steps of the progress, a record a second.
void lengthen(LogDocument& log, int seed)
{
    const Base& last = *log.Records.Get(log.Records.Count() - 1);
    const std::uint8_t tag = last.kindTag;
    const double time = last.time;
    for (std::uint32_t i = 1; i <= 2 * SaveProgressStep + 5; ++i)
        log.Records.Add(RecordPtr(Filled(tag, time + i / 86400.0, seed)));
}

} // namespace

// A long save tells how far it is, from none to every record, and stops when told to at any
// of its calls: the file saved before stays byte for byte and no scratch copy is left.
TEST_F(WzdWriter, ASaveTellsItsProgressAndStopsLeavingThePreviousFile)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    lengthen(log, 1);
    const std::uint64_t count = log.Records.Count();

    for (const std::string extension : { ".wzd", ".wzdx" }) {
        SCOPED_TRACE(extension);
        const auto target = path(("log" + extension).c_str());
        std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
        ASSERT_TRUE(SaveAs(extension, target, log, [&](std::uint64_t done, std::uint64_t total) {
            told.emplace_back(done, total);
            return true;
        }).ok);
        const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = { { 0, count },
            { SaveProgressStep, count }, { 2 * SaveProgressStep, count }, { count, count } };
        EXPECT_EQ(told, expected);
        // What is written is what a save without progress writes.
        const auto plain = path(("plain" + extension).c_str());
        ASSERT_TRUE(SaveAs(extension, plain, log).ok);
        const auto reopened = OpenAs(extension, target);
        const auto reopenedPlain = OpenAs(extension, plain);
        ASSERT_TRUE(reopened && reopenedPlain);
        EXPECT_EQ(tagsOf(*reopened), tagsOf(*reopenedPlain));
        EXPECT_GT(reopened->Records.Count(), 2 * SaveProgressStep);
        if (extension == ".wzd") {
            EXPECT_EQ(bytesOf(target), bytesOf(plain));
        }
        std::filesystem::remove(plain);

        const std::vector<char> before = bytesOf(target);
        for (std::size_t stopAt = 0; stopAt < expected.size(); ++stopAt) {
            SCOPED_TRACE(stopAt);
            LogDocument other;
            ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), other));
            lengthen(other, 2);
            std::size_t calls = 0;
            const Saved saved = SaveAs(extension, target, other,
                [&](std::uint64_t, std::uint64_t) { return calls++ < stopAt; });
            EXPECT_FALSE(saved.ok);
            EXPECT_TRUE(saved.cancelled);
            EXPECT_EQ(calls, stopAt + 1);
            EXPECT_EQ(bytesOf(target), before);
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(dir_))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{ target.filename().string() });
        }
        std::filesystem::remove(target);
    }
}

// A long read tells how far it is by the file's entries, and stops when told to at any of its
// calls, silently: the caller drops what was read and says nothing.
TEST_F(WzdWriter, AReadTellsItsProgressAndStopsSilently)
{
    static_assert(ReadProgressStep == SaveProgressStep);
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    lengthen(log, 1);
    const auto target = path("long.wzd");
    ASSERT_TRUE(SaveAs(".wzd", target, log).ok);
    std::vector<std::uint64_t> told;
    std::uint64_t entries = 0;
    LogDocument read;
    ASSERT_TRUE(LoadWzdFile(target, read, [&](std::uint64_t done, std::uint64_t total) {
        told.push_back(done);
        entries = total;
        return true;
    }));
    // What is read is what a read without progress reads.
    LogDocument plain;
    ASSERT_TRUE(LoadWzdFile(target, plain));
    EXPECT_EQ(read.Records.Count(), plain.Records.Count());
    EXPECT_EQ(told, (std::vector<std::uint64_t> { 0, ReadProgressStep, 2 * ReadProgressStep }));
    EXPECT_GE(entries, std::uint64_t { plain.Records.Count() } + plain.Screens.size());
    for (std::size_t stopAt = 0; stopAt < told.size(); ++stopAt) {
        SCOPED_TRACE(stopAt);
        LogDocument stopped;
        std::size_t calls = 0;
        const WzdReadResult result = LoadWzdFile(
            target, stopped, [&](std::uint64_t, std::uint64_t) { return calls++ < stopAt; });
        EXPECT_EQ(result.status, WzdReadStatus::Cancelled);
        EXPECT_TRUE(result.message.empty());
        EXPECT_EQ(calls, stopAt + 1);
    }
}

namespace {

// The kilobytes of `file` mapped into this process's memory, from /proc/self/smaps.
std::size_t mappedKilobytesOf(const std::filesystem::path& file)
{
    std::ifstream smaps("/proc/self/smaps");
    std::size_t kilobytes = 0;
    bool inFile = false;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping's first line holds its address range; its fields follow as "Name: value".
        if (line.find(':') == std::string::npos || line.find('-') < line.find(':'))
            inFile = line.ends_with(file.native());
        else if (inFile && line.rfind("Rss:", 0) == 0)
            kilobytes += std::stoul(line.substr(4));
    }
    return kilobytes;
}

} // namespace

// A large log tells its first progress before its content is read in: on a slow disk the
// opening shows its progress and Cancel at once, not once the whole file has been read.
TEST_F(WzdWriter, AReadTellsItsFirstProgressBeforeTheFileIsReadIn)
{
    LogDocument log;
    ASSERT_TRUE(LoadWzdFile(fixture("families_v42.wzd"), log));
    const Base& last = *log.Records.Get(log.Records.Count() - 1);
    const std::uint8_t tag = last.kindTag;
    for (std::uint32_t i = 1; i <= 100'000; ++i)
        log.Records.Add(RecordPtr(Filled(tag, last.time + i / 86400.0, 3)));
    const auto target = path("long.wzd");
    ASSERT_TRUE(SaveAs(".wzd", target, log).ok);
    const std::size_t fileKilobytes = std::filesystem::file_size(target) / 1024;
    ASSERT_GT(fileKilobytes, 4096u);

    std::optional<std::size_t> mappedAtFirstCall;
    LogDocument read;
    ASSERT_TRUE(LoadWzdFile(target, read, [&](std::uint64_t, std::uint64_t) {
        if (!mappedAtFirstCall)
            mappedAtFirstCall = mappedKilobytesOf(target);
        return true;
    }));
    ASSERT_TRUE(mappedAtFirstCall);
    EXPECT_LT(*mappedAtFirstCall, fileKilobytes / 2) << "of " << fileKilobytes << " kB";
    LogDocument plain;
    ASSERT_TRUE(LoadWzdFile(target, plain));
    EXPECT_EQ(read.Records.Count(), plain.Records.Count());
}
