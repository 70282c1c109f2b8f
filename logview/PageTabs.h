#pragma once
// What a freshly read log offers the pages' tab rules: its record counts and the few facts the
// counts do not tell. Each page's rule is a column of its row in PageTable.h.
#include "logview/RecordCounters.h"
#include "model/Instrument.h"
#include "model/KindColumns.h"

#include <algorithm>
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
// The records of the kinds whose rows give them the event mark, each counter once.
std::int64_t CountOfMark(const RecordCountArray& counts, EventMark mark);
// Whether records of a kind are counted, in any of its counters.
bool KindCounted(const RecordCountArray& counts, std::uint8_t tag);
// Whether records of a kind whose row gives it a box on `page` are counted.
bool AnyBoxedOn(const RecordCountArray& counts, KindPage page);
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

    bool has(std::initializer_list<Counter> counters) const { return AnyCounted(counts, counters); }
    bool hasBoxedOn(KindPage page) const { return AnyBoxedOn(counts, page); }
    bool hasMarked(std::initializer_list<EventMark> marks) const
    {
        return std::any_of(marks.begin(), marks.end(),
            [this](EventMark mark) { return CountOfMark(counts, mark) > 0; });
    }
    // Waveforms the program draws: mode 18 of the second-generation analysers records
    // waveforms it does not.
    bool drawnWaveforms() const
    {
        return waveforms && !(instrument == Instrument::AnalyserQ56 && appMode == 18);
    }
};

enum class TabChoice : std::uint8_t { Keep, Show, Hide };

constexpr TabChoice TabShownIf(bool show)
{
    return show ? TabChoice::Show : TabChoice::Hide;
}

// A page's tab after a log is read; Keep leaves it as it is.
using TabRule = TabChoice (*)(const TabInputs&);
