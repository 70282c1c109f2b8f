/*
 * Reduces a record list to the tallies and yes-or-no answers that decide what an export can offer,
 * and builds the view through which the exporters read a log.
 */
#include "export/core/ExportSurvey.h"

#include "model/Configuration.h"
#include "model/KindFacts.h"
#include "model/RecordList.h"
#include "model/Records.h"

namespace exportcore {

ExportSurvey SurveyRecords(const qz::vector& records, bool hasProfiles)
{
    ExportSurvey survey;
    LogOffers& o = survey.offers;
    for (std::uint32_t i = 0, n = records.Count(); i < n; ++i) {
        const ItemInfo& item = records.Item(i);
        ++o.count[item.kindTag];
        // The low four mask bits are voltage channels and the high four current, so a record with
        // mask 0x11 counts in both.
        if (item.channelMask & 0x0F)
            ++o.voltage[item.kindTag];
        if (item.channelMask & 0xF0)
            ++o.current[item.kindTag];
    }
    survey.hasEvents = hasProfiles;
    // The facts are asked once per kind present, not once per record.
    for (int k = 0; k < 256; ++k) {
        if (o.count[std::size_t(k)] == 0)
            continue;
        const KindFacts& facts = FactsOf(std::uint8_t(k));
        survey.hasEvents = survey.hasEvents || facts.offersEventExport();
        survey.hasTrend = survey.hasTrend || facts.trend();
    }
    survey.hasSampleTables =
        o.count[Waveform::KindTag] != 0 || o.count[InrushCurrent::KindTag] != 0;
    return survey;
}

ExportLogView LogViewOf(const qz::vector& records, const Configuration& config)
{
    ExportLogView view;
    // The view only borrows the list, which must outlive it.
    view.records = &records;
    view.instrument = InstrumentCode(config.instrumentType);
    view.wiring = config.Topol;
    view.appMode = config.appMode;
    view.powerMode = config.pm;
    view.naming = config.NomFa;
    return view;
}

} // namespace exportcore
