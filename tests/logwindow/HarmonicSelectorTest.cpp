/*
 * Checks that choosing a harmonic scale on the Harmonics page converts the magnitudes both in the
 * log's records and in the active cache, and stores the choice in the configuration. Choosing the
 * same scale again must not convert twice.
 */
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/HarmonicsPage.h"
#include "model/CacheManager.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "model/VHarm.h"

#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

TEST(HarmonicSelector, ChosenScaleConvertsTheLogAndTheCacheAndIsKept)
{
    LogWindowHost host;
    QMdiArea area;
    auto* w = new TVen(host);
    area.addSubWindow(w);
    w->Config.instrumentType = Instrument::AnalyserQ56;
    w->Config.interval = 1.0 / 1440;
    // The three records share one time and channel, and the VHarm is added last, at index 2, where
    // the test reads it back.
    for (std::uint8_t tag : { MedidaFund::KindTag, Medida::KindTag, VHarm::KindTag }) {
        auto record = MakeRecord(tag);
        record->time = 45000 + 1.0 / 1440;
        record->channelMask = 0x01;
        if (tag == VHarm::KindTag) {
            auto& h = static_cast<VHarm&>(*record);
            h.orders[0].resize(VHarm::OrderCount);
            h.orders[0][3].average.magnitude = 5.0f;
        } else {
            auto& m = static_cast<Medida&>(*record);
            m.sizeArrays(1);
            m.maxValues[0] = m.avgValues[0] = m.minValues[0] = 200.0f;
        }
        w->Records.Add(std::move(record));
    }
    w->PrepararVistas();
    ASSERT_EQ(w->CacheActiva()->GetVHarm(VHarm::KindTag).size(), 1u);
    auto& page = static_cast<pages::HarmonicsPage&>(w->PageControl->page(LogPage::NuevosArmonicos));

    page.SelectorHarmChange(3);
    // Selector item 3 is stored as 2. The magnitude 5 becomes 10, which is 5 percent of the 200
    // held by the other two records.
    EXPECT_EQ(w->Config.Armon, 2);
    EXPECT_FLOAT_EQ(
        w->CacheActiva()->GetVHarm(VHarm::KindTag)[0].orders[0][3].average.magnitude, 10.0f);
    // The scale already held converts nothing but is kept.
    page.SelectorHarmChange(3);
    EXPECT_FLOAT_EQ(static_cast<VHarm*>(w->Records.Get(2))->orders[0][3].average.magnitude, 10.0f);
    page.SelectorHarmChange(0);
    // Item 0 chooses no scale, so the stored one stays.
    EXPECT_EQ(w->Config.Armon, 2);
    area.closeAllSubWindows();
}

} // namespace
