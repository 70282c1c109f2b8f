#include "logview/PageTabs.h"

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
    const auto has = [&](std::initializer_list<Counter> cs) { return AnyCounted(in.counts, cs); };
    const auto shown = [](bool show) { return show ? TabChoice::Show : TabChoice::Hide; };
    TabChoices tabs {};

    const bool hasVoltsAmps = HasVoltsAmps(in.counts);
    if (!hasVoltsAmps)
        tabs[LogPage::VoltsAmps] = TabChoice::Hide;
    const std::initializer_list<Counter> frequency = { CountFrecuencia, CountFrecuencia10s,
        CountUnbalanceVn, CountUnbalanceVz, CountUnbalanceAn, CountUnbalanceAz, CountSequenceVpos,
        CountSequenceVneg, CountSequenceVzero, CountSequenceApos, CountSequenceAneg,
        CountSequenceAzero };
    const bool statistics = hasVoltsAmps || has(frequency) ||
        has({ CountVoltImbal, CountAmpImbal, CountFrecTol, CountFrecTolPerc, CountFrecMod,
            CountFrecModPerc, CountPAparente, CountPActiva, CountPReactiva, CountFactorPotencia,
            CountDFactorPotencia, CountCosenoPhi, CountDPotencia, CountPst, CountPlt, CountPst1min,
            CountPInst, CountEActiva, CountEReactiva, CountEAparente, CountMains1, CountMains2,
            CountMains1V3s, CountMains2V3s }) ||
        AnyLoss(in.counts);
    if (!statistics)
        tabs[LogPage::Statistics] = TabChoice::Hide;
    tabs[LogPage::DipsSwells] = shown(has({ CountSwell, CountDip }));
    tabs[LogPage::Transients] =
        shown(in.instrument != Instrument::AnalyserQ56 && has({ CountTransitorio }));
    tabs[LogPage::FreqUnbal] = shown(has(frequency));
    tabs[LogPage::Power] =
        shown(has({ CountPAparente, CountPActiva, CountPReactiva, CountFactorPotencia,
            CountDFactorPotencia, CountCosenoPhi, CountEfficiencyFactor, CountHarmDistortion,
            CountUnbalancePower, CountHarmDist_IEEE, CountEffFactor_IEEE, CountUnbPower_IEEE }));
    tabs[LogPage::PowerUnbalance] = shown(has(LoadUnbalanceCounters));
    tabs[LogPage::Flicker] = shown(has({ CountDVV, CountPst, CountPlt, CountPst1min, CountPInst }));
    tabs[LogPage::Screens] = shown(in.screens);
    tabs[LogPage::EventProf] = shown(in.profiles);
    tabs[LogPage::Energy] =
        shown(has({ CountEActiva, CountEReactiva, CountEAparente, CountEForward, CountEReverse }));
    tabs[LogPage::EnergyLosses] = shown(AnyLoss(in.counts));
    tabs[LogPage::RVC] = TabChoice::Hide;
    tabs[LogPage::MainsSign] =
        shown(has({ CountMains2V3s, CountMains1, CountMains2, CountMains1V3s }));
    tabs[LogPage::PowerHarm] =
        shown(has({ CountTHDW_GF, CountTHDW, CountWHarm, CountTHDW_GR, CountTagc }));
    // Mode 18 of the second-generation analysers records waveforms the program does not draw.
    const bool waveform =
        in.waveforms && !(in.instrument == Instrument::AnalyserQ56 && in.appMode == 18);
    tabs[LogPage::Waveform] = shown(waveform);
    tabs[LogPage::Inrush] = shown(in.inrushCount != 0);
    tabs[LogPage::WaveEvent] = shown(in.waveEvents);
    tabs[LogPage::NuevosArmonicos] = shown(has({ CountVHarm, CountAHarm, CountTHDV, CountTHDA,
        CountInterVHarm, CountInterAHarm, CountKFactorA, CountTagAV, CountTagAA, CountTagbV,
        CountTagbA, CountTHD_GFV, CountTHD_GFA, CountTHD_GRV, CountTHD_GRA, CountTHD_SFV,
        CountTHD_SFA, CountTHD_SRV, CountTHD_SRA }));
    // Waveforms, inrush captures and a log of nothing but its identity or its screens have no
    // rows to list.
    tabs[LogPage::Spreadsheet] =
        shown(!waveform && !in.identityOnly && !(in.empty && in.screens) && in.inrushCount <= 0);
    return tabs;
}
