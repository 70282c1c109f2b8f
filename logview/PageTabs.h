#pragma once
// Which page tabs a freshly read log shows, decided from what its records hold.
#include "logview/PageTable.h"
#include "logview/RecordCounters.h"
#include "model/Instrument.h"

#include <array>
#include <cstdint>
#include <initializer_list>

// The ten load-unbalance classes and the 24 loss and cost classes recur in several rules.
inline constexpr std::initializer_list<Counter> LoadUnbalanceCounters { CountActLoadUnbalance,
    CountActLoadUnbalancePhase, CountReactLoadUnbalance, CountReactLoadUnbalancePhase,
    CountInducLoadUnbalance, CountInducLoadUnbalancePhase, CountCapacLoadUnbalance,
    CountCapacLoadUnbalancePhase, CountTotalLoadUnbalance, CountTotalLoadUnbalancePhase };

inline constexpr std::array<std::array<Counter, 6>, 4> LossModes { {
    { CountLossActive, CountLossReactive, CountLossUnbalance, CountLossHarmonic, CountLossNeutral,
        CountLossTotal },
    { CountActualCostActive, CountActualCostReactive, CountActualCostUnbalance,
        CountActualCostHarmonic, CountActualCostNeutral, CountActualCostTotal },
    { CountEnergyLossActive, CountEnergyLossReactive, CountEnergyLossUnbalance,
        CountEnergyLossHarmonic, CountEnergyLossNeutral, CountEnergyLossTotal },
    { CountCurrencyCostActive, CountCurrencyCostReactive, CountCurrencyCostUnbalance,
        CountCurrencyCostHarmonic, CountCurrencyCostNeutral, CountCurrencyCostTotal },
} };

bool AnyCounted(const RecordCountArray& counts, std::initializer_list<Counter> counters);
bool AnyLoss(const RecordCountArray& counts);
// Records of the Voltage and Current page.
bool HasVoltsAmps(const RecordCountArray& counts);

struct TabInputs {
    RecordCountArray counts {};
    Instrument instrument = Instrument::Unknown;
    std::int32_t appMode = 0;
    bool waveforms = false; // any Waveform record
    bool identityOnly = false; // the one record is the instrument identity
    bool empty = false; // no records at all
    bool screens = false;
    bool profiles = false;
    std::int32_t inrushCount = 0;
    bool waveEvents = false;
};

enum class TabChoice : std::uint8_t { Keep, Show, Hide };
using TabChoices = std::array<TabChoice, LogPage::Count>;

TabChoices DecideTabs(const TabInputs& in);
