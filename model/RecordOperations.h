#pragma once
// Operations on records whose class the caller does not know: they route the kind tag
// through the kind table.
#include "model/Base.h"
#include "model/Instrument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Destroys a record with the destructor of its tag's class and frees it (a record of a log's
// arena: its slot stays unused until the log closes). A null record and a record whose tag
// has no class are left alone.
void DeleteRecord(Base* record);

struct RecordDeleter {
    void operator()(Base* record) const { DeleteRecord(record); }
};

// Owning pointer to a record of any kind.
using RecordPtr = std::unique_ptr<Base, RecordDeleter>;

// A new record of the tag's class, default-constructed (tag set, no channels chosen); null
// for a tag without a class.
RecordPtr MakeRecord(std::uint8_t tag);

// A copy made with the copy constructor of the record's class: copies of the Medida layout
// carry no status words. Null for a tag without a class.
RecordPtr CopyRecord(const Base& record);

// The order in which MergeByTime adds two time-ordered sequences: stable, and in time order,
// a record of the second sequence going before first-sequence records of the same time.
std::vector<Base*> MergedByTime(const std::vector<Base*>& first, const std::vector<Base*>& second);

// Adds the records of both time-ordered sequences to the list, in time order; ownership of
// every record passes to the list.
template<class List>
void MergeByTime(const std::vector<Base*>& first, const std::vector<Base*>& second, List& list)
{
    for (Base* record : MergedByTime(first, second))
        list.Add(RecordPtr(record));
}

// The class unit text of a record ("W", "%" ...), with the marks of its own status word
// where its class has one; marks only appear for instrument type '5'. UTF-8.
std::string UnitText(const Base& record, Instrument instrumentType);

// The unit text of the value at a position (a slot or channel index, as the caller passes
// it), with the marks of the status word at that position where the class marks values.
std::string UnitText(const Base& record, int position, Instrument instrumentType);

// The same for a value of channel `channel` stored at `slot`: "V" or "A" follow the channel,
// the marks the slot's status word, so a mask with gaps shows the value's own marks.
std::string UnitText(const Base& record, int channel, int slot, Instrument instrumentType);

// The unit text of another class's routine (`unitKind`'s class text, or its value text for
// `channel` and `slot`) with the status words of `record`.
std::string UnitTextOf(std::uint8_t unitKind, bool classText, const Base& record, int channel,
    int slot, Instrument instrumentType);
