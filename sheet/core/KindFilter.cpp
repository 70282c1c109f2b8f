#include "sheet/core/KindFilter.h"

#include "model/RecordList.h"

namespace sheet {

bool HiddenByRule(std::uint8_t kind, Instrument instrument, int powerMode)
{
    switch (kind) {
    case 48:
    case 55:
    case 65:
    case 97:
    case 98:
    case 105:
    case 66:
    case 82:
    case 92:
    case 93:
    case 94:
    case 95:
    case 102:
    case 103:
    case 106:
    case 108:
    case 112:
        return true;
    case 7:
    case 10:
    case 49:
    case 50:
    case 51:
    case 67:
    case 86:
        return instrument == Instrument::AnalyserQ56 && (powerMode == 1 || powerMode == 2);
    case 9:
    case 135:
    case 136:
    case 137:
    case 138:
    case 139:
    case 140:
        return powerMode != 2;
    default:
        return false;
    }
}

bool TipoDosFilas(std::uint8_t kind)
{
    switch (kind) {
    case 3:
    case 71:
    case 72:
    case 74:
    case 77:
    case 81:
    case 100:
    case 113:
    case 114:
    case 115:
    case 123:
        return true;
    default:
        return false;
    }
}

bool KindFilter::TipoOculto(std::uint8_t kind, bool useFilter) const
{
    if (HiddenByRule(kind, instrument_, powerMode_))
        return true;
    if (!useFilter)
        return false;
    return !map_[kind];
}

void KindFilter::buildOnce(const qz::vector& records) const
{
    if (!map_.empty())
        return;
    for (const auto& [kind, count] : records.CountsByKind())
        if (count != 0 && !TipoOculto(kind, false))
            map_[kind] = true;
}

std::int64_t KindFilter::rowTotal(const qz::vector& records) const
{
    std::int64_t total = 0;
    for (const auto& [kind, shown] : map_)
        if (shown)
            total += std::int64_t(records.CountOfKind(kind)) * RowsOfKind(kind);
    return total;
}

void KindFilter::shownTable(bool (&shown)[256]) const
{
    for (int kind = 0; kind < 256; ++kind) {
        const auto tag = static_cast<std::uint8_t>(kind);
        if (HiddenByRule(tag, instrument_, powerMode_)) {
            shown[kind] = false;
            continue;
        }
        const auto it = map_.find(tag);
        shown[kind] = it != map_.end() && it->second;
    }
}

} // namespace sheet
