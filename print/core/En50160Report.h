#pragma once
// The EN50160 report as a Rich Text document: the log's identity and nominal values, then for
// every week the limits with each phase's share within them and a verdict, and the tables of
// dips, swells and interruptions.
#include "platform/core/RegionalFormats.h"
#include "print/core/En50160Evaluator.h"

#include <array>
#include <string>

namespace en50160 {

// The summary page's identity of the log.
struct ReportHeader {
    std::string site;
    std::string client;
    std::string instrument;
    std::string serial;
    double from = 0; // date-times of the first and last record
    double to = 0;
    double nominalCurrent = 0;
    int harmonicScale = 0; // the log's harmonic scale: 0 % of fundamental, 1 % of RMS, 2 volts
    // The heads of the phases' columns: the log's names of its first three voltages.
    std::array<std::string, 3> phases { "L1N", "L2N", "L3N" };
};

ReportHeader HeaderOf(const qz::vector& records, const Configuration& config);

// In the reader's language (the program's catalogue) with the reader's decimal separator and
// date format.
std::string WriteReport(const ReportHeader& header, const Evaluation& evaluation,
    const platform::RegionalFormats& formats = {});

} // namespace en50160
