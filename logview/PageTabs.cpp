#include "logview/PageTabs.h"

#include "logview/PageTable.h"

#include <algorithm>

bool AnyCounted(const RecordCountArray& counts, std::initializer_list<Counter> counters)
{
    return std::any_of(counters.begin(), counters.end(), [&](Counter c) { return counts[c] > 0; });
}

bool AnyLoss(const RecordCountArray& counts)
{
    return std::any_of(LossModes.begin(), LossModes.end(), [&](const auto& mode) {
        return std::any_of(mode.begin(), mode.end(), [&](Counter c) { return counts[c] > 0; });
    });
}

bool HasVoltsAmps(const RecordCountArray& counts)
{
    return AnyCounted(counts,
        { CountMedidaV, CountMedidaA, CountMedidaHalfCycleV, CountMedidaHalfCycleA,
            CountMedidaPeakV, CountMedidaPeakA, CountMedidaCrestFactorV, CountMedidaCrestFactorA,
            CountMedidaFundV, CountMedidaFundA, CountRMSVoltPhN, CountRMSVoltPhPh, CountRMSCurrent,
            CountMedidaPhiV, CountMedidaPhiA, CountVoltTol, CountVoltMod, CountVin, CountVout,
            CountAin, CountAout });
}

TabChoices DecideTabs(const TabInputs& in)
{
    TabChoices tabs {};
    for (std::size_t p = 0; p < tabs.size(); ++p)
        if (const TabRule rule = Pages[p].tab)
            tabs[p] = rule(in);
    return tabs;
}
