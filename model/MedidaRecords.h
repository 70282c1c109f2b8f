/*
 * Declares the measurement records as thin layers over Medida, where the place in the class tree
 * carries meaning. Inherited constructors give a class the parent's channels for the same
 * arguments, while a class with its own rule corrects the result after the parent's constructor
 * has run. Unit constants work by name hiding: one declared in a class replaces the parent's for
 * that class and for those derived from it. Moving a class to another parent can therefore change
 * its channels and its units at once. The macro at the end passes the classes on by name, so
 * declaration and list have to be edited together.
 */
#pragma once
// The record classes of the Medida layout. A class here adds no fields: it differs from its
// parent only by its tag, its channel rule (ChannelSets.h) and its unit texts. The comment
// after a class names its quantity where the name does not.
#include "model/Medida.h"

#include <cstdint>

// Constructors taking instrument type, wiring code, voltages flag and currents flag.
struct MedidaHalfCycle : Tagged<Medida, 71> {
    using Tagged::Tagged;
}; // half-cycle RMS
// Tags are template arguments of type std::uint8_t, so they must fit 0 to 255. They follow no
// order here, but no two records in this header share one, and a new record needs a free number.
struct MedidaPeak : Tagged<Medida, 81> {
    using Tagged::Tagged;
};
struct MedidaDC : Tagged<Medida, 109> {
    using Tagged::Tagged;
};
struct MedidaFund : Tagged<Medida, 100> {
    using Tagged::Tagged;
}; // fundamental
struct MedidaCrestFactor : Tagged<Medida, 74> {
    using Tagged::Tagged;
};
struct MedidaPhi : Tagged<Medida, 3> {
    using Tagged::Tagged;
}; // phase angle

// Voltage total harmonic distortion.
struct THD : Tagged<Medida, 72> {
    // The two unit constants are independent, so a change of unit has to be made in both.
    static constexpr UnitRule ClassUnit = PlainUnit("%");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("%");
    THD() = default;
    // The flags go to the base unchanged; for Recorder6250 the mask is then forced to 0x01.
    THD(Instrument instrument, unsigned wiring, bool voltages, bool currents);
};

struct Waveform : Tagged<Medida, 55> {
    Waveform() = default;
    // Wiring comes before instrument here, the reverse of the other records; the constructor swaps
    // them back for the base.
    Waveform(unsigned wiring, Instrument instrument, bool voltages, bool currents);
};

// Constructors taking instrument type and wiring code.
struct CosenoPhi : Tagged<Medida, 51> {
    CosenoPhi() = default;
    // AnalyserLogStore, AnalyserQ56 and Logger6280 each have a wiring list; other instruments get
    // no set.
    CosenoPhi(Instrument instrument, unsigned wiring);
};

struct KFactorA : Tagged<Medida, 52> { // K-factor of current
    // The unit text is empty because a K-factor is a ratio. ClassUnit is not redeclared and stays
    // the parent's.
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("");
    KFactorA() = default;
    // Logger6280 gets a current set for wiring codes 0 to 4 only.
    KFactorA(Instrument instrument, unsigned wiring);
};

struct KFactorW : Tagged<Medida, 54> {
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("");
    KFactorW() = default;
    // Two instruments share the standard phase table, while Logger6280 has its own list with codes
    // 0 to 4.
    KFactorW(Instrument instrument, unsigned wiring);
};

struct EfficiencyFactor : Tagged<Medida, 18> {
    static constexpr UnitRule ClassUnit = PlainUnit("");
    static constexpr UnitRule ValueUnit = PlainUnit("");
    EfficiencyFactor() = default;
    // A wiring of -1 (all bits set) selects the single channel 7.
    EfficiencyFactor(Instrument instrument, unsigned wiring);
};
// Inherits the parent's constructor, so the special wiring of -1 works here as well, and so do the
// empty units.
struct EffFactor_IEEE : Tagged<EfficiencyFactor, 143> {
    using Tagged::Tagged;
};
struct HarmPollution : Tagged<EfficiencyFactor, 19> {
    using Tagged::Tagged;
};

