#pragma once
// Which columns the records of each kind fill: one row per kind tag, a few shapes chosen by
// the record's layout. Kinds without a row add nothing.
#include "export/core/ExportParameter.h"

#include <cstdint>

namespace exportcore {

struct ExportKind {
    Param first = ParamCount; // voltage channels, or the only parameter
    Param second = ParamCount; // current channels, or the phase angles of a spectrum
    std::int8_t powerMode = -1; // written only in this power mode; -1 always
    bool noMarks = false; // status cells without marks
};

// The row of a kind tag; an ExportKind with first == ParamCount for kinds without cells.
const ExportKind& ExportKindOf(std::uint8_t tag);

// The kinds whose records become event rows in the events-only export.
bool IsExportEventKind(std::uint8_t tag);

} // namespace exportcore
