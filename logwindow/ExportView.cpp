/*
 * Copies a log window's records, configuration, time window and channel choices into one view for
 * the export, reading the chart pages in table order.
 */
#include "logwindow/ExportView.h"

#include "charts/GraficosPanel.h"
#include "export/core/ExportSurvey.h"
#include "logview/PageTable.h"
#include "logwindow/TVen.h"

// The export keeps the channel selections of the pages that make them in page order.
static_assert(ChannelExportPages == int(exportcore::ChartPage::Count));

exportcore::ExportLogView ExportViewOf(const TVen& window)
{
    exportcore::ExportLogView view = exportcore::LogViewOf(window.View.Records, window.View.Config);
    view.windowStart = window.View.WindowStart;
    view.windowEnd = window.View.WindowEnd;
    view.rmsPhaseToNeutralNames =
        NamesRmsPhaseToNeutral(window.View.Config, window.View.holdsLineVoltageRecords());
    // Counts exporting pages alone, so it lags behind the page table's index: if the first and
    // third pages export, they fill charts 0 and 1. The static_assert checks their number, not
    // their order.
    std::size_t chartPage = 0;
    for (const PageInfo& page : Pages) {
        if (!page.exportsChannels)
            continue;
        for (int c = 0; c < 8; ++c)
            view.charts[chartPage][std::size_t(c)] = window.panel(page.panel).Creado[c];
        ++chartPage;
    }
    for (int c = 0; c < 8; ++c)
        view.eventChannels[std::size_t(c)] = window.View.EventChannels[std::size_t(c)] != 0;
    return view;
}
