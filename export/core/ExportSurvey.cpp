#include "export/core/ExportSurvey.h"

#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"

namespace exportcore {

namespace {

bool isTrendKind(int k)
{
    return (k >= 0 && k <= 3) || k == 6 || k == 7 || (k >= 10 && k <= 47) || (k >= 49 && k <= 54) ||
        (k >= 56 && k <= 65) || k == 67 || (k >= 70 && k <= 72) || (k >= 74 && k <= 79) ||
        k == 81 || (k >= 85 && k <= 94) || (k >= 96 && k <= 104) || k == 107 ||
        (k >= 109 && k <= 111) || (k >= 113 && k <= 134) || (k >= 141 && k <= 149) || k == 151;
}

} // namespace

ExportSurvey SurveyRecords(const qz::vector& records, bool hasProfiles)
{
    ExportSurvey survey;
    LogOffers& o = survey.offers;
    for (std::uint32_t i = 0, n = records.Count(); i < n; ++i) {
        const ItemInfo& item = records.Item(i);
        ++o.count[item.kindTag];
        if (item.channelMask & 0x0F)
            ++o.voltage[item.kindTag];
        if (item.channelMask & 0xF0)
            ++o.current[item.kindTag];
    }
    for (int k : { int(Dip::KindTag), int(Swell::KindTag), int(Interrupcion::KindTag),
             int(Transitorio::KindTag), int(VRT::KindTag), int(InrushCurrent::KindTag),
             int(Waveform::KindTag) })
        survey.hasEvents = survey.hasEvents || o.count[std::size_t(k)] != 0;
    survey.hasEvents = survey.hasEvents || hasProfiles;
    for (int k = 0; k < 256; ++k)
        survey.hasTrend = survey.hasTrend || (isTrendKind(k) && o.count[std::size_t(k)] != 0);
    survey.hasSampleTables =
        o.count[Waveform::KindTag] != 0 || o.count[InrushCurrent::KindTag] != 0;
    return survey;
}

ExportLogView LogViewOf(const qz::vector& records, const Configuration& config)
{
    ExportLogView view;
    view.records = &records;
    view.instrument = InstrumentCode(config.instrumentType);
    view.wiring = config.Topol;
    view.appMode = config.appMode;
    view.powerMode = config.pm;
    view.naming = config.NomFa;
    return view;
}

} // namespace exportcore
