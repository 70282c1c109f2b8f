/*
 * Checks how clicks on the channel boxes decide which chart slots of the Voltage and Current page
 * are visible. VoltageLog builds a log holding both voltage kinds, Click sets a box and reports it
 * to the page controller, and Shown reads the resulting slots. An analyser treats phase-to-neutral
 * and phase-to-phase boxes as exclusive groups.
 */
#include "MarksHost.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace charts;

// A log of phase-to-neutral and phase-to-phase RMS voltages on the Voltage and Current page.
TVen& VoltageLog(MarksHost& host, Instrument instrument)
{
    auto* w = new TVen(host);
    host.area.addSubWindow(w);
    w->Config.instrumentType = instrument;
    for (int i = 0; i < 6; ++i) {
        // Even records hold four phase-to-neutral channels (mask 0x0F) and odd ones three
        // phase-to-phase channels (0x07), with array sizes to match. The raw pointer is owned
        // again once RecordPtr wraps it below.
        Base* r = MakeRecord(i % 2 ? RMSVoltPhPh::KindTag : RMSVoltPhN::KindTag).release();
        r->time = 45000 + i / 1440.0;
        r->channelMask = i % 2 ? 0x07 : 0x0F;
        static_cast<Medida*>(r)->sizeArrays(i % 2 ? 3 : 4);
        w->Records.Add(RecordPtr(r));
    }
    w->PrepararVistas();
    w->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    return *w;
}

void Click(TVen& w, int box, bool checked)
{
    // CanalClick reads the box's state from the chrome, so the mark is set first, as a real click
    // would leave it.
    w.PageControl->chrome().channels[std::size_t(box)].checked = checked;
    w.PageControl->CanalClick(box);
}

std::array<bool, 4> Shown(TVen& w)
{
    const GraficosPanel& p = w.panel(0);
    return { p.Visible[0] != 0, p.Visible[1] != 0, p.Visible[2] != 0, p.Visible[3] != 0 };
}

class ChannelSelection : public ::testing::Test {
protected:
    void TearDown() override { host.area.closeAllSubWindows(); }
    MarksHost host;
};

TEST_F(ChannelSelection, AnalyserPhaseToPhaseClickReplacesThePhaseToNeutralCharts)
{
    TVen& w = VoltageLog(host, Instrument::AnalyserQ56);
    auto& boxes = w.PageControl->chrome().channels;
    for (int b : { Canal1, Canal2, Canal3, Canal4, Canal23, Canal31 })
        boxes[std::size_t(b)].checked = true;
    host.maxMin = true;
    Click(w, Canal12, true);
    for (int b : { Canal1, Canal2, Canal3, Canal4 })
        EXPECT_FALSE(boxes[std::size_t(b)].checked) << b;
    // The three phase-to-phase boxes fill slots 0 to 2; the fourth stays empty.
    EXPECT_EQ(Shown(w), (std::array<bool, 4> { true, true, true, false }));
    EXPECT_TRUE(host.maxMin);

    Click(w, Canal2, true);
    for (int b : { Canal12, Canal23, Canal31 })
        EXPECT_FALSE(boxes[std::size_t(b)].checked) << b;
    EXPECT_EQ(Shown(w), (std::array<bool, 4> { false, true, false, false }));
}

TEST_F(ChannelSelection, LoggerPhaseToPhaseBoxShowsTheSlotOfItsPhase)
{
    TVen& w = VoltageLog(host, Instrument::Logger6280);
    // Slot 0 is emptied first, so its return can only come from the Canal12 box.
    Click(w, Canal1, false);
    EXPECT_FALSE(Shown(w)[0]);
    Click(w, Canal12, true);
    EXPECT_TRUE(Shown(w)[0]);
}

TEST_F(ChannelSelection, ClickBeforeTheViewsAreReadyPutsTheMarksBack)
{
    TVen& w = VoltageLog(host, Instrument::Logger6280);
    const auto before = Shown(w);
    // With the views not ready, the click must leave slots and max/min setting alone.
    w.ViewsReady = 0;
    host.maxMin = true;
    Click(w, Canal1, false);
    EXPECT_TRUE(host.maxMin);
    EXPECT_EQ(Shown(w), before);
    w.ViewsReady = 1;
}

} // namespace
