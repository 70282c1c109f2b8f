#include "logfile/WzdxSqlite.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace {

constexpr char kDatabaseMagic[] = "SQLite format 3"; // with its zero byte: 16 bytes
constexpr std::size_t kWriteVersionAt = 18;
constexpr std::size_t kUserVersionAt = 60;
constexpr std::size_t kApplicationIdAt = 68;
constexpr unsigned char kWalVersion = 2;

std::int64_t bigEndianWord(const std::array<unsigned char, DatabaseHeader::Size>& b, std::size_t at)
{
    return std::int64_t(b[at]) << 24 | std::int64_t(b[at + 1]) << 16 |
        std::int64_t(b[at + 2]) << 8 | std::int64_t(b[at + 3]);
}

// A URI that names the file as it is: characters of a URI's syntax are escaped.
std::string immutableUri(const std::filesystem::path& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0x0F];
        }
    }
    return uri + "?immutable=1";
}

// The -shm file readers of a WAL file with a log of its own share. A read-only connection
// makes it when it is missing and cannot remove it; the last reader of this process removes it
// when this process made it and no other process uses it.
class SharedMemoryFiles {
public:
    static SharedMemoryFiles& instance()
    {
        static SharedMemoryFiles files;
        return files;
    }

    // `shmBefore`: the -shm file was there before the connection opened.
    void opened(const std::string& database, bool shmBefore)
    {
        const std::lock_guard lock(mutex_);
        Readers& readers = readers_[database];
        if (readers.count++ == 0)
            readers.madeHere = !shmBefore;
    }

    // After the connection has closed.
    void closed(const std::string& database)
    {
        const std::lock_guard lock(mutex_);
        const auto found = readers_.find(database);
        if (found == readers_.end() || --found->second.count > 0)
            return;
        const bool madeHere = found->second.madeHere;
        readers_.erase(found);
        if (madeHere)
            removeUnused(database + "-shm");
    }

private:
    struct Readers {
        int count = 0;
        bool madeHere = false;
    };

    // Every connection to the file holds a read lock on one byte of it while it is open;
    // the write lock taken here fails while any does, in this process or another. Being
    // the file's description's own, it does not disturb locks this process may hold.
    static void removeUnused(const std::string& shm)
    {
        constexpr off_t kInUseByte = 128; // the unix VFS's "dead man switch"
        const int fd = ::open(shm.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return;
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kInUseByte;
        lock.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            ::unlink(shm.c_str());
        ::close(fd);
    }

    std::mutex mutex_;
    std::map<std::string, Readers> readers_; // by the database's absolute path
};

} // namespace

bool DatabaseHeader::IsDatabase() const
{
    return std::memcmp(bytes.data(), kDatabaseMagic, sizeof kDatabaseMagic) == 0;
}

bool DatabaseHeader::WriteAheadLog() const
{
    return bytes[kWriteVersionAt] == kWalVersion;
}

std::int64_t DatabaseHeader::UserVersion() const
{
    return bigEndianWord(bytes, kUserVersionAt);
}

std::int64_t DatabaseHeader::ApplicationId() const
{
    return bigEndianWord(bytes, kApplicationIdAt);
}

std::optional<DatabaseHeader> ReadDatabaseHeader(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    DatabaseHeader header;
    if (!file.read(reinterpret_cast<char*>(header.bytes.data()), DatabaseHeader::Size))
        return std::nullopt;
    return header;
}

