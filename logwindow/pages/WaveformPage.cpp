/*
 * Draws up to eight waveform channels on one chart. The channel choice lives in the window's View,
 * which enter(), channelClicked() and redraw() share, while the sample range belongs to the page.
 * A zoom or its reset only stores the range, so it shows at the next redraw().
 */
#include "logwindow/pages/WaveformPage.h"

#include "charts/GraficosPanel.h"
#include "charts/Waveform.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"
#include "model/Records.h"

namespace pages {

void WaveformPage::createCharts()
{
    const TVen& w = window();
    // Mode 18 of the second-generation analysers records waveforms the program does not draw.
    if (w.Records.CountOfKind(Waveform::KindTag) > 0 &&
        !(w.Config.instrumentType == Instrument::AnalyserQ56 && w.Config.appMode == 18))
        createChart(0);
}

void WaveformPage::enter()
{
    const TVen& w = window();
    // present_ is filled by surveyed(); until that has run, each box is entered as absent.
    for (int i = 0; i < 8; ++i)
        chrome().channels[std::size_t(i)] = { w.View.WaveformChecked[std::size_t(i)] != 0,
            present_[std::size_t(i)] != 0 };
    clearPhaseToPhaseBoxes();
}

void WaveformPage::redraw()
{
    TVen& w = window();
    charts::GraficosPanel& p = w.panel(info().panel);
    // createCharts() may have made no chart, so the pointer is tested before it is dereferenced
    // below.
    if (w.Records.IsEmpty() || !p.Graficos[0])
        return;
    std::array<bool, 8> drawn {};
    for (std::size_t i = 0; i < 8; ++i)
        drawn[i] = w.View.WaveformChecked[i] != 0;
    charts::GraficarWaveform(
        *p.Graficos[0], pages_.builderContext(index()), drawn, from_, to_);
}

bool WaveformPage::channelClicked(int box, bool checked)
{
    // Box -1 or 8 leaves both the choice and the drawing untouched.
    if (box < 0 || box >= 8)
        return false;
    window().View.WaveformChecked[std::size_t(box)] = checked;
    redraw();
    return false;
}

void WaveformPage::zoomSamples(int first, int last)
{
    from_ = first;
    to_ = last;
    zoomed_ = true;
}

bool WaveformPage::restoreSampleZoom()
{
    // The same 0 to 300 ms the members start with.
    from_ = 0;
    to_ = 300;
    zoomed_ = false;
    return true;
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Waveform>(PageController& pages)
{
    return std::make_unique<WaveformPage>(pages, LogPage::Waveform);
}

} // namespace pages
