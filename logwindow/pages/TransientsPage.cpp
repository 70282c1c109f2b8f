#include "logwindow/pages/TransientsPage.h"

#include "charts/GraficosPanel.h"
#include "charts/Transients.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/RecordList.h"

namespace pages {

void TransientsPage::enter()
{
    TVen& w = window();
    if (w.count(CountTransitorio) > 0 && w.CurrentTransient >= 0 &&
        std::uint32_t(w.CurrentTransient) < w.Records.Count()) {
        const std::uint8_t mask = w.Records.Item(std::uint32_t(w.CurrentTransient)).channelMask;
        // The boxes show what the page draws: every channel of the capture.
        for (int i = 0; i < 8; ++i) {
            const bool bit = (mask >> i) & 1U;
            chrome().channels[std::size_t(i)] = { bit, bit };
            w.TransientChannels[std::size_t(i)] = bit;
        }
        clearPhaseToPhaseBoxes();
    }
}

void TransientsPage::redraw()
{
    TVen& w = window();
    charts::GraficosPanel& p = w.panel(info().panel);
    if (p.Graficos[0]) {
        charts::GraficarTransients(*p.Graficos[0], pages_.builderContext(index()),
            w.CurrentTransient, int(w.TransientFrom), int(w.TransientTo), 0,
            chrome().legendChecked);
        forgetChartZoom();
    }
}

void TransientsPage::forgetChartZoom()
{
    // A rebuilt chart has its own ranges: no zoom of it is left to restore.
    TVen& w = window();
    w.GrTransientsZoomed = 0;
    chrome().transientsRestoreZoom = false;
}

void TransientsPage::shown()
{
    redraw();
}

bool TransientsPage::channelClicked(int box, bool checked)
{
    TVen& w = window();
    if (box < 8)
        w.TransientChannels[std::size_t(box)] = checked;
    charts::GraficosPanel& p = w.panel(info().panel);
    if (p.Graficos[0]) {
        charts::RedibujarTransitorio(
            *p.Graficos[0], pages_.builderContext(index()), w.CurrentTransient, 0);
        forgetChartZoom();
    }
    return false;
}

} // namespace pages
