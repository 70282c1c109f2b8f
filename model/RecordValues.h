#pragma once
// The values and event cells of a record of any layout, read as its layout's description says
// (RecordLayouts.h). The text export, the statistics, the spreadsheet's rows and its printout
// read records through these instead of asking for a layout. Inline: the export and the
// printout read every value of a log through them.
#include "model/RecordKinds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

// Where a value stands: the slot of its channel in the record's mask, the channel itself (0-7)
// and the harmonic order. Each layout reads the parts it keeps values by.
struct ValuePlace {
    int slot = -1;
    int channel = -1;
    int order = -1;
};

// Minimum, average and maximum at a place, and what a cell of one value shows there: the
// average, a flicker value, a harmonic order's average phase angle or a spectrum line.
struct RecordValues {
    float min = 0;
    float avg = 0;
    float max = 0;
    float value = 0;
    // False for a slot past the channels the record counts (its arrays may hold more).
    bool counted = true;
};

// The cells of an event record; its layout fills those it has.
struct EventCells {
    std::optional<double> duration; // days
    int channel = -1;
    std::optional<float> value; // residual or highest voltage (when known), size of a rapid change
    std::optional<std::int32_t> number; // a capture's number
};

// One reader per way to values or event cells, taking the class that way reads.
template<ValueAccess A> struct ValueReader;
template<EventAccess A> struct EventReader;

template<> struct ValueReader<ValueAccess::None> {
    using Class = Base;
    static std::optional<RecordValues> read(const Base&, ValuePlace) { return std::nullopt; }
};

template<> struct ValueReader<ValueAccess::BySlot> {
    using Class = Medida;
    // A slot all three sets hold.
    static std::optional<RecordValues> read(const Medida& m, ValuePlace at)
    {
        const int slot = at.slot;
        if (slot < 0)
            return std::nullopt;
        const auto s = std::size_t(slot);
        if (s >= m.minValues.size() || s >= m.avgValues.size() || s >= m.maxValues.size())
            return std::nullopt;
        return RecordValues { m.minValues[s], m.avgValues[s], m.maxValues[s], m.avgValues[s],
            slot < m.channelCount };
    }
};

template<> struct ValueReader<ValueAccess::System> {
    using Class = UnbalanceVn;
    static std::optional<RecordValues> read(const UnbalanceVn& u, ValuePlace)
    {
        return RecordValues { u.minValue, u.avgValue, u.maxValue, u.avgValue };
    }
};

template<> struct ValueReader<ValueAccess::OnePerSlot> {
    using Class = Pst;
    static std::optional<RecordValues> read(const Pst& p, ValuePlace at)
    {
        if (at.slot < 0 || std::size_t(at.slot) >= p.values.size())
            return std::nullopt;
        const float v = p.values[std::size_t(at.slot)];
        return RecordValues { v, v, v, v };
    }
};

template<> struct ValueReader<ValueAccess::ByOrder> {
    using Class = VHarm;
    // Voltage and current harmonics are records of their own, each with its four channels in
    // blocks 0-3: channel c and c + 4 share block c.
    static std::optional<RecordValues> read(const VHarm& h, ValuePlace at)
    {
        if (at.channel < 0 || at.order < 0)
            return std::nullopt;
        const auto& orders = h.orders[std::size_t(at.channel & 3)];
        if (std::size_t(at.order) >= orders.size())
            return std::nullopt;
        const ArmMaxMedMin& a = orders[std::size_t(at.order)];
        return RecordValues { a.minimum.magnitude, a.average.magnitude, a.maximum.magnitude,
            a.average.phase };
    }
};

template<> struct ValueReader<ValueAccess::SpectrumLine> {
    using Class = Espectro;
    static std::optional<RecordValues> read(const Espectro& e, ValuePlace at)
    {
        if (at.channel < 0 || at.channel > 7 || at.order < 0)
            return std::nullopt;
        const auto& spectrum = e.spectra[std::size_t(at.channel)];
        if (std::size_t(at.order) >= spectrum.size())
            return std::nullopt;
        const float v = spectrum[std::size_t(at.order)];
        return RecordValues { v, v, v, v };
    }
};

