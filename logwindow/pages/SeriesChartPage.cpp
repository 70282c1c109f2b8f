/*
 * Holds what the series chart pages share: the bars and boxes set on entry, the switch between
 * spectrum and time views, and the rebuild after a view change.
 */
#include "logwindow/pages/SeriesChartPage.h"

#include "logwindow/MarksOff.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"

#include <QScrollBar>

namespace pages {

SeriesChartPage::SeriesChartPage(PageController& pages, int index, bool eventsBox)
    : LogWindowPage(pages, index), eventsBox_(eventsBox)
{
}

void SeriesChartPage::enter()
{
    showChartBars();
    channelsFromPanel();
    seriesFromPage();
    if (!eventsBox_)
        chrome().graph[EventsGraph].enabled = false;
}

QObject* SeriesChartPage::pagesObject() const
{
    return &pages_;
}

void SeriesChartPage::timeBarsFor(bool spectrum) const
{
    PageChrome& c = chrome();
    TVen& w = window();
    if (spectrum) {
        c.zoomIn = c.zoomOut = c.restoreZoom = false;
        w.BarraDesplGrafico->hide();
    } else {
        // The zoom buttons return only as far as the window currently allows zooming in or out.
        c.zoomIn = w.ZoomInAllowed != 0;
        c.zoomOut = c.restoreZoom = w.ZoomOutAllowed != 0;
        w.BarraDesplGrafico->show();
    }
    pages_.notify();
}

void SeriesChartPage::chooseView(
    std::span<charts::OptionState> options, int histogramBox, print::HarmonicsDisplay display)
{
    if (display == print::HarmonicsDisplay::AsPage)
        return;
    // With the histogram box at 0 and a display one above Histogram, box 1 is chosen and boxes 0
    // and 2 are cleared.
    const int chosen = histogramBox + int(display) - int(print::HarmonicsDisplay::Histogram);
    for (int box = histogramBox; box < histogramBox + 3; ++box)
        options[std::size_t(box)].checked = box == chosen;
}

void SeriesChartPage::rebuildForView(bool overTime, bool cursorsAlways)
{
    TVen& w = window();
    if (!chrome().redrawOnCheck || w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const MarksOff marks(w.host(), MarksOff::CursorsAndMaxMin);
    PageChrome& c = chrome();
    c.cursors = cursorsAlways || overTime;
    c.legend = overTime;
    c.graphControlToolbar = !overTime;
    // The menu items are set and announced before redraw, so the rebuild already finds the new
    // legend and cursor state.
    pages_.notify();
    redraw();
}

} // namespace pages