struct VoltTol : Tagged<Medida, 127> { // voltage tolerance
    VoltTol() = default;
    // On AnalyserQ56 a valid wiring gives mask 0x0F with 4 channels; otherwise the mask is 0.
    VoltTol(Instrument instrument, unsigned wiring);
};
// Shares the channel rule of VoltTol, so a change to that constructor also changes this record.
struct VoltMod : Tagged<VoltTol, 129> {
    using Tagged::Tagged;
};

// Mains signalling, constructors taking the wiring code.
struct Mains1V3s : Tagged<Medida, 79> { // 3-second values in volts
    static constexpr UnitRule ClassUnit = PlainUnit(" V");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit(" V");
    Mains1V3s() = default;
    // Takes no instrument, so the same voltage set applies to whichever device the record came
    // from. The values start at zero.
    explicit Mains1V3s(unsigned wiring);
};
// Derives from the volt record directly and so stays in volts, unlike Mains2, which comes through
// Mains1.
struct Mains2V3s : Tagged<Mains1V3s, 111> {
    using Tagged::Tagged;
};
// Keeps the channels and the zeroed start of Mains1V3s and hides just its volt units.
struct Mains1 : Tagged<Mains1V3s, 78> { // per cent
    static constexpr UnitRule ClassUnit = PlainUnit("%");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("%");
    using Tagged::Tagged;
};
// Percent comes from Mains1; deriving from Mains1V3s instead would silently turn the unit into
// volts.
struct Mains2 : Tagged<Mains1, 110> {
    using Tagged::Tagged;
};

// RMS voltages and what derives from them.
struct RMSVoltPhN : Tagged<Medida, 0> { // phase to neutral
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("V");
    RMSVoltPhN() = default;
    RMSVoltPhN(Instrument instrument, unsigned wiring);
};

struct RMSVoltPhPh : Tagged<RMSVoltPhN, 1> {
    RMSVoltPhPh() = default;
    // The parent's constructor sets the phase-to-neutral channels first, and this one then
    // overwrites them. Wiring 2 ends with mask 0x00 and count 0.
    RMSVoltPhPh(Instrument instrument, unsigned wiring);
};

// The in/out pairs carry a fixed mask; their reader fills channelCount. The two-argument
// constructor ignores its arguments.
template<class Parent, std::uint8_t Tag, std::uint8_t Mask>
struct InOutRecord : Tagged<Parent, Tag> {
    // The base depends on a template parameter, so channelMask is found only through this->.
    InOutRecord() { this->channelMask = Mask; }
    // Delegates to the default constructor, so the parent's rule for instrument and wiring does
    // not run. The arguments exist so that these records can be built with the same call as the
    // others.
    InOutRecord(Instrument, unsigned) : InOutRecord() { }
};

// Starts with no channel marked.
struct Vin : InOutRecord<RMSVoltPhN, 144, 0x00> {
    using InOutRecord::InOutRecord;
};
// 0x07 marks bits 0 to 2, one for each phase.
struct Vout : InOutRecord<RMSVoltPhN, 145, 0x07> {
    using InOutRecord::InOutRecord;
};

struct DVV : Tagged<RMSVoltPhN, 151> { // relative voltage change
    static constexpr UnitRule ClassUnit = PlainUnit("%");
    // There is no constructor for instrument and wiring: the layout is fixed at mask 0x01 and
    // count 4, and DecodeRelativeChange fills those four slots.
    DVV();
};

// Load unbalance, losses and costs: one system value (mask 0x08).
struct ActLoadUnbalance : Tagged<RMSVoltPhN, 20> {
    static constexpr UnitRule ClassUnit = PlainUnit(" W");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit(" W");
    // Leaves the mask and count of a default RMSVoltPhN; the 0x08 mask and the count of 1 come
    // from the other constructor.
    ActLoadUnbalance() = default;
    // Passes through the voltage rule first, then overrides mask and count but not the array
    // lengths. With wiring 2 on AnalyserQ56 the arrays hold 2 entries while channelCount is 1.
    ActLoadUnbalance(Instrument instrument, unsigned wiring);
};

// Not a record but a shared pair of constants, for classes that sit on different branches and
// cannot inherit the degree unit from one another.
struct DegreeUnits {
    static constexpr UnitRule ClassUnit = PlainUnit(" \u00BA");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit(" \u00BA");
};

