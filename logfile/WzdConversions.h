#pragma once
// What the wzd reader converts while it reads: version-1.0 entries, the legacy spectra of
// older files, the in/out records of appMode 17, and the time stamps of old recorder logs.
// Records built from several entries stay pending until their group ends.
#include "model/RecordOperations.h"

#include <cstdint>

struct Configuration;
namespace qz {
class vector;
}

namespace logfile {
class BinaryCursor;
}

namespace logfile::wzd {

struct BodyContext;

void readVersion10Entries(BinaryCursor& in, qz::vector& records);

class PendingGroups {
public:
    explicit PendingGroups(qz::vector& records) : records_(records) { }

    // Codes 65 and 98 (voltage and current magnitudes or phases), 97 and 99 (power).
    void readHarmonicSpectrum(BodyContext& c, std::uint8_t code);
    void readPowerSpectrum(BodyContext& c, std::uint8_t code);
    bool spectraPending() const
    {
        return magnitudes_ || phases_ || powerMagnitudes_ || powerPhases_;
    }
    void flushSpectra();

    // Codes 0, 2 and 87 of an appMode-17 log.
    void readInOut(BodyContext& c, std::uint8_t code);
    bool powerPairPending() const { return powerPair_; }
    // Adds the six in/out records when the group had a power entry; otherwise the group's
    // pairs are dropped.
    void flushInOut();

private:
    qz::vector& records_;
    RecordPtr vharm_, aharm_, wharm_, thd_;
    bool magnitudes_ = false, phases_ = false, powerMagnitudes_ = false, powerPhases_ = false;
    RecordPtr vin_, vout_, ain_, aout_, win_, wout_;
    bool powerPair_ = false;
};

// The correction of recorder logs of versions below 4.1 (instrument type '1'), whose
// flicker-related records were stamped 5 or 10 minutes late; runs only when its conditions
// hold.
void correctRecorderTimeStamps(qz::vector& records, const Configuration& config, int version);

} // namespace logfile::wzd
