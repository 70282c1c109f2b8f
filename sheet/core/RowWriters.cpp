#include "sheet/core/RowWriters.h"

#include "model/ChannelMask.h"
#include "model/Dip.h"
#include "model/Espectro.h"
#include "model/Interrupcion.h"
#include "model/Medida.h"
#include "model/Pst.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/StatusMarks.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/UtilFormat.h"
#include "model/VRT.h"
#include "platform/core/FormatFloat.h"

#include <array>
#include <cmath>
#include <optional>

namespace sheet {

std::string_view UnitPrefix(int exponent)
{
    switch (exponent) {
    case 3:
        return " k";
    case 6:
        return " M";
    case 9:
        return " G";
    default:
        return " ";
    }
}

namespace {

enum class Shape : std::uint8_t {
    None,
    FirstPresent, // caption at the first present channel; counts only when written
    TwoRow, // voltage row and current row, each as FirstPresent
    Loop, // caption first, then the present channels; always counts
    Single, // the one value set of the record in the Total group
    Channel3, // the slot of channel 3 in the Total group
    FirstSlot, // slot 0 whatever the mask
    Dip,
    Swell,
    Interruption,
    Vrt,
    Transient,
    Frequency,
    Dc,
    PhaseSpectrum,
    EveryChannel, // caption with every present channel; always counts
};

enum class Channels : std::uint8_t { Volt4, All8, CurrentAsLow /* c stands for c + 4 */ };

enum class Cells : std::uint8_t {
    MinAvgMax,
    Avg,
    AvgOfSet, // the single value set of a flicker record
    Max,
    AvgSIInMax, // FormatAvgSI of the slot, in the Max column
    EnergySI, // FormatAvgSI in Avg on some analyser logs, else FormatMaxSI in Max
};

enum class UnitArg : std::uint8_t { None, Channel, Slot, Zero, Record, Constant };

enum class Suffix : std::uint8_t { None, PerHour, PerYear };

enum class Guard : std::uint8_t { None, NotClassicOnAnalyserII, ClassicOrWiring3, Ieee };

enum class Variant : std::uint8_t {
    None,
    AvgOnlyLow3, // kind 0: no Min/Max for channels 0-2 on average-only logs
    AdjustedSlot, // kind 2 on average-only logs
    NoneLow3, // kind 18: channels 0-2 write nothing on average-only logs
    NoneLow2, // kind 87: channels 0-1 write nothing on average-only logs
    VoltAvgOnRecorder, // voltage rows of THD kinds: only Avg on the recorder
    Minus666, // kinds 72, 77 on the clamp meter
    PowerFactorAbsent, // kinds 49-51 on analyser log stores
    CrestAbsent, // kind 74 on analyser log stores
};

struct RowSpec {
    Shape shape = Shape::None;
    const char* caption = nullptr;
    const char* caption2 = nullptr; // current row, or the second caption piece
    const char* captionFixed = nullptr; // text between the two pieces
    Channels channels = Channels::Volt4;
    bool groupShift = false;
    Cells cells = Cells::MinAvgMax;
    const char* pattern = "0.###";
    bool scaled = false;
    ExponentSet exponents = ExponentSet::VoltCurrent;
    std::uint8_t unitKind = 0; // the class whose unit routine is used
    UnitArg unitArg = UnitArg::None;
    const char* unitConstant = "";
    bool blankBeforeUnit = false;
    Suffix suffix = Suffix::None;
    Guard guard = Guard::None;
    Variant variant = Variant::None;
};

using Table = std::array<RowSpec, KindTagCount>;

RowSpec walk(const char* caption, std::uint8_t unitKind, UnitArg arg)
{
    RowSpec s;
    s.shape = Shape::Loop;
    s.caption = caption;
    s.unitKind = unitKind;
    s.unitArg = arg;
    return s;
}

RowSpec power(const char* caption, std::uint8_t unitKind, ExponentSet set, Guard guard)
{
    RowSpec s = walk(caption, unitKind, UnitArg::Slot);
    s.groupShift = true;
    s.scaled = true;
    s.exponents = set;
    s.guard = guard;
    return s;
}

RowSpec twoRow(const char* volt, const char* current, std::uint8_t unitKind, UnitArg arg)
{
    RowSpec s;
    s.shape = Shape::TwoRow;
    s.caption = volt;
    s.caption2 = current;
    s.channels = Channels::All8;
    s.unitKind = unitKind;
    s.unitArg = arg;
    return s;
}

RowSpec single(const char* caption, std::uint8_t unitKind, const char* second = nullptr)
{
    RowSpec s;
    s.shape = Shape::Single;
    s.caption = caption;
    s.caption2 = second;
    s.captionFixed = second ? " " : nullptr;
    s.unitKind = unitKind;
    s.unitArg = UnitArg::Record;
    return s;
}

RowSpec channel3(const char* caption, std::uint8_t unitKind)
{
    RowSpec s;
    s.shape = Shape::Channel3;
    s.caption = caption;
    s.unitKind = unitKind;
    s.unitArg = UnitArg::Slot;
    return s;
}

Table makeTable()
{
    Table t {};
    using E = ExponentSet;
    using G = Guard;

    // RMS values: the caption comes with the first present channel.
    t[0].shape = Shape::FirstPresent;
    t[0].caption = "CadenaVrmsPhN";
    t[0].scaled = true;
    t[0].unitKind = 0;
    t[0].unitArg = UnitArg::Slot;
    t[0].variant = Variant::AvgOnlyLow3;
    t[1] = t[0];
    t[1].caption = "CadenaVrmsPhPh";
    t[1].unitKind = 1;
    t[1].variant = Variant::None;
    t[2] = t[1];
    t[2].caption = "CadenaARms";
    t[2].unitKind = 2;
    t[2].channels = Channels::All8; // only the current half is visited
    t[2].variant = Variant::AdjustedSlot;
    t[3] = twoRow("CadenaVoltagePhi", "CadenaCurrentPhi", 0, UnitArg::Constant);
    t[3].scaled = true;
    t[3].exponents = E::PhaseAngle;
    t[3].unitConstant = "\u00BA";

    t[6] = single("CadenaFrequency10s", 6);
    t[7] = power("CadenaWFund", 87, E::Power, G::NotClassicOnAnalyserII);
    t[8] = power("CadenaWFundClassic", 87, E::Power, G::ClassicOrWiring3);
    t[9] = power("CadenaWFundIEEE", 87, E::Power, G::Ieee);
    t[10] = power("CadenaVAFund", 10, E::Power, G::NotClassicOnAnalyserII);
    t[11] = power("CadenaVAFundClassic", 87, E::Power, G::ClassicOrWiring3);
    t[12] = power("CadenaHarmonicPower", 12, E::Power, G::None);
    t[13] = single("CadenaUnbalancePower", 13);
    t[13].scaled = true;
    t[13].exponents = E::UnbalancePower;
    t[14] = power("CadenaVARClassic", 87, E::Power, G::ClassicOrWiring3);
    const char* classicFactors[] = { "CadenaPFClassic", "CadenaDPFClassic", "CadenaCosPhiClassic" };
    for (int k = 0; k < 3; ++k) {
        t[15 + k] = power(classicFactors[k], 0, E::Power, G::ClassicOrWiring3);
        t[15 + k].scaled = false;
        t[15 + k].unitArg = UnitArg::None;
    }
    t[18] = power("CadenaEfficiencyFactor", 18, E::Efficiency, G::None);
    t[18].variant = Variant::NoneLow3;
    t[19] = power("CadenaHarmonicPollution", 18, E::Efficiency, G::None);
    t[20] = channel3("CadenaActLoadUnbal", 20);
    t[21] = channel3("CadenaActLoadUnbalAngle", 21);
    t[22] = channel3("CadenaReactLoadUnbal", 22);
    t[23] = channel3("CadenaReactLoadUnbalAngle", 23);
    t[24] = channel3("CadenaIndLoadUnbal", 22);
    t[25] = channel3("CadenaIndLoadUnbalAngle", 23);
    t[26] = channel3("CadenaCapLoadUnbal", 22);
    t[27] = channel3("CadenaCapLoadUnbalAngle", 23);
    t[28] = channel3("CadenaTotLoadUnbal", 28);
    t[29] = channel3("CadenaTotLoadUnbalAngle", 23);

    // Energies, losses and costs: never scaled; channel 3 is the total.
    for (int k : { 30, 31 }) {
        t[k] = walk(k == 30 ? "CadenaWhForward" : "CadenaWhReverse", 119, UnitArg::Slot);
        t[k].groupShift = true;
        t[k].cells = Cells::AvgSIInMax;
    }
    const char* losses[] = { "CadenaLossAct", "CadenaLossReact", "CadenaLossUnbal",
        "CadenaLossHarm", "CadenaLossNeutral", "CadenaLossTotal" };
    const char* actualCosts[] = { "CadenaActCostAct", "CadenaActCostReact", "CadenaActCostUnbal",
        "CadenaActCostHarm", "CadenaActCostNeutral", "CadenaActCostTotal" };
    for (int k = 0; k < 6; ++k) {
        t[32 + k] = walk(losses[k], 20, UnitArg::Slot);
        t[32 + k].groupShift = true;
        t[38 + k] = walk(actualCosts[k], 0, UnitArg::None);
        t[38 + k].groupShift = true;
    }
    const char* energyLosses[] = { "CadenaEnergyLossAct", "CadenaEnergyLossReact",
        "CadenaEnergyLossUnb", "CadenaEnergyLossHarm", "CadenaEnergyLossNeut",
        "CadenaEnergyLossTot" };
    const int energyLossKinds[] = { 44, 45, 46, 47, 58, 59 };
    for (int k = 0; k < 6; ++k) {
        const int kind = energyLossKinds[k];
        t[kind] = walk(energyLosses[k], static_cast<std::uint8_t>(kind), UnitArg::Slot);
        t[kind].groupShift = true;
    }
    const char* accumulated[] = { "CadenaCurrCostAct", "CadenaCurrCostReact", "CadenaCurrCostUnb",
        "CadenaCurrCostHarm", "CadenaCurrCostNeut" };
    for (int k = 0; k < 5; ++k) {
        t[60 + k] = walk(accumulated[k], 0, UnitArg::None);
        t[60 + k].groupShift = true;
        t[60 + k].suffix = Suffix::PerHour;
    }
    const char* factors[] = { "CadenaPowerFactor", "CadenaDPF", "CadenaCosPhi" };
    for (int k = 0; k < 3; ++k) {
        t[49 + k] = walk(factors[k], 0, UnitArg::None);
        t[49 + k].groupShift = true;
        t[49 + k].variant = Variant::PowerFactorAbsent;
    }
    t[52] = walk("CadenaKFactorA", 52, UnitArg::Slot);
    t[52].channels = Channels::CurrentAsLow;
    t[52].pattern = "0.##";
    t[53] = walk("CadenaPInst", 0, UnitArg::None);
    t[53].channels = Channels::All8;
    t[53].cells = Cells::AvgOfSet;
    t[54] = walk("CadenaKFactorW", 54, UnitArg::Slot);
    t[54].pattern = "0.##";
    t[56] = walk("CadenaApparentEnergy", 56, UnitArg::Slot);
    t[56].groupShift = true;
    t[56].cells = Cells::EnergySI;
    t[57] = single("CadenaUnbalance", 57, "CadenaAzero");

    // Events and the measurements of the recorders and the clamp meter.
    t[67] = power("CadenaApparentPower", 67, E::Power, G::NotClassicOnAnalyserII);
    t[68].shape = Shape::Dip;
    t[68].caption = "CadenaDip";
    t[80].shape = Shape::Swell;
    t[80].caption = "CadenaSwell";
    t[73].shape = Shape::Interruption;
    t[73].caption = "CadenaInterruption";
    t[83].shape = Shape::Vrt;
    t[83].caption = "CadenaRapidVoltageChange";
    t[84].shape = Shape::Transient;
    t[84].caption = "CadenaTransient";
    t[70] = single("CadenaFrequency", 70);
    t[70].shape = Shape::Frequency;
    t[85] = single("CadenaUnbalance", 85, "CadenaVn");
    t[71] = twoRow("CadenaHalfCycleVoltage", "CadenaHalfCycleCurrent", 77, UnitArg::Channel);
    t[71].scaled = true;
    t[71].exponents = E::HalfCycle;
    t[81] = t[71];
    t[81].caption = "CadenaPeakVoltage";
    t[81].caption2 = "CadenaPeakCurrent";
    t[81].exponents = E::Peak;
    t[77] = t[71];
    t[77].caption = "CadenaVoltage";
    t[77].caption2 = "CadenaCurrent";
    t[77].exponents = E::VoltCurrent;
    t[77].variant = Variant::Minus666;
    t[74] = twoRow("CadenaCrestFactorVoltage", "CadenaCrestFactorCurrent", 0, UnitArg::None);
    t[74].scaled = true;
    t[74].variant = Variant::CrestAbsent;
    t[72] = twoRow("CadenaTHDV", "CadenaTHDA", 72, UnitArg::Slot);
    t[72].pattern = "0.##";
    t[72].variant = Variant::Minus666;
    t[75] = walk("CadenaPst", 0, UnitArg::None);
    t[75].channels = Channels::All8;
    t[75].cells = Cells::AvgOfSet;
    t[76] = t[75];
    t[76].caption = "CadenaPlt";
    for (int k : { 78, 79, 110, 111 }) {
        t[k] = walk(
            "CadenaMainsSignaling", static_cast<std::uint8_t>(k < 100 ? k : k - 32), UnitArg::Slot);
        t[k].captionFixed = k == 78 ? " 1%" : k == 79 ? " 1V3s" : k == 110 ? " 2%" : " 2V3s";
    }

    // Powers of the analysers and the loggers.
    t[86] = power("CadenaReactivePower", 86, E::Power, G::None);
    t[87] = power("CadenaActivePower", 87, E::Power, G::None);
    t[87].variant = Variant::NoneLow2;
    t[96] = power("CadenaVAFullClassic", 87, E::Power, G::ClassicOrWiring3);
    t[101] = power("CadenaDistortionPower", 101, E::Power, G::None);
    t[104] = walk("CadenaTHDW", 104, UnitArg::Slot);
    t[104].pattern = "0.##";
    t[88] = single("CadenaUnbalance", 88, "CadenaVzero");
    t[89] = single("CadenaUnbalance", 88, "CadenaVpos");
    t[90] = single("CadenaUnbalance", 88, "CadenaVneg");
    t[91] = walk("CadenaCurrCostTot", 0, UnitArg::None);
    t[91].groupShift = true;
    t[91].suffix = Suffix::PerYear;
    t[99].shape = Shape::PhaseSpectrum;
    t[99].caption = "CadenaPowerHarmPhase";
    t[99].pattern = "0.##";
    t[100] = twoRow("CadenaFundVoltage", "CadenaFundCurrent", 77, UnitArg::Channel);
    t[100].scaled = true;
    t[100].exponents = E::Fundamental;
    t[107] = t[75];
    t[107].caption = "CadenaPst1min";
    t[109].shape = Shape::Dc;
    t[109].caption = "CadenaDCVoltage";
    t[109].caption2 = "CadenaDCCurrent";
    t[109].unitKind = 77;
    t[109].unitArg = UnitArg::Channel;
    t[109].blankBeforeUnit = true;
    for (int k : { 113, 114, 115, 123 }) {
        t[k] = twoRow("CadenaTHDV", "CadenaTHDA", 113, UnitArg::Channel);
        t[k].pattern = "0.##";
        t[k].blankBeforeUnit = true;
        t[k].variant = Variant::VoltAvgOnRecorder;
    }
    t[72].variant = Variant::Minus666; // and the recorder rule, applied by the writer for 72

    // Kinds of the second-generation analysers.
    t[116] = single("CadenaUnbalance", 85, "CadenaAz");
    t[117] = single("CadenaUnbalance", 85, "CadenaVz");
    t[120] = single("CadenaUnbalance", 85, "CadenaAn");
    t[121] = single("CadenaUnbalance", 57, "CadenaApos");
    t[122] = single("CadenaUnbalance", 57, "CadenaAneg");
    t[128] = single("CadenaVImb", 85);
    t[130] = single("CadenaAImb", 130);
    t[131] = single("CadenaHzTol", 131);
    t[132] = single("CadenaHzTolPerc", 131);
    t[133] = single("CadenaHzMod", 131);
    t[134] = single("CadenaHzModPerc", 131);
    t[142] = single("CadenaUnbPowerIEEE", 13);
    t[142].scaled = true;
    t[142].exponents = E::UnbalancePower;
    for (int k : { 118, 119 }) {
        t[k] = walk(k == 118 ? "CadenaReactiveEnergy" : "CadenaActiveEnergy",
            static_cast<std::uint8_t>(k), UnitArg::Slot);
        t[k].groupShift = true;
        t[k].cells = Cells::EnergySI;
    }
    for (int k : { 124, 125 }) {
        t[k] = walk("CadenaTHDW", 113, UnitArg::Channel);
        t[k].pattern = "0.##";
        t[k].blankBeforeUnit = true;
    }
    t[126] = walk("CadenaPF_Pos", 0, UnitArg::None);
    t[126].groupShift = true;
    t[127] = t[126];
    t[127].caption = "CadenaVTol";
    t[129] = t[126];
    t[129].caption = "CadenaVMod";
    const char* ieeeFactors[] = { "CadenaPF_IEEE", "CadenaDPF_IEEE", "CadenaCosPhiIEEE" };
    for (int k = 0; k < 3; ++k) {
        t[138 + k] = t[126];
        t[138 + k].caption = ieeeFactors[k];
        t[138 + k].guard = G::Ieee;
    }
    t[135] = power("CadenaVAFullIEEE", 87, E::Power, G::Ieee);
    t[136] = power("CadenaVAFundIEEE", 87, E::Power, G::Ieee);
    t[137] = power("CadenaVARIEEE", 87, E::Power, G::Ieee);
    t[141] = power("CadenaHarmDistIEEE", 12, E::Power, G::None);
    t[143] = power("CadenaEffFactorIEEE", 18, E::Efficiency, G::None);
    t[151] = power("CadenaDVV", 151, E::Flicker, G::None);
    t[151].unitArg = UnitArg::Record; // the class text, no marks
    for (int k : { 144, 146, 148, 149 }) {
        t[k].shape = Shape::FirstSlot;
        t[k].unitArg = k < 148 ? UnitArg::Zero : UnitArg::Record;
        t[k].unitKind = k == 144 ? 0 : k == 146 ? 2 : 87;
        t[k].blankBeforeUnit = k >= 148;
    }
    t[144].caption = "CadenaVIn";
    t[146].caption = "CadenaAIn";
    t[148].caption = "CadenaWIn";
    t[149].caption = "CadenaWOut";
    for (int k : { 145, 147 }) {
        t[k] = walk(k == 145 ? "CadenaVOut" : "CadenaAOut", k == 145 ? 0 : 2, UnitArg::Slot);
        t[k].shape = Shape::EveryChannel;
        t[k].cells = Cells::Avg;
        t[k].scaled = true;
        t[k].blankBeforeUnit = true;
    }
    return t;
}

const Table& table()
{
    static const Table t = makeTable();
    return t;
}

// The unit text of `unitKind`'s routine, marked with the status words of `record`.
std::string unitOf(
    std::uint8_t unitKind, const Base& record, int position, bool classText, Instrument instrument)
{
    return UnitTextOf(unitKind, classText, record, position, position, instrument);
}

enum class Set { Min, Avg, Max };

// A value of the record at a slot; absent for a slot the record does not hold.
std::optional<float> valueAt(const Medida& m, Set set, int slot)
{
    const auto& values = set == Set::Min ? m.minValues
        : set == Set::Avg                ? m.avgValues
                                         : m.maxValues;
    if (slot < 0 || slot >= m.channelCount || std::size_t(slot) >= values.size())
        return std::nullopt;
    return values[std::size_t(slot)];
}

class Writer {
public:
    Writer(const SheetLog& log, const Base& record, std::uint8_t kind, RowCursor& cursor)
        : log_(log), record_(record), kind_(kind), spec_(table()[kind]), cursor_(cursor),
          format3_("0.###", log.formats.decimalSeparator),
          format2_("0.##", log.formats.decimalSeparator),
          twoDecimals_(std::string_view(spec_.pattern) == "0.##")
    {
    }

