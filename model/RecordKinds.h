#pragma once
// The one table by kind tag. Every kind-dependent operation (delete, copy, size, cache
// family, file bodies, unit texts) is derived from it. Adding a kind touches its class (a line
// in the header of its layout, such as MedidaRecords.h) with its entry here, and its row in
// KindFacts.cpp: how the views name, count (OwnCounter for a counter of its own), chart and
// scale it, its spreadsheet layout, its export cells and its statistics listing. Only new
// vocabulary goes elsewhere: a new export box (ExportParams.h, the dialog's box list and the
// export columns), a new text, a new shape of grid row or printed line (SheetLayout.h and its
// renderer in sheet/core).
// Tags 4 and 5 and every tag past the last entry have no class: operations over them do nothing.
#include "model/Records.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

// X(tag, class)
// clang-format off
#define LUMARIX_RECORD_KINDS(X) \
    X(0, RMSVoltPhN) \
    X(1, RMSVoltPhPh) \
    X(2, RMSCurrent) \
    X(3, MedidaPhi) \
    X(6, Frecuencia10s) \
    X(7, WFund) \
    X(8, WFundClassic) \
    X(9, WFundIEEE) \
    X(10, VAPos) \
    X(11, VAFundClassic) \
    X(12, HarmDistortion) \
    X(13, UnbalancePower) \
    X(14, VARFund) \
    X(15, PF_Classic) \
    X(16, DPF_Classic) \
    X(17, CosPhi_Classic) \
    X(18, EfficiencyFactor) \
    X(19, HarmPollution) \
    X(20, ActLoadUnbalance) \
    X(21, ActLoadUnbalancePhase) \
    X(22, ReactLoadUnbalance) \
    X(23, ReactLoadUnbalancePhase) \
    X(24, InducLoadUnbalance) \
    X(25, InducLoadUnbalancePhase) \
    X(26, CapacLoadUnbalance) \
    X(27, CapacLoadUnbalancePhase) \
    X(28, TotalLoadUnbalance) \
    X(29, TotalLoadUnbalancePhase) \
    X(30, EForward) \
    X(31, EReverse) \
    X(32, LossActive) \
    X(33, LossReactive) \
    X(34, LossUnbalance) \
    X(35, LossHarmonic) \
    X(36, LossNeutral) \
    X(37, LossTotal) \
    X(38, ActualCostActive) \
    X(39, ActualCostReactive) \
    X(40, ActualCostUnbalance) \
    X(41, ActualCostHarmonic) \
    X(42, ActualCostNeutral) \
    X(43, ActualCostTotal) \
    X(44, EnergyLossActive) \
    X(45, EnergyLossReactive) \
    X(46, EnergyLossUnbalance) \
    X(47, EnergyLossHarmonic) \
    X(48, InrushCurrent) \
    X(49, FactorPotencia) \
    X(50, DFactorPotencia) \
    X(51, CosenoPhi) \
    X(52, KFactorA) \
    X(53, PInst) \
    X(54, KFactorW) \
    X(55, Waveform) \
    X(56, EAparente) \
    X(57, SequenceAzero) \
    X(58, EnergyLossNeutral) \
    X(59, EnergyLossTotal) \
    X(60, CurrencyCostActive) \
    X(61, CurrencyCostReactive) \
    X(62, CurrencyCostUnbalance) \
    X(63, CurrencyCostHarmonic) \
    X(64, CurrencyCostNeutral) \
    X(65, Espectro) \
    X(66, MapaDeBits) \
    X(67, PAparente) \
    X(68, Dip) \
    X(69, Base) \
    X(70, Frecuencia) \
    X(71, MedidaHalfCycle) \
    X(72, THD) \
    X(73, Interrupcion) \
    X(74, MedidaCrestFactor) \
    X(75, Pst) \
    X(76, Plt) \
    X(77, Medida) \
    X(78, Mains1) \
    X(79, Mains1V3s) \
    X(80, Swell) \
    X(81, MedidaPeak) \
    X(82, PerfilRMS) \
    X(83, VRT) \
    X(84, Transitorio) \
    X(85, UnbalanceVn) \
    X(86, PReactiva) \
    X(87, PActiva) \
    X(88, SequenceVzero) \
    X(89, SequenceVpos) \
    X(90, SequenceVneg) \
    X(91, CurrencyCostTotal) \
    X(92, VHarm) \
    X(93, AHarm) \
    X(94, WHarm) \
    X(95, EventoVelka) \
    X(96, VAFullClassic) \
    X(97, EspectroW) \
    X(98, EspectroF) \
    X(99, EspectroFW) \
    X(100, MedidaFund) \
    X(101, DPotencia) \
    X(102, InterVHarm) \
    X(103, InterAHarm) \
    X(104, THDW) \
    X(105, InterEspectro) \
    X(106, SinMedidas) \
    X(107, Pst1min) \
    X(108, Info) \
    X(109, MedidaDC) \
    X(110, Mains2) \
    X(111, Mains2V3s) \
    X(112, InterWHarm) \
    X(113, THD_GF) \
    X(114, THD_GR) \
    X(115, THD_SF) \
    X(116, UnbalanceAz) \
    X(117, UnbalanceVz) \
    X(118, EReactiva) \
    X(119, EActiva) \
    X(120, UnbalanceAn) \
    X(121, SequenceApos) \
    X(122, SequenceAneg) \
    X(123, THD_SR) \
    X(124, THDW_GF) \
    X(125, THDW_GR) \
    X(126, PF_Pos) \
    X(127, VoltTol) \
    X(128, VoltImbal) \
    X(129, VoltMod) \
    X(130, AmpImbal) \
    X(131, FrecTol) \
    X(132, FrecTolPerc) \
    X(133, FrecMod) \
    X(134, FrecModPerc) \
    X(135, VAFullIEEE) \
    X(136, VAFundIEEE) \
    X(137, VARFundIEEE) \
    X(138, PF_IEEE) \
    X(139, DPF_IEEE) \
    X(140, CosPhi_IEEE) \
    X(141, HarmDist_IEEE) \
    X(142, UnbPower_IEEE) \
    X(143, EffFactor_IEEE) \
    X(144, Vin) \
    X(145, Vout) \
    X(146, Ain) \
    X(147, Aout) \
    X(148, Win) \
    X(149, Wout) \
    X(150, TDD) \
    X(151, DVV)
