/*
 * Collects the record generators that register themselves through static objects, runs each over
 * one shared DemoLog, then sorts what they added by time and moves it into the document.
 */
#include "tools/demolog/DemoLog.h"

#include "model/LogDocument.h"
#include "platform/core/FormatDateTime.h"

#include <algorithm>

namespace demolog {

std::vector<FamilyEntry>& families()
{
    // Local to the function, so the list is built on first use, whatever order the source files'
    // static objects start in.
    static std::vector<FamilyEntry> all;
    return all;
}

Registration::Registration(const char* name, Family family)
{
    families().push_back({ name, family });
}

void MakeDemoDocument(LogDocument& document, double frequency, int days)
{
    Configuration& config = document.Config;
    config.instrumentType = Instrument::Logger6280;
    config.Topol = 0;
    config.NomFa = 'E';
    config.VNom = 230;
    config.FNom = float(frequency);
    config.PT = 1;
    config.interval = 10.0 / 1440.0; // the trend records' step
    config.location = frequency == 60 ? "Demo 60 Hz" : "Demo 50 Hz";

    DemoLog log { config, platform::encodeDateTime(2026, 3, 2).value(), days, frequency, {} };
    for (const FamilyEntry& f : families())
        f.family(log);
    // Stable, so records with equal times stay in the order they were added.
    std::stable_sort(log.records.begin(), log.records.end(),
        [](const auto& a, const auto& b) { return a->time < b->time; });
    for (auto& record : log.records)
        document.Records.Add(std::move(record));
}

} // namespace demolog
