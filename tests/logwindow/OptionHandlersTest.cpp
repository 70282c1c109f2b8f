/*
 * Drives the log window's option and channel boxes and checks which charts are rebuilt, hidden or
 * left alone, and what the window's menus, captions and channel boxes then say. The fixture puts a
 * real window in a recording host, and a test fills the log before it opens a page, because
 * opening is what prepares the views from the records. It then sets the boxes silently, plants a
 * marker series in the charts, fires one handler and reads the charts back as a string of letters.
 * The remembered page index ties these steps together, since it selects both the widgets searched
 * and the panel read. The last test needs no page and checks the nominal voltage derived from the
 * records.
 */
#include "MarksHost.h"
#include "charts/GraficosPanel.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/EnergyPage.h"
#include "logwindow/pages/PowerPage.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartLegend.h"
#include "platform/chart/ChartReservedTitles.h"

#include <QAbstractButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace charts;

// Title of the planted series. A chart that still has a series with this title was not rebuilt
// since markCharts().
const QString kStale = QStringLiteral("stale");

// Shared steps for the page tests. The usual order is add(), open(), choose(), markCharts(), then
// a click and a comparison with charts().
class OptionHandlers : public ::testing::Test {
protected:
    // Runs more than once in some tests, directly or through renew(), so it must give a fresh
    // window each time and point `w` at it. Records and settings made before a repeated call
    // belong to the previous window.
    void SetUp() override
    {
        // The MDI area takes the window over when it is added, so the fixture keeps a plain
        // pointer and never deletes it.
        w = new TVen(host);
        host.area.addSubWindow(w);
        w->Config.instrumentType = Instrument::Logger6280;
    }

    // Ten records of `tag` a minute apart; measurements hold the channels of `mask`.
    void add(std::uint8_t tag, std::uint8_t mask = 0x0F)
    {
        // Times count in days, so 1/1440 is one minute: record 0 is at 45000.0 and record 9 nine
        // minutes later.
        for (int i = 0; i < 10; ++i) {
            RecordPtr r = MakeRecord(tag);
            r->time = 45000.0 + i / 1440.0;
            r->channelMask = mask;
            // The layout, not the tag, decides which class the record can be cast to, so several
            // kinds share one branch.
            switch (LayoutOf(tag)) {
            case RecordLayout::Medida: {
                auto& m = static_cast<Medida&>(*r);
                // Values are stored densely, one per set bit and not one per channel number: mask
                // 0x0F gives 4 values, 0x03 gives 2, and 0x08 gives a single value at index 0 that
                // belongs to the fourth channel.
                m.channelCount = std::popcount(mask);
                m.sizeArrays(m.channelCount);
                // Record i gets 1 + i, so the log runs from 1 to 10 with average, maximum and
                // minimum equal.
                for (int s = 0; s < m.channelCount; ++s)
                    m.avgValues[std::size_t(s)] = m.maxValues[std::size_t(s)] =
                        m.minValues[std::size_t(s)] = 1.0f + float(i);
                break;
            }
            case RecordLayout::VHarm:
                // The order lists are given their full length before the record is used; the
                // contents do not matter to these tests.
                for (auto& orders : static_cast<VHarm&>(*r).orders)
                    orders.resize(VHarm::OrderCount);
                break;
            case RecordLayout::Pst:
                for (float& v : static_cast<Pst&>(*r).values)
                    v = 0.5f;
                break;
            case RecordLayout::UnbalanceVn: {
                auto& u = static_cast<UnbalanceVn&>(*r);
                u.maxValue = u.avgValue = u.minValue = 50.0f;
                break;
            }
            case RecordLayout::Transitorio:
                // Here the index is the channel bit itself, unlike the dense measurement arrays.
                // Mask 0x19 gives 100 samples to channels 0, 3 and 4 and leaves the others empty.
                for (int c = 0; c < 8; ++c)
                    if ((mask >> c) & 1U)
                        static_cast<Transitorio&>(*r).samples[std::size_t(c)].resize(100);
                break;
            // Records of other layouts carry only their time and channel mask.
            default:
                break;
            }
            w->Records.Add(std::move(r));
        }
    }

