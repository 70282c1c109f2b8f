/*
 * Checks the Statistics page of a log window for four kinds of instrument and wiring. Each case
 * fills a window with records, prepares its views and compares the parameter list with the record
 * kinds present. Showing the page must then select the first parameter and fill its chart and
 * grids. Leaving the page and coming back must restore the default series.
 */
#include "logwindow/pages/StatisticsPage.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "stats/StatsPage.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double kMinute = 1.0 / 1440;

// Adds `count` records of a Medida-layout kind with the channels of `mask`; values rise with
// the record and the slot.
void addMedida(TVen& w, std::uint8_t kind, std::uint8_t mask, int count)
{
    // Counts the set bits of the mask, since the value arrays hold one slot per channel present:
    // 0x77 gives six.
    int channels = 0;
    for (int b = 0; b < 8; ++b)
        channels += (mask >> b) & 1;
    // Records are one minute apart, starting a quarter of the way into the day.
    for (int i = 0; i < count; ++i) {
        auto record = MakeRecord(kind);
        auto& m = static_cast<Medida&>(*record);
        m.time = 45000.25 + i * kMinute;
        m.channelMask = mask;
        m.sizeArrays(channels);
        for (int s = 0; s < channels; ++s) {
            // Record 12 in slot 1 gets 225 + 2 + 1 = 228, with 227 and 229 as its extremes; the
            // values repeat after ten records, so they spread over several levels.
            const float v = 225.0f + float(i % 10) + float(s);
            m.minValues[std::size_t(s)] = v - 1;
            m.avgValues[std::size_t(s)] = v;
            m.maxValues[std::size_t(s)] = v + 1;
        }
        w.Records.Add(std::move(record));
    }
}

} // namespace

TEST(StatisticsPageOfALogWindow, EachInstrumentOffersItsParametersAndShowsTheFirst)
{
    // The list and the title expected for a log; the title names the first entry, its first
    // channel and the series.
    struct Case {
        const char* name;
        char instrument;
        int wiring;
        std::function<void(TVen&)> fill;
        std::vector<QString> items;
        QString title;
    };
    // The two logger cases differ in wiring and mask: 0x77 offers voltage and current, while 0x07
    // in delta offers the phase-to-phase voltage alone and starts at L12.
    const Case cases[] = {
        { "logger", 'F', 0, [](TVen& w) { addMedida(w, Medida::KindTag, 0x77, 30); },
            { "200ms Period Voltage", "200ms Period Current" },
            "200ms Period Voltage  -  L1N  -  Average" },
        { "logger in delta", 'F', 1, [](TVen& w) { addMedida(w, Medida::KindTag, 0x07, 30); },
            { "Vrms ph-ph" }, "Vrms ph-ph  -  L12  -  Average" },
        { "analyser", '4', 0,
            [](TVen& w) {
                addMedida(w, RMSVoltPhN::KindTag, 0x0F, 30);
                addMedida(w, RMSVoltPhPh::KindTag, 0x07, 30);
                addMedida(w, RMSCurrent::KindTag, 0xF0, 30);
            },
            { "Vrms ph-n", "Vrms ph-ph", "Arms" }, "Vrms ph-n  -  L1N  -  Average" },
        { "recorder", '1', 0, [](TVen& w) { addMedida(w, MedidaHalfCycle::KindTag, 0x11, 30); },
            { "Half Cycle Voltage", "Half Cycle Current" },
            "Half Cycle Voltage  -  L1N  -  Average" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window, so the host is destroyed after the window that refers to it.
        LogWindowHost host;
        TVen w(host);
        w.Config.instrumentType = InstrumentFromCode(c.instrument);
        w.Config.Topol = c.wiring;
        c.fill(w);
        // The records have to be in place first, because the tabs and the parameter list are made
        // from them here.
        w.PrepararVistas();
        ASSERT_TRUE(w.HojaPestanyas->isTabVisible(LogPage::Statistics));
        stats::StatsPage& page = *w.Statistics;
        std::vector<QString> items;
        // Entry 0 of the box is not one of the parameters, so the comparison starts at 1.
        for (int i = 1; i < page.CBParam->count(); ++i)
            items.push_back(page.CBParam->itemText(i));
        EXPECT_EQ(items, c.items);
        // The page's own list of kinds must match the box entry for entry in number, without that
        // leading entry.
        EXPECT_EQ(static_cast<pages::StatisticsPage&>(w.PageControl->page(LogPage::Statistics))
                      .kinds()
                      .size(),
            c.items.size());

        w.HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        EXPECT_EQ(page.GrStatistics->title(), c.title);
        EXPECT_EQ(page.RejillaStatistics->item(2, 1)->text().isEmpty(), false);
        EXPECT_EQ(page.RejillaMaxs->item(1, 1)->text().isEmpty(), false);
        EXPECT_EQ(page.GrStatistics->seriesCount(), 1);

        // Coming back to the page resets a user's choice.
        page.CBSeries->setCurrentIndex(3);
        // Runs the selection handler directly, as the box was changed by program and not by a
        // user.
        page.CBSeriesSelect();
        // Another page has to be shown in between, because selecting the tab that is already
        // current raises no change signal.
        w.HojaPestanyas->setCurrentIndex(LogPage::Summary);
        w.HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        EXPECT_EQ(page.CBSeries->currentIndex(), 2);
    }
}
