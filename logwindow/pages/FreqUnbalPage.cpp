#include "logwindow/pages/FreqUnbalPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"

namespace pages {

void FreqUnbalPage::optionsBuilt()
{
    bindBoxes({ "CheckFrequency", "CheckFrequency10s", "CBHzTol", "CBHzMod", "CheckUnbalVn",
        "CheckUnbalVz", "CheckUnbalAn", "CheckUnbalAz", "CBHzTolPerc", "CBHzModPerc",
        "CheckSequenceVpos", "CheckSequenceVneg", "CheckSequenceVzero", "CBVImbal",
        "CheckSequenceApos", "CheckSequenceAneg", "CheckSequenceAzero", "CBAImbal" });
}

void FreqUnbalPage::enter()
{
    showChartBars();
    PageChrome& c = chrome();
    c.channelsToolbar = c.channelsToolbarEnabled = false;
    c.graph[MaximumGraph].enabled = c.graph[MinimumGraph].enabled = true;
    seriesFromPage();
}

void FreqUnbalPage::redraw()
{
    buildWithBoxes([this](Options& options, const charts::BuilderContext& context) {
        TVen& w = window();
        charts::GraficosPanel& p = w.panel(info().panel);
        for (int c : { 0, 1 })
            if (p.Creado[c] && p.Visible[c] && p.Graficos[c])
                charts::GraficarFreqUnbal(
                    *p.Graficos[c], context, options, c, w.WindowStart, w.WindowEnd);
    });
}

} // namespace pages