    // A new window in place of the last one, for a log of `instrument` and `wiring`.
    void renew(Instrument instrument, int wiring)
    {
        // The old window goes first, then SetUp() installs its default instrument, which the next
        // lines replace. Call this before add(), since the records live in the window.
        host.area.closeAllSubWindows();
        SetUp();
        w->Config.instrumentType = instrument;
        w->Config.Topol = wiring;
    }

    // Prepares the views from the records present now, so add() and any change to Config that
    // should affect them must come before it.
    void open(int page)
    {
        w->PrepararVistas();
        w->resize(1000, 700);
        w->show();
        w->HojaPestanyas->setCurrentIndex(page);
        // Kept for box(), choose() and panel(), which all act on this page. A test that changes
        // the tab itself has to update it too.
        this->page = page;
    }

    // Looks only inside the current page, so the same object name on another page cannot be picked
    // up.
    QAbstractButton* box(const char* name) const
    {
        auto* b = w->HojaPestanyas->widget(page)->findChild<QAbstractButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // Exactly `names` checked among the page's option boxes, without a click.
    void choose(const std::vector<const char*>& names) const
    {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
        // dropped before clearing. It stays off afterwards. The blocker keeps the page's handlers
        // from running while the boxes are set.
        for (auto* b : w->HojaPestanyas->widget(page)->findChildren<QAbstractButton*>()) {
            const QSignalBlocker quiet(b);
            b->setAutoExclusive(false);
            b->setChecked(false);
        }
        for (const char* name : names) {
            QAbstractButton* b = box(name);
            const QSignalBlocker quiet(b);
            b->setChecked(true);
        }
    }

    // Goes through the page table, because a page's index and its panel's index are separate
    // numbers.
    GraficosPanel& panel() const { return w->panel(Pages[std::size_t(page)].panel); }

    // Marks every created chart, so that a rebuild shows.
    void markCharts() const
    {
        // Hidden charts are marked too, so charts() can tell a hidden chart that was rebuilt (r)
        // from one left as it was (k).
        for (int i = 0; i < kChartsPerPanel; ++i)
            if (panel().Creado[i] && panel().Graficos[i])
                panel().Graficos[i]->addSeries(platform::SeriesKind::Line).setTitle(kStale);
    }

    // Per chart, the first `count`: R rebuilt and shown, r rebuilt and hidden, K kept and
    // shown, k kept and hidden, - not created.
    std::string charts(int count) const
    {
        std::string out;
        for (int i = 0; i < count; ++i) {
            const platform::Chart* c = panel().Graficos[i];
            if (!panel().Creado[i] || !c) {
                out += '-';
                continue;
            }
            // One marker among the series is enough to call the chart kept. Without an earlier
            // markCharts() every created chart therefore reads R or r, and the letter tells only
            // whether it is shown.
            bool stale = false;
            for (int s = 0; s < c->seriesCount(); ++s)
                stale = stale || c->series(s).title() == kStale;
            out += stale ? (panel().Visible[i] ? 'K' : 'k') : (panel().Visible[i] ? 'R' : 'r');
        }
        return out;
    }

    // Which visible charts carry the legend's symbols.
    std::string legends(int count) const
    {
        // A hidden or missing chart gives a dot even if its legend symbols are switched on, so the
        // string describes only what is on view.
        std::string out;
        for (int i = 0; i < count; ++i) {
            platform::Chart* c = panel().Graficos[i];
            out += c && panel().Creado[i] && panel().Visible[i] && c->legend().symbolsVisible()
                ? 'L'
                : '.';
        }
        return out;
    }

    PageChrome& chrome() const { return w->PageControl->chrome(); }

    // Stores the new state before calling the handler, which takes only the channel number and so
    // finds the flag in the chrome.
    void clickChannel(int channel, bool checked) const
    {
        chrome().channels[std::size_t(channel)].checked = checked;
        w->PageControl->CanalClick(channel);
    }

    BoxState channel(int b) const { return chrome().channels[std::size_t(b)]; }

    // Lives as long as the fixture and is shared by every window a test creates, so its switch
    // record has to be cleared before a sequence is compared.
    MarksHost host;
    TVen* w = nullptr;
    int page = 0;
};

// A log, a choice of boxes, one box clicked: which charts the handler rebuilds or hides.
struct ClickCase {
    const char* name;
    int page;
    std::vector<std::uint8_t> kinds; // measurements on channels 1-4
    std::vector<const char*> checked;
    const char* clicked;
    // Expected letters as charts() writes them. The string's length also sets how many charts are
    // compared, so "RR" looks at two.
    std::string charts;
};

TEST_F(OptionHandlers, BoxClickRebuildsOrHidesThePageCharts)
{
    // In "sequence off hides its chart" both boxes start checked and the click clears the second:
    // the frequency chart is rebuilt (R), while the sequence chart is only hidden and keeps its
    // marker (k).
    const ClickCase cases[] = {
        { "frequency and sequence shown", LogPage::FreqUnbal,
            { Frecuencia::KindTag, UnbalanceVn::KindTag, SequenceVpos::KindTag },
            { "CheckFrequency", "CheckSequenceVpos" }, "CheckUnbalVn", "RR" },
        { "sequence off hides its chart", LogPage::FreqUnbal,
            { Frecuencia::KindTag, UnbalanceVn::KindTag, SequenceVpos::KindTag },
            { "CheckFrequency", "CheckSequenceVpos" }, "CheckSequenceVpos", "Rk" },
        { "frequency group off hides its chart", LogPage::FreqUnbal,
            { Frecuencia::KindTag, UnbalanceVn::KindTag, SequenceVpos::KindTag },
            { "CheckFrequency", "CheckSequenceVpos" }, "CheckFrequency", "kR" },
        { "flicker rebuilds all four", LogPage::Flicker, { Pst::KindTag, Plt::KindTag },
            { "CheckPst" }, "CheckPlt", "RRRR" },
        { "load unbalance off hides the system chart", LogPage::PowerUnbalance,
            { ActLoadUnbalance::KindTag }, { "CheckActUnb" }, "CheckActUnb", "---k" },
        { "load unbalance on shows it", LogPage::PowerUnbalance, { ActLoadUnbalance::KindTag }, {},
            "CheckActUnb", "---R" },
        { "energy of a held kind", LogPage::Energy, { EActiva::KindTag, EAparente::KindTag },
            { "CheckActEnergy" }, "CheckAppEnergy", "RRRR" },
        { "loss class off hides the system chart", LogPage::EnergyLosses, { LossTotal::KindTag },
            { "CheckELTotal" }, "CheckELTotal", "---k" },
        { "loss class on shows it", LogPage::EnergyLosses, { LossTotal::KindTag }, {},
            "CheckELTotal", "---R" },
        { "mains signalling redraws the page", LogPage::MainsSign,
            { Mains1::KindTag, Mains2::KindTag }, { "CheckMains1" }, "CheckMains2", "RRRR" },
        { "power harmonics rebuild the phase and system charts", LogPage::PowerHarm,
            { WHarm::KindTag }, { "ArmWHistogram", "ArmWTHD" }, "ArmW3", "RRRR" },
        { "harmonics rebuild the visible charts", LogPage::NuevosArmonicos, { VHarm::KindTag },
            { "ArmHistogram", "ArmTHD" }, "Arm3", "RRRR" },
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        host.area.closeAllSubWindows();
        // Each case needs an empty log, otherwise the kinds of earlier cases would still be there
        // to draw.
        SetUp();
        for (std::uint8_t kind : c.kinds)
            add(kind);
        open(c.page);
        choose(c.checked);
        markCharts();
        // A click toggles the box before the handler runs, so a box listed in `checked` is
        // switched off here and one not listed is switched on.
        box(c.clicked)->click();
        EXPECT_EQ(charts(int(c.charts.size())), c.charts);
    }
}

// Charts 0 and 2 are hidden by hand, so the click rebuilds only 1 and 3, giving "kRkR". The legend
// then belongs on chart 1, not on the fixed first slot.
TEST_F(OptionHandlers, OnlyTheFirstVisibleHarmonicsChartCarriesTheLegend)
{
    add(VHarm::KindTag);
    open(LogPage::NuevosArmonicos);
    choose({ "ArmTimeEvol", "ArmTHD" });
    panel().Visible[0] = panel().Visible[2] = false;
    markCharts();
    box("Arm3")->click();
    EXPECT_EQ(charts(4), "kRkR");
    EXPECT_EQ(legends(4), ".L..");
}

// A rebuild must leave the host's switches as it found them: both go off first and come back on
// afterwards, cursors before marks each time.
TEST_F(OptionHandlers, HarmonicsClickSwitchesCursorsAndMarksAroundTheRebuild)
{
    struct Case {
        int page;
        std::uint8_t kind;
        const char* view;
        const char* clicked;
        bool cursorsItem, legendItem, graphControl;
    };
    // Time evolution views offer cursors and legend but no graph control bar; histograms offer the
    // bar and no legend. The cursor item stays available for the voltage harmonics histogram but
    // not for the power one.
    const Case cases[] = {
        { LogPage::NuevosArmonicos, VHarm::KindTag, "ArmHistogram", "Arm3", true, false, true },
        { LogPage::NuevosArmonicos, VHarm::KindTag, "ArmTimeEvol", "Arm3", true, true, false },
        { LogPage::PowerHarm, WHarm::KindTag, "ArmWHistogram", "ArmW3", false, false, true },
        { LogPage::PowerHarm, WHarm::KindTag, "ArmWTimeEvol", "ArmW3", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view));
        host.area.closeAllSubWindows();
        SetUp();
        add(c.kind);
        open(c.page);
        choose({ c.view });
        // Written straight to the fields, so nothing is recorded; the clear then drops whatever
        // opening the page recorded and leaves only the click's own switches.
        host.cursors = host.maxMin = true;
        host.switches.clear();
        box(c.clicked)->click();
        EXPECT_EQ(host.switches,
            (std::vector<std::string> { "cursors off", "marks off", "cursors on", "marks on" }));
        EXPECT_EQ(chrome().cursors, c.cursorsItem);
        EXPECT_EQ(chrome().legend, c.legendItem);
        EXPECT_EQ(chrome().graphControlToolbar, c.graphControl);
    }
}

