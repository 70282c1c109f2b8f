#pragma once
// Which columns the records of each kind fill: the export column of the kind's row, a few
// shapes chosen by the record's layout. Kinds without cells add nothing.
#include "export/core/ExportParameter.h"
#include "model/KindColumns.h"

#include <cstdint>

namespace exportcore {

using ExportKind = ::ExportCells;

// The cells of a kind tag; first == ParamCount for kinds without cells.
const ExportKind& ExportKindOf(std::uint8_t tag);

// The kinds whose records become event rows in the events-only export: those whose layout
// keeps event cells.
bool IsExportEventKind(std::uint8_t tag);

} // namespace exportcore
