#include "logview/PageTabs.h"

#include "logview/PageTable.h"
#include "model/KindFacts.h"

#include <algorithm>

bool AnyCounted(const RecordCountArray& counts, std::initializer_list<Counter> counters)
{
    return std::any_of(counters.begin(), counters.end(), [&](Counter c) { return counts[c] > 0; });
}

std::int64_t CountOfMark(const RecordCountArray& counts, EventMark mark)
{
    std::array<bool, CounterSlots> seen {};
    std::int64_t total = 0;
    for (std::uint8_t tag : KindsMarked(mark)) {
        const int counter = FactsOf(tag).counters().all;
        if (counter < 0 || seen[std::size_t(counter)])
            continue;
        seen[std::size_t(counter)] = true;
        total += counts[std::size_t(counter)];
    }
    return total;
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