WzdxDatabase::WzdxDatabase(const std::filesystem::path& path, Mode mode)
{
    int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path.string();
    // A reader of a WAL-mode file makes its -wal and -shm files and, being read-only, cannot
    // remove them. Without a -wal file of its own the file holds every change already, and
    // read as unchanging it needs neither. The program's saves replace a file by a rename,
    // so the file this connection reads does not change under it.
    // A -wal file beside a file not kept in WAL mode belongs to another file, one this file
    // replaced: laid over this one it would damage it, so this file too is read as it stands.
    // An unfinished change's journal still makes the file refused.
    std::error_code ignored;
    bool sharesMemory = false;
    bool shmBefore = false;
    if (mode == Mode::ReadOnly) {
        const std::optional<DatabaseHeader> header = ReadDatabaseHeader(path);
        if (header && header->IsDatabase()) {
            const bool walBeside = std::filesystem::exists(name + "-wal", ignored);
            if (header->WriteAheadLog() && walBeside) {
                sharesMemory = true;
                shmBefore = std::filesystem::exists(name + "-shm", ignored);
            } else if (header->WriteAheadLog() ||
                (walBeside && !std::filesystem::exists(name + "-journal", ignored))) {
                name = immutableUri(path);
                flags |= SQLITE_OPEN_URI;
            }
        }
    }
    // No other connection shares it: the program keeps one per file.
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const int systemError = SystemError();
        sqlite3_close(db_);
        db_ = nullptr;
        throw WzdxError(message, systemError);
    }
    if (sharesMemory) {
        sharedMemoryOf_ = std::filesystem::absolute(path, ignored).string();
        SharedMemoryFiles::instance().opened(sharedMemoryOf_, shmBefore);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A file may come from anywhere: its schema gets no say over functions it calls or the
    // file's own internals.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

WzdxDatabase::~WzdxDatabase()
{
    sqlite3_close_v2(db_);
    if (!sharedMemoryOf_.empty())
        SharedMemoryFiles::instance().closed(sharedMemoryOf_);
}

void WzdxDatabase::Fail(const std::string& what) const
{
    throw WzdxError(what + ": " + (db_ ? sqlite3_errmsg(db_) : "database closed"), SystemError());
}

int WzdxDatabase::SystemError() const
{
    if (!db_)
        return 0;
    // Only a failure of the file itself has one; the error number of an earlier call would
    // mislead. A failed write leaves its number with the file, not always with the connection.
    const auto fileError = [this] {
        int error = sqlite3_system_errno(db_);
        if (error == 0)
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
        return error;
    };
    switch (sqlite3_errcode(db_) & 0xff) {
    case SQLITE_FULL:
        return ENOSPC;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return fileError() != 0 ? fileError() : EROFS;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return fileError();
    default:
        return 0;
    }
}

void WzdxDatabase::Execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw WzdxError(message, SystemError());
    }
}

std::int64_t WzdxDatabase::QueryInteger(const char* sql)
{
    WzdxStatement query(*this, sql);
    if (!query.Step())
        throw WzdxError(std::string("no result: ") + sql);
    return query.Integer(0);
}

void WzdxDatabase::Close()
{
    if (db_ && sqlite3_close(db_) != SQLITE_OK)
        Fail("close");
    db_ = nullptr;
    if (!sharedMemoryOf_.empty())
        SharedMemoryFiles::instance().closed(std::exchange(sharedMemoryOf_, {}));
}

WzdxStatement::WzdxStatement(WzdxDatabase& db, const char* sql) : db_(db)
{
    if (sqlite3_prepare_v3(db.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
        SQLITE_OK)
        db.Fail("prepare");
}

WzdxStatement::~WzdxStatement()
{
    sqlite3_finalize(statement_);
}

void WzdxStatement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK)
        db_.Fail("bind");
}

void WzdxStatement::Bind(int index, double value)
{
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK)
        db_.Fail("bind");
}

void WzdxStatement::Bind(int index, std::span<const std::uint8_t> bytes)
{
    // An empty body is stored as an empty blob, never as NULL.
    static const std::uint8_t none = 0;
    const void* data = bytes.empty() ? &none : bytes.data();
    if (sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_STATIC) != SQLITE_OK)
        db_.Fail("bind");
}

bool WzdxStatement::Step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_.Fail("step");
}

void WzdxStatement::Reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t WzdxStatement::Integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double WzdxStatement::Real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

bool WzdxStatement::IsNumber(int column) const
{
    const int type = sqlite3_column_type(statement_, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

std::span<const std::uint8_t> WzdxStatement::Blob(int column) const
{
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (!data || size <= 0)
        return {};
    return { static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size) };
}
