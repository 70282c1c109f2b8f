#include "logfile/WzdxStore.h"

#include "logfile/FileAccess.h"
#include "logfile/ImpossibleTime.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdxCodec.h"
#include "logfile/WzdxNamedFields.h"
#include "logfile/WzdxSchema.h"
#include "model/QzConfiguration.h"
#include "model/RecordArena.h"
#include "model/RecordKinds.h"
#include "model/TimeWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* insertRecordSql =
    "INSERT INTO records (position, time, kind, channels, body) VALUES (?, ?, ?, ?, ?)";
constexpr const char* insertScreenSql =
    "INSERT INTO screens (position, time, kind, channels, body) VALUES (?, ?, ?, ?, ?)";
constexpr const char* selectRecordsSql =
    "SELECT position, time, kind, channels, body FROM records ORDER BY position";
constexpr const char* selectScreensSql =
    "SELECT position, time, kind, channels, body FROM screens ORDER BY position";
constexpr const char* fetchRecordSql =
    "SELECT position, time, kind, channels, body FROM records WHERE position = ?";

// A record's body through its class's field visitor; false for a tag without a class.
bool EncodeBody(const Base& record, std::vector<std::uint8_t>& body)
{
    body.clear();
    return withRecordType(record.kindTag, [&]<class T>() {
        wzdx::BodyWriter writer(body, wzdx::ColumnFields);
        visitFields(static_cast<const T&>(record), writer);
        return true;
    });
}

void InsertRow(WzdxStatement& insert, std::int64_t position, const Base& record,
    std::vector<std::uint8_t>& body)
{
    if (!EncodeBody(record, body))
        throw WzdxError("record of unknown kind " + std::to_string(record.kindTag));
    // The loader would refuse the whole file for it.
    if (!logfile::wzd::isStorableTime(record.kindTag, record.time))
        throw SaveFailedError(SaveProblem::ImpossibleTime, {});
    insert.Bind(1, position);
    insert.Bind(2, record.time);
    insert.Bind(3, std::int64_t { record.kindTag });
    insert.Bind(4, std::int64_t { record.channelMask });
    insert.Bind(5, std::span<const std::uint8_t>(body));
    insert.Step();
    insert.Reset();
}

