#include "logwindow/pages/WaveEventPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"
#include "logwindow/TVen.h"

namespace pages {

void WaveEventPage::enter()
{
    TVen& w = window();
    if (w.WaveEvents.empty())
        return;
    const std::int32_t wiring = w.Config.Topol;
    const bool multi = !(wiring == 2 || wiring == 3 || wiring == 5);
    for (int i = 0; i < 8; ++i) {
        auto& choice = w.WaveEventChecked[std::size_t(i)];
        const bool inner = i == 1 || i == 2 || i == 5 || i == 6;
        if (inner)
            choice = choice && multi;
        chrome().channels[std::size_t(i)] = { choice != 0, !inner || multi };
    }
    clearPhaseToPhaseBoxes();
}

} // namespace pages
