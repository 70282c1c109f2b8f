#include "WzdTestSupport.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxCodec.h"
#include "logfile/WzdxFile.h"
#include "logfile/WzdxSqlite.h"
#include "model/CacheManager.h"
#include "model/QzConfiguration.h"
#include "model/RecordKinds.h"
#include "tests/support/KilledSave.h"
#include "tests/support/RecordsInArena.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <type_traits>
#include <utility>

namespace {

using wzdtest::Filled;

std::vector<std::uint8_t> Encoded(const Base& record)
{
    std::vector<std::uint8_t> bytes;
    withRecordType(record.kindTag, [&]<class T>() {
        wzdx::BodyWriter writer(bytes);
        visitFields(static_cast<const T&>(record), writer);
    });
    return bytes;
}

// A log with one filled record of every kind, in time order, and two screens.
void FillLog(LogDocument& log, Instrument instrumentType)
{
    log.Config.instrumentType = instrumentType;
    log.Config.client = "Client";
    log.Config.notes = { "first", "second" };
    log.Config.VNom = 120;
    for (int tag = 0; tag < KindTagCount; ++tag)
        if (RecordKindExists(static_cast<std::uint8_t>(tag)))
            log.Records.Add(
                RecordPtr(Filled(static_cast<std::uint8_t>(tag), 45000 + tag / 1440.0, tag)));
    for (int i = 0; i < 2; ++i) {
        auto screen = std::make_unique<MapaDeBits>();
        screen->time = 45001 + i;
        screen->bytes.resize(1000 + i);
        for (std::uint32_t b = 0; b < screen->bytes.size(); ++b)
            screen->bytes[b] = static_cast<std::uint8_t>(b * 7 + i);
        log.Screens.push_back(std::move(screen));
    }
}

void ExpectSameRecords(const LogDocument& saved, const LogDocument& loaded)
{
    ASSERT_EQ(loaded.Records.Count(), saved.Records.Count());
    for (std::uint32_t i = 0; i < saved.Records.Count(); ++i) {
        const Base& original = *saved.Records.Get(i);
        const Base& copy = *loaded.Records.Get(i);
        EXPECT_EQ(copy.kindTag, original.kindTag) << i;
        EXPECT_EQ(copy.time, original.time) << RecordClassName(original.kindTag);
        EXPECT_EQ(copy.channelMask, original.channelMask) << RecordClassName(original.kindTag);
        EXPECT_EQ(Encoded(copy), Encoded(original)) << RecordClassName(original.kindTag);
    }
    ASSERT_EQ(loaded.Screens.size(), saved.Screens.size());
    for (std::size_t i = 0; i < saved.Screens.size(); ++i)
        EXPECT_EQ(Encoded(*loaded.Screens[i]), Encoded(*saved.Screens[i]));
}

class WzdxStoreTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = wzdtest::freshTestFolder("wzdx"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path SavedLog(Instrument instrumentType = Instrument::Recorder6250)
    {
        const auto path = dir_ / "log.wzdx";
        LogDocument log;
        FillLog(log, instrumentType);
        EXPECT_TRUE(SaveWzdx(log, path));
        return path;
    }

    // Runs SQL on a saved file, as damage from outside would.
    static void Alter(const std::filesystem::path& path, const char* sql)
    {
        WzdxDatabase db(path, WzdxDatabase::Mode::Create);
        db.Execute(sql);
    }

    std::size_t FilesInDir() const
    {
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
    }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(WzdxStoreTest, EveryRecordClassAndScreenComesBack)
{
    const auto path = dir_ / "all.wzdx";
    LogDocument saved;
    FillLog(saved, Instrument::Recorder6250);
    const StoreResult result = SaveWzdx(saved, path);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(FilesInDir(), 1u); // no temporary file left behind

    LogDocument loaded;
    const StoreResult load = LoadWzdx(loaded, path);
    ASSERT_TRUE(load) << load.error;
    EXPECT_FALSE(loaded.Records.IsDelegating());
    ExpectSameRecords(saved, loaded);
    EXPECT_TRUE(EveryRecordInTheLogsArena(loaded.Records));
    // Profiles and identity records are handed back too.
    EXPECT_EQ(loaded.Records.CountOfKind('R'), 1);
    EXPECT_EQ(loaded.Records.CountOfKind('l'), 1);
    EXPECT_EQ(loaded.Config.instrumentType, Instrument::Recorder6250);
    EXPECT_EQ(loaded.Config.client, "Client");
    EXPECT_EQ(loaded.Config.VNom, 120.f);
    EXPECT_EQ(loaded.Config.notes, saved.Config.notes);
}

// Every setting of a log comes back, also those the flat header has no field for; a file
// written before they had a place (no table of named fields, or rows missing) opens with a
// new log's values for them, and other readers of that layout still find what they read.
TEST_F(WzdxStoreTest, EverySettingComesBackAndFilesWithoutNamedFieldsStillOpen)
{
    LogDocument saved;
    Configuration& c = saved.Config;
    c.instrumentType = Instrument::Logger6280;
    c.measurementName = "Feeder \u00e9";
    c.text5 = "five";
    c.Idiom = 3;
    c.pd = 4;
    c.sampleSetting = 32000;
    c.dipThreshold[7] = 90;
    c.swellThreshold[0] = 110;
    c.transientThreshold[3] = 7;
    c.interruptionRecording[2] = 1;
    c.secondChannelFlags[5] = 1;
    c.Armon = 1;
    c.mt = 8;
    c.np = 9;
    c.secondInterval = 0.25;
    c.Me = -12;
    c.settingBytes = { 5, 6 };
    c.curr = "\u20ac uro";
    c.identityEntry = IdentityEntry { 45000.5, 4321 };
    const auto path = dir_ / "settings.wzdx";
    ASSERT_TRUE(SaveWzdx(saved, path));

    LogDocument loaded;
    ASSERT_TRUE(LoadWzdx(loaded, path));
    const Configuration& l = loaded.Config;
    EXPECT_EQ(l.measurementName, c.measurementName);
    EXPECT_EQ(l.text5, "five");
    EXPECT_EQ(l.Idiom, 3);
    EXPECT_EQ(l.pd, 4);
    EXPECT_EQ(l.sampleSetting, 32000);
    EXPECT_EQ(l.dipThreshold, c.dipThreshold);
    EXPECT_EQ(l.swellThreshold, c.swellThreshold);
    EXPECT_EQ(l.transientThreshold, c.transientThreshold);
    EXPECT_EQ(l.interruptionRecording, c.interruptionRecording);
    EXPECT_EQ(l.secondChannelFlags, c.secondChannelFlags);
    EXPECT_EQ(l.Armon, 1);
    EXPECT_EQ(l.mt, 8);
    EXPECT_EQ(l.np, 9);
    EXPECT_EQ(l.secondInterval, 0.25);
    EXPECT_EQ(l.Me, -12);
    EXPECT_EQ(l.settingBytes, c.settingBytes);
    EXPECT_EQ(l.curr, c.curr);
    EXPECT_EQ(l.identityEntry, c.identityEntry);

    for (const char* older : { "DROP TABLE header_fields", "DELETE FROM header_fields" }) {
        SCOPED_TRACE(older);
        ASSERT_TRUE(SaveWzdx(saved, path));
        Alter(path, older);
        LogDocument old;
        ASSERT_TRUE(LoadWzdx(old, path));
        EXPECT_EQ(old.Config.measurementName, c.measurementName); // in the header itself
        EXPECT_EQ(old.Config.Me, 0);
        EXPECT_EQ(old.Config.curr, "");
        EXPECT_FALSE(old.Config.identityEntry);
    }
    // The header's own layout is unchanged: its schema version and its first table.
    WzdxDatabase db(path, WzdxDatabase::Mode::ReadOnly);
    EXPECT_EQ(db.QueryInteger("PRAGMA user_version"), 1);
    EXPECT_EQ(db.QueryInteger("SELECT record_count FROM header WHERE id = 1"), 0);
}

TEST_F(WzdxStoreTest, EmptyLogRoundTrips)
{
    const auto path = dir_ / "empty.wzdx";
    LogDocument saved;
    ASSERT_TRUE(SaveWzdx(saved, path));
    LogDocument loaded;
    ASSERT_TRUE(LoadWzdx(loaded, path));
    EXPECT_TRUE(loaded.Records.IsEmpty());
    EXPECT_TRUE(loaded.Screens.empty());
}

TEST_F(WzdxStoreTest, AnalyserLogKeepsItsRecordsInTheStore)
{
    const auto path = SavedLog(Instrument::AnalyserQ56);
    LogDocument saved;
    FillLog(saved, Instrument::AnalyserQ56);

    LogDocument loaded;
    ASSERT_TRUE(LoadWzdx(loaded, path));
    EXPECT_TRUE(loaded.Records.IsDelegating());
    EXPECT_EQ(loaded.Records.CountOfKind('T'), 1);
    EXPECT_EQ(loaded.Records.Items().size(), saved.Records.Count());
    EXPECT_EQ(loaded.Records.LastTime(), saved.Records.LastTime());
    ExpectSameRecords(saved, loaded);
    // Fetched on use into the log's arena, and kept there until the log closes.
    EXPECT_TRUE(loaded.Records.Arena().Contains(loaded.Records.Get(3)));
    EXPECT_EQ(loaded.Records.FirstIndexFrom(45000 + 10.5 / 1440), 9); // tags 4 and 5 have no class
    EXPECT_EQ(loaded.Records.LastIndexUntil(45000 + 10.5 / 1440), 8);

    // The cache reads through the store; records added later live beside the stored ones.
    CacheManager cache(45000, 45000 + 0.5 / 1440, &loaded.Records);
    ASSERT_EQ(cache.GetMedida(0).size(), 1u);
    EXPECT_EQ(cache.GetMedida(0)[0].maxValues[1],
        static_cast<Medida*>(saved.Records.Get(0))->maxValues[1]);
    loaded.Records.Add(RecordPtr(Filled('M', 45002, 3)));
    EXPECT_EQ(loaded.Records.Last()->time, 45002);
    EXPECT_EQ(loaded.Records.Count(), saved.Records.Count() + 1);

    // Saving it again, over the file it reads from, keeps every record.
    ASSERT_TRUE(SaveWzdx(loaded, path));
    LogDocument again;
    ASSERT_TRUE(LoadWzdx(again, path));
    EXPECT_EQ(again.Records.Count(), saved.Records.Count() + 1);
}

// A pass over an analyser log reads it in one transaction; a writer in place of the file
// waits exactly while a pass is open, and a save, over the same file too, never does.
TEST_F(WzdxStoreTest, ReadPassHoldsTheFileOnlyWhileItLastsAndSavingOverItNeverWaits)
{
    const auto path = SavedLog(Instrument::AnalyserQ56);
    LogDocument saved;
    FillLog(saved, Instrument::AnalyserQ56);
    LogDocument loaded;
    ASSERT_TRUE(LoadWzdx(loaded, path));
    ASSERT_TRUE(loaded.Records.IsDelegating());
    const auto writerWaits = [](const std::filesystem::path& file) {
        WzdxDatabase writer(file, WzdxDatabase::Mode::Create);
        try {
            writer.Execute("BEGIN EXCLUSIVE");
            writer.Execute("COMMIT");
            return false;
        } catch (const WzdxError&) {
            return true;
        }
    };

    {
        const qz::vector::ReadPass pass(loaded.Records);
        loaded.Records.Get(0);
        EXPECT_TRUE(writerWaits(path));
    }
    EXPECT_FALSE(writerWaits(path));

    {
        const qz::vector::ReadPass pass(loaded.Records);
        loaded.Records.Get(1);
        const StoreResult over = SaveWzdx(loaded, path);
        ASSERT_TRUE(over) << over.error;
        EXPECT_FALSE(writerWaits(path));
        // The rest still comes from the file the pass opened, whole.
        ExpectSameRecords(saved, loaded);
    }
    LogDocument again;
    ASSERT_TRUE(LoadWzdx(again, path));
    ExpectSameRecords(saved, again);
}

TEST_F(WzdxStoreTest, DamagedFilesAreRefusedWithAReason)
{
    using R = WzdxRefusal;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        WzdxRefusal refusal = R::Damaged; // what the user is told
    };
    const auto truncate = [](double share) {
        return [share](const std::filesystem::path& path) {
            std::filesystem::resize_file(
                path, static_cast<std::uintmax_t>(std::filesystem::file_size(path) * share));
        };
    };
    const Case cases[] = {
        { "missing", [](const auto& path) { std::filesystem::remove(path); }, R::Unreadable },
        { "empty", truncate(0), R::NotWzdx },
        { "truncated to a tenth", truncate(0.1) },
        { "truncated to half", truncate(0.5) },
        { "not a database",
            [](const auto& path) {
                std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
            },
            R::NotWzdx },
        { "another database", [](const auto& path) { Alter(path, "PRAGMA application_id = 7"); },
            R::NotWzdx },
        { "newer layout", [](const auto& path) { Alter(path, "PRAGMA user_version = 2"); },
            R::NewerLayout },
        { "record missing",
            [](const auto& path) { Alter(path, "DELETE FROM records WHERE position = 40"); } },
        { "header count wrong",
            [](const auto& path) { Alter(path, "UPDATE header SET record_count = 1000"); } },
        { "body cut short",
            [](const auto& path) {
                Alter(path, "UPDATE records SET body = substr(body, 1, 5) WHERE kind = 77");
            } },
        { "body too long",
            [](const auto& path) {
                Alter(path, "UPDATE records SET body = body || x'00' WHERE kind = 84");
            } },
        { "count above capacity",
            [](const auto& path) {
                // Medida: channelCount, then the count of maxValues.
                Alter(path,
                    "UPDATE records SET body = x'03000000FFFFFF7F' || substr(body, 9) WHERE kind = "
                    "77");
            } },
        { "huge heap count",
            [](const auto& path) {
                // EventoVelka: extra, then the count of timeAxis.
                Alter(path,
                    "UPDATE records SET body = x'01000000FFFFFFFF' || substr(body, 9) WHERE kind = "
                    "95");
            } },
        { "unknown kind",
            [](const auto& path) {
                Alter(path, "UPDATE records SET kind = 200 WHERE position = 3");
            } },
        { "screen as record",
            [](const auto& path) { Alter(path, "UPDATE screens SET kind = 77"); } },
        { "records as a view",
            [](const auto& path) {
                Alter(path,
                    "ALTER TABLE records RENAME TO kept; CREATE VIEW records AS SELECT * FROM "
                    "kept");
            } },
        { "header body damaged",
            [](const auto& path) { Alter(path, "UPDATE header SET body = x'0102'"); } },
        { "named field not a number",
            [](const auto& path) {
                Alter(path, "UPDATE header_fields SET value = 'seven' WHERE name = 'Me'");
            } },
        { "named field too large for its byte",
            [](const auto& path) {
                Alter(path,
                    "UPDATE header_fields SET value = 256 WHERE name = 'secondSettingByte'");
            } },
        { "named field not whole",
            [](const auto& path) {
                Alter(path, "UPDATE header_fields SET value = 1.5 WHERE name = 'identityVersion'");
            } },
        { "named fields as a view",
            [](const auto& path) {
                Alter(path,
                    "ALTER TABLE header_fields RENAME TO kept; CREATE VIEW header_fields AS "
                    "SELECT * FROM kept");
            } },
        // Last: its journal stays beside the file.
        { "a change killed part way", testsupport::LeaveUnfinishedChange, R::UnfinishedSave },
    };
    for (const Case& c : cases) {
        const auto path = SavedLog();
        c.damage(path);
        LogDocument log;
        log.Screens.push_back(std::make_unique<MapaDeBits>());
        const StoreResult result = LoadWzdx(log, path);
        EXPECT_FALSE(result) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
        EXPECT_TRUE(log.Records.IsEmpty()) << c.name;
        EXPECT_EQ(log.Screens.size(), 1u) << c.name;
        const WzdxRefusalReason reason = RefusalOfWzdx(path);
        EXPECT_EQ(reason.refusal, c.refusal) << c.name;
        EXPECT_EQ(reason.detail.empty(), c.refusal != R::Unreadable) << c.name;
    }
}

// A named field holds what the wzd file keeps in its identification entry and its settings
// lines, within their bounds: a field beyond them is refused, said by name, and whatever opens
// saves in both formats.
TEST_F(WzdxStoreTest, NamedFieldsAWzdCannotKeepAreRefusedAndWhatOpensSavesInBothFormats)
{
    // The currency text as so many bytes "x".
    const auto currency = [](int bytes) {
        return "UPDATE header_fields SET value = CAST(replace(hex(zeroblob(" +
            std::to_string(bytes) + ")), '00', 'x') AS BLOB) WHERE name = 'curr'";
    };
    const auto identity = [](const char* time) {
        return std::string("UPDATE header_fields SET value = ") + time +
            " WHERE name = 'identityTime'";
    };
    const std::pair<std::string, const char*> cases[] = {
        { identity("1e300"), "The identification has an impossible time (1e+300)." },
        { identity("-9e999"), "The identification has an impossible time (-inf)." },
        { identity("0"), nullptr },
        { currency(10'000'000),
            "The currency text is too long for a log file: 10000000 bytes, where the line it "
            "shares with the measurement name, firmware version and serial number leaves room "
            "for " },
        // Within a line of its own, but not beside the rest of its line.
        { currency(450),
            "The currency text is too long for a log file: 450 bytes, where the line it shares "
            "with the measurement name, firmware version and serial number leaves room for " },
        { currency(300), nullptr },
    };
    for (const auto& [alter, refusal] : cases) {
        SCOPED_TRACE(alter);
        LogDocument saved;
        saved.Config.instrumentType = Instrument::Recorder6250;
        saved.Config.identityEntry = IdentityEntry { 45000.5, 4321 };
        saved.Records.Add(RecordPtr(Filled(77, 45000.25, 1)));
        const auto path = dir_ / "fields.wzdx";
        ASSERT_TRUE(SaveWzdx(saved, path));
        Alter(path, alter.c_str());
        LogDocument log;
        const StoreResult loaded = LoadWzdx(log, path);
        if (refusal) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(loaded.error.rfind(refusal, 0), 0u) << loaded.error;
            continue;
        }
        ASSERT_TRUE(loaded) << loaded.error;
        const auto wzd = logfile::SaveWzdFile(dir_ / "again.wzd", log);
        EXPECT_TRUE(wzd) << wzd.detail;
        const StoreResult wzdx = SaveWzdx(log, dir_ / "again.wzdx");
        EXPECT_TRUE(wzdx) << wzdx.error;
        LogDocument again;
        ASSERT_TRUE(logfile::LoadWzdFile(dir_ / "again.wzd", again));
        EXPECT_EQ(again.Config.curr, log.Config.curr);
        EXPECT_EQ(again.Config.identityEntry, log.Config.identityEntry);
    }
}

