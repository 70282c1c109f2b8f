/*
 * Lays out the SQLite tables of a new wzdx file and checks those of an existing one. The write
 * settings must come before the tables, because a page size takes effect only while the database
 * is still empty. A reader's check goes from application id to version to tables; the named
 * fields' table has a check of its own because it may rightly be absent.
 */
#include "logfile/WzdxSchema.h"

#include "logfile/WzdxNamedFields.h"
#include "logfile/WzdxSqlite.h"

#include <string>

namespace wzdx {

void PrepareForWriting(WzdxDatabase& db)
{
    // 16 KiB pages: a large log loads faster than with small pages, an empty one stays 64 KiB.
    db.Execute("PRAGMA page_size = 16384;"
               "PRAGMA journal_mode = OFF;"
               "PRAGMA synchronous = OFF;"
               "PRAGMA locking_mode = EXCLUSIVE;"
               "PRAGMA cache_size = -16384;");
}

void CreateSchema(WzdxDatabase& db)
{
    // Both numbers land in the database header, where they can be read without opening the file
    // through SQLite.
    db.Execute(("PRAGMA application_id = " + std::to_string(ApplicationId) +
        ";"
        "PRAGMA user_version = " +
        std::to_string(SchemaVersion) + ";")
                   .c_str());
    // The primary key together with the check on id limits the header to one row.
    db.Execute("CREATE TABLE header ("
               "  id INTEGER PRIMARY KEY CHECK (id = 1),"
               "  record_count INTEGER NOT NULL,"
               "  screen_count INTEGER NOT NULL,"
               "  body BLOB NOT NULL);"
               "CREATE TABLE records ("
               "  position INTEGER PRIMARY KEY,"
               "  time REAL NOT NULL,"
               "  kind INTEGER NOT NULL,"
               "  channels INTEGER NOT NULL,"
               "  body BLOB NOT NULL);"
               "CREATE TABLE screens ("
               "  position INTEGER PRIMARY KEY,"
               "  time REAL NOT NULL,"
               "  kind INTEGER NOT NULL,"
               "  channels INTEGER NOT NULL,"
               "  body BLOB NOT NULL);");
    db.Execute(NamedFieldsSchema().c_str());
}

bool HasNamedFields(WzdxDatabase& db)
{
    // Without a type filter, a view of this name is found too and fails the stricter count below,
    // rather than passing for a first-layout file.
    const std::string kinds = std::string("SELECT count(*) FROM sqlite_schema WHERE name = '") +
        NamedFieldsTable + "'";
    if (db.QueryInteger(kinds.c_str()) == 0)
        return false; // a file of the first layout
    if (db.QueryInteger((kinds + " AND type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%'").c_str()) !=
        1)
        throw WzdxError("the tables of the log are damaged");
    return true;
}

void CheckSchema(WzdxDatabase& db)
{
    if (db.QueryInteger("PRAGMA application_id") != ApplicationId)
        throw WzdxError("not a wzdx log file");
    const std::int64_t version = db.QueryInteger("PRAGMA user_version");
    // The match is exact: 2 is refused, and so is 0, which SQLite reports when no version was set.
    if (version != SchemaVersion)
        throw WzdxError("wzdx layout version " + std::to_string(version) + " is not supported");
    // Only plain tables are read: a view or virtual table in their place could compute rows
    // without end.
    if (db.QueryInteger("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                        "('header', 'records', 'screens') AND sql NOT LIKE 'CREATE VIRTUAL%'") != 3)
        throw WzdxError("the tables of the log are damaged");
}

} // namespace wzdx
