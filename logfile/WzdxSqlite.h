#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Thin owners of an SQLite connection and a prepared statement for the wzdx store. Every
// failure throws WzdxError with SQLite's own message, so a damaged file ends the operation
// with a readable reason.

class WzdxError : public std::runtime_error {
public:
    // `systemError`: the error number of the system call that failed, when one did.
    explicit WzdxError(const std::string& what, int systemError = 0)
        : std::runtime_error(what), systemError_(systemError)
    {
    }
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// The first bytes of a database file: its format, its journal mode, its application and its
// layout version. Offsets of the fields are those of the file format.
struct DatabaseHeader {
    static constexpr std::size_t Size = 100;
    std::array<unsigned char, Size> bytes {};

    bool IsDatabase() const; // starts "SQLite format 3"
    bool WriteAheadLog() const; // kept in WAL mode
    std::int64_t UserVersion() const;
    std::int64_t ApplicationId() const;
};
// None when the file is shorter than a header or cannot be read.
std::optional<DatabaseHeader> ReadDatabaseHeader(const std::filesystem::path& path);

class WzdxDatabase {
public:
    // ReadOnly leaves nothing beside the file: a file kept in WAL mode with no log of its own
    // is read as it stands, without the -wal and -shm files a reader would otherwise make;
    // one with its log is read with it, and the -shm file its readers made goes with them. A
    // -wal file beside a file not kept in WAL mode is another file's and is never read.
    enum class Mode { ReadOnly, Create };

    WzdxDatabase(const std::filesystem::path& path, Mode mode);
    ~WzdxDatabase();
    WzdxDatabase(const WzdxDatabase&) = delete;
    WzdxDatabase& operator=(const WzdxDatabase&) = delete;

    void Execute(const char* sql);
    // The integer of a query of one row and one column (a pragma, a count).
    std::int64_t QueryInteger(const char* sql);
    // Closes now, reporting an error a deferred write may still raise.
    void Close();

    sqlite3* Handle() const { return db_; }
    [[noreturn]] void Fail(const std::string& what) const;
    // The error number behind the last failure (ENOSPC for a full disk), or 0.
    int SystemError() const;

private:
    sqlite3* db_ = nullptr;
    std::string sharedMemoryOf_; // the file, when it is read with its -wal file
};

class WzdxStatement {
public:
    WzdxStatement(WzdxDatabase& db, const char* sql);
    ~WzdxStatement();
    WzdxStatement(const WzdxStatement&) = delete;
    WzdxStatement& operator=(const WzdxStatement&) = delete;

    // Parameters count from 1, columns from 0.
    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    // The bytes must stay valid until the next Step or Reset.
    void Bind(int index, std::span<const std::uint8_t> bytes);

    // True while a row is available; false when done.
    bool Step();
    void Reset();

    std::int64_t Integer(int column) const;
    double Real(int column) const;
    // False for NULL, text or a blob, which Real would read as some number.
    bool IsNumber(int column) const;
    std::span<const std::uint8_t> Blob(int column) const;

private:
    WzdxDatabase& db_;
    sqlite3_stmt* statement_ = nullptr;
};