// With redrawOnCheck off the handler must return without touching charts or toolbar, although the
// box itself still toggles.
TEST_F(OptionHandlers, ClicksWhileCodeSetsTheBoxesChangeNothing)
{
    add(Pst::KindTag);
    add(DVV::KindTag);
    open(LogPage::Flicker);
    choose({ "CheckPst" });
    const bool toolbar = chrome().graphControlToolbar;
    chrome().redrawOnCheck = false;
    markCharts();
    box("CheckDVV")->click();
    EXPECT_EQ(charts(4), "KKKK");
    EXPECT_EQ(chrome().graphControlToolbar, toolbar);

    chrome().redrawOnCheck = true;
    // The ignored click left the box checked, so the first of these two clears it and the second
    // checks it again. The final redraw therefore has both quantities chosen.
    box("CheckDVV")->click();
    box("CheckDVV")->click();
    EXPECT_EQ(charts(4), "RRRR");
    EXPECT_TRUE(chrome().graphControlToolbar);
    EXPECT_FALSE(chrome().graph[EventsGraph].enabled);
    EXPECT_FALSE(chrome().graph[EventsGraph].checked);
}

// The ten-second frequency excludes the other boxes in this mode, in both directions: choosing it
// clears the rest, and choosing another clears it.
TEST_F(OptionHandlers, TenSecondFrequencyIsShownAloneInItsMode)
{
    w->Config.appMode = 1;
    for (std::uint8_t kind : { Frecuencia::KindTag, Frecuencia10s::KindTag, SequenceVpos::KindTag })
        add(kind);
    open(LogPage::FreqUnbal);
    choose({ "CheckFrequency", "CheckSequenceVpos" });
    markCharts();
    box("CheckFrequency10s")->click();
    EXPECT_TRUE(box("CheckFrequency10s")->isChecked());
    EXPECT_FALSE(box("CheckFrequency")->isChecked());
    EXPECT_FALSE(box("CheckSequenceVpos")->isChecked());
    EXPECT_EQ(charts(2), "Rk");

    // The first chart lost its marker in the rebuild, so it is marked again; otherwise the next
    // result could not show that it was only hidden.
    markCharts();
    box("CheckSequenceVpos")->click();
    EXPECT_FALSE(box("CheckFrequency10s")->isChecked());
    EXPECT_TRUE(box("CheckSequenceVpos")->isChecked());
    EXPECT_EQ(charts(2), "kR");
}

