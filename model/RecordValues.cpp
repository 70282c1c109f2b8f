/*
 * Reads values and event cells out of a record whose layout the caller does not know. The record's
 * tag gives its class, the class's description names a way of reading, and that way selects a
 * reader specialisation at compile time. Each reader checks the parts of the place it uses and
 * ignores the others. An empty result means there is nothing to read there, which callers can tell
 * from a stored zero.
 */
#include "model/RecordValues.h"

#include "model/RecordKinds.h"

#include <cstddef>

namespace {

// One reader per way to values, taking the class that way reads: a layout whose class is not
// of it, or a way without its reader, does not build.
template<ValueAccess A> struct ValueReader;

// Taking Base lets a record of any class be passed here.
template<> struct ValueReader<ValueAccess::None> {
    static std::optional<RecordValues> read(const Base&, ValuePlace) { return std::nullopt; }
};

template<> struct ValueReader<ValueAccess::BySlot> {
    // A slot all three sets hold.
    static std::optional<RecordValues> read(const Medida& m, ValuePlace at)
    {
        const int slot = at.slot;
        // A slot of -1 is ValuePlace's default, so a place given without a slot ends here.
        if (slot < 0)
            return std::nullopt;
        const auto s = std::size_t(slot);
        if (s >= m.minValues.size() || s >= m.avgValues.size() || s >= m.maxValues.size())
            return std::nullopt;
        // With channelCount 3 and four stored values, slot 3 is still returned but with counted
        // false; CountedValuesAt drops such a result.
        return RecordValues { m.minValues[s], m.avgValues[s], m.maxValues[s], m.avgValues[s],
            slot < m.channelCount };
    }
};

template<> struct ValueReader<ValueAccess::System> {
    // The record has a single set, so the place is ignored and even a default one gets values.
    static std::optional<RecordValues> read(const UnbalanceVn& u, ValuePlace)
    {
        return RecordValues { u.minValue, u.avgValue, u.maxValue, u.avgValue };
    }
};

template<> struct ValueReader<ValueAccess::OnePerSlot> {
    static std::optional<RecordValues> read(const Pst& p, ValuePlace at)
    {
        if (at.slot < 0 || std::size_t(at.slot) >= p.values.size())
            return std::nullopt;
        const float v = p.values[std::size_t(at.slot)];
        // The single number fills all four fields, so a caller may read whichever column it shows.
        return RecordValues { v, v, v, v };
    }
};

template<> struct ValueReader<ValueAccess::ByOrder> {
    // Voltage and current harmonics are records of their own, each with its four channels in
    // blocks 0-3: channel c and c + 4 share block c.
    static std::optional<RecordValues> read(const VHarm& h, ValuePlace at)
    {
        if (at.channel < 0 || at.order < 0)
            return std::nullopt;
        // The mask turns channel 6 into block 2 and keeps the index within 0-3, so no upper
        // channel check is needed.
        const auto& orders = h.orders[std::size_t(at.channel & 3)];
        if (std::size_t(at.order) >= orders.size())
            return std::nullopt;
        const ArmMaxMedMin& a = orders[std::size_t(at.order)];
        // The last field is the average's phase angle, not its magnitude; the magnitude is in avg.
        return RecordValues { a.minimum.magnitude, a.average.magnitude, a.maximum.magnitude,
            a.average.phase };
    }
};

template<> struct ValueReader<ValueAccess::SpectrumLine> {
    static std::optional<RecordValues> read(const Espectro& e, ValuePlace at)
    {
        // Unlike the harmonics, channels 4-7 are not folded onto 0-3 here, so the channel indexes
        // directly and needs its upper limit.
        if (at.channel < 0 || at.channel > 7 || at.order < 0)
            return std::nullopt;
        const auto& spectrum = e.spectra[std::size_t(at.channel)];
        if (std::size_t(at.order) >= spectrum.size())
            return std::nullopt;
        const float v = spectrum[std::size_t(at.order)];
        return RecordValues { v, v, v, v };
    }
};

// Declared without a body, so an event way lacking a specialisation below fails to build.
template<EventAccess A> struct EventReader;

template<> struct EventReader<EventAccess::None> {
    static std::optional<EventCells> read(const Base&) { return std::nullopt; }
};

template<> struct EventReader<EventAccess::DipSwell> {
    static std::optional<EventCells> read(const Dip& d)
    {
        return EventCells { d.duration, d.channel, d.extremeValue, std::nullopt };
    }
};

template<> struct EventReader<EventAccess::Interruption> {
    static std::optional<EventCells> read(const Interrupcion& r)
    {
        // An interruption gives no value, and the cell stays empty instead of showing 0.
        return EventCells { r.duration, r.channel, std::nullopt, std::nullopt };
    }
};

template<> struct EventReader<EventAccess::RapidChange> {
    static std::optional<EventCells> read(const VRT& v)
    {
        return EventCells { std::nullopt, v.channel, v.value, std::nullopt };
    }
};

template<> struct EventReader<EventAccess::Transient> {
    static std::optional<EventCells> read(const Transitorio& t)
    {
        // Channel -1 says that the event names no channel; only the number is filled.
        return EventCells { std::nullopt, -1, std::nullopt, t.extra1 };
    }
};

} // namespace

std::optional<RecordValues> ValuesAt(const Base& record, ValuePlace place)
{
    return withRecordType(record.kindTag, [&]<class T>() {
        // The cast is to the record's own class T; the call then converts it to the class the
        // reader takes, which compiles only if T is or derives from that class.
        return ValueReader<DescriptionOf<T>::values>::read(static_cast<const T&>(record), place);
    });
}

std::optional<EventCells> EventCellsOf(const Base& record)
{
    return withRecordType(record.kindTag, [&]<class T>() {
        return EventReader<DescriptionOf<T>::events>::read(static_cast<const T&>(record));
    });
}
