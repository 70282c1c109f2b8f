#pragma once
// Each record layout is described once, here: the class of its records, the body of its wzd
// entries, whether the record cache keeps copies of its records, where their minimum, average
// and maximum stand, whether they stand at an event's time, which event cells they fill and
// how the text export writes their cells.
// The wzd reader and writer, the record cache, the text export, the statistics, the
// spreadsheet's rows and its printout take a layout only from its description; they read
// values and event cells through RecordValues.h.
//
// Adding a layout: its header (its fields, their visitation and the list of its classes),
// included and its list gathered in Records.h, its RecordLayout value (Base.h), its description
// below with every member written, and a row in KindFacts.cpp for each of its classes. A layout
// without a description, a description without a member, or one with values but no wzd body
// does not build; the views walk (tests/logwindow/KindViewsWalkTest.cpp) fills a record of each
// layout, and its build names its switch. A new wzd body
// (WzdBody) needs its reader (logfile/WzdBodyReader.cpp) and writer (logfile/WzdWriter.cpp),
// and the build names every switch that must place it: the time rule (logfile/WzdLayout.h),
// the log generator (tools/wzdgen/WzdLogMaker.h) and the walk of every kind through both file
// formats (tests/logfile/KindTableFilesTest.cpp), which fails for a body that drops a field of
// its layout. A new way to values or event cells needs its reader in RecordValues.h and its
// case in ValuesAt or EventCellsOf, which the build names; the pages, the export, the
// statistics and the spreadsheet then read the layout's values through them.
#include "model/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// The body of an entry of a wzd file after its code and time stamp.
enum class WzdBody : std::uint8_t {
    TimeOnly, // none: the entry is a time mark
    PerChannel, // eight positions: presence, status word, minimum, maximum and average
    PeriodValues, // the same, positions as each instrument writes them
    FourChannel, // the per-channel body of four positions
    SingleValue, // one value set for the whole system
    Flicker,
    Harmonics,
    Spectrum,
    Interruption,
    DipSwell,
    RapidChange,
    Transient,
    RmsProfile,
    Inrush,
    WaveEvent,
    Identification,
    Screen,
    None, // no body: records of the layout are neither written nor read
};

// Where a record's minimum, average and maximum stand (RecordValues.h: ValuesAt).
enum class ValueAccess : std::uint8_t {
    None,
    BySlot, // a set at each slot of the channel mask (Medida's three arrays)
    System, // one set for the whole system, whatever the place
    OnePerSlot, // one value at each slot, standing for all three
    ByOrder, // a set at each channel and harmonic order, with the average's phase angle
    SpectrumLine, // one value at each channel and order
};

// Which event cells a record fills (RecordValues.h: EventCellsOf). Apart from them, a layout's
// description says whether its records stand at the time of an event (of its profile or wave,
// or of a period without measurements) rather than at a trend interval's (eventTime): the text
// export's time stamps and the conversion of older wzd files pass over those.
enum class EventAccess : std::uint8_t {
    None,
    DipSwell, // duration, channel and extreme value
    Interruption, // duration and channel
    RapidChange, // channel and the size of the change
    Transient, // the capture's number; its channels are the mask's
};

// The status cell the text export writes after a record's values.
enum class StatusCell : std::uint8_t {
    None, // an empty cell
    OfSlot, // the marks of the status word at the value's slot
    OfRecord, // the marks of the record's one status word
};

// How the text export writes a record's cells.
struct ExportedCells {
    StatusCell status = StatusCell::None;
    // The value cell in the general number form (up to 15 digits) instead of three decimals.
    bool generalNumber = false;
};

// False for every value: a static_assert on it fails where a chain of `if constexpr` meets a
// value it has no branch for.
template<auto> inline constexpr bool kWithoutBranch = false;

// The class a layout without a description stands in with: one of its own, of Base.
template<RecordLayout> struct UndescribedClass : Base { };