// clang-format on

// One past the highest tag of the table.
inline constexpr int KindTagCount = [] {
    int count = 0;
#define LUMARIX_KIND_TAG_END(tag, T) count = (tag) + 1 > count ? (tag) + 1 : count;
    LUMARIX_RECORD_KINDS(LUMARIX_KIND_TAG_END)
#undef LUMARIX_KIND_TAG_END
    return count;
}();

#define LUMARIX_CHECK_KIND(tag, T)                                                                 \
    static_assert(T::KindTag == (tag), #T " carries the tag of its row");                          \
    static_assert(sizeof(T) == sizeof(typename LayoutClass<T::Layout>::type),                      \
        #T " adds no fields to its layout");                                                       \
    static_assert(!std::is_polymorphic_v<T>, #T " stays a plain structure");

template<RecordLayout L> struct LayoutClass;
template<> struct LayoutClass<RecordLayout::Base> {
    using type = Base;
};
template<> struct LayoutClass<RecordLayout::Medida> {
    using type = Medida;
};
template<> struct LayoutClass<RecordLayout::UnbalanceVn> {
    using type = UnbalanceVn;
};
template<> struct LayoutClass<RecordLayout::Pst> {
    using type = Pst;
};
template<> struct LayoutClass<RecordLayout::Espectro> {
    using type = Espectro;
};
template<> struct LayoutClass<RecordLayout::VHarm> {
    using type = VHarm;
};
template<> struct LayoutClass<RecordLayout::Dip> {
    using type = Dip;
};
template<> struct LayoutClass<RecordLayout::Interrupcion> {
    using type = Interrupcion;
};
template<> struct LayoutClass<RecordLayout::VRT> {
    using type = VRT;
};
template<> struct LayoutClass<RecordLayout::Transitorio> {
    using type = Transitorio;
};
template<> struct LayoutClass<RecordLayout::PerfilRMS> {
    using type = PerfilRMS;
};
template<> struct LayoutClass<RecordLayout::MapaDeBits> {
    using type = MapaDeBits;
};
template<> struct LayoutClass<RecordLayout::InrushCurrent> {
    using type = InrushCurrent;
};
template<> struct LayoutClass<RecordLayout::Info> {
    using type = Info;
};
template<> struct LayoutClass<RecordLayout::EventoVelka> {
    using type = EventoVelka;
};

LUMARIX_RECORD_KINDS(LUMARIX_CHECK_KIND)
#undef LUMARIX_CHECK_KIND

// Calls f.template operator()<T>() with the class T of the tag and returns its result. For a
// tag without a class it calls nothing and returns a value-initialised result (or nothing).
// f is usually a template lambda: withRecordType(tag, [&]<class T>() { ... });
template<class F> decltype(auto) withRecordType(std::uint8_t tag, F&& f)
{
    using Result = decltype(f.template operator()<Base>());
    static_assert(!std::is_reference_v<Result>, "tags without a class need a value to return");
    switch (tag) {
#define LUMARIX_KIND_CASE(tag, T)                                                                  \
    case tag:                                                                                      \
        return f.template operator()<T>();
        LUMARIX_RECORD_KINDS(LUMARIX_KIND_CASE)
#undef LUMARIX_KIND_CASE
    default:
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result {};
    }
}

// The families of the per-window record cache: each holds copies made with its class.
enum class CacheFamily : std::uint8_t {
    Medida,
    UnbalanceVn,
    Pst,
    Espectro,
    Dip,
    VHarm,
    VRT,
    Transitorio,
    PerfilRMS,
    Interrupcion,
    InrushCurrent,
    EventoVelka,
    None, // not cached: screens, time marks, instrument identity, TDD, tags without class
};

bool RecordKindExists(std::uint8_t tag);
RecordLayout LayoutOf(std::uint8_t tag);
CacheFamily CacheFamilyOf(std::uint8_t tag);
// sizeof the tag's class; 0 for a tag without a class.
std::size_t RecordSize(std::uint8_t tag);
// The class name of the tag ("RMSVoltPhN"); empty for a tag without a class.
std::string_view RecordClassName(std::uint8_t tag);