// A wzd file may hold a flicker interval that is no number: a wzdx keeps it bit for bit, as the
// wzd does, instead of failing the save as if the disk were at fault.
TEST_F(WzdxStoreTest, AFlickerIntervalThatIsNoNumberIsKeptBitForBit)
{
    const double quiet = std::numeric_limits<double>::quiet_NaN();
    const double values[] = { quiet, -quiet,
        std::bit_cast<double>(std::uint64_t { 0x7ff0'0000'0000'0001 }), // signalling, payload 1
        std::numeric_limits<double>::infinity(), -0.0, 0.25 };
    for (const double value : values) {
        SCOPED_TRACE(std::bit_cast<std::uint64_t>(value));
        LogDocument saved;
        saved.Config.instrumentType = Instrument::Logger6280;
        saved.Config.secondInterval = value;
        saved.Records.Add(RecordPtr(Filled(77, 45000.25, 1)));
        ASSERT_TRUE(logfile::SaveWzdFile(dir_ / "log.wzd", saved));
        LogDocument wzd;
        ASSERT_TRUE(logfile::LoadWzdFile(dir_ / "log.wzd", wzd));
        const StoreResult written = SaveWzdx(wzd, dir_ / "log.wzdx");
        ASSERT_TRUE(written) << written.error;
        LogDocument wzdx;
        const StoreResult loaded = LoadWzdx(wzdx, dir_ / "log.wzdx");
        ASSERT_TRUE(loaded) << loaded.error;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(wzdx.Config.secondInterval),
            std::bit_cast<std::uint64_t>(value));
    }
}

// A number field that holds bytes which are no stored NaN is damaged, said by its name.
TEST_F(WzdxStoreTest, ANumberFieldOfOtherBytesIsRefusedByName)
{
    for (const char* bytes : { "X'000000000000D03F'", "X'0000'", "'text'" }) {
        SCOPED_TRACE(bytes);
        const auto path = SavedLog();
        Alter(path,
            (std::string("UPDATE header_fields SET value = ") + bytes +
                " WHERE name = 'secondInterval'")
                .c_str());
        LogDocument log;
        const StoreResult loaded = LoadWzdx(log, path);
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.error.find("secondInterval"), std::string::npos) << loaded.error;
    }
}

