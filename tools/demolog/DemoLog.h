#pragma once
// A demonstration log being made: the configuration of a three-phase logger and the records
// of every registered family, which main sorts by time before saving.
#include "model/Base.h"
#include "model/Configuration.h"
#include "model/RecordOperations.h"

#include <memory>
#include <vector>

struct LogDocument;

namespace demolog {

struct DemoLog {
    Configuration& config;
    double start; // days
    int days;
    double frequency; // Hz
    std::vector<RecordPtr> records;

    // A record of kind `tag` (of class T) at `time`.
    template<class T> T& add(std::uint8_t tag, double time)
    {
        RecordPtr record = MakeRecord(tag);
        record->time = time;
        T& ref = *static_cast<T*>(record.get());
        records.push_back(std::move(record));
        return ref;
    }
};

using Family = void (*)(DemoLog&);

// A family file registers itself at start-up: `const Registration r("events", &fill);`.
struct Registration {
    Registration(const char* name, Family family);
};

struct FamilyEntry {
    const char* name;
    Family family;
};
std::vector<FamilyEntry>& families();

// Fills `document` with a three-phase logger's log (V1-V3, I1-I4) of `days` days from 2 March
// 2026 holding the records of every registered family, in time order.
void MakeDemoDocument(LogDocument& document, double frequency, int days);

} // namespace demolog
