/*
 * Keeps a maximum, an average, a minimum and a status word in one record, and reuses that shape
 * for a family of kinds. UnbalanceVn declares the fields and the walk over them. The structs after
 * it add no fields: they hand Tagged a base and a tag number, and some replace the unit.
 */
#pragma once
// One value triple for the whole system (unbalance, frequency, sequence components ...).
#include "model/Base.h"

#include <cstdint>

struct UnbalanceVn : Base {
    static constexpr std::uint8_t KindTag = 'U';
    static constexpr RecordLayout Layout = RecordLayout::UnbalanceVn;
    // Kinds below with another unit declare their own ClassUnit, which hides this one.
    static constexpr UnitRule ClassUnit = RecordMarkedUnit("%");

    float maxValue = 0;
    float avgValue = 0;
    float minValue = 0;
    std::uint32_t status = 0;

    // Assigned in the body because kindTag belongs to a base class and cannot appear in this
    // initialiser list.
    UnbalanceVn() { kindTag = KindTag; }

    // Self may be const or not, so one walk serves both kinds of access. A visitor meets the
    // fields in the order of these calls, base first, so moving a line changes the layout it sees.
    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("maxValue", self.maxValue);
        v.scalar("avgValue", self.avgValue);
        v.scalar("minValue", self.minValue);
        v.scalar("status", self.status);
    }
};

struct Frecuencia : Tagged<UnbalanceVn, 70> {
    static constexpr UnitRule ClassUnit = RecordMarkedUnit(" Hz");
};
struct UnbalanceVz : Tagged<UnbalanceVn, 117> { };
struct UnbalanceAn : Tagged<UnbalanceVn, 120> { };
struct UnbalanceAz : Tagged<UnbalanceVn, 116> { };
struct SequenceVzero : Tagged<UnbalanceVn, 88> {
    static constexpr UnitRule ClassUnit = RecordMarkedUnit("V");
};
// Built on SequenceVzero rather than UnbalanceVn, so the volt unit is not declared again.
struct SequenceVpos : Tagged<SequenceVzero, 89> { };
struct SequenceVneg : Tagged<SequenceVzero, 90> { };
struct SequenceAzero : Tagged<UnbalanceVn, 57> {
    static constexpr UnitRule ClassUnit = RecordMarkedUnit("A");
};
struct SequenceApos : Tagged<SequenceAzero, 121> { };
struct SequenceAneg : Tagged<SequenceAzero, 122> { };
struct VoltImbal : Tagged<UnbalanceVn, 128> { };
struct AmpImbal : Tagged<UnbalanceVn, 130> {
    static constexpr UnitRule ClassUnit = RecordMarkedUnit(" A");
};
struct FrecTol : Tagged<UnbalanceVn, 131> {
    static constexpr UnitRule ClassUnit = RecordMarkedUnit(" Hz");
};
struct FrecTolPerc : Tagged<FrecTol, 132> { };
struct FrecMod : Tagged<FrecTol, 133> { };
struct FrecModPerc : Tagged<FrecTol, 134> { };
struct Frecuencia10s : Tagged<FrecTol, 6> { };
struct UnbalancePower : Tagged<UnbalanceVn, 13> {
    static constexpr UnitRule ClassUnit = RecordMarkedUnit("VA");
};
struct UnbPower_IEEE : Tagged<UnbalancePower, 142> { };

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_UNBALANCE_VN_KINDS(X) \
    X(UnbalanceVn) \
    X(Frecuencia) \
    X(UnbalanceVz) \
    X(UnbalanceAn) \
    X(UnbalanceAz) \
    X(SequenceVzero) \
    X(SequenceVpos) \
    X(SequenceVneg) \
    X(SequenceAzero) \
    X(SequenceApos) \
    X(SequenceAneg) \
    X(VoltImbal) \
    X(AmpImbal) \
    X(FrecTol) \
    X(FrecTolPerc) \
    X(FrecMod) \
    X(FrecModPerc) \
    X(Frecuencia10s) \
    X(UnbalancePower) \
    X(UnbPower_IEEE)
// clang-format on