// A layout without a description stops the build at this assertion, which names the layout in
// its instantiation, and at nothing else: every member has a stand-in that builds.
template<RecordLayout L> struct LayoutDescription {
    static_assert(kWithoutBranch<L>, "a record layout without its LayoutDescription below");
    static constexpr bool described = false;
    using Class = UndescribedClass<L>;
    static constexpr WzdBody wzdBody = WzdBody::None;
    static constexpr bool cached = false;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

// False for the stand-in of a layout without a description.
template<RecordLayout L> constexpr bool Described()
{
    return !requires { LayoutDescription<L>::described; };
}

template<> struct LayoutDescription<RecordLayout::Base> {
    using Class = Base;
    static constexpr WzdBody wzdBody = WzdBody::TimeOnly;
    static constexpr bool cached = false;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::Medida> {
    using Class = Medida;
    static constexpr WzdBody wzdBody = WzdBody::PerChannel;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::BySlot;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells { StatusCell::OfSlot };
};

template<> struct LayoutDescription<RecordLayout::UnbalanceVn> {
    using Class = UnbalanceVn;
    static constexpr WzdBody wzdBody = WzdBody::SingleValue;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::System;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells { StatusCell::OfRecord };
};

template<> struct LayoutDescription<RecordLayout::Pst> {
    using Class = Pst;
    static constexpr WzdBody wzdBody = WzdBody::Flicker;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::OnePerSlot;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::Espectro> {
    using Class = Espectro;
    static constexpr WzdBody wzdBody = WzdBody::Spectrum;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::SpectrumLine;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells { StatusCell::None, true };
};

template<> struct LayoutDescription<RecordLayout::VHarm> {
    using Class = VHarm;
    static constexpr WzdBody wzdBody = WzdBody::Harmonics;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::ByOrder;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::Dip> {
    using Class = Dip;
    static constexpr WzdBody wzdBody = WzdBody::DipSwell;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = true;
    static constexpr EventAccess events = EventAccess::DipSwell;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::Interrupcion> {
    using Class = Interrupcion;
    static constexpr WzdBody wzdBody = WzdBody::Interruption;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = true;
    static constexpr EventAccess events = EventAccess::Interruption;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::VRT> {
    using Class = VRT;
    static constexpr WzdBody wzdBody = WzdBody::RapidChange;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = true;
    static constexpr EventAccess events = EventAccess::RapidChange;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::Transitorio> {
    using Class = Transitorio;
    static constexpr WzdBody wzdBody = WzdBody::Transient;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = true;
    static constexpr EventAccess events = EventAccess::Transient;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::PerfilRMS> {
    using Class = PerfilRMS;
    static constexpr WzdBody wzdBody = WzdBody::RmsProfile;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = true;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::MapaDeBits> {
    using Class = MapaDeBits;
    static constexpr WzdBody wzdBody = WzdBody::Screen;
    static constexpr bool cached = false;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::InrushCurrent> {
    using Class = InrushCurrent;
    static constexpr WzdBody wzdBody = WzdBody::Inrush;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::Info> {
    using Class = Info;
    static constexpr WzdBody wzdBody = WzdBody::Identification;
    static constexpr bool cached = false;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = false;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

template<> struct LayoutDescription<RecordLayout::EventoVelka> {
    using Class = EventoVelka;
    static constexpr WzdBody wzdBody = WzdBody::WaveEvent;
    static constexpr bool cached = true;
    static constexpr ValueAccess values = ValueAccess::None;
    static constexpr bool eventTime = true;
    static constexpr EventAccess events = EventAccess::None;
    static constexpr ExportedCells exportCells {};
};

// The description of a record class's layout.
template<class T> using DescriptionOf = LayoutDescription<T::Layout>;

// The members of a description that code without the class reads, by layout.
struct LayoutFacts {
    WzdBody wzdBody = WzdBody::None;
    bool cached = false;
    ValueAccess values = ValueAccess::None;
    bool eventTime = false;
    EventAccess events = EventAccess::None;
    ExportedCells exportCells {};
};

// Every layout from Base to the last, each by its description: one missing fails here.
inline constexpr std::array<LayoutFacts, std::size_t(RecordLayout::Count)> kLayoutFacts =
    []<std::size_t... I>(std::index_sequence<I...>)
{
    std::array<LayoutFacts, std::size_t(RecordLayout::Count)> facts {};
    ((facts[I + 1] = LayoutFacts { LayoutDescription<RecordLayout(I + 1)>::wzdBody,
          LayoutDescription<RecordLayout(I + 1)>::cached,
          LayoutDescription<RecordLayout(I + 1)>::values,
          LayoutDescription<RecordLayout(I + 1)>::eventTime,
          LayoutDescription<RecordLayout(I + 1)>::events,
          LayoutDescription<RecordLayout(I + 1)>::exportCells }),
        ...);
    return facts;
}
(std::make_index_sequence<std::size_t(RecordLayout::Count) - 1>());

// A layout whose records keep values is saved: without a wzd body a saved log would lose them.
// The failing instantiation names the layout.
template<RecordLayout L> constexpr bool SavedWhenValued()
{
    static_assert(LayoutDescription<L>::values == ValueAccess::None ||
            LayoutDescription<L>::wzdBody != WzdBody::None,
        "a layout with values needs a wzd body: a WzdBody value, its reader "
        "(logfile/WzdBodyReader.cpp) and its writer (logfile/WzdWriter.cpp)");
    return true;
}
static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
    return (SavedWhenValued<RecordLayout(I + 1)>() && ...);
}(std::make_index_sequence<std::size_t(RecordLayout::Count) - 1>()));

// The facts of a layout; those of no layout (RecordLayout::None) have nothing.
constexpr const LayoutFacts& FactsOfLayout(RecordLayout layout)
{
    return kLayoutFacts[std::size_t(layout) < kLayoutFacts.size() ? std::size_t(layout) : 0];
}
