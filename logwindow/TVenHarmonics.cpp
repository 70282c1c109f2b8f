// The harmonic scale selector of the Harmonics page.
#include "logwindow/PageControls.h"
#include "logwindow/TVen.h"
#include "logview/HarmonicScale.h"
#include "model/CacheManager.h"
#include "model/VHarm.h"

#include <QComboBox>

void TVen::connectHarmonicScale()
{
    auto* selector =
        sheets_[LogPage::NuevosArmonicos]->findChild<QComboBox*>(QStringLiteral("SelectorHarm"));
    if (!selector)
        return;
    // Filled only while empty, so a selector that already has its items gets no second set.
    if (selector->count() == 0)
        selector->addItems({ PageText("- Select mode -"), QStringLiteral("%f"),
            QStringLiteral("%r"), QStringLiteral("rms") });
    connect(selector, &QComboBox::activated, this, [this](int item) { SelectorHarmChange(item); });
}

// Item 0 is the prompt and changes nothing. Items 1 to 3 stand for scales 0 to 2, so picking "rms"
// (item 3) stores 2 in Config.Armon.
void TVen::SelectorHarmChange(int item)
{
    if (item < 1 || item > 3)
        return;
    // Must run before Config.Armon is overwritten, because the conversion needs the scale the
    // records are still in.
    harmonics::ConvertHarmonicScale(Records, Config.Armon, item - 1, Config.appMode);
    Config.Armon = item - 1;
    if (CacheManager* cache = CacheActiva()) {
        for (std::uint8_t kind : { VHarm::KindTag, AHarm::KindTag }) {
            cache->Release(kind);
            cache->Load(kind);
        }
    }
    RefrescarPagina();
}
