#pragma once

#include <cstdint>

class WzdxDatabase;

// The tables of a wzdx file (an SQLite 3 database):
//   header  (one row)  record and screen counts and the header body
//   records            position, time, kind tag, channel mask and the record body
//   screens            the same for the screen bitmaps
//   header_fields      header fields beyond the header body, by name (WzdxNamedFields.h);
//                      files written before it lack the table
// Bodies are WzdxCodec layouts. A file is recognised by its application id; its schema
// version says which layout it holds.
namespace wzdx {

inline constexpr std::int64_t ApplicationId = 0x575A4458; // "WZDX"
inline constexpr std::int64_t SchemaVersion = 1;

// Settings for a file that is written once, start to end, by one connection: it is a fresh
// temporary file until it is complete, so it needs no journal.
void PrepareForWriting(WzdxDatabase& db);
void CreateSchema(WzdxDatabase& db);
// Throws WzdxError unless the file is a wzdx file of a version this program reads.
void CheckSchema(WzdxDatabase& db);
// Whether the file holds the named header fields; throws WzdxError when their table is
// something other than a plain table.
bool HasNamedFields(WzdxDatabase& db);

} // namespace wzdx
