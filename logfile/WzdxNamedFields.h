#pragma once
// The header fields beyond the flat header layout (qz::Configuration::visitNamed), one row
// each in a table of their own: readers of the first layout pass the table by, and a file
// without it, or without a row, leaves those fields as they were.
#include <string>

class WzdxDatabase;
namespace qz {
struct Configuration;
}

namespace wzdx {

inline constexpr const char* NamedFieldsTable = "header_fields";

// The statement that makes the table in a new file.
std::string NamedFieldsSchema();
void WriteNamedFields(WzdxDatabase& db, const qz::Configuration& header);
// Throws WzdxError for a row whose value does not fit its field.
void ReadNamedFields(WzdxDatabase& db, qz::Configuration& header);

} // namespace wzdx
