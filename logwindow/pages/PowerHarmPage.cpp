/*
 * Turns the option boxes and the log's record counts into calls of charts::GraficarPowerHarm, for
 * the screen and for report cells. The array boxes_ carries the user's choice: optionsBuilt fills
 * it by name and the other methods read it by index, so it must be filled before they run. A click
 * goes through rebuildForView, which ends in redraw, and redraw writes the options back to the
 * boxes after the build.
 */
#include "logwindow/pages/PowerHarmPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/OptionBoxes.h"
#include "logwindow/pages/PageClasses.h"

namespace pages {

void PowerHarmPage::createCharts()
{
    createFlaggedCharts(charts::kChartsPerPanel);
}

void PowerHarmPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay display)
{
    // Each interval's spectrum takes its own scale.
    target.leftAxis().setAutomatic(true);
    // options() returns a copy, so the view chosen for the report never reaches the boxes on
    // screen.
    charts::PowerHarmOptions o = options();
    chooseView(o, charts::ArmWHistogram, display);
    charts::GraficarPowerHarm(target, context, o, data(), chart, start, end, true);
}

namespace {

constexpr std::array<const char*, charts::PowerHarmBoxCount> kPowerHarmBoxNames { "ArmWHistogram",
    "ArmWTimeEvol", "ArmWPhaseAngle", "CheckKFactorW", "ArmWTHD", "ArmW0", "ArmW1", "ArmW2",
    "ArmW3", "ArmW4", "ArmW5", "ArmW6", "ArmW7", "ArmW8", "ArmW9", "ArmW10", "ArmW11", "ArmWRest" };

} // namespace

void PowerHarmPage::optionsBuilt()
{
    // The boxes start as the form has them: Histogram, THD and orders 3, 5 and 7.
    bindOptionBoxes(boxes_, kPowerHarmBoxNames, charts::initialPowerHarmOptions());
}

void PowerHarmPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    const bool powerHarmonics =
        in.any({ CountKFactorW, CountWHarm, CountTHDW, CountTHDW_GF, CountTHDW_GR });
    setOption("ArmWHistogram", powerHarmonics);
    setOption("ArmWTimeEvol", powerHarmonics);
    // CountTagc records give a phase angle on any instrument; CountWHarm records alone give one
    // only on the AnalyserQ56.
    setOption("ArmWPhaseAngle",
        in.any({ CountTagc }) ||
            (in.instrument == Instrument::AnalyserQ56 && in.any({ CountWHarm })));
}

charts::PowerHarmData PowerHarmPage::data() const
{
    const TVen& w = window();
    const auto has = [&w](Counter c) { return w.count(c) > 0; };
    charts::PowerHarmData d;
    d.wharm = has(CountWHarm);
    d.spectra = has(CountTaga) || has(CountTagc);
    d.phaseSpectrum = has(CountTagc);
    d.thdw = has(CountTHDW);
    d.thdwGF = has(CountTHDW_GF);
    d.thdwGR = has(CountTHDW_GR);
    d.kFactor = has(CountKFactorW);
    d.oldFormat = w.Config.LXVer < 3000;
    return d;
}

void PowerHarmPage::redraw()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const charts::PowerHarmData d = data();
    // A local copy that the builder works on; the boxes themselves change only at the write after
    // the build.
    charts::PowerHarmOptions options = readOptionBoxes(boxes_);
    const charts::BuilderContext context = pages_.builderContext(index());
    // Phases and system only.
    if (d.wharm || d.phaseSpectrum || d.thd() || d.kFactor)
        buildCharts(4, true, [&](platform::Chart& chart, int i, bool legend) {
            charts::GraficarPowerHarm(
                chart, context, options, d, i, w.WindowStart, w.WindowEnd, legend);
        });
    // Signals are blocked during this write, so it starts no second build. When no chart was
    // built, the boxes get back the state just read.
    writeOptionBoxes(boxes_, options);
    // The scroll bar is the window's, so a redraw while another page is active must leave it
    // alone.
    if (w.IndiceHoja() == index())
        timeBarsFor(options[charts::ArmWHistogram].checked);
    pages_.layoutPanel(index());
}

void PowerHarmPage::ClickCheckboxesPowerHarmonics()
{
    rebuildForView(
        boxes_[charts::ArmWTimeEvol]->isChecked() || boxes_[charts::ArmWPhaseAngle]->isChecked(),
        false);
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::PowerHarm>(PageController& pages)
{
    return std::make_unique<PowerHarmPage>(pages, LogPage::PowerHarm);
}

} // namespace pages