struct ActLoadUnbalancePhase : Tagged<ActLoadUnbalance, 21> {
    // Needed because the parent's unit is watts, and an angle must not inherit it.
    static constexpr UnitRule ClassUnit = DegreeUnits::ClassUnit;
    static constexpr UnitRule ValueUnit = DegreeUnits::ValueUnit;
    using Tagged::Tagged;
};
struct ReactLoadUnbalance : Tagged<ActLoadUnbalance, 22> {
    static constexpr UnitRule ClassUnit = PlainUnit(" var");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit(" var");
    using Tagged::Tagged;
};
// Inherits var from ReactLoadUnbalance, as CapacLoadUnbalance does.
struct InducLoadUnbalance : Tagged<ReactLoadUnbalance, 24> {
    using Tagged::Tagged;
};
struct CapacLoadUnbalance : Tagged<ReactLoadUnbalance, 26> {
    using Tagged::Tagged;
};
// Derives from the active record and not from ReactLoadUnbalance, so degrees are set again here;
// the inductive, capacitive and total phase records below take them from this class.
struct ReactLoadUnbalancePhase : Tagged<ActLoadUnbalance, 23> {
    static constexpr UnitRule ClassUnit = DegreeUnits::ClassUnit;
    static constexpr UnitRule ValueUnit = DegreeUnits::ValueUnit;
    using Tagged::Tagged;
};
struct InducLoadUnbalancePhase : Tagged<ReactLoadUnbalancePhase, 25> {
    using Tagged::Tagged;
};
struct CapacLoadUnbalancePhase : Tagged<ReactLoadUnbalancePhase, 27> {
    using Tagged::Tagged;
};
struct TotalLoadUnbalancePhase : Tagged<ReactLoadUnbalancePhase, 29> {
    using Tagged::Tagged;
};
// Needs its own VA units, since its parent is the active record in watts.
struct TotalLoadUnbalance : Tagged<ActLoadUnbalance, 28> {
    static constexpr UnitRule ClassUnit = PlainUnit(" VA");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit(" VA");
    using Tagged::Tagged;
};

// The energy-loss calculator's records.
struct LossActive : Tagged<ActLoadUnbalance, 32> {
    LossActive() = default;
    // On AnalyserQ56 this also shortens the arrays to one entry.
    LossActive(Instrument instrument, unsigned wiring);
};
// Has ActLoadUnbalance as parent, as the other losses do, and not LossActive. The array shortening
// of LossActive therefore does not apply to them.
struct LossReactive : Tagged<ActLoadUnbalance, 33> {
    using Tagged::Tagged;
};
struct LossUnbalance : Tagged<ActLoadUnbalance, 34> {
    using Tagged::Tagged;
};
struct LossHarmonic : Tagged<ActLoadUnbalance, 35> {
    using Tagged::Tagged;
};
struct LossNeutral : Tagged<ActLoadUnbalance, 36> {
    using Tagged::Tagged;
};
struct LossTotal : Tagged<ActLoadUnbalance, 37> {
    using Tagged::Tagged;
};
// The six cost records repeat the order of the losses with tags 6 higher: 32 becomes 38, and 37
// becomes 43. The later groups break this pattern, so a tag must not be computed from another.
struct ActualCostActive : Tagged<ActLoadUnbalance, 38> {
    using Tagged::Tagged;
};
struct ActualCostReactive : Tagged<ActLoadUnbalance, 39> {
    using Tagged::Tagged;
};
struct ActualCostUnbalance : Tagged<ActLoadUnbalance, 40> {
    using Tagged::Tagged;
};
struct ActualCostHarmonic : Tagged<ActLoadUnbalance, 41> {
    using Tagged::Tagged;
};
struct ActualCostNeutral : Tagged<ActLoadUnbalance, 42> {
    using Tagged::Tagged;
};
struct ActualCostTotal : Tagged<ActLoadUnbalance, 43> {
    using Tagged::Tagged;
};

// Hides ValueUnit alone; ClassUnit is still the one of Parent. The using line spells out the base
// with its arguments because, inside a template, the bare name Tagged does not refer to this base.
template<class Parent, std::uint8_t Tag> struct TaggedEnergy : Tagged<Parent, Tag> {
    static constexpr UnitRule ValueUnit = ValueMarkedUnit(" Wh");
    using Tagged<Parent, Tag>::Tagged;
};

