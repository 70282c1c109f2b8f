#include "logwindow/pages/WaveformPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"
#include "logwindow/TVen.h"

namespace pages {

void WaveformPage::enter()
{
    const TVen& w = window();
    for (int i = 0; i < 8; ++i)
        chrome().channels[std::size_t(i)] = { w.WaveformChecked[std::size_t(i)] != 0,
            w.WaveformPresent[std::size_t(i)] != 0 };
    clearPhaseToPhaseBoxes();
}

} // namespace pages