template<> struct EventReader<EventAccess::None> {
    using Class = Base;
    static std::optional<EventCells> read(const Base&) { return std::nullopt; }
};

template<> struct EventReader<EventAccess::DipSwell> {
    using Class = Dip;
    static std::optional<EventCells> read(const Dip& d)
    {
        return EventCells { d.duration, d.channel, KnownExtreme(d), std::nullopt };
    }
};

template<> struct EventReader<EventAccess::Interruption> {
    using Class = Interrupcion;
    static std::optional<EventCells> read(const Interrupcion& r)
    {
        return EventCells { r.duration, r.channel, std::nullopt, std::nullopt };
    }
};

template<> struct EventReader<EventAccess::RapidChange> {
    using Class = VRT;
    static std::optional<EventCells> read(const VRT& v)
    {
        return EventCells { std::nullopt, v.channel, v.value, std::nullopt };
    }
};

template<> struct EventReader<EventAccess::Transient> {
    using Class = Transitorio;
    static std::optional<EventCells> read(const Transitorio& t)
    {
        return EventCells { std::nullopt, -1, std::nullopt, t.extra1 };
    }
};

// Every layout's class is of the class its readers take, so reading a record by its layout's
// way is reading it as its own class: a layout whose class is not, or a way without its
// reader, does not build.
static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
    return ((std::is_base_of_v<
                 typename ValueReader<LayoutDescription<RecordLayout(I + 1)>::values>::Class,
                 typename LayoutDescription<RecordLayout(I + 1)>::Class> &&
        std::is_base_of_v<
            typename EventReader<LayoutDescription<RecordLayout(I + 1)>::events>::Class,
            typename LayoutDescription<RecordLayout(I + 1)>::Class>)&&...);
}(std::make_index_sequence<std::size_t(RecordLayout::Count) - 1>()));

// A record read by the reader of its layout's way, as the class that reader takes.
template<ValueAccess A> std::optional<RecordValues> valuesBy(const Base& record, ValuePlace at)
{
    using Reader = ValueReader<A>;
    return Reader::read(static_cast<const typename Reader::Class&>(record), at);
}
template<EventAccess A> std::optional<EventCells> eventCellsBy(const Base& record)
{
    using Reader = EventReader<A>;
    return Reader::read(static_cast<const typename Reader::Class&>(record));
}

// The values at a place; none where the record holds none there or its layout holds none.
inline std::optional<RecordValues> ValuesAt(const Base& record, ValuePlace at)
{
    switch (LayoutFactsOf(record.kindTag).values) {
    case ValueAccess::None:
        return std::nullopt;
    case ValueAccess::BySlot:
        return valuesBy<ValueAccess::BySlot>(record, at);
    case ValueAccess::System:
        return valuesBy<ValueAccess::System>(record, at);
    case ValueAccess::OnePerSlot:
        return valuesBy<ValueAccess::OnePerSlot>(record, at);
    case ValueAccess::ByOrder:
        return valuesBy<ValueAccess::ByOrder>(record, at);
    case ValueAccess::SpectrumLine:
        return valuesBy<ValueAccess::SpectrumLine>(record, at);
    }
    return std::nullopt;
}

// The values at a slot the record counts; none for a slot past its channels.
inline std::optional<RecordValues> CountedValuesAt(const Base& record, ValuePlace at)
{
    auto v = ValuesAt(record, at);
    if (v && !v->counted)
        v.reset();
    return v;
}

// None for a record whose layout has no event cells.
inline std::optional<EventCells> EventCellsOf(const Base& record)
{
    switch (LayoutFactsOf(record.kindTag).events) {
    case EventAccess::None:
        return std::nullopt;
    case EventAccess::DipSwell:
        return eventCellsBy<EventAccess::DipSwell>(record);
    case EventAccess::Interruption:
        return eventCellsBy<EventAccess::Interruption>(record);
    case EventAccess::RapidChange:
        return eventCellsBy<EventAccess::RapidChange>(record);
    case EventAccess::Transient:
        return eventCellsBy<EventAccess::Transient>(record);
    }
    return std::nullopt;
}
