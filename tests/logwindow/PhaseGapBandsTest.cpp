// A period without measurements on one phase of an analyser log bands that phase's charts on
// every page that draws a chart per channel: the other phases' values in it are what their
// log holds, and stay in sight.
#include "charts/GraficosPanel.h"
#include "logview/PageTable.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/TVen.h"
#include "model/Interrupcion.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordOperations.h"
#include "platform/chart/Chart.h"

#include <QMdiArea>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace phase_gap_bands {

class BandsHost final : public LogWindowHost {
public:
    BandsHost() { area.show(); }
    ~BandsHost() override { area.closeAllSubWindows(); }
    QMdiArea area;
};

constexpr double kT0 = 46000.0;
constexpr double kMinute = 1.0 / 1440;
constexpr float kHighPst = 2.364f; // recorded on L2 while L1 measured nothing

double at(int i)
{
    return kT0 + 10 * i * kMinute;
}

void addMeasurement(TVen& w, std::uint8_t tag, int i, std::uint8_t mask)
{
    RecordPtr record = MakeRecord(tag);
    auto& m = static_cast<Medida&>(*record);
    m.time = at(i);
    m.channelMask = mask;
    m.channelCount = std::popcount(mask);
    m.sizeArrays(m.channelCount);
    for (int s = 0; s < m.channelCount; ++s) {
        const float v = (tag == Medida::KindTag ? 230.0f : 5.0f) + float(s) + float(i % 3);
        m.maxValues[std::size_t(s)] = v + 1;
        m.avgValues[std::size_t(s)] = v;
        m.minValues[std::size_t(s)] = v - 1;
    }
    w.Records.Add(std::move(record));
}

// Ten records of each page's quantity on L1-L3 (and the total of the power kinds); L1 measures
// nothing from 35 to 55 minutes, where L2's short-term flicker is 2.364.
TVen* GapOnL1Log(BandsHost& host)
{
    auto* w = new TVen(host);
    host.area.addSubWindow(w);
    w->Config.instrumentType = Instrument::AnalyserLogStore;
    w->Config.Topol = 0;
    w->Config.NomFa = 'E';
    w->Config.VNom = 230;
    w->Config.FNom = 50;
    w->Config.interval = 10 * kMinute;
    for (int i = 0; i < 10; ++i) {
        if (i == 4) {
            RecordPtr gap = MakeRecord(SinMedidas::KindTag);
            gap->time = at(3) + 5 * kMinute;
            gap->channelMask = 0x01;
            static_cast<SinMedidas&>(*gap).channel = 0;
            static_cast<SinMedidas&>(*gap).duration = 20 * kMinute;
            w->Records.Add(std::move(gap));
        }
        addMeasurement(*w, Medida::KindTag, i, 0x07);
        addMeasurement(*w, Mains1V3s::KindTag, i, 0x07);
        addMeasurement(*w, PActiva::KindTag, i, 0x0F);
        addMeasurement(*w, EActiva::KindTag, i, 0x0F);
        RecordPtr flicker = MakeRecord(Pst::KindTag);
        auto& pst = static_cast<Pst&>(*flicker);
        pst.time = at(i);
        pst.channelMask = 0x07;
        pst.values.resize(8);
        for (std::size_t c = 0; c < 3; ++c)
            pst.values[c] = 0.5f + 0.1f * float(c);
        if (i == 4)
            pst.values[1] = kHighPst;
        w->Records.Add(std::move(flicker));
    }
    w->PrepararVistas();
    return w;
}

int bandsOn(const platform::Chart& chart)
{
    int n = 0;
    for (int s = 0; s < chart.seriesCount(); ++s)
        n += chart.series(s).title() == QStringLiteral("NoMeas");
    return n;
}

TEST(PhaseGapBands, APeriodOfOnePhaseBandsOnlyThatPhasesCharts)
{
    BandsHost host;
    TVen* w = GapOnL1Log(host);
    for (const int page :
        { LogPage::VoltsAmps, LogPage::Flicker, LogPage::MainsSign, LogPage::Power, LogPage::Energy }) {
        w->HojaPestanyas->setCurrentIndex(page);
        ASSERT_EQ(w->IndiceHoja(), page);
        const charts::GraficosPanel& panel = w->panelOf(page);
        for (int channel = 0; channel < 3; ++channel) {
            const std::string where =
                std::string(Pages[std::size_t(page)].sheetName) + " L" + std::to_string(channel + 1);
            ASSERT_TRUE(panel.Visible[channel] && panel.Graficos[channel]) << where;
            const platform::Chart& chart = *panel.Graficos[channel];
            EXPECT_EQ(bandsOn(chart), channel == 0 ? 1 : 0) << where;
        }
    }
    // L2's value in L1's period is on its chart, under no band.
    const platform::Chart& l2 = *w->panelOf(LogPage::Flicker).Graficos[1];
    bool drawn = false;
    for (int s = 0; s < l2.seriesCount(); ++s)
        for (std::size_t j = 0; j < l2.series(s).count(); ++j)
            drawn = drawn || float(l2.series(s).y(j)) == kHighPst;
    EXPECT_TRUE(drawn);
}

} // namespace phase_gap_bands
