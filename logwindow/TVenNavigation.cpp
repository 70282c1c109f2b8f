// Making one captured event the current one and bringing its page to the front.
#include "charts/EventProfiles.h"
#include "charts/GraficosPanel.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/LogWindowPage.h"
#include "model/EventoVelka.h"
#include "model/InrushCurrent.h"
#include "model/Transitorio.h"

#include <algorithm>

namespace {

// Index of the first record of kind `Kind` carrying `number`, or -1.
template<class Kind> std::int32_t FindNumbered(qz::vector& records, int number)
{
    // Linear search over the whole log. The kind is checked before the cast, since records of
    // every kind share one list, and the first match wins.
    const std::uint32_t count = records.Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (records.Item(i).kindTag != Kind::KindTag)
            continue;
        const auto* record = static_cast<const Kind*>(records.Get(i));
        if (record && record->extra1 == number)
            return std::int32_t(i);
    }
    return -1;
}

// Tests the sign first: cast to size_t, -1 would become a huge value.
bool InList(int index, std::size_t size)
{
    return index >= 0 && std::size_t(index) < size;
}

// The 1-based number of the record of kind `Kind` at `index`, or 0.
template<class Kind> int NumberAt(const qz::vector& records, std::int32_t index)
{
    // An index that has gone stale, or that points at a record of another kind, gives 0. Callers
    // subtract 1, which turns it into -1 for "none shown".
    if (index < 0 || std::uint32_t(index) >= records.Count() ||
        records.Item(std::uint32_t(index)).kindTag != Kind::KindTag)
        return 0;
    const auto* record = static_cast<const Kind*>(records.Get(std::uint32_t(index)));
    return record ? record->extra1 : 0;
}

} // namespace

void TVen::ShowEventPage(int page)
{
    // Switching tabs runs the page switch itself; staying on the page must still redraw it.
    if (HojaPestanyas->currentIndex() == page)
        PageControl->keepingReadouts(page, [this] { PageControl->CambiarPagina(); });
    else
        HojaPestanyas->setCurrentIndex(page);
}

// CurrentTransient holds an index into Records, not the transient's number. With transients 1 and
// 2 at records 40 and 75, asking for number 2 stores 75. It is set before the page is shown,
// because showing the page may draw at once.
void TVen::IrATransitorio(int number)
{
    const std::int32_t index = FindNumbered<Transitorio>(Records, number);
    if (index < 0)
        return;
    CurrentTransient = index;
    ShowEventPage(LogPage::Transients);
}

void TVen::IrAInrush(int number)
{
    const std::int32_t index = FindNumbered<InrushCurrent>(Records, number);
    if (index < 0)
        return;
    View.CurrentInrush = index;
    ShowEventPage(LogPage::Inrush);
}

// Goes from a transient to the wave event captured at the same moment. The two are linked only by
// an identical time stamp, compared exactly; the first wave event that matches is shown, and
// without a match the current page stays.
void TVen::IrAEventoOndaDeTransitorio(int number)
{
    if (!WaveEventsPresent)
        return;
    const std::int32_t index = FindNumbered<Transitorio>(Records, number);
    if (index < 0)
        return;
    const double time = Records.Get(std::uint32_t(index))->time;
    // A time of 0 counts as no time, so it is never matched against wave events that also carry 0.
    if (time == 0)
        return;
    for (std::size_t i = 0; i < WaveEvents.size(); ++i)
        if (WaveEvents[i] && WaveEvents[i]->time == time) {
            IrAEventoOnda(int(i));
            return;
        }
}

void TVen::IrAEventoOnda(int index)
{
    if (!WaveEventsPresent || !InList(index, WaveEvents.size()))
        return;
    View.CurrentWaveEvent = index;
    ShowEventPage(LogPage::WaveEvent);
}

void TVen::IrAPerfilEvento(int index)
{
    if (!InList(index, Profiles.size()))
        return;
    CurrentProfile = index;
    // From another page the page change draws the profile and shows the page's controls; on the
    // page only the profile's charts are drawn again.
    if (HojaPestanyas->currentIndex() != LogPage::EventProf) {
        // The tab change triggers the drawing by itself, so going on to the redraw below would
        // draw the profile twice.
        HojaPestanyas->setCurrentIndex(LogPage::EventProf);
        return;
    }
    if (!host_.redrawOnCheck())
        return;
    PageControl->redrawPage(LogPage::EventProf);
    PageControl->CanalesDesdePanel(Pages[LogPage::EventProf].panel);
}

// Unlike the other jumps this one doesn't bring its page to the front: it redraws the Screens page
// in place and then has the host update its event buttons.
void TVen::IrAPantalla(int index)
{
    if (!InList(index, Screens.size()))
        return;
    CurrentScreen = index;
    PageControl->redrawPage(LogPage::Screens);
    host_.updateEventButtons();
}

// Transients and inrush captures are kept as record indexes, so their number is looked up and
// lowered by 1 to give a 0-based item: transient number 3 is item 2. Profiles, screens and wave
// events already keep list positions.
TVen::EventItems TVen::EventItemsOf(int page) const
{
    EventItems items;
    switch (page) {
    case LogPage::EventProf:
        items = { int(Profiles.size()), CurrentProfile };
        break;
    case LogPage::Transients:
        items = { RecordCounts[CountTransitorio],
            NumberAt<Transitorio>(Records, CurrentTransient) - 1 };
        break;
    case LogPage::Inrush:
        items = { View.InrushCount, NumberAt<InrushCurrent>(Records, View.CurrentInrush) - 1 };
        break;
    case LogPage::Screens:
        items = { int(Screens.size()), CurrentScreen };
        break;
    case LogPage::WaveEvent:
        items = { int(WaveEvents.size()), View.CurrentWaveEvent };
        break;
    default:
        break;
    }
    // The cast to an unsigned size below needs a count that isn't negative. With a count of 0 no
    // index is in the list, so the item shown becomes -1.
    items.count = std::max(items.count, 0);
    if (!InList(items.shown, std::size_t(items.count)))
        items.shown = -1;
    return items;
}

void TVen::ConmutarCursores(bool on)
{
    host_.applyCursors(on);
}

void TVen::ConmutarMaxMin(bool on)
{
    host_.applyMaxMin(on);
}
