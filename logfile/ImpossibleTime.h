#pragma once
// A time no log can keep (model/DateTime.h), named for the user by what holds it and the number
// found, so that a refused file says which entry is at fault.
#include "logfile/BinaryCursor.h"
#include "logfile/WzdTexts.h"

#include <cstdint>
#include <string>

namespace logfile {

enum class TimedEntry { Record, Screen, Identification };

// "Record 3 has an impossible time (1e+300)."; records and screens count from 1, the
// identification has no number.
std::string ImpossibleTimeText(TimedEntry entry, std::uint64_t number, double time);
// "Record 3 has no time.": the file holds something else than a number in its place.
std::string MissingTimeText(TimedEntry entry, std::uint64_t number);

// Thrown by the wzd reader: a damage like any other for the batch check, whose reason stays
// the corrupted-data text, and the time named for the user.
class ImpossibleTimeError : public CorruptFileError {
public:
    ImpossibleTimeError(TimedEntry entry, double time)
        : CorruptFileError(wzd::kCorruptedData), entry_(entry), time_(time)
    {
    }
    TimedEntry Entry() const { return entry_; }
    double Time() const { return time_; }

private:
    TimedEntry entry_;
    double time_;
};

} // namespace logfile
