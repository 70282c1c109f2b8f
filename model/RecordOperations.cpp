/*
 * Works on records known only as Base by letting withRecordType turn a kind tag into the concrete
 * class T a lambda needs. Records made or copied here are held by a RecordPtr, whose deleter comes
 * back to DeleteRecord. The UnitText overloads all end in UnitTextOf, which joins one class's text
 * rule with the record's own status word. Merging only orders pointers and takes no ownership.
 */
#include "model/RecordOperations.h"

#include "model/RecordArena.h"
#include "model/RecordKinds.h"
#include "model/StatusMarks.h"

void DeleteRecord(Base* record)
{
    if (!record)
        return;
    // An arena's record must leave here, before the delete below, because its storage belongs to
    // the arena.
    if (RecordArena::OwnerOf(record)) {
        RecordArena::Destroy(record);
        return;
    }
    // The cast makes delete run T's destructor, so kindTag must still name the class the record
    // was built as.
    withRecordType(record->kindTag, [record]<class T>() { delete static_cast<T*>(record); });
}

RecordPtr MakeRecord(std::uint8_t tag)
{
    return RecordPtr(withRecordType(tag, []<class T>() -> Base* { return new T(); }));
}

RecordPtr CopyRecord(const Base& record)
{
    return RecordPtr(withRecordType(record.kindTag,
        [&record]<class T>() -> Base* { return new T(static_cast<const T&>(record)); }));
}

// Times 1, 3, 3 merged with 0, 3, 5 give 0, 1, the second sequence's 3, both 3s of the first, then
// 5.
std::vector<Base*> MergedByTime(const std::vector<Base*>& first, const std::vector<Base*>& second)
{
    std::vector<Base*> merged;
    merged.reserve(first.size() + second.size());
    std::size_t i = 0;
    // Second-sequence records go in at each new time of the first sequence, including its
    // first one, so that an event older than the first record does not land after it.
    bool started = false;
    double t = 0;
    for (Base* record : first) {
        if (!started || record->time != t) {
            started = true;
            t = record->time;
            while (i < second.size() && second[i]->time <= t)
                merged.push_back(second[i++]);
        }
        merged.push_back(record);
    }
    // What is left is later than the whole first sequence, or is everything when that one is
    // empty.
    while (i < second.size())
        merged.push_back(second[i++]);
    return merged;
}

namespace {

template<class T> std::uint32_t statusAt(const T& record, int position)
{
    if constexpr (requires { record.statusFlags; }) {
        // The limit is the capacity, not the count; position -1 falls through to 0, as does a
        // class without statusFlags.
        if (position >= 0 && static_cast<std::uint32_t>(position) < record.statusFlags.capacity())
            return record.statusFlags[static_cast<std::size_t>(position)];
    }
    return 0;
}

template<class T> std::uint32_t recordStatus(const T& record)
{
    if constexpr (requires { record.status; })
        return record.status;
    else
        return 0;
}

std::string applyRule(
    const UnitRule& rule, std::uint32_t status, int channel, Instrument instrumentType)
{
    // With voltsOrAmps set, channel 3 gives "V" and channel 4 gives "A", and the rule's own text
    // is ignored.
    std::string text(rule.voltsOrAmps ? (channel <= 3 ? "V" : "A") : rule.text);
    if (rule.marks == UnitMarks::None)
        return text;
    return AppendStatusMarks(std::move(text), status, instrumentType);
}

} // namespace

std::string UnitTextOf(std::uint8_t unitKind, bool classText, const Base& record, int channel,
    int slot, Instrument instrumentType)
{
    const UnitRule rule = withRecordType(
        unitKind, [&]<class T>() { return classText ? T::ClassUnit : T::ValueUnit; });
    // The status word is the record's own, whichever class lends the routine.
    const std::uint32_t status = withRecordType(record.kindTag, [&]<class T>() {
        const auto& r = static_cast<const T&>(record);
        // Marks follow the slot, not the channel: channel 5 kept at slot 2 takes status word 2.
        return rule.marks == UnitMarks::OfValue ? statusAt(r, slot) : recordStatus(r);
    });
    return applyRule(rule, status, channel, instrumentType);
}

std::string UnitText(const Base& record, Instrument instrumentType)
{
    return UnitTextOf(record.kindTag, true, record, 0, 0, instrumentType);
}

std::string UnitText(const Base& record, int position, Instrument instrumentType)
{
    return UnitText(record, position, position, instrumentType);
}

std::string UnitText(const Base& record, int channel, int slot, Instrument instrumentType)
{
    return UnitTextOf(record.kindTag, false, record, channel, slot, instrumentType);
}