struct EnergyLossActive : TaggedEnergy<ActLoadUnbalance, 44> {
    using TaggedEnergy::TaggedEnergy;
};
struct EnergyLossReactive : TaggedEnergy<ActLoadUnbalance, 45> {
    using TaggedEnergy::TaggedEnergy;
};
struct EnergyLossUnbalance : TaggedEnergy<ActLoadUnbalance, 46> {
    using TaggedEnergy::TaggedEnergy;
};
struct EnergyLossHarmonic : TaggedEnergy<ActLoadUnbalance, 47> {
    using TaggedEnergy::TaggedEnergy;
};
// The tags of this group jump from 47 to 58 here.
struct EnergyLossNeutral : TaggedEnergy<ActLoadUnbalance, 58> {
    using TaggedEnergy::TaggedEnergy;
};
struct EnergyLossTotal : TaggedEnergy<ActLoadUnbalance, 59> {
    using TaggedEnergy::TaggedEnergy;
};
struct CurrencyCostActive : Tagged<ActLoadUnbalance, 60> {
    using Tagged::Tagged;
};
struct CurrencyCostReactive : Tagged<ActLoadUnbalance, 61> {
    using Tagged::Tagged;
};
struct CurrencyCostUnbalance : Tagged<ActLoadUnbalance, 62> {
    using Tagged::Tagged;
};
struct CurrencyCostHarmonic : Tagged<ActLoadUnbalance, 63> {
    using Tagged::Tagged;
};
struct CurrencyCostNeutral : Tagged<ActLoadUnbalance, 64> {
    using Tagged::Tagged;
};
// The tag is 91 and does not continue the run of 60 to 64.
struct CurrencyCostTotal : Tagged<ActLoadUnbalance, 91> {
    using Tagged::Tagged;
};

// Harmonic distortion groups of the second-generation analysers.
struct THD_GF : Tagged<RMSVoltPhN, 113> {
    static constexpr UnitRule ValueUnit = ValueMarkedUnit(" %");
    THD_GF() = default;
    // The flags choose between voltage and current channels for a valid AnalyserQ56 wiring. The
    // parent's voltage rule has run before and is replaced.
    THD_GF(Instrument instrument, unsigned wiring, bool voltages, bool currents);
};
// This record, THD_SF, THD_SR and TDD differ from THD_GF by tag alone, so they also need the two
// flags.
struct THD_GR : Tagged<THD_GF, 114> {
    using Tagged::Tagged;
};
struct THD_SF : Tagged<THD_GF, 115> {
    using Tagged::Tagged;
};
struct THD_SR : Tagged<THD_GF, 123> {
    using Tagged::Tagged;
};
struct TDD : Tagged<THD_GF, 150> {
    using Tagged::Tagged;
}; // total demand distortion
struct THDW_GF : Tagged<THD_GF, 124> {
    THDW_GF() = default;
    // Takes no flags: it passes true for both to THD_GF, then applies the phase set instead.
    THDW_GF(Instrument instrument, unsigned wiring);
};
// Must derive from THDW_GF and not THD_GF to get the phase set and the constructor without flags.
struct THDW_GR : Tagged<THDW_GF, 125> {
    using Tagged::Tagged;
};

// RMS currents.
struct RMSCurrent : Tagged<Medida, 2> {
    static constexpr UnitRule ClassUnit = PlainUnit("A");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("A");
    RMSCurrent() = default;
    // Away from a valid AnalyserQ56 wiring the mask is 0.
    RMSCurrent(Instrument instrument, unsigned wiring);
};
// Like Vin, begins with an empty mask.
struct Ain : InOutRecord<RMSCurrent, 146, 0x00> {
    using InOutRecord::InOutRecord;
};
// 0x70 marks bits 4 to 6, where the current phases lie, against 0x07 for the voltages of Vout.
struct Aout : InOutRecord<RMSCurrent, 147, 0x70> {
    using InOutRecord::InOutRecord;
};

