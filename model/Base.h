#pragma once
// Root of every measurement record. Records are plain structures without virtual functions:
// the one-byte kind tag names the class, and code that treats records by kind goes through
// the kind table (RecordKinds.h).
//
// Field visitation. Every record class, through its layout, hands each stored field in
// declaration order (base fields first) to a visitor:
//     visitFields(record, visitor);          // record may be const
// The visitor provides these callbacks (each takes the field's name as a const char*):
//     scalar(name, x)        x: double, float, std::int16_t, std::int32_t, std::uint8_t,
//                            std::uint32_t or char (as lvalue, const when the record is)
//     text(name, a)          a: std::array<char, N>, a fixed 8-bit text field without terminator
//     bounded(name, a)       a: bounded_array<T, N>; a.size() is the count, a.capacity() N;
//                            readers must refuse counts above the capacity (tryResize)
//     unbounded(name, a)     a: unbounded_array<T>; a.size() is the count
//     vector(name, v)        v: std::vector<float>
// Array elements are arithmetic, or structures (ArmMaxMedMin, WavData2, InfoCycData2) that
// take the same visitor through visitFields(element, visitor).
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

// The layouts the record classes share; classes of one layout differ only in tag, channel
// choice and unit texts. Each layout is described once, in model/RecordLayouts.h.
enum class RecordLayout : std::uint8_t {
    None,
    Base,
    Medida,
    UnbalanceVn,
    Pst,
    Espectro,
    VHarm,
    Dip,
    Interrupcion,
    VRT,
    Transitorio,
    PerfilRMS,
    MapaDeBits,
    InrushCurrent,
    Info,
    EventoVelka,
    Count, // not a layout: one past the last
};

// How a unit text is marked with status flags (StatusMarks.h).
enum class UnitMarks : std::uint8_t {
    None,
    OfValue, // the status word at the value's position
    OfRecord, // the record's single status word
};

struct UnitRule {
    std::string_view text;
    UnitMarks marks = UnitMarks::None;
    bool voltsOrAmps = false; // "V" at positions 0 to 3, "A" from 4 on, in place of text
};

constexpr UnitRule PlainUnit(std::string_view text)
{
    return { text, UnitMarks::None };
}
constexpr UnitRule ValueMarkedUnit(std::string_view text)
{
    return { text, UnitMarks::OfValue };
}
constexpr UnitRule RecordMarkedUnit(std::string_view text)
{
    return { text, UnitMarks::OfRecord };
}

struct Base {
    static constexpr std::uint8_t KindTag = 'E'; // a bare time mark without values
    static constexpr RecordLayout Layout = RecordLayout::Base;
    static constexpr UnitRule ClassUnit = PlainUnit("");
    static constexpr UnitRule ValueUnit = PlainUnit("");

    double time = 0; // days since 30 December 1899
    std::uint8_t kindTag = KindTag;
    std::uint8_t channelMask = 0; // bits 0-3 voltages, 4-7 currents

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        v.scalar("time", self.time);
        v.scalar("kindTag", self.kindTag);
        v.scalar("channelMask", self.channelMask);
    }
};

template<class Record, class V> void visitFields(Record& record, V& visitor)
{
    std::remove_const_t<Record>::visitLayout(record, visitor);
}

// A class of an existing layout with a tag of its own: its constructors are those of the
// parent, after which the tag is written, so a finished record carries its most derived tag.
template<class Parent, std::uint8_t Tag> struct Tagged : Parent {
    static constexpr std::uint8_t KindTag = Tag;

    Tagged() { this->kindTag = Tag; }

    template<class... Args>
    requires(sizeof...(Args) > 0 && std::is_constructible_v<Parent, Args...> &&
        !(sizeof...(Args) == 1 &&
            (std::is_base_of_v<Base, std::remove_cvref_t<Args>> &&
                ...))) explicit Tagged(Args&&... args)
        : Parent(std::forward<Args>(args)...)
    {
        this->kindTag = Tag;
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_BASE_KINDS(X) \
    X(Base)
// clang-format on