// A reader of a file kept in WAL mode would leave -wal and -shm files beside it; the file
// holds every change when it has no -wal file, and is read as it stands. One with its -wal file
// is read with the changes in it, and the -shm file the reading made goes when it ends.
TEST_F(WzdxStoreTest, OpeningAFileKeptInWalModeLeavesNothingBesideIt)
{
    for (const Instrument instrument : { Instrument::Recorder6250, Instrument::AnalyserQ56 }) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const auto path = SavedLog(instrument);
        LogDocument saved;
        FillLog(saved, instrument);
        Alter(path, "PRAGMA journal_mode = WAL");
        ASSERT_EQ(FilesInDir(), 1u);
        {
            // An analyser log's records stay in the file, which stays open while it is shown.
            LogDocument loaded;
            const StoreResult result = LoadWzdx(loaded, path);
            ASSERT_TRUE(result) << result.error;
            ExpectSameRecords(saved, loaded);
            EXPECT_EQ(FilesInDir(), 1u);
        }
        EXPECT_EQ(FilesInDir(), 1u);

        testsupport::LeaveWriteAheadLog(
            path, "UPDATE header_fields SET value = 77 WHERE name = 'Me'");
        ASSERT_EQ(FilesInDir(), 2u);
        {
            LogDocument loaded;
            const StoreResult result = LoadWzdx(loaded, path);
            ASSERT_TRUE(result) << result.error;
            EXPECT_EQ(loaded.Config.Me, 77);
            ExpectSameRecords(saved, loaded);
        }
        EXPECT_EQ(FilesInDir(), 2u); // the file and the -wal file it came with
        EXPECT_FALSE(std::filesystem::exists(path.string() + "-shm"));
    }
}

