#pragma once
// What the export dialog needs to know of a record list before it is shown: which
// parameters it can offer and whether it holds events, trend records or sample tables.
#include "export/core/ExportOptions.h"
#include "export/core/ExportParameter.h"

struct Configuration;

namespace qz {
class vector;
}

namespace exportcore {

struct ExportSurvey {
    LogOffers offers;
    bool hasEvents = false;
    bool hasTrend = false;
    bool hasSampleTables = false; // waveform or inrush records
};

// One pass over the list's index. The configuration fields of `offers` are left as they are.
ExportSurvey SurveyRecords(const qz::vector& records, bool hasProfiles);

// A view of the records with the configuration's instrument, wiring, modes and naming; the
// time window and the channel selections are the caller's.
ExportLogView LogViewOf(const qz::vector& records, const Configuration& config);

} // namespace exportcore
