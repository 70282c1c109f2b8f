#include "model/RecordOperations.h"

#include "model/RecordKinds.h"
#include "model/StatusMarks.h"

void DeleteRecord(Base* record)
{
    if (!record)
        return;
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
    while (i < second.size())
        merged.push_back(second[i++]);
    return merged;
}

namespace {

template<class T> std::uint32_t statusAt(const T& record, int position)
{
    if constexpr (requires { record.statusFlags; }) {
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

template<class T>
std::string applyRule(
    const UnitRule& rule, const T& record, int position, Instrument instrumentType)
{
    std::string text(rule.voltsOrAmps ? (position <= 3 ? "V" : "A") : rule.text);
    switch (rule.marks) {
    case UnitMarks::None:
        return text;
    case UnitMarks::OfValue:
        return AppendStatusMarks(std::move(text), statusAt(record, position), instrumentType);
    case UnitMarks::OfRecord:
        return AppendStatusMarks(std::move(text), recordStatus(record), instrumentType);
    }
    return text;
}

} // namespace

std::string UnitText(const Base& record, Instrument instrumentType)
{
    return withRecordType(record.kindTag, [&]<class T>() {
        return applyRule(T::ClassUnit, static_cast<const T&>(record), 0, instrumentType);
    });
}

std::string UnitText(const Base& record, int position, Instrument instrumentType)
{
    return withRecordType(record.kindTag, [&]<class T>() {
        return applyRule(T::ValueUnit, static_cast<const T&>(record), position, instrumentType);
    });
}