TEST_F(WzdxStoreTest, TimesNoLogCanHoldAreRefused)
{
    // A table made again without its constraints, as another program might, takes any time.
    const std::string loosen = "CREATE TABLE loose AS SELECT * FROM records; DROP TABLE records; "
                               "ALTER TABLE loose RENAME TO records; ";
    const std::pair<const char*, bool> times[] = { { "NULL", false }, { "'noon'", false },
        { "x'00'", false }, { "-45000", false }, { "0", false }, { "0.5", false },
        { "9e999", false }, { "-9e999", false }, { "1e300", false }, { "2958466", false },
        { "1", true }, { "45000.5", true }, { "2958465.99", true } };
    for (const auto& [time, valid] : times) {
        SCOPED_TRACE(time);
        const auto path = SavedLog();
        Alter(path, (loosen + "UPDATE records SET time = " + time + " WHERE position = 7").c_str());
        LogDocument log;
        EXPECT_EQ(static_cast<bool>(LoadWzdx(log, path)), valid);
    }
    // A screen may be stamped 0, but only with a number; the refusal names the screen.
    const std::pair<const char*, const char*> screenTimes[] = {
        { "NULL", "Screen 2 has no time." },
        { "'noon'", "Screen 2 has no time." },
        { "9e999", "Screen 2 has an impossible time (inf)." },
        { "1e300", "Screen 2 has an impossible time (1e+300)." },
        { "0", "" },
    };
    for (const auto& [time, refusal] : screenTimes) {
        SCOPED_TRACE(time);
        const auto path = SavedLog();
        Alter(path,
            ("CREATE TABLE loose AS SELECT * FROM screens; DROP TABLE screens; ALTER TABLE loose "
             "RENAME TO screens; UPDATE screens SET time = " +
                std::string(time) + " WHERE position = 1")
                .c_str());
        LogDocument log;
        const StoreResult result = LoadWzdx(log, path);
        EXPECT_EQ(static_cast<bool>(result), !*refusal);
        EXPECT_EQ(result.error, refusal);
    }
}

