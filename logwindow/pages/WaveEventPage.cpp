/*
 * Draws the current wave event for the chosen channels and ties the window's scroll bar to the
 * chart's bottom axis. The choice lives in checked_: enter() fits it to the wiring and copies it
 * to the boxes, a click changes it, and redraw() passes it to the build. The build answers with
 * the bar's range and position; later moves of the bar reach scrolled(), which shifts the axis
 * without building again.
 */
#include "logwindow/pages/WaveEventPage.h"

#include "charts/GraficosPanel.h"
#include "charts/WaveEvent.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"
#include "model/EventoVelka.h"
#include "platform/chart/Chart.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace pages {

void WaveEventPage::optionsBuilt()
{
    QObject::connect(window().ScrollBarPowerWave, &QScrollBar::valueChanged, &pages_,
        [this](int position) { scrolled(position); });
}

void WaveEventPage::showFirstItems()
{
    if (window().WaveEvents.empty())
        return;
    window().View.CurrentWaveEvent = 0;
    // The chart is made only when there are events; redraw() and scrolled() return early without
    // one.
    createChart(0);
}

void WaveEventPage::enter()
{
    TVen& w = window();
    if (w.WaveEvents.empty())
        return;
    const std::int32_t wiring = w.Config.Topol;
    const bool multi = !(wiring == 2 || wiring == 3 || wiring == 5);
    for (int i = 0; i < 8; ++i) {
        auto& choice = checked_[std::size_t(i)];
        const bool inner = i == 1 || i == 2 || i == 5 || i == 6;
        // Written back to checked_, because redraw() reads that and not the boxes. With wiring 2,
        // 3 or 5 only boxes 0, 3, 4 and 7 stay available.
        if (inner)
            choice = choice && multi;
        chrome().channels[std::size_t(i)] = { choice != 0, !inner || multi };
    }
    clearPhaseToPhaseBoxes();
}

void WaveEventPage::redraw()
{
    TVen& w = window();
    charts::GraficosPanel& p = w.panel(info().panel);
    if (!p.Graficos[0])
        return;
    std::array<bool, 8> drawn {};
    for (std::size_t i = 0; i < 8; ++i)
        drawn[i] = checked_[i] != 0;
    const charts::WaveEventView view = charts::GraficarWaveEvent(*p.Graficos[0],
        pages_.builderContext(index()), w.WaveEvents, w.View.CurrentWaveEvent, drawn);
    QScrollBar* bar = w.ScrollBarPowerWave;
    {
        // The build places the bar; only the user's moves shift the view.
        const QSignalBlocker quiet(bar);
        // A Qt bar's maximum is the last start of the thumb: the total less the page, plus one.
        const charts::WaveEventScroll& s = view.scroll;
        // For example, a maximum of 999 with a page of 200 gives 800, so the last thumb covers 800
        // to 999. A page larger than the total gives 0, which leaves nothing to scroll.
        bar->setRange(0, s.pageSize > 0 ? std::max(s.maximum - s.pageSize + 1, 0) : s.maximum);
        bar->setPageStep(view.scroll.pageSize);
        bar->setValue(view.scroll.position);
    }
    scrollBarShown_ = view.scroll.visible;
    bar->setVisible(scrollBarShown_ && w.IndiceHoja() == index());
}

bool WaveEventPage::channelClicked(int box, bool checked)
{
    if (box < 0 || box >= 8)
        return false;
    checked_[std::size_t(box)] = checked;
    redraw();
    return false;
}

void WaveEventPage::scrolled(int position)
{
    TVen& w = window();
    const int current = w.View.CurrentWaveEvent;
    // The bar belongs to the window, so its moves are ignored while another sheet is current. A
    // nominal frequency that rounds to 400 does not scroll either, and the event index is checked
    // before it is used below.
    if (w.IndiceHoja() != index() || std::lround(w.Config.FNom) == 400 || current < 0 ||
        std::size_t(current) >= w.WaveEvents.size())
        return;
    charts::GraficosPanel& p = w.panel(info().panel);
    if (!p.Graficos[0])
        return;
    if (const auto range = charts::waveEventScrollRange(
            *w.WaveEvents[std::size_t(current)], position, w.ScrollBarPowerWave->pageStep()))
        p.Graficos[0]->bottomAxis().setMinMax(range->first, range->second);
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::WaveEvent>(PageController& pages)
{
    return std::make_unique<WaveEventPage>(pages, LogPage::WaveEvent);
}

} // namespace pages
