#include "logwindow/pages/DipsSwellsPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"
#include "logwindow/TVen.h"

namespace pages {

void DipsSwellsPage::enter()
{
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        chrome().channels[std::size_t(i)] = { i < 3, i < 3 };
    for (int i = 0; i < 3; ++i)
        window().EventChannels[std::size_t(i)] = 1;
}

void DipsSwellsPage::channelClicked(int box, bool checked)
{
    if (box < 8)
        window().EventChannels[std::size_t(box)] = checked;
}

} // namespace pages