TEST_F(WzdxStoreTest, FailedSaveLeavesThePreviousFile)
{
    const auto path = SavedLog();
    const auto before = std::filesystem::file_size(path);

    // A record of a kind without a class cannot be stored: the save stops half-way.
    LogDocument log;
    FillLog(log, Instrument::Recorder6250);
    auto* stray = new Base();
    stray->kindTag = 4;
    log.Records.Add(RecordPtr(stray));
    const StoreResult result = SaveWzdx(log, path);
    log.Records.RemoveLast();
    delete stray;
    EXPECT_FALSE(result);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_EQ(FilesInDir(), 1u);
    LogDocument reloaded;
    EXPECT_TRUE(LoadWzdx(reloaded, path));

    // A folder that does not exist.
    EXPECT_FALSE(SaveWzdx(log, dir_ / "no" / "such" / "folder.wzdx"));
}

// The journal of an unfinished change belongs to the file it changed: a save that replaces
// the file takes it away, so the new file is not refused for it, nor rolled back with it.
TEST_F(WzdxStoreTest, SavingOverAFileWithAnUnfinishedChangeTakesItsJournal)
{
    const auto path = SavedLog();
    testsupport::LeaveUnfinishedChange(path);
    ASSERT_TRUE(std::filesystem::exists(path.string() + "-journal"));
    LogDocument saved;
    FillLog(saved, Instrument::Recorder6250);
    ASSERT_TRUE(SaveWzdx(saved, path));
    EXPECT_EQ(FilesInDir(), 1u);
    LogDocument loaded;
    const StoreResult result = LoadWzdx(loaded, path);
    ASSERT_TRUE(result) << result.error;
    ExpectSameRecords(saved, loaded);
}

