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
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        chrome().channels[std::size_t(i)] = { i < 3, i < 3 };
    for (int i = 0; i < 3; ++i)
        window().View.EventChannels[std::size_t(i)] = 1;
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
