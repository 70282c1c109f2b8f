/*
 * Fills a sheet form with the voltage events of the log; Pages gives this page no chart panel.
 * Entering the page decides which channel boxes are offered and resets the channel choice in View,
 * and a box click then changes single entries of it. Showing, redrawing and clicking all end in
 * draw, which differs only in the time range it passes on.
 */
#include "logwindow/pages/DipsSwellsPage.h"

#include "charts/DipsSwells.h"
#include "charts/GraficosPanel.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"
#include "model/RecordList.h"

namespace pages {

void DipsSwellsPage::enter()
{
    // The log's own voltages, whether it holds their values or events of them only: a
    // recorder's two inputs, a delta's three line voltages.
    TVen& w = window();
    // The channels come from another page's panel, so the Creado flags of the Voltage and Current
    // panel have to be set before this runs.
    const charts::GraficosPanel& values = w.panel(Pages[LogPage::VoltsAmps].panel);
    // Only boxes 0 to 3 can be offered. Box 5, for example, becomes unchecked and disabled and
    // clears EventChannels[5], while boxes from 8 up have no entry there to write.
    for (int i = 0; i < charts::ChannelBoxCount; ++i) {
        const bool offered =
            i < 4 && (values.Creado[i] != 0 || w.View.EventChannelsRecorded[std::size_t(i)] != 0);
        chrome().channels[std::size_t(i)] = { offered, offered };
        if (i < 8)
            w.View.EventChannels[std::size_t(i)] = offered ? 1 : 0;
    }
}

void DipsSwellsPage::redraw()
{
    draw(false);
}

void DipsSwellsPage::shown()
{
    draw(true);
}

bool DipsSwellsPage::channelClicked(int box, bool checked)
{
    if (box < 8)
        window().View.EventChannels[std::size_t(box)] = checked;
    // The choice is already stored at this point, so a click on an empty log is kept even though
    // nothing is drawn.
    const TVen& w = window();
    if (!w.Records.IsEmpty() && w.CacheActiva())
        draw(true);
    return false;
}

void DipsSwellsPage::draw(bool wholeLog) const
{
    const TVen& w = window();
    charts::GraficarDipsSwells(w.DipsSwells->form(), pages_.builderContext(index()),
        wholeLog ? w.Records.FirstTime() : w.WindowStart,
        wholeLog ? w.Records.LastTime() : w.WindowEnd, chrome().legendChecked);
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::DipsSwells>(PageController& pages)
{
    return std::make_unique<DipsSwellsPage>(pages, LogPage::DipsSwells);
}

} // namespace pages
