#pragma once
// The text export of a log window with every parameter it offers ticked, for the tests that
// read what the export names.
#include "export/core/ExportOptions.h"
#include "export/core/ExportSurvey.h"
#include "logwindow/ExportView.h"
#include "logwindow/TVen.h"

struct OfferedExport {
    exportcore::ExportLogView view;
    exportcore::ExportOptions options;
};

inline OfferedExport ExportOfEveryOffer(const TVen& log)
{
    OfferedExport offered { ExportViewOf(log), {} };
    const exportcore::LogOffers offers = exportcore::OffersInView(
        exportcore::SurveyRecords(log.Records, false).offers, offered.view);
    for (exportcore::Param p : exportcore::OfferedParameters(offers, false))
        offered.options.params.set(p);
    return offered;
}