// The record of the current row of a (position, time, kind, channels, body) query; placed in
// the arena when there is one. `entry` says whether the table holds records or screens.
RecordPtr DecodeRow(const WzdxStatement& row, std::int64_t expectedPosition, RecordArena* arena,
    logfile::TimedEntry entry = logfile::TimedEntry::Record)
{
    const std::int64_t position = row.Integer(0);
    const std::int64_t kind = row.Integer(2);
    const std::int64_t channels = row.Integer(3);
    if (position != expectedPosition)
        throw WzdxError("record " + std::to_string(expectedPosition) + " is missing");
    if (kind < 0 || kind > 255 || channels < 0 || channels > 255)
        throw WzdxError("damaged record " + std::to_string(position));
    RecordPtr record = arena ? arena->Make(static_cast<std::uint8_t>(kind))
                             : MakeRecord(static_cast<std::uint8_t>(kind));
    if (!record)
        throw WzdxError("record of unknown kind " + std::to_string(kind));
    withRecordType(record->kindTag, [&]<class T>() {
        wzdx::BodyReader reader(row.Blob(4), wzdx::ColumnFields);
        visitFields(static_cast<T&>(*record), reader);
        reader.Finish();
    });
    record->time = row.Real(1);
    const auto number = static_cast<std::uint64_t>(position) + 1;
    if (!row.IsNumber(1))
        throw WzdxError(logfile::MissingTimeText(entry, number));
    if (!logfile::wzd::isStorableTime(record->kindTag, record->time))
        throw WzdxError(logfile::ImpossibleTimeText(entry, number, record->time));
    record->channelMask = static_cast<std::uint8_t>(channels);
    return record;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Forces a file (or folder) to disk; a rename is only as safe as what it points at.
void SyncToDisk(const std::filesystem::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        throw WzdxError("cannot open " + path.string() + " to flush it", errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        throw WzdxError("cannot flush " + path.string() + " to disk", error);
}

// A failed save for the user: why, from the system error behind it. SQLite's own words are
// for developers and stay out of it.
[[noreturn]] void RethrowAsSaveFailure(const std::filesystem::path& target)
{
    int error = 0;
    try {
        throw;
    } catch (const SaveFailedError&) {
        throw;
    } catch (const WzdxError& failure) {
        error = failure.SystemError();
    } catch (const std::filesystem::filesystem_error& failure) {
        error = failure.code().value();
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    if (error == 0)
        throw SaveFailedError(SaveProblem::Other, {});
    throw SaveFailedError(SaveProblemOf(target, error), SystemErrorText(error));
}

} // namespace

struct WzdxStore::Save {
    std::filesystem::path target;
    std::filesystem::path temporary;
    logfile::ScratchLedgerEntry ledger; // dropped with the save, finished or not
    std::unique_ptr<WzdxDatabase> db;
    std::unique_ptr<WzdxStatement> insertRecord;
    std::unique_ptr<WzdxStatement> insertScreen;
    std::vector<std::uint8_t> body;
    std::int64_t records = 0;
    std::int64_t screens = 0;
    std::int64_t expectedRecords = 0;
    std::int64_t expectedScreens = 0;
};

struct WzdxStore::Load {
    std::unique_ptr<WzdxDatabase> db;
    std::unique_ptr<WzdxStatement> records;
    std::unique_ptr<WzdxStatement> screens;
    std::int64_t nextRecord = 0;
    std::int64_t nextScreen = 0;
    bool analyserLog = false;
};

WzdxStore::WzdxStore() = default;

WzdxStore::~WzdxStore()
{
    AbortSave();
}

// ---- records of an analyser log

Base* WzdxStore::Get(std::uint32_t index)
{
    if (index >= stored_.size())
        return added_[index - stored_.size()].get();
    RecordPtr& record = stored_[index];
    if (!record) {
        struct ResetAfterwards {
            WzdxStatement& statement;
            ~ResetAfterwards() { statement.Reset(); }
        } reset { *fetch_ };
        fetch_->Bind(1, std::int64_t { index });
        if (!fetch_->Step())
            throw WzdxError("record " + std::to_string(index) + " is missing");
        record = DecodeRow(*fetch_, index, arena_);
    }
    return record.get();
}

void WzdxStore::Add(RecordPtr record)
{
    times_.push_back(record->time);
    added_.push_back(std::move(record));
}

Base* WzdxStore::Last()
{
    return Get(static_cast<std::uint32_t>(times_.size() - 1));
}

void WzdxStore::RemoveLast()
{
    // The caller owns the record from now on.
    if (!added_.empty()) {
        (void)added_.back().release();
        added_.pop_back();
    } else {
        (void)stored_.back().release();
        stored_.pop_back();
    }
    times_.pop_back();
}

// Without a transaction every fetch takes and drops the file's read lock and checks the file
// again. Saving never waits on it: a save writes a new file that replaces the log's only by
// a rename, while this connection keeps reading the file it opened.
void WzdxStore::BeginReadPass()
{
    if (readPasses_ == 0 && source_) {
        source_->Execute("BEGIN");
        readTransaction_ = true;
    }
    ++readPasses_;
}

void WzdxStore::EndReadPass() noexcept
{
    if (--readPasses_ > 0 || !readTransaction_)
        return;
    readTransaction_ = false;
    try {
        source_->Execute("COMMIT");
    } catch (const WzdxError&) {
        // Only a read was open: closing the connection would end it the same way.
    }
}

void WzdxStore::Clear()
{
    // Closing the file ends a pass's transaction with it.
    readTransaction_ = false;
    load_.reset();
    fetch_.reset();
    source_.reset();
    stored_.clear();
    added_.clear();
    times_.clear();
}

int WzdxStore::FirstIndexFrom(double t)
{
    const auto found = std::find_if(
        times_.begin(), times_.end(), [t](double time) { return TimeAtOrAfter(time, t); });
    return found == times_.end() ? 0 : static_cast<int>(found - times_.begin());
}

int WzdxStore::LastIndexUntil(double t)
{
    const auto found = std::find_if(
        times_.rbegin(), times_.rend(), [t](double time) { return TimeAtOrBefore(time, t); });
    return found == times_.rend() ? 0 : static_cast<int>(times_.rend() - found - 1);
}

// ---- saving

void WzdxStore::BeginSave(const std::filesystem::path& path, const qz::Configuration& header)
{
    AbortSave();
    auto save = std::make_unique<Save>();
    // Saving through a link replaces the file it points at, not the link. SQLite names its
    // journal after the file, even with journaling off.
    ScratchFile scratch = BeginScratchSave(path, std::strlen("-journal"));
    save->target = scratch.destination;
    if (scratch.fd < 0)
        throw SaveFailedError(
            SaveProblemOf(save->target, scratch.error), SystemErrorText(scratch.error));
    const int fd = scratch.fd;
    save->temporary = scratch.path;
    save->ledger = std::move(scratch.ledger);
    save_ = std::move(save);
    std::error_code error;
    // The log gets the permissions of the file it replaces, or those of a new file.
    const auto status = std::filesystem::status(save_->target, error);
    ::fchmod(fd,
        std::filesystem::exists(status) ? static_cast<mode_t>(status.permissions())
                                        : NewFileMode());
    ::close(fd);
    try {
        WriteHeader(header);
    } catch (...) {
        RethrowAsSaveFailure(save_->target);
    }
}

void WzdxStore::WriteHeader(const qz::Configuration& header)
{
    save_->db = std::make_unique<WzdxDatabase>(save_->temporary, WzdxDatabase::Mode::Create);
    WzdxDatabase& db = *save_->db;
    wzdx::PrepareForWriting(db);
    db.Execute("BEGIN");
    wzdx::CreateSchema(db);

    wzdx::BodyWriter writer(save_->body);
    visitFields(header, writer);
    save_->expectedRecords = header.recordCount;
    save_->expectedScreens = header.bitmapCount;
    WzdxStatement insertHeader(
        db, "INSERT INTO header (id, record_count, screen_count, body) VALUES (1, ?, ?, ?)");
    insertHeader.Bind(1, save_->expectedRecords);
    insertHeader.Bind(2, save_->expectedScreens);
    insertHeader.Bind(3, std::span<const std::uint8_t>(save_->body));
    insertHeader.Step();
    wzdx::WriteNamedFields(db, header);

    save_->insertRecord = std::make_unique<WzdxStatement>(db, insertRecordSql);
    save_->insertScreen = std::make_unique<WzdxStatement>(db, insertScreenSql);
}

void WzdxStore::SaveRecord(const Base& record)
{
    try {
        InsertRow(*save_->insertRecord, save_->records++, record, save_->body);
    } catch (...) {
        RethrowAsSaveFailure(save_->target);
    }
}

void WzdxStore::SaveBitmap(const MapaDeBits& bitmap)
{
    try {
        InsertRow(*save_->insertScreen, save_->screens++, bitmap, save_->body);
    } catch (...) {
        RethrowAsSaveFailure(save_->target);
    }
}

void WzdxStore::EndSave()
{
    try {
        Finish();
    } catch (...) {
        RethrowAsSaveFailure(save_->target);
    }
}

void WzdxStore::Finish()
{
    Save& save = *save_;
    if (save.records != save.expectedRecords || save.screens != save.expectedScreens)
        throw WzdxError("the log changed while it was saved");
    save.insertRecord.reset();
    save.insertScreen.reset();
    save.db->Execute("COMMIT");
    save.db->Close();
    SyncToDisk(save.temporary, O_RDONLY);
    std::error_code error;
    std::filesystem::rename(save.temporary, save.target, error);
    if (error)
        throw WzdxError("cannot replace " + save.target.string(), error.value());
    save.temporary.clear();
    // The journal of a change to the replaced file left unfinished would be rolled into this
    // one by the next writer, and makes every reader refuse it; the replaced file's write-ahead
    // log would be laid over this one by the next reader, and its shared memory describes it.
    for (const char* beside : { "-journal", "-wal", "-shm" })
        std::filesystem::remove(save.target.string() + beside, error);
    const std::filesystem::path folder =
        save.target.has_parent_path() ? save.target.parent_path() : ".";
    SyncToDisk(folder, O_RDONLY | O_DIRECTORY);
    save_.reset();
}

void WzdxStore::AbortSave() noexcept
{
    if (!save_)
        return;
    save_->insertRecord.reset();
    save_->insertScreen.reset();
    save_->db.reset();
    if (!save_->temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove(save_->temporary, ignored);
        // A write that failed part way (a full disk) leaves SQLite's journal beside it.
        std::filesystem::remove(save_->temporary.string() + "-journal", ignored);
    }
    save_.reset();
}

// ---- loading

void WzdxStore::BeginLoad(const std::filesystem::path& path)
{
    Clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw WzdxError("cannot open " + path.string());
    auto load = std::make_unique<Load>();
    load->db = std::make_unique<WzdxDatabase>(path, WzdxDatabase::Mode::ReadOnly);
    wzdx::CheckSchema(*load->db);
    load_ = std::move(load);
}

void WzdxStore::ReadHeader(qz::Configuration& header)
{
    WzdxDatabase& db = *load_->db;
    WzdxStatement query(db, "SELECT record_count, screen_count, body FROM header WHERE id = 1");
    if (!query.Step())
        throw WzdxError("the log has no header");
    wzdx::BodyReader reader(query.Blob(2));
    visitFields(header, reader);
    reader.Finish();
    if (wzdx::HasNamedFields(db))
        wzdx::ReadNamedFields(db, header);
    // The counts are kept twice so that a damaged header or a truncated table shows.
    if (query.Integer(0) != header.recordCount || query.Integer(1) != header.bitmapCount ||
        db.QueryInteger("SELECT count(*) FROM records") != header.recordCount ||
        db.QueryInteger("SELECT count(*) FROM screens") != header.bitmapCount)
        throw WzdxError("the record counts of the log do not agree");
    load_->analyserLog = InstrumentFromCode(header.instrumentType) == Instrument::AnalyserQ56;
    load_->records = std::make_unique<WzdxStatement>(db, selectRecordsSql);
    load_->screens = std::make_unique<WzdxStatement>(db, selectScreensSql);
    if (load_->analyserLog)
        times_.reserve(header.recordCount);
}

RecordPtr WzdxStore::NextRecord()
{
    Load& load = *load_;
    if (!load.records->Step())
        throw WzdxError("the log ends before its last record");
    // An analyser log's records are only indexed now and fetched again on use: the heap
    // hands the same block back each time, where the arena would keep every one.
    RecordPtr record =
        DecodeRow(*load.records, load.nextRecord++, load.analyserLog ? nullptr : arena_);
    if (load.analyserLog)
        times_.push_back(record->time);
    return record;
}

std::unique_ptr<MapaDeBits> WzdxStore::NextBitmap()
{
    Load& load = *load_;
    if (!load.screens->Step())
        throw WzdxError("the log ends before its last screen");
    if (load.screens->Integer(2) != MapaDeBits::KindTag)
        throw WzdxError("damaged screen " + std::to_string(load.nextScreen));
    RecordPtr record =
        DecodeRow(*load.screens, load.nextScreen++, nullptr, logfile::TimedEntry::Screen);
    return std::unique_ptr<MapaDeBits>(static_cast<MapaDeBits*>(record.release()));
}

void WzdxStore::EndLoad()
{
    load_->records.reset();
    load_->screens.reset();
    if (load_->analyserLog) {
        // The records stay in the file; each is read when first asked for.
        stored_.resize(times_.size());
        source_ = std::move(load_->db);
        fetch_ = std::make_unique<WzdxStatement>(*source_, fetchRecordSql);
    }
    load_.reset();
}