// Another program kept the file in WAL mode and was killed before it checkpointed: its -wal
// and -shm files stay beside the file. They describe that file, not the one a save puts in its
// place.
TEST_F(WzdxStoreTest, SavingOverAFileWithAWriteAheadLogTakesTheLogAndItsSharedMemory)
{
    const auto path = SavedLog();
    Alter(path, "PRAGMA journal_mode = WAL");
    testsupport::KilledSave("wal", path, {}, "UPDATE header_fields SET value = 77 WHERE name = 'Me'");
    ASSERT_TRUE(std::filesystem::exists(path.string() + "-wal"));
    ASSERT_TRUE(std::filesystem::exists(path.string() + "-shm"));
    LogDocument saved;
    FillLog(saved, Instrument::Logger6280);
    saved.Config.client = "Another client";
    const StoreResult written = SaveWzdx(saved, path);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(FilesInDir(), 1u);
    LogDocument loaded;
    const StoreResult result = LoadWzdx(loaded, path);
    ASSERT_TRUE(result) << result.error;
    ExpectSameRecords(saved, loaded);
    EXPECT_EQ(loaded.Config.client, "Another client");
    EXPECT_EQ(loaded.Config.Me, saved.Config.Me);
}

// A -wal file beside a file not kept in WAL mode (copied there, or left when the file was
// replaced by other means) is not the file's own: it is never laid over it.
TEST_F(WzdxStoreTest, AWriteAheadLogBesideAFileNotKeptInWalModeIsNotRead)
{
    const auto other = dir_ / "other.wzdx";
    {
        LogDocument log;
        FillLog(log, Instrument::Recorder6250);
        ASSERT_TRUE(SaveWzdx(log, other));
    }
    Alter(other, "PRAGMA journal_mode = WAL");
    testsupport::LeaveWriteAheadLog(other, "UPDATE header_fields SET value = 77 WHERE name = 'Me'");
    const auto path = SavedLog();
    std::filesystem::copy_file(other.string() + "-wal", path.string() + "-wal");
    LogDocument saved;
    FillLog(saved, Instrument::Recorder6250);
    LogDocument loaded;
    const StoreResult result = LoadWzdx(loaded, path);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(loaded.Config.Me, saved.Config.Me);
    ExpectSameRecords(saved, loaded);
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-shm"));
}

