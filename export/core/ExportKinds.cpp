/*
 * Answers questions about a record's kind tag by looking up the model's per-kind fact rows.
 */
#include "export/core/ExportKinds.h"

#include "model/KindFacts.h"

namespace exportcore {

const ExportKind& ExportKindOf(std::uint8_t tag)
{
    return FactsOf(tag).exportCells;
}

bool IsExportEventKind(std::uint8_t tag)
{
    return LayoutFactsOf(tag).events != EventAccess::None;
}

} // namespace exportcore
