#pragma once
// Reads the time stamp and body of one wzd entry into a record of the entry's class.
#include "model/Instrument.h"
#include "model/RecordArena.h"
#include "model/RecordOperations.h"

#include <cstdint>

struct Base;

namespace logfile {
class BinaryCursor;
}

namespace logfile::wzd {

struct BodyContext {
    BinaryCursor& in;
    int version; // V: 10 x the version text
    Instrument instrumentType;
    unsigned wiring;
};

// The class of the tag built with the arguments the reader gives it (instrument type,
// wiring); null for a tag without a class.
RecordPtr constructForEntry(
    RecordArena& arena, std::uint8_t tag, Instrument instrumentType, unsigned wiring);

// Time stamp (one that is no record time is corrupted data) and the body chosen by the record's own tag.
void readRecordBody(BodyContext& context, Base& record);

// A harmonics body without its record (entries that are read and dropped).
void skipHarmonicsBody(BodyContext& context);

} // namespace logfile::wzd