TEST_F(WzdxStoreTest, ScreenCountAboveSixteenBitsIsRefused)
{
    LogDocument log;
    log.Screens.resize(65536);
    for (auto& screen : log.Screens)
        screen = std::make_unique<MapaDeBits>();
    const StoreResult result = SaveWzdx(log, dir_ / "screens.wzdx");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("65535"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "screens.wzdx"));
}

TEST_F(WzdxStoreTest, SavedFileHasThePermissionsOfTheFileItReplaces)
{
    using std::filesystem::perms;
    const mode_t previous = ::umask(022);
    LogDocument log;
    const auto path = dir_ / "perms.wzdx";
    ASSERT_TRUE(SaveWzdx(log, path));
    EXPECT_EQ(std::filesystem::status(path).permissions(),
        perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read);
    ASSERT_TRUE(SaveWzdx(log, path));
    EXPECT_EQ(std::filesystem::status(path).permissions(),
        perms::owner_read | perms::owner_write | perms::group_read);
    ::umask(previous);
}

TEST_F(WzdxStoreTest, CountSetPastItsCapacityIsSavedAtTheCapacity)
{
    const auto path = dir_ / "overcounted.wzdx";
    LogDocument saved;
    auto* record = static_cast<Medida*>(Filled('M', 45000, 1));
    record->statusFlags.resize(record->statusFlags.capacity() + 12);
    saved.Records.Add(RecordPtr(record));
    ASSERT_TRUE(SaveWzdx(saved, path));

    LogDocument loaded;
    ASSERT_TRUE(LoadWzdx(loaded, path));
    ASSERT_EQ(loaded.Records.Count(), 1u);
    const auto& copy = *static_cast<const Medida*>(loaded.Records.Get(0));
    EXPECT_EQ(copy.statusFlags.size(), copy.statusFlags.capacity());
    EXPECT_EQ(copy.statusFlags[2], record->statusFlags[2]);
}

