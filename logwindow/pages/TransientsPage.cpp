#include "logwindow/pages/TransientsPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"
#include "logwindow/TVen.h"
#include "model/RecordList.h"

namespace pages {

void TransientsPage::enter()
{
    TVen& w = window();
    if (w.count(CountTransitorio) > 0 && w.CurrentTransient >= 0 &&
        std::uint32_t(w.CurrentTransient) < w.Records.Count()) {
        const std::uint8_t mask = w.Records.Item(std::uint32_t(w.CurrentTransient)).channelMask;
        for (int i = 0; i < 8; ++i) {
            const bool bit = (mask >> i) & 1U;
            chrome().channels[std::size_t(i)].enabled = bit;
            w.TransientChannels[std::size_t(i)] = bit;
        }
        clearPhaseToPhaseBoxes();
    }
}

} // namespace pages
