#include "export/core/ExportKinds.h"

#include "model/KindFacts.h"
#include "model/Records.h"

namespace exportcore {

const ExportKind& ExportKindOf(std::uint8_t tag)
{
    return FactsOf(tag).exportCells;
}

bool IsExportEventKind(std::uint8_t tag)
{
    return tag == Dip::KindTag || tag == Swell::KindTag || tag == Interrupcion::KindTag ||
        tag == VRT::KindTag || tag == Transitorio::KindTag || tag == SinMedidas::KindTag;
}

} // namespace exportcore
