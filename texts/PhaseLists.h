#pragma once
// The phase-name lists of the text table ("FasesEU", "CorrientesUS", ...) by what they name and
// by a log's naming byte ('E' for the L1/L2/L3 names, any other for A/B/C).
#include <string_view>

namespace texts {

enum class PhaseList {
    Voltages, // FasesEU / FasesUS
    DeltaVoltages, // FasesEU_Delta / FasesUS_Delta
    Currents, // CorrientesEU / CorrientesUS
};

constexpr std::string_view phaseListName(PhaseList list, char naming)
{
    const bool eu = naming == 'E';
    switch (list) {
    case PhaseList::DeltaVoltages:
        return eu ? "FasesEU_Delta" : "FasesUS_Delta";
    case PhaseList::Currents:
        return eu ? "CorrientesEU" : "CorrientesUS";
    case PhaseList::Voltages:
        break;
    }
    return eu ? "FasesEU" : "FasesUS";
}

// Every phase-name list, voltages first.
inline constexpr std::string_view kPhaseListNames[] = { "FasesEU", "FasesUS", "FasesEU_Delta",
    "FasesUS_Delta", "CorrientesEU", "CorrientesUS" };

} // namespace texts
