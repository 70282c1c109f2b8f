#include "sheet/core/KindFilter.h"

#include "model/RecordKinds.h"
#include "model/RecordList.h"

namespace sheet {

bool HiddenByRule(std::uint8_t kind, Instrument instrument, int powerMode)
{
    switch (kind) {
    case InrushCurrent::KindTag:
    case Waveform::KindTag:
    case Espectro::KindTag:
    case EspectroW::KindTag:
    case EspectroF::KindTag:
    case InterEspectro::KindTag:
    case MapaDeBits::KindTag:
    case PerfilRMS::KindTag:
    case VHarm::KindTag:
    case AHarm::KindTag:
    case WHarm::KindTag:
    case EventoVelka::KindTag:
    case InterVHarm::KindTag:
    case InterAHarm::KindTag:
    case SinMedidas::KindTag:
    case Info::KindTag:
    case InterWHarm::KindTag:
        return true;
    case WFund::KindTag:
    case VAPos::KindTag:
    case FactorPotencia::KindTag:
    case DFactorPotencia::KindTag:
    case CosenoPhi::KindTag:
    case PAparente::KindTag:
    case PReactiva::KindTag:
        return instrument == Instrument::AnalyserQ56 && (powerMode == 1 || powerMode == 2);
    case WFundIEEE::KindTag:
    case VAFullIEEE::KindTag:
    case VAFundIEEE::KindTag:
    case VARFundIEEE::KindTag:
    case PF_IEEE::KindTag:
    case DPF_IEEE::KindTag:
    case CosPhi_IEEE::KindTag:
        return powerMode != 2;
    default:
        return false;
    }
}

bool TipoDosFilas(std::uint8_t kind)
{
    switch (kind) {
    case MedidaPhi::KindTag:
    case MedidaHalfCycle::KindTag:
    case THD::KindTag:
    case MedidaCrestFactor::KindTag:
    case Medida::KindTag:
    case MedidaPeak::KindTag:
    case MedidaFund::KindTag:
    case THD_GF::KindTag:
    case THD_GR::KindTag:
    case THD_SF::KindTag:
    case THD_SR::KindTag:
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