// Powers, power factors and energies: bits 0-3 are phase 1, 2, 3 and the total.
struct PActiva : Tagged<Medida, 87> { // active power
    static constexpr UnitRule ClassUnit = PlainUnit("W");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("W");
    PActiva() = default;
    // The parent of the power, power factor and energy records below, which inherit this rule. On
    // AnalyserLogStore and AnalyserQ56 the set comes from the standard power table, and
    // ClampMeter582 has a single channel 0.
    PActiva(Instrument instrument, unsigned wiring);
};

// Saves repeating both VA constants in each record that uses them; the channel rule is still that
// of Parent.
template<class Parent, std::uint8_t Tag> struct TaggedVA : Tagged<Parent, Tag> {
    static constexpr UnitRule ClassUnit = PlainUnit("VA");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("VA");
    using Tagged<Parent, Tag>::Tagged;
};

struct PReactiva : Tagged<PActiva, 86> {
    static constexpr UnitRule ClassUnit = PlainUnit("var");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("var");
    using Tagged::Tagged;
};
struct PAparente : TaggedVA<PActiva, 67> {
    using TaggedVA::TaggedVA;
};
struct FactorPotencia : Tagged<PActiva, 49> {
    using Tagged::Tagged;
};
struct DFactorPotencia : Tagged<PActiva, 50> {
    using Tagged::Tagged;
};
struct PF_Pos : Tagged<PActiva, 126> {
    using Tagged::Tagged;
};
// This text has no leading space, whereas TaggedEnergy uses one before its Wh.
struct EActiva : Tagged<PActiva, 119> {
    static constexpr UnitRule ClassUnit = PlainUnit("Wh");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("Wh");
    using Tagged::Tagged;
};
struct EReactiva : Tagged<PActiva, 118> {
    static constexpr UnitRule ClassUnit = PlainUnit("VARh");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("VARh");
    using Tagged::Tagged;
};
struct EAparente : Tagged<PActiva, 56> {
    static constexpr UnitRule ClassUnit = PlainUnit("VAh");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("VAh");
    using Tagged::Tagged;
};
struct THDW : Tagged<PActiva, 104> {
    static constexpr UnitRule ClassUnit = PlainUnit("%");
    static constexpr UnitRule ValueUnit = ValueMarkedUnit("%");
    THDW() = default;
    // Runs after the power rule and replaces its channels on AnalyserLogStore and Logger6280; the
    // other instruments keep the power set.
    THDW(Instrument instrument, unsigned wiring);
};
struct DPotencia : TaggedVA<PActiva, 101> {
    using TaggedVA::TaggedVA;
}; // distortion power
struct WFund : Tagged<PActiva, 7> {
    using Tagged::Tagged;
};
struct WFundClassic : Tagged<PActiva, 8> {
    using Tagged::Tagged;
};
struct WFundIEEE : Tagged<PActiva, 9> {
    using Tagged::Tagged;
};
struct VAFullClassic : Tagged<PActiva, 96> {
    using Tagged::Tagged;
};
struct VAFullIEEE : Tagged<PActiva, 135> {
    using Tagged::Tagged;
};
struct VAPos : TaggedVA<PActiva, 10> {
    using TaggedVA::TaggedVA;
};
struct VAFundClassic : Tagged<PActiva, 11> {
    using Tagged::Tagged;
};
struct VAFundIEEE : Tagged<PActiva, 136> {
    using Tagged::Tagged;
};
struct HarmDistortion : TaggedVA<PActiva, 12> {
    using TaggedVA::TaggedVA;
};
// Gets VA through HarmDistortion, so it needs no TaggedVA of its own.
struct HarmDist_IEEE : Tagged<HarmDistortion, 141> {
    using Tagged::Tagged;
};
struct VARFund : Tagged<PActiva, 14> {
    using Tagged::Tagged;
};
struct VARFundIEEE : Tagged<PActiva, 137> {
    using Tagged::Tagged;
};
struct PF_Classic : Tagged<PActiva, 15> {
    using Tagged::Tagged;
};
struct PF_IEEE : Tagged<PActiva, 138> {
    using Tagged::Tagged;
};
struct DPF_Classic : Tagged<PActiva, 16> {
    using Tagged::Tagged;
};
struct DPF_IEEE : Tagged<PActiva, 139> {
    using Tagged::Tagged;
};
struct CosPhi_Classic : Tagged<PActiva, 17> {
    using Tagged::Tagged;
};
struct CosPhi_IEEE : Tagged<PActiva, 140> {
    using Tagged::Tagged;
};
// Values read in Wh through TaggedEnergy, while the channels follow PActiva.
struct EForward : TaggedEnergy<PActiva, 30> {
    using TaggedEnergy::TaggedEnergy;
};
struct EReverse : TaggedEnergy<PActiva, 31> {
    using TaggedEnergy::TaggedEnergy;
};
// 0x08 is bit 3, the total, so no single phase is marked. Wout has the same mask and differs by
// tag.
struct Win : InOutRecord<PActiva, 148, 0x08> {
    using InOutRecord::InOutRecord;
};
struct Wout : InOutRecord<PActiva, 149, 0x08> {
    using InOutRecord::InOutRecord;
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_MEDIDA_RECORDS_KINDS(X) \
    X(MedidaHalfCycle) \
    X(MedidaPeak) \
    X(MedidaDC) \
    X(MedidaFund) \
    X(MedidaCrestFactor) \
    X(MedidaPhi) \
    X(THD) \
    X(Waveform) \
    X(CosenoPhi) \
    X(KFactorA) \
    X(KFactorW) \
    X(EfficiencyFactor) \
    X(EffFactor_IEEE) \
    X(HarmPollution) \
    X(VoltTol) \
    X(VoltMod) \
    X(Mains1V3s) \
    X(Mains2V3s) \
    X(Mains1) \
    X(Mains2) \
    X(RMSVoltPhN) \
    X(RMSVoltPhPh) \
    X(Vin) \
    X(Vout) \
    X(DVV) \
    X(ActLoadUnbalance) \
    X(ActLoadUnbalancePhase) \
    X(ReactLoadUnbalance) \
    X(InducLoadUnbalance) \
    X(CapacLoadUnbalance) \
    X(ReactLoadUnbalancePhase) \
    X(InducLoadUnbalancePhase) \
    X(CapacLoadUnbalancePhase) \
    X(TotalLoadUnbalancePhase) \
    X(TotalLoadUnbalance) \
    X(LossActive) \
    X(LossReactive) \
    X(LossUnbalance) \
    X(LossHarmonic) \
    X(LossNeutral) \
    X(LossTotal) \
    X(ActualCostActive) \
    X(ActualCostReactive) \
    X(ActualCostUnbalance) \
    X(ActualCostHarmonic) \
    X(ActualCostNeutral) \
    X(ActualCostTotal) \
    X(EnergyLossActive) \
    X(EnergyLossReactive) \
    X(EnergyLossUnbalance) \
    X(EnergyLossHarmonic) \
    X(EnergyLossNeutral) \
    X(EnergyLossTotal) \
    X(CurrencyCostActive) \
    X(CurrencyCostReactive) \
    X(CurrencyCostUnbalance) \
    X(CurrencyCostHarmonic) \
    X(CurrencyCostNeutral) \
    X(CurrencyCostTotal) \
    X(THD_GF) \
    X(THD_GR) \
    X(THD_SF) \
    X(THD_SR) \
    X(TDD) \
    X(THDW_GF) \
    X(THDW_GR) \
    X(RMSCurrent) \
    X(Ain) \
    X(Aout) \
    X(PActiva) \
    X(PReactiva) \
    X(PAparente) \
    X(FactorPotencia) \
    X(DFactorPotencia) \
    X(PF_Pos) \
    X(EActiva) \
    X(EReactiva) \
    X(EAparente) \
    X(THDW) \
    X(DPotencia) \
    X(WFund) \
    X(WFundClassic) \
    X(WFundIEEE) \
    X(VAFullClassic) \
    X(VAFullIEEE) \
    X(VAPos) \
    X(VAFundClassic) \
    X(VAFundIEEE) \
    X(HarmDistortion) \
    X(HarmDist_IEEE) \
    X(VARFund) \
    X(VARFundIEEE) \
    X(PF_Classic) \
    X(PF_IEEE) \
    X(DPF_Classic) \
    X(DPF_IEEE) \
    X(CosPhi_Classic) \
    X(CosPhi_IEEE) \
    X(EForward) \
    X(EReverse) \
    X(Win) \
    X(Wout)
// clang-format on