// A transient keeps the samples of the channels it recorded, and only those: a log of them saved
// as wzdx takes about the room of its wzd. A file of the first layout, which gave every channel
// a recorded transient did not have its full capacity of zeros, still opens with every sample.
TEST_F(WzdxStoreTest, TransientsTakeTheRoomOfTheirSamplesAndFilesOfTheFirstLayoutStillOpen)
{
    LogDocument saved;
    saved.Config.instrumentType = Instrument::Logger6280;
    for (std::uint32_t i = 0; i < 500; ++i) {
        auto* t = new Transitorio();
        t->time = 45000 + i / 1440.0;
        t->channelMask = i % 2 ? 0x07 : 0x90; // three voltages, or the neutral and one current
        t->sampleCount = 64;
        for (unsigned c = 0; c < 8; ++c) {
            if (!((t->channelMask >> c) & 1U))
                continue;
            t->samples[c].resize(64);
            // The first record's neutral recorded nothing but zeros: they are samples too.
            for (std::uint32_t k = 0; k < 64 && (i > 0 || c != 7); ++k)
                t->samples[c][k] = float(k * 7 + i + c) - 300.0f;
        }
        saved.Records.Add(RecordPtr(t));
    }
    const auto wzd = dir_ / "transients.wzd";
    const auto path = dir_ / "transients.wzdx";
    ASSERT_TRUE(logfile::SaveWzdFile(wzd, saved));
    ASSERT_TRUE(SaveWzdx(saved, path));
    EXPECT_LT(std::filesystem::file_size(path), 2 * std::filesystem::file_size(wzd));
    LogDocument loaded;
    ASSERT_TRUE(LoadWzdx(loaded, path));
    ExpectSameRecords(saved, loaded);
    EXPECT_EQ(static_cast<const Transitorio*>(loaded.Records.Get(0))->samples[7].size(), 64u);

    // The first layout, as its writer gave it: absent channels at their full count.
    {
        WzdxDatabase db(path, WzdxDatabase::Mode::Create);
        WzdxStatement update(db, "UPDATE records SET body = ? WHERE position = ?");
        for (std::int64_t position : { 0, 1, 499 }) {
            Transitorio everyChannel(*static_cast<const Transitorio*>(
                saved.Records.Get(static_cast<std::uint32_t>(position))));
            everyChannel.channelMask = 0xFF;
            std::vector<std::uint8_t> body;
            wzdx::BodyWriter writer(body, wzdx::ColumnFields);
            visitFields(std::as_const(everyChannel), writer);
            // At least five absent channels, each of a capacity of zeros.
            ASSERT_GT(body.size(), 5 * Transitorio::MaxSamples * sizeof(float));
            update.Bind(1, std::span<const std::uint8_t>(body));
            update.Bind(2, position);
            update.Step();
            update.Reset();
        }
    }
    LogDocument old;
    ASSERT_TRUE(LoadWzdx(old, path));
    ExpectSameRecords(saved, old);
}
