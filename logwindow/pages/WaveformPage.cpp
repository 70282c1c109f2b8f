#include "logwindow/pages/WaveformPage.h"

#include "charts/GraficosPanel.h"
#include "charts/Waveform.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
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

void WaveformPage::redraw()
{
    TVen& w = window();
    charts::GraficosPanel& p = w.panel(info().panel);
    if (w.Records.IsEmpty() || !p.Graficos[0])
        return;
    std::array<bool, 8> drawn {};
    for (std::size_t i = 0; i < 8; ++i)
        drawn[i] = w.WaveformChecked[i] != 0;
    charts::GraficarWaveform(
        *p.Graficos[0], pages_.builderContext(index()), drawn, w.WaveformFrom, w.WaveformTo);
}

bool WaveformPage::channelClicked(int box, bool checked)
{
    if (box < 0 || box >= 8)
        return false;
    window().WaveformChecked[std::size_t(box)] = checked;
    redraw();
    return false;
}

} // namespace pages
