#include "charts/BuilderTexts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace charts {

namespace {

constexpr std::array<std::pair<std::string_view, const char*>, 105> kCaptions { {
    { "CadenaMax", "Max" },
    { "CadenaAvg", "Avg" },
    { "CadenaMin", "Min" },
    { "CadenaVrmsPhN", "Vrms ph-n" },
    { "CadenaVrmsNGnd", "Vrms n-gnd" },
    { "CadenaVrmsPhPh", "Vrms ph-ph" },
    { "CadenaARms", "Arms" },
    { "CadenaHalfCycleVoltage", "Half Cycle Voltage" },
    { "CadenaHalfCycleCurrent", "Half Cycle Current" },
    { "CadenaDC", "DC" },
    { "CadenaFundamental", "Fundamental" },
    { "CadenaPeakVoltage", "Peak Voltage" },
    { "CadenaPeakCurrent", "Peak Current" },
    { "CadenaVPhi", "V phi" },
    { "CadenaAPhi", "A phi" },
    { "CadenaCrestFactor", "Crest Factor" },
    { "CadenaVTol", "V tol%" },
    { "CadenaVMod", "V mod" },
    { "CadenaVIn", "V in" },
    { "CadenaVOut", "V Out" },
    { "CadenaAIn", "A in" },
    { "CadenaAOut", "A Out" },
    { "CadenaDVV", "\xE2\x88\x86V/V" },
    { "CadenaTime", "Time" },
    { "CadenaVolts", "Volts" },
    { "CadenaAmps", "Amps" },
    { "CadenaWFund", "W Fund" },
    { "CadenaVAFund", "VA Fund" },
    { "CadenaWOut", "W Out" },
    { "CadenaPF", "PF" },
    { "CadenaDPF", "DPF" },
    { "CadenaCosPhi", "Cos Phi" },
    { "CadenaHarmonicPower", "Harmonic Power" },
    { "CadenaPowerUnbalance", "Power Unbalance" },
    { "CadenaEffFactor", "Eff Factor" },
    { "CadenaEF", "EF" },
    { "CadenaHarmPollution", "Harmonic Pollution" },
    { "CadenaHP", "HP" },
    { "CadenaDP", "DP" },
    { "CadenaKFactorA", "K-Factor A" },
    { "CadenaKFactorW", "K-Factor W" },
    { "CadenaTHD", "THD" },
    { "CadenaOrder", "Order " },
    { "CadenaPorcentajeH1", "%H1" },
    { "CadenaPorcentajeRMS", "%RMS" },
    { "CadenaRMS", "RMS" },
    { "RBNormalPeriod", "200ms Period" }, // the caption of the page's own control
    { "CadenaPercentNominalV", "Percent of Nominal Voltage (%)" },
    { "CadenaNominalV", "Nominal Voltage (V)" },
    { "CadenaCycles", "Cycles (c)" },
    { "CadenaTimeUsec", "Time (usec)" },
    { "CadenaResidualVoltage", "Residual voltage u[%]" },
    { "CadenaSwellVoltage", "Swell voltage u[%]" },
    { "CadenaDuration", "Duration t[ms]" },
    { "Cadena90u80", "90 > u >= 80" },
    { "Cadena80u70", "80 > u >= 70" },
    { "Cadena70u40", "70 > u >= 40" },
    { "Cadena40u5", "40 > u >= 5" },
    { "Cadena5u", "5 > u" },
    { "Cadenau120", "u >= 120" },
    { "Cadena120u110", "120 > u > 110" },
    { "Cadena10t200", "10 <= t <= 200" },
    { "Cadena200t500", "200 < t <= 500" },
    { "Cadena500t1000", "500 < t <= 1000" },
    { "Cadena1000t5000", "1000 < t <= 5000" },
    { "Cadena5000t60000", "5000 < t <= 60000" },
    { "Cadena10t500", "10 <= t <= 500" },
    { "Cadena500t5000", "500 < t <= 5000" },
    { "CadenaTransientNum", "Transient No. " },
    { "CadenaEventProfNum", "Event Profile No. " },
    { "CadenaOf", " of " },
    { "CadenaMsec", "msec" },
    { "CadenaMinutes", "minutes" },
    { "CadenaSeconds", "seconds" },
    { "CadenaFrequency", "Frequency" },
    { "CadenaFrequency10s", "Frequency 10s" },
    { "CadenaHzTol", "Hz tol" },
    { "CadenaHzMod", "Hz mod" },
    { "CadenaHzTolPerc", "Hz tol%" },
    { "CadenaHzModPerc", "Hz mod%" },
    { "CadenaUnbalance", "Unbalance" },
    { "CadenaVpos", "Vpos" },
    { "CadenaVneg", "Vneg" },
    { "CadenaVzero", "Vzero" },
    { "CadenaApos", "Apos" },
    { "CadenaAneg", "Aneg" },
    { "CadenaAzero", "Azero" },
    { "CadenaVImb", "V imb%" },
    { "CadenaAImb", "A imb%" },
    { "CadenaPst", "Pst" },
    { "CadenaPlt", "Plt" },
    { "CadenaPst1min", "Pst1min" },
    { "CadenaPInst", "PInst" },
    { "CadenaMains1V3s", "Mains Signaling 1V3s" },
    { "CadenaMains2V3s", "Mains Signaling 2V3s" },
    { "CadenaMains1", "Mains Signaling 1%" },
    { "CadenaMains2", "Mains Signaling 2%" },
    { "CadenaSec", "sec" },
    { "Cadena5Blancos", "     " },
    { "CadenaTimeBase", "TimeBase = " },
    { "CadenaTraceNum", "Trace No. " },
    { "CadenaTIgual", "T = " },
    { "CadenaTrigger", "Trigger = " },
    { "CadenaPeakCurrentA", "Peak Current (A)" },
    { "CadenaWaveEventNum", "Wave Event No. " },
} };

struct PhaseLines {
    std::string_view name;
    std::array<const char*, 5> lines;
};

constexpr std::array<PhaseLines, 6> kPhaseLists { {
    { "FasesEU", { "L1N", "L2N", "L3N", "NG", "Total" } },
    { "FasesUS", { "AN", "BN", "CN", "NG", "Total" } },
    { "FasesEU_Delta", { "L12", "L23", "L31", "N", "Total" } },
    { "FasesUS_Delta", { "AB", "BC", "CA", "N", "Total" } },
    { "CorrientesEU", { "L1", "L2", "L3", "N", "Total" } },
    { "CorrientesUS", { "A", "B", "C", "N", "Total" } },
} };

class EnglishTexts final : public BuilderTexts {
public:
    QString text(std::string_view name) const override
    {
        for (const auto& [key, caption] : kCaptions)
            if (key == name)
                return QString::fromUtf8(caption);
        return {};
    }
    QString line(std::string_view list, int index) const override
    {
        for (const PhaseLines& p : kPhaseLists)
            if (p.name == list && index >= 0 && index < int(p.lines.size()))
                return QString::fromUtf8(p.lines[std::size_t(index)]);
        return {};
    }
};

} // namespace

const BuilderTexts& englishBuilderTexts()
{
    static const EnglishTexts texts;
    return texts;
}

QString phaseName(const BuilderTexts& texts, PhaseList list, char naming, int index)
{
    const bool eu = naming == 'E';
    std::string_view name;
    switch (list) {
    case PhaseList::Voltages:
        name = eu ? "FasesEU" : "FasesUS";
        break;
    case PhaseList::DeltaVoltages:
        name = eu ? "FasesEU_Delta" : "FasesUS_Delta";
        break;
    case PhaseList::Currents:
        name = eu ? "CorrientesEU" : "CorrientesUS";
        break;
    }
    return texts.line(name, ((index % 4) + 4) % 4);
}

QString phaseNameByWiring(const BuilderTexts& texts, std::span<const std::int32_t> deltaWirings,
    std::int32_t wiring, char naming, int index)
{
    const bool delta =
        std::find(deltaWirings.begin(), deltaWirings.end(), wiring) != deltaWirings.end();
    return phaseName(texts, delta ? PhaseList::DeltaVoltages : PhaseList::Voltages, naming, index);
}

} // namespace charts