    void run();

private:
    SheetRow& row(int offset = 0) { return cursor_.rows[std::size_t(cursor_.counter + offset)]; }
    std::string caption(const char* key) const;
    std::string number(double value) const
    {
        return twoDecimals_ ? format2_(value) : format3_(value);
    }
    std::string valueText(float value, int channel, int slot) const;
    std::string unitText(int channel, int slot) const;
    bool guardHolds() const;
    bool isLayout(RecordLayout layout) const { return LayoutOf(record_.kindTag) == layout; }

    void writeTriple(
        SheetRow& target, int group, int channel, int slot, bool min, bool avg, bool max);
    void channelLoop(SheetRow& target, int from, int to, int groupBase, const char* captionAtFirst,
        bool& captionWritten);
    void firstPresent();
    void twoRows();
    void loop(bool captionEachChannel);
    void singleSet();
    void channel3();
    void firstSlot();
    void dipOrSwell(bool swell);
    void interruption();
    void vrt();
    void transient();
    void frequency();
    void dc();
    void phaseSpectrum();
    void replaceAbsent(SheetRow& target, int group);

    const SheetLog& log_;
    const Base& record_;
    std::uint8_t kind_;
    const RowSpec& spec_;
    RowCursor& cursor_;
    platform::FloatFormat format3_;
    platform::FloatFormat format2_;
    bool twoDecimals_;
};

std::string Writer::caption(const char* key) const
{
    if (kind_ == 126 && log_.pd == 1)
        key = "CadenaDPF";
    std::string text = log_.caption(key);
    if (spec_.captionFixed)
        text += spec_.captionFixed;
    if (key == spec_.caption && spec_.caption2 && spec_.shape != Shape::TwoRow &&
        spec_.shape != Shape::Dc)
        text += log_.caption(spec_.caption2);
    return text;
}

std::string Writer::unitText(int channel, int slot) const
{
    switch (spec_.unitArg) {
    case UnitArg::None:
        return {};
    case UnitArg::Constant:
        return spec_.unitConstant;
    case UnitArg::Channel:
        return unitOf(spec_.unitKind, record_, channel, false, log_.instrument);
    case UnitArg::Slot:
        return unitOf(spec_.unitKind, record_, slot, false, log_.instrument);
    case UnitArg::Zero:
        return unitOf(spec_.unitKind, record_, 0, false, log_.instrument);
    case UnitArg::Record:
        return unitOf(spec_.unitKind, record_, 0, true, log_.instrument);
    }
    return {};
}

std::string Writer::valueText(float value, int channel, int slot) const
{
    std::string text;
    if (spec_.scaled) {
        const int e = log_.exponent(spec_.exponents, channel);
        text = number(value / std::pow(10.0, e));
        text += UnitPrefix(e);
    } else {
        text = number(value);
    }
    if (spec_.blankBeforeUnit)
        text += ' ';
    text += unitText(channel, slot);
    if (spec_.suffix != Suffix::None) {
        text += ' ';
        text += log_.currency;
        text += log_.caption(spec_.suffix == Suffix::PerHour ? "CadenaPerHour" : "CadenaPerYear");
    }
    return text;
}

bool Writer::guardHolds() const
{
    switch (spec_.guard) {
    case Guard::None:
        return true;
    case Guard::NotClassicOnAnalyserII:
        return !(log_.analyserII() && (log_.powerMode == 1 || log_.powerMode == 2));
    case Guard::ClassicOrWiring3:
        return log_.powerMode == 1 || log_.wiring == 3;
    case Guard::Ieee:
        return log_.powerMode == 2;
    }
    return true;
}

// Min, Avg and Max of a slot into a group; absent values leave their cells empty.
void Writer::writeTriple(
    SheetRow& target, int group, int channel, int slot, bool min, bool avg, bool max)
{
    const auto& m = static_cast<const Medida&>(record_);
    const Set sets[] = { Set::Min, Set::Avg, Set::Max };
    const bool wanted[] = { min, avg, max };
    for (int s = 0; s < 3; ++s) {
        if (!wanted[s])
            continue;
        if (const auto v = valueAt(m, sets[s], slot))
            target[std::size_t(ValueColumn(group, s))] = valueText(*v, channel, slot);
    }
}

void Writer::replaceAbsent(SheetRow& target, int group)
{
    auto& min = target[std::size_t(ValueColumn(group, 0))];
    auto& avg = target[std::size_t(ValueColumn(group, 1))];
    auto& max = target[std::size_t(ValueColumn(group, 2))];
    bool absent = false;
    if (spec_.variant == Variant::PowerFactorAbsent) {
        // Whole texts, written with '.': a substring test would blank "0.991".
        const auto& m = static_cast<const Medida&>(record_);
        const int slot = ChannelSlot(group == 4 ? 3 : group, record_.channelMask);
        const auto lo = valueAt(m, Set::Min, slot);
        const auto mid = valueAt(m, Set::Avg, slot);
        const auto hi = valueAt(m, Set::Max, slot);
        static const char* const plainMarker[3] = { "99", "0", "0" };
        static const char* const cosPhiMarker[3] = { "99.01", "0.01", "0.01" };
        absent = lo && mid && hi &&
            ValuesRead(*lo, *mid, *hi, spec_.pattern, kind_ == 51 ? cosPhiMarker : plainMarker);
    } else if (spec_.variant == Variant::CrestAbsent) {
        const auto has = [](const std::string& cell) {
            return cell.find("327.67") != std::string::npos ||
                cell.find("327,67") != std::string::npos;
        };
        absent = has(min) && has(avg) && has(max);
    }
    if (absent)
        min = avg = max = "--";
}

// Visits channels from..to; with captionAtFirst, that caption is written at the first present
// one.
void Writer::channelLoop(SheetRow& target, int from, int to, int groupBase,
    const char* captionAtFirst, bool& captionWritten)
{
    const unsigned char mask = record_.channelMask;
    for (int c = from; c <= to; ++c) {
        const int bit = spec_.channels == Channels::CurrentAsLow ? c + 4 : c;
        if (!TestChannelBit(unsigned(bit), mask))
            continue;
        int slot = ChannelSlot(bit, mask);
        int group = c - groupBase;
        if (spec_.groupShift && c == 3)
            group = 4;
        if (captionAtFirst && !captionWritten) {
            target[CaptionColumn] = caption(captionAtFirst);
            captionWritten = true;
        }
        bool min = true, avg = true, max = true;
        switch (spec_.variant) {
        case Variant::AvgOnlyLow3:
            if (log_.averageOnly() && c <= 2)
                min = max = false;
            break;
        case Variant::AdjustedSlot:
            if (log_.averageOnly()) {
                slot -= 4;
                if (slot >= 0 && slot <= 2)
                    min = max = false;
            }
            break;
        case Variant::NoneLow3:
            if (log_.averageOnly() && c <= 2)
                continue;
            break;
        case Variant::NoneLow2:
            if (log_.averageOnly() && c <= 1)
                continue;
            break;
        case Variant::VoltAvgOnRecorder:
            if (log_.instrument == Instrument::Recorder6250 && c <= 3)
                min = max = false;
            break;
        default:
            break;
        }
        if (kind_ == 72 && log_.instrument == Instrument::Recorder6250 && c <= 3)
            min = max = false;
        // The clamp meter keeps its current at slot 1; a record without it keeps its own.
        if (kind_ == 77 && c == 4 && log_.instrument == Instrument::ClampMeter582 &&
            static_cast<const Medida&>(record_).channelCount > 1)
            slot = 1;
        switch (spec_.cells) {
        case Cells::MinAvgMax:
            writeTriple(target, group, c, slot, min, avg, max);
            break;
        case Cells::Avg:
            // Current outputs take the exponents of the current channels.
            writeTriple(target, group, kind_ == 147 ? c + 4 : c, slot, false, true, false);
            break;
        case Cells::AvgOfSet: {
            const auto& p = static_cast<const Pst&>(record_);
            if (slot >= 0 && std::size_t(slot) < p.values.size())
                target[std::size_t(FirstValueColumn + 1 + 3 * c)] =
                    valueText(p.values[std::size_t(slot)], c, slot);
            break;
        }
        case Cells::Max:
            writeTriple(target, group, c, slot, false, false, true);
            break;
        case Cells::AvgSIInMax:
        case Cells::EnergySI: {
            const auto& m = static_cast<const Medida&>(record_);
            if (slot < 0 || slot >= m.channelCount || std::size_t(slot) >= m.avgValues.size())
                break;
            const bool inAvg = spec_.cells == Cells::EnergySI &&
                log_.instrument == Instrument::AnalyserLogStore &&
                (log_.appMode == 15 || log_.appMode == 0);
            std::string text = inAvg || spec_.cells == Cells::AvgSIInMax ? FormatAvgSI(m, slot)
                                                                         : FormatMaxSI(m, slot);
            for (char& ch : text)
                if (ch == '.')
                    ch = log_.formats.decimalSeparator;
            text += unitText(c, slot);
            target[std::size_t(ValueColumn(group, inAvg ? 1 : 2))] = std::move(text);
            break;
        }
        }
        if (spec_.variant == Variant::PowerFactorAbsent &&
            log_.instrument == Instrument::AnalyserLogStore)
            replaceAbsent(target, group);
        if (spec_.variant == Variant::CrestAbsent &&
            log_.instrument == Instrument::AnalyserLogStore)
            replaceAbsent(target, group);
        if (spec_.shape == Shape::EveryChannel)
            target[CaptionColumn] = caption(spec_.caption);
    }
}

void Writer::firstPresent()
{
    bool written = false;
    const int from = kind_ == 2 ? 4 : 0;
    const int to = kind_ == 2 ? 7 : 3;
    channelLoop(row(), from, to, from, spec_.caption, written);
    if (written)
        ++cursor_.counter;
}

// Channel 0 (or 4) holding -666 in all three sets was not measured: the row is left out.
static bool notMeasured(const Medida& m, int slot)
{
    const auto lo = valueAt(m, Set::Min, slot), mid = valueAt(m, Set::Avg, slot),
               hi = valueAt(m, Set::Max, slot);
    return lo && mid && hi && *lo == -666.0f && *mid == -666.0f && *hi == -666.0f;
}

void Writer::twoRows()
{
    const auto& m = static_cast<const Medida&>(record_);
    const unsigned char mask = record_.channelMask;
    const bool clamp =
        spec_.variant == Variant::Minus666 && log_.instrument == Instrument::ClampMeter582;
    bool voltage = false;
    if (!(clamp && TestChannelBit(0, mask) && notMeasured(m, ChannelSlot(0, mask))))
        channelLoop(row(), 0, 3, 0, spec_.caption, voltage);
    if (voltage)
        ++cursor_.counter;
    const int currentSlot = kind_ == 77 && clamp && m.channelCount > 1 ? 1 : ChannelSlot(4, mask);
    if (clamp && TestChannelBit(4, mask) && notMeasured(m, currentSlot))
        return;
    bool anyCurrent = false;
    for (unsigned c = 4; c < 8; ++c)
        anyCurrent = anyCurrent || TestChannelBit(c, mask);
    if (!anyCurrent)
        return;
    SheetRow& current = row();
    ClearRow(current);
    current[TimeColumn] = cursor_.timeCell;
    bool written = false;
    channelLoop(current, 4, 7, 4, spec_.caption2, written);
    if (written)
        ++cursor_.counter;
}

void Writer::loop(bool captionEachChannel)
{
    if (!guardHolds())
        return;
    SheetRow& target = row();
    if (kind_ != 101 && !captionEachChannel)
        target[CaptionColumn] = caption(spec_.caption);
    bool unused = false;
    const int to = spec_.channels == Channels::All8 ? 7 : 3;
    channelLoop(target, 0, to, 0, nullptr, unused);
    if (kind_ == 101)
        target[CaptionColumn] = caption(spec_.caption);
    ++cursor_.counter;
}

void Writer::singleSet()
{
    const auto& u = static_cast<const UnbalanceVn&>(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    const float values[] = { u.minValue, u.avgValue, u.maxValue };
    const int group =
        spec_.shape == Shape::Frequency && log_.instrument != Instrument::AnalyserLogStore ? 0 : 4;
    for (int s = 0; s < 3; ++s)
        target[std::size_t(ValueColumn(group, s))] = valueText(values[s], 3, 0);
    ++cursor_.counter;
}

void Writer::channel3()
{
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    // Records without channel 3 name no slot of their own: their cells stay empty.
    if (TestChannelBit(3, record_.channelMask)) {
        const int slot = ChannelSlot(3, record_.channelMask);
        writeTriple(target, 4, 3, slot, true, true, true);
    }
    ++cursor_.counter;
}

void Writer::firstSlot()
{
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    writeTriple(target, kind_ >= 148 ? 4 : 0, 0, 0, true, true, true);
    ++cursor_.counter;
}

void Writer::dipOrSwell(bool swell)
{
    const auto& d = static_cast<const Dip&>(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    target[DurationColumn] = DipDurationText(d.duration);
    if (d.channel < 8) {
        std::string text = format3_(d.extremeValue);
        text += d.channel <= 3 ? "V" : "A";
        target[std::size_t(ValueColumn(d.channel, swell ? 2 : 0))] = std::move(text);
    }
    ++cursor_.counter;
}

void Writer::interruption()
{
    const auto& r = static_cast<const Interrupcion&>(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    target[DurationColumn] = InterruptionDurationText(r.duration);
    if (r.channel < 8)
        target[std::size_t(ValueColumn(r.channel, 0))] = "0";
    if (log_.instrument == Instrument::Recorder6250)
        target[std::size_t(ValueColumn(3, 0))] = "0";
    ++cursor_.counter;
}

void Writer::vrt()
{
    const auto& v = static_cast<const VRT&>(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    if (v.channel < 8)
        target[std::size_t(ValueColumn(v.channel, 2))] =
            format3_(v.value) + unitOf(83, record_, 0, true, log_.instrument);
    ++cursor_.counter;
}

void Writer::transient()
{
    const auto& tr = static_cast<const Transitorio&>(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    for (int c = 0; c < 8; ++c) {
        if (!TestChannelBit(unsigned(c), record_.channelMask))
            continue;
        const auto& f = log_.transientChartFlags;
        if (!f[0][std::size_t(c)] && !f[1][std::size_t(c)] && !f[2][std::size_t(c)])
            continue;
        target[std::size_t(FirstValueColumn + 1 + 3 * c)] =
            log_.caption("CadenaTransientNum") + std::to_string(tr.extra1);
    }
    ++cursor_.counter;
}

void Writer::dc()
{
    if (log_.instrument != Instrument::ClampMeter582)
        return;
    const auto& m = static_cast<const Medida&>(record_);
    const unsigned char mask = record_.channelMask;
    const char* captions[] = { spec_.caption, spec_.caption2 };
    for (int side = 0; side < 2; ++side) {
        const int c = side * 4;
        if (!TestChannelBit(unsigned(c), mask))
            continue;
        const int slot = ChannelSlot(c, mask);
        const auto lo = valueAt(m, Set::Min, slot), mid = valueAt(m, Set::Avg, slot),
                   hi = valueAt(m, Set::Max, slot);
        if (!lo || !mid || !hi || *lo == -666.0f || *mid == -666.0f || *hi == -666.0f)
            continue;
        SheetRow& target = row();
        if (side == 1)
            ClearRow(target);
        target[TimeColumn] = cursor_.timeCell;
        target[CaptionColumn] = log_.caption(captions[side]);
        writeTriple(target, 0, c, slot, true, true, true);
        ++cursor_.counter;
    }
}

void Writer::phaseSpectrum()
{
    const auto& e = static_cast<const Espectro&>(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(spec_.caption);
    for (int c = 0; c < 4; ++c)
        if (TestChannelBit(unsigned(c), record_.channelMask) &&
            e.spectra[std::size_t(c)].size() > 1)
            target[std::size_t(ValueColumn(c, 1))] = format2_(e.spectra[std::size_t(c)][1]);
    ++cursor_.counter;
}

void Writer::run()
{
    switch (spec_.shape) {
    case Shape::None:
        return;
    case Shape::FirstPresent:
        return firstPresent();
    case Shape::TwoRow:
        return twoRows();
    case Shape::Loop:
        return loop(false);
    case Shape::EveryChannel:
        return loop(true);
    case Shape::Single:
    case Shape::Frequency:
        if (!guardHolds())
            return;
        return singleSet();
    case Shape::Channel3:
        return channel3();
    case Shape::FirstSlot:
        return firstSlot();
    case Shape::Dip:
        return dipOrSwell(false);
    case Shape::Swell:
        return dipOrSwell(true);
    case Shape::Interruption:
        return interruption();
    case Shape::Vrt:
        return vrt();
    case Shape::Transient:
        return transient();
    case Shape::Dc:
        return dc();
    case Shape::PhaseSpectrum:
        return phaseSpectrum();
    }
}

} // namespace

bool HasRowWriter(std::uint8_t kind)
{
    return kind < KindTagCount && table()[kind].shape != Shape::None;
}

void WriteKindRow(const SheetLog& log, const Base& record, std::uint8_t kind, RowCursor& cursor)
{
    if (!HasRowWriter(kind))
        return;
    Writer(log, record, kind, cursor).run();
}

std::string TimeCellText(double time, const SheetLog& log)
{
    std::string text = platform::formatDateTime(time, "ddddd tt ", log.formats.dateTime);
    const auto when = platform::decodeDateTime(time);
    text += std::to_string(when ? when->millisecond : 0);
    text += log.caption("CadenaMsec");
    return text;
}

DurationParts SplitDuration(double days)
{
    const std::int64_t total = std::llround(std::fabs(days) * 86400000.0);
    return { total / 86400000, total / 3600000 % 24, total / 60000 % 60, total / 1000 % 60,
        total % 1000 };
}

bool ValuesRead(float min, float avg, float max, const char* pattern, const char* const (&texts)[3])
{
    const platform::FloatFormat plain(pattern, '.');
    return plain(min) == texts[0] && plain(avg) == texts[1] && plain(max) == texts[2];
}

std::string DipDurationText(double days)
{
    const DurationParts s = SplitDuration(days);
    using std::to_string;
    if (s.hours != 0)
        return to_string(s.hours) + "h. " + to_string(s.minutes) + "m. " + to_string(s.seconds) +
            "s. " + to_string(s.ms) + "ms.";
    return to_string(s.minutes) + "m. " + to_string(s.seconds) + "s. " + to_string(s.ms) + "ms. ";
}

std::string InterruptionDurationText(double days)
{
    const DurationParts s = SplitDuration(days);
    using std::to_string;
    if (s.days >= 1)
        return to_string(s.days) + "d." + to_string(s.hours) + "h." + to_string(s.minutes) + "m." +
            to_string(s.seconds) + "s.";
    if (s.hours != 0)
        return to_string(s.hours) + "h." + to_string(s.minutes) + "m." + to_string(s.seconds) +
            "s." + to_string(s.ms) + "ms.";
    return to_string(s.minutes) + "m." + to_string(s.seconds) + "s." + to_string(s.ms) + "ms.";
}

} // namespace sheet