// The log holds active energy only, so asking for reactive energy finds no data. The charts must
// stay as they are, and the marks, switched off on entry, must still be restored.
TEST_F(OptionHandlers, HandlerThatFindsNothingToDrawPutsTheMarksBack)
{
    add(EActiva::KindTag);
    open(LogPage::Energy);
    markCharts();
    host.maxMin = true;
    host.switches.clear();
    // Calls the handler directly, so the outcome does not depend on whether that box can be
    // clicked.
    static_cast<pages::EnergyPage&>(w->PageControl->page(LogPage::Energy))
        .ClickCheckboxEnergy(CheckReactEnergy);
    EXPECT_EQ(charts(4), "KKKK");
    EXPECT_EQ(host.switches, (std::vector<std::string> { "marks off", "marks on" }));
}

// A Power page channel click: the charts the selection leaves out, by chart slot.
TEST_F(OptionHandlers, PowerChannelClickLeavesOutChartsBySlot)
{
    struct Case {
        const char* name;
        Instrument instrument;
        int wiring, appMode;
        std::vector<const char*> checked;
        int clicked;
        std::string charts;
        std::vector<int> channelsOff; // unchecked and disabled
    };
    // On the analyser with wiring 1, active power alone leaves out the three phase charts ("kkkR")
    // and turns their channel boxes off; choosing reactive power as well brings all four back
    // ("RRRR").
    const Case cases[] = {
        { "analyser, wiring 5, totals only", Instrument::AnalyserQ56, 5, 0, { "CheckPActiva" },
            Canal2, "kRRR", { Canal1 } },
        { "analyser, delta, totals only", Instrument::AnalyserQ56, 1, 0, { "CheckPActiva" }, Canal4,
            "kkkR", { Canal1, Canal2, Canal3 } },
        { "analyser, delta, with var", Instrument::AnalyserQ56, 1, 0,
            { "CheckPActiva", "CheckPReactiva" }, Canal4, "RRRR", {} },
        { "logger, cos phi only", Instrument::Logger6280, 0, 0, { "CheckCosPhi" }, Canal1, "RRRk",
            { Canal4 } },
        { "inverter, W in only", Instrument::Logger6280, 0, 17, { "CheckWin" }, Canal1, "RRRk",
            { Canal4 } },
        { "logger, W", Instrument::Logger6280, 0, 0, { "CheckPActiva" }, Canal1, "RRRR", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renew(c.instrument, c.wiring);
        w->Config.appMode = c.appMode;
        w->Config.pm = 0;
        // All four kinds are recorded on all four channels, so a chart left out is due to the
        // chosen quantities and not to missing data.
        for (std::uint8_t kind :
            { PActiva::KindTag, PReactiva::KindTag, CosenoPhi::KindTag, Win::KindTag })
            add(kind);
        open(LogPage::Power);
        choose(c.checked);
        markCharts();
        host.maxMin = true;
        host.switches.clear();
        clickChannel(c.clicked, true);
        EXPECT_EQ(charts(4), c.charts);
        for (int b : c.channelsOff)
            EXPECT_EQ(channel(b), (BoxState { false, false })) << b;
        EXPECT_EQ(host.switches, (std::vector<std::string> { "marks off", "marks on" }));
    }
}

// The second chart is hidden but keeps its marker, and no chart is rebuilt: "KkKK".
TEST_F(OptionHandlers, PowerChannelClickWithoutRedrawOnlyStoresTheFlag)
{
    add(PActiva::KindTag);
    open(LogPage::Power);
    EXPECT_EQ(host.captions.value(3), QStringLiteral("Total(W)"));
    chrome().redrawOnCheck = false;
    markCharts();
    clickChannel(Canal2, false);
    EXPECT_EQ(charts(4), "KkKK");
}

// Hiding a phase chart must not be permanent. After the first choice only the fourth chart is
// shown; the second choice must show the other three again and both check and enable their channel
// boxes.
TEST_F(OptionHandlers, PowerOptionClickGivesHiddenChartsTheirChannelsBack)
{
    w->Config.appMode = 17;
    add(PActiva::KindTag);
    add(Win::KindTag);
    open(LogPage::Power);
    auto& power = static_cast<pages::PowerPage&>(w->PageControl->page(LogPage::Power));
    choose({ "CheckWin" });
    markCharts();
    power.ClickCheckboxesPower();
    EXPECT_EQ(charts(4), "kkkR");
    choose({ "CheckPActiva" });
    // Marks the chart that was just rebuilt as well, so the following "RRRR" proves a second
    // rebuild of all four.
    markCharts();
    power.ClickCheckboxesPower();
    EXPECT_EQ(charts(4), "RRRR");
    for (int b : { Canal1, Canal2, Canal3 })
        EXPECT_EQ(channel(b), (BoxState { true, true })) << b;
}

// A page names each channel one way: the box over a chart reads the chart's name, and each
// legend entry reads as its channel's box, on delta and wye logs in both namings.
TEST_F(OptionHandlers, BoxesChartTitlesAndLegendsNameAChannelAlike)
{
    struct Case {
        const char* name;
        Instrument instrument;
        int wiring;
        char naming;
        int page;
        std::uint8_t kind;
        std::uint8_t mask;
    };
    const Case cases[] = {
        { "logger delta, power", Instrument::Logger6280, 1, 'U', LogPage::Power, PActiva::KindTag,
            0x0F },
        { "logger delta, power harmonics", Instrument::Logger6280, 4, 'E', LogPage::PowerHarm,
            WHarm::KindTag, 0x0F },
        { "analyser delta, flicker", Instrument::AnalyserQ56, 1, 'U', LogPage::Flicker,
            Pst::KindTag, 0x07 },
        { "analyser wye, power", Instrument::AnalyserLogStore, 0, 'E', LogPage::Power,
            PActiva::KindTag, 0x0F },
        { "analyser delta, power unbalance", Instrument::AnalyserQ56, 1, 'U',
            LogPage::PowerUnbalance, ActLoadUnbalance::KindTag, 0x08 },
        { "logger wye, transients", Instrument::Logger6280, 0, 'U', LogPage::Transients,
            Transitorio::KindTag, 0x19 },
        { "logger delta, transients", Instrument::Logger6280, 1, 'E', LogPage::Transients,
            Transitorio::KindTag, 0x13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renew(c.instrument, c.wiring);
        w->Config.NomFa = c.naming;
        add(c.kind, c.mask);
        open(c.page);
        int named = 0;
        for (int i = 0; i < 4; ++i) {
            platform::Chart* chart = panel().Graficos[i];
            // The transients page is left out here because its channel names are series titles
            // within one chart, checked after this loop.
            if (c.page == LogPage::Transients || !panel().Creado[i] || !panel().Visible[i] ||
                !chart)
                continue;
            EXPECT_TRUE(channel(i).enabled) << i;
            // Compares the first word of the axis title with the caption up to its bracket, so a
            // caption such as "Total(W)" is compared as "Total" and units play no part.
            EXPECT_EQ(chart->leftAxis().title().section(QLatin1Char(' '), 0, 0).toStdString(),
                host.captions.value(i).section(QLatin1Char('('), 0, 0).toStdString())
                << "chart " << i;
            ++named;
        }
        if (c.page == LogPage::Transients) {
            const platform::Chart& chart = *panel().Graficos[0];
            for (int s = 0; s < chart.seriesCount(); ++s) {
                const QString title = chart.series(s).title();
                // Series with reserved titles do not stand for a channel and have no caption to
                // match.
                if (platform::isReservedSeriesTitle(title))
                    continue;
                EXPECT_TRUE(host.captions.contains(title)) << title.toStdString();
                ++named;
            }
        }
        // Keeps the test from passing with nothing compared. Power unbalance is recorded on one
        // channel (mask 0x08), so one match is enough there; the others need at least two.
        EXPECT_GT(named, c.page == LogPage::PowerUnbalance ? 0 : 1);
    }
}

// The Power page's phase charts show what the log records on the phases: active power held as
// the total alone draws the total only, whichever instrument recorded it, until a quantity the
// log holds per phase is chosen as well.
TEST_F(OptionHandlers, PowerPageDrawsOnlyThePhasesItsQuantitiesAreRecordedOn)
{
    for (const Instrument instrument :
        { Instrument::AnalyserQ56, Instrument::AnalyserLogStore, Instrument::Logger6280 }) {
        SCOPED_TRACE(InstrumentCode(instrument));
        renew(instrument, 1);
        w->Config.pm = 1;
        // Mask 0x08 records active power on the fourth channel alone, and 0x07 records efficiency
        // on the three phases. The phase charts can thus exist while the default choice has
        // nothing to draw in them.
        add(PActiva::KindTag, 0x08);
        add(EfficiencyFactor::KindTag, 0x07);
        open(LogPage::Power);
        EXPECT_TRUE(box("CheckPActiva")->isChecked());
        // Nothing was marked yet, so the letters show visibility only: three phase charts created
        // but hidden, and the total shown.
        EXPECT_EQ(charts(4), "rrrR");
        for (int b : { Canal1, Canal2, Canal3 })
            EXPECT_EQ(channel(b), (BoxState { false, false })) << b;

        choose({ "CheckPActiva", "CheckEffFactor" });
        markCharts();
        static_cast<pages::PowerPage&>(w->PageControl->page(LogPage::Power)).ClickCheckboxesPower();
        EXPECT_EQ(charts(4), "RRRR");
        for (int b : { Canal1, Canal2, Canal3 })
            EXPECT_EQ(channel(b), (BoxState { true, true })) << b;
    }
}

// The eleven channel boxes Canal1-8, Canal12, Canal23, Canal31: C checked, e enabled only,
// c checked while disabled, - neither.
std::string channelBoxes(const PageChrome& chrome)
{
    std::string out;
    for (const BoxState& b : chrome.channels)
        out += b.checked ? (b.enabled ? 'C' : 'c') : (b.enabled ? 'e' : '-');
    return out;
}

// Calls AjustarCanales() with fixed arrays, so no records or charts are needed. Without delta
// names a box is enabled when its chart is present and checked when it is also shown, which gives
// "Ce-Ce-CC" and three empty delta boxes.
TEST_F(OptionHandlers, HarmonicsChannelBoxesFollowPresentAndShownCharts)
{
    struct Case {
        Instrument instrument;
        int wiring;
        std::string boxes;
    };
    // In the delta strings the first four boxes are cleared, even the fourth, whose chart is
    // present and shown. Canal23 is expected checked although shown[1] is false, while Canal31 is
    // off because present[2] is false.
    const bool present[8] = { true, true, false, true, true, false, true, true };
    const bool shown[8] = { true, false, false, true, false, false, true, true };
    open(LogPage::Summary);
    for (const Case& c : {
             // Phase-to-phase wirings: the delta boxes stand for the first three charts.
             Case { Instrument::Logger6280, 1, "----e-CCCC-" },
             Case { Instrument::AnalyserQ56, 4, "----e-CCCC-" },
             Case { Instrument::AnalyserQ56, 6, "----e-CCCC-" },
             Case { Instrument::Logger6280, 7, "----e-CCCC-" },
             Case { Instrument::AnalyserQ56, 8, "----e-CCCC-" },
             Case { Instrument::Logger6280, 2, "Ce-Ce-CC---" },
             Case { Instrument::AnalyserQ56, 5, "Ce-Ce-CC---" },
             // Only the 6280 and the Q56 name delta channels here.
             Case { Instrument::AnalyserLogStore, 1, "Ce-Ce-CC---" },
             Case { Instrument::Recorder6250, 4, "Ce-Ce-CC---" },
         }) {
        w->Config.instrumentType = c.instrument;
        w->Config.Topol = c.wiring;
        // Starts with every box checked and enabled, so one that the call fails to clear shows up
        // as C.
        chrome().channels.fill({ true, true });
        w->AjustarCanales(present, shown);
        EXPECT_EQ(channelBoxes(chrome()), c.boxes)
            << InstrumentCode(c.instrument) << ' ' << c.wiring;
    }
}

TEST_F(OptionHandlers, HarmonicsPageSwitchSetsTheChannelBoxesFromItsPanel)
{
    w->Config.instrumentType = Instrument::AnalyserQ56;
    w->Config.Topol = 4;
    add(VHarm::KindTag, 0x03);
    open(LogPage::Summary);
    w->HojaPestanyas->setCurrentIndex(LogPage::NuevosArmonicos);
    // The tab was changed without open(), so the page index that panel() uses is set by hand.
    page = LogPage::NuevosArmonicos;
    ASSERT_TRUE(panel().Creado[0] && panel().Creado[1] && !panel().Creado[2]);
    EXPECT_EQ(channelBoxes(chrome()), "--------CC-");
    // The phase-to-phase boxes stand for channels 1 to 3: L23 hides and shows the second chart.
    chrome().channels[Canal23].checked = false;
    // The handler maps this delta box to the second chart and must leave the first one visible.
    w->PageControl->CanalClick(Canal23);
    EXPECT_FALSE(panel().Visible[1]);
    EXPECT_TRUE(panel().Visible[0]);
    chrome().channels[Canal23].checked = true;
    w->PageControl->CanalClick(Canal23);
    EXPECT_TRUE(panel().Visible[1]);
    // Another wiring on the next switch: the charts' own boxes again.
    w->Config.Topol = 2;
    panel().Visible[1] = false;
    // Goes by way of another tab, since setting the tab that is already current would not signal a
    // change. The second chart, hidden just before, must come back as enabled but unchecked.
    w->HojaPestanyas->setCurrentIndex(LogPage::Summary);
    w->HojaPestanyas->setCurrentIndex(LogPage::NuevosArmonicos);
    EXPECT_EQ(channelBoxes(chrome()), "Ce---------");
}

// A recorder log whose first channel averages `halfCycle` and `rms` volts per record.
float recorderNominalVoltage(
    Instrument instrument, std::initializer_list<float> halfCycle, std::initializer_list<float> rms)
{
    // Each call has its own host and window, so no record or nominal voltage carries over between
    // cases.
    MarksHost host;
    auto* w = new TVen(host);
    host.area.addSubWindow(w);
    w->Config.instrumentType = instrument;
    // Starts at 230, so a result of 120 can only come from the records.
    w->Config.VNom = 230.0f;
    double time = 45000.0;
    auto add = [&](std::uint8_t tag, float volts) {
        RecordPtr r = MakeRecord(tag);
        // Advances before use, so times keep rising across both lists and the half-cycle records
        // come before the RMS ones.
        r->time = (time += 1.0 / 1440);
        r->channelMask = 0x01;
        auto& m = static_cast<Medida&>(*r);
        m.channelCount = 1;
        m.sizeArrays(1);
        m.avgValues[0] = m.maxValues[0] = m.minValues[0] = volts;
        w->Records.Add(std::move(r));
    };
    for (float v : halfCycle)
        add(MedidaHalfCycle::KindTag, v);
    for (float v : rms)
        add(Medida::KindTag, v);
    // This is the step that may replace the nominal voltage, so it has to follow the last record.
    w->PrepararVistas();
    return w->Config.VNom;
}

// The mean decides, not single readings, and the limit itself counts as high: 160 and 172 average
// 166 and stay at 230, while 165.9 gives 120.
TEST(RecorderNominalVoltage, LowMeanVoltageMakesA120VoltNetwork)
{
    struct Case {
        const char* name;
        Instrument instrument;
        std::initializer_list<float> halfCycle;
        std::initializer_list<float> rms;
        float nominal;
    };
    const Instrument recorder = Instrument::Recorder6250;
    for (const Case& c : {
             // RMS records count only when there are no half-cycle ones: 110 and 125 average 117.5
             // and give 120, but a half-cycle 230 outweighs an RMS 110. An empty log or another
             // instrument keeps the configured 230.
             Case { "120 V half-cycle", recorder, { 118.0f, 120.0f }, {}, 120.0f },
             Case { "230 V half-cycle", recorder, { 229.0f, 231.0f }, {}, 230.0f },
             Case { "just below 166 V", recorder, { 165.9f }, {}, 120.0f },
             Case { "166 V", recorder, { 160.0f, 172.0f }, {}, 230.0f },
             Case { "no measurements", recorder, {}, {}, 230.0f },
             Case { "RMS when no half-cycle", recorder, {}, { 110.0f, 125.0f }, 120.0f },
             Case { "half-cycle before RMS", recorder, { 230.0f }, { 110.0f }, 230.0f },
             Case { "not a recorder", Instrument::Logger6280, { 119.0f }, {}, 230.0f },
         })
        EXPECT_EQ(recorderNominalVoltage(c.instrument, c.halfCycle, c.rms), c.nominal) << c.name;
}

} // namespace
