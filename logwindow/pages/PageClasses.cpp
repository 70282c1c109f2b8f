#include "logwindow/pages/PageClasses.h"

#include "logwindow/pages/DipsSwellsPage.h"
#include "logwindow/pages/EnergyLossesPage.h"
#include "logwindow/pages/EnergyPage.h"
#include "logwindow/pages/EventProfPage.h"
#include "logwindow/pages/FlickerPage.h"
#include "logwindow/pages/FreqUnbalPage.h"
#include "logwindow/pages/HarmonicsPage.h"
#include "logwindow/pages/InrushPage.h"
#include "logwindow/pages/MainsSignPage.h"
#include "logwindow/pages/PowerHarmPage.h"
#include "logwindow/pages/PowerPage.h"
#include "logwindow/pages/PowerUnbalancePage.h"
#include "logwindow/pages/RVCPage.h"
#include "logwindow/pages/ScreensPage.h"
#include "logwindow/pages/SpreadsheetPage.h"
#include "logwindow/pages/StatisticsPage.h"
#include "logwindow/pages/TransientsPage.h"
#include "logwindow/pages/VoltsAmpsPage.h"
#include "logwindow/pages/WaveEventPage.h"
#include "logwindow/pages/WaveformPage.h"

namespace pages {

namespace {

template<class Page> std::unique_ptr<LogWindowPage> make(PageController& pages, int index)
{
    return std::make_unique<Page>(pages, index);
}

using Factory = std::unique_ptr<LogWindowPage> (*)(PageController&, int);

// By page index: one line per page class.
constexpr Factory kFactories[LogPage::Count] = {
    make<LogWindowPage>, // Summary
    make<SpreadsheetPage>,
    make<VoltsAmpsPage>,
    make<StatisticsPage>,
    make<DipsSwellsPage>,
    make<EventProfPage>,
    make<TransientsPage>,
    make<FreqUnbalPage>,
    make<PowerPage>,
    make<PowerUnbalancePage>,
    make<EnergyPage>,
    make<EnergyLossesPage>,
    make<FlickerPage>,
    make<RVCPage>,
    make<MainsSignPage>,
    make<PowerHarmPage>,
    make<WaveformPage>,
    make<InrushPage>,
    make<ScreensPage>,
    make<HarmonicsPage>,
    make<WaveEventPage>,
};

} // namespace

std::unique_ptr<LogWindowPage> MakePage(PageController& pages, int index)
{
    return kFactories[index](pages, index);
}

} // namespace pages
