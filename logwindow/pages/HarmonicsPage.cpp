/*
 * Turns the harmonic records of a log into charts in one of several views, and converts the
 * records between three scales. What the log holds is gathered into a set of flags by data(), and
 * the boxes give the options; both go to the builder for each chart. After a build the options are
 * written back to the boxes, the time bars follow the view, and the panel is laid out. A change of
 * scale rewrites the records first, then the cached kinds, and then asks the window to refresh the
 * page.
 */
#include "logwindow/pages/HarmonicsPage.h"

#include "charts/GraficosPanel.h"
#include "logview/HarmonicScale.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/PageControls.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/OptionBoxes.h"
#include "logwindow/pages/PageClasses.h"
#include "logview/HarmonicScale.h"
#include "logwindow/PageControls.h"
#include "model/CacheManager.h"
#include "model/Records.h"
#include "model/VHarm.h"

#include <QComboBox>

#include <initializer_list>

namespace pages {

void HarmonicsPage::createCharts()
{
    createFlaggedCharts(charts::kChartsPerPanel);
}

void HarmonicsPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay display)
{
    // The report's view is set on a copy, so the page's own boxes keep the view the user chose.
    charts::HarmonicsOptions o = options();
    chooseView(o, charts::ArmHistogram, display);
    charts::GraficarNuevosArmonicos(target, context, o, data(), chart, start, end, true);
}

namespace {

// The order is a contract: boxes_ is indexed with the builder's constants, such as
// charts::ArmHistogram for the first name. A name moved here would bind its widget to another
// option.
constexpr std::array<const char*, charts::HarmonicsBoxCount> kHarmonicsBoxNames { "ArmHistogram",
    "ArmTimeEvol", "ArmPhaseAngle", "CheckKFactorA", "ArmTDD", "ArmTHD", "Arm0", "Arm1", "Arm2",
    "Arm3", "Arm4", "Arm5", "Arm6", "Arm7", "Arm8", "Arm9", "Arm10", "Arm11", "ArmRest",
    "CheckInterarm" };

} // namespace

void HarmonicsPage::optionsBuilt()
{
    // The boxes start as the form has them: Histogram, THD and orders 3, 5 and 7.
    bindOptionBoxes(boxes_, kHarmonicsBoxNames, charts::initialHarmonicsOptions());
    // The entries are added only to an empty selector, so a list that is already filled is not
    // doubled. Item 0 is a prompt and stands for no scale.
    auto* selector = control<QComboBox>("SelectorHarm");
    if (selector->count() == 0)
        selector->addItems({ PageText("- Select mode -"), QStringLiteral("%f"),
            QStringLiteral("%r"), QStringLiteral("rms") });
    // The activated signal comes from a user's choice and not from code that sets the index. It
    // also comes when the same item is chosen again.
    QObject::connect(
        selector, &QComboBox::activated, selector, [this](int item) { SelectorHarmChange(item); });
}

void HarmonicsPage::SelectorHarmChange(int item)
{
    // The prompt at item 0, or an index outside the list, leaves the records as they are.
    if (item < 1 || item > 3)
        return;
    TVen& w = window();
    // The conversion takes the present scale as well as the new one, so Armon may change only
    // after it. With Armon 0 and item 3 chosen, the call gets 0 and 2, and Armon then becomes 2.
    harmonics::ConvertHarmonicScale(w.Records, w.Config.Armon, item - 1, w.Config.appMode);
    w.Config.Armon = item - 1;
    if (CacheManager* cache = w.CacheActiva()) {
        // The records were changed underneath the cache, so both harmonic kinds are dropped and
        // loaded again before the page is refreshed. Without this the charts could still show
        // values in the old scale.
        for (std::uint8_t kind : { VHarm::KindTag, AHarm::KindTag }) {
            cache->Release(kind);
            cache->Load(kind);
        }
    }
    w.RefrescarPagina();
}

void HarmonicsPage::enter()
{
    SeriesChartPage::enter();
    const charts::GraficosPanel& p = window().panel(info().panel);
    window().AjustarCanales(p.Creado, p.Visible);
}

void HarmonicsPage::enableOptions(const OptionInputs& in)
{
    // The table's rules run first, because the code below overrides some of their results and
    // reads the enabled state they leave.
    LogWindowPage::enableOptions(in);
    // The two interharmonic counts weigh twice in the sum, which changes nothing about
    // whether it is 0.
    const bool harmonics = in.any({ CountVHarm, CountAHarm, CountTHD_GR, CountTHD_GF, CountTHD_SR,
        CountTHD_SF, CountTHDV, CountTHDA, CountInterVHarm, CountInterAHarm, CountKFactorA,
        CountTagAV, CountTagAA, CountTagbV, CountTagbA });
    setOption("ArmHistogram", harmonics);
    setOption("ArmTimeEvol", harmonics);
    // For these two instruments the phase angle needs voltage or current harmonics. For the others
    // its visibility just follows the enabled state, so a disabled box is hidden too.
    if (in.instrument == Instrument::AnalyserQ56 || in.instrument == Instrument::AnalyserLogStore) {
        setOption("ArmPhaseAngle", in.any({ CountVHarm, CountAHarm }));
    } else {
        QWidget* phaseAngle = control("ArmPhaseAngle");
        phaseAngle->setVisible(phaseAngle->isEnabled());
    }
    // Only the enabled state changes here; whether the box is visible is left as the table's rule
    // set it.
    control("CheckKFactorA")->setEnabled(in.any({ CountKFactorA }));
}

void HarmonicsPage::showFirstItems()
{
    const TVen& w = window();
    const auto has = [&w](Counter c) { return w.count(c) != 0; };
    // For another instrument, or a log without voltage and current harmonics, the selector is left
    // untouched.
    if (w.Config.instrumentType != Instrument::AnalyserQ56 ||
        (!has(CountVHarm) && !has(CountAHarm)))
        return;
    auto* selector = control<QComboBox>("SelectorHarm");
    selector->setVisible(true);
    // One quantity must have its harmonics, its fundamental and an overall measurement together. A
    // log with voltage harmonics and voltage fundamentals but no voltage measurement shows the
    // selector disabled, unless the current side has all three.
    selector->setEnabled(
        (has(CountVHarm) && has(CountMedidaFundV) &&
            (has(CountMedidaV) || has(CountRMSVoltPhN) || has(CountRMSVoltPhPh))) ||
        (has(CountAHarm) && has(CountMedidaFundA) && (has(CountMedidaA) || has(CountRMSCurrent))));
}

charts::HarmonicsData HarmonicsPage::data() const
{
    const TVen& w = window();
    const auto has = [&w](std::initializer_list<Counter> counters) {
        for (Counter c : counters)
            if (w.count(c) > 0)
                return true;
        return false;
    };
    charts::HarmonicsData d;
    d.vharm = has({ CountVHarm });
    d.aharm = has({ CountAHarm });
    d.interV = has({ CountInterVHarm });
    d.interA = has({ CountInterAHarm });
    d.kFactor = has({ CountKFactorA });
    // TDD is counted by asking the records for its kind, unlike the other flags, which read the
    // window's counters.
    d.tdd = w.Records.CountOfKind(TDD::KindTag) > 0;
    d.spectrum = has({ CountTagAV, CountTagAA });
    d.phaseSpectrum = has({ CountTagbV, CountTagbA });
    d.thdV = has({ CountTHDV, CountTHD_GFV, CountTHD_GRV, CountTHD_SFV, CountTHD_SRV });
    d.thdA = has({ CountTHDA, CountTHD_GFA, CountTHD_GRA, CountTHD_SFA, CountTHD_SRA });
    // Variants counted by kind only still make the log one with THD records.
    if (!d.thd() && has({ CountTHD_GF, CountTHD_GR, CountTHD_SF, CountTHD_SR }))
        d.thdV = d.thdA = true;
    return d;
}

void HarmonicsPage::redraw()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const charts::HarmonicsData d = data();
    // This is a local copy that the builder works with; it goes back to the boxes once the charts
    // are built.
    charts::HarmonicsOptions options = readOptionBoxes(boxes_);
    const charts::BuilderContext context = pages_.builderContext(index());
    // A log with none of these skips the charts only: the boxes, the time bars and the layout
    // below are still brought up to date.
    if (d.orders() || d.thd() || d.kFactor)
        buildCharts(charts::kChartsPerPanel, true, [&](platform::Chart& chart, int i, bool legend) {
            charts::GraficarNuevosArmonicos(
                chart, context, options, d, i, w.WindowStart, w.WindowEnd, legend);
        });
    writeOptionBoxes(boxes_, options);
    // The time bars are shared by the window, so a redraw of this page while another sheet is
    // active must not change them.
    if (w.IndiceHoja() == index())
        timeBarsFor(options[charts::ArmHistogram].checked);
    pages_.layoutPanel(index());
}

void HarmonicsPage::ClickCheckboxesHarmonics()
{
    rebuildForView(
        boxes_[charts::ArmTimeEvol]->isChecked() || boxes_[charts::ArmPhaseAngle]->isChecked(),
        true);
}

template<>
std::unique_ptr<LogWindowPage> MakePageOf<LogPage::NuevosArmonicos>(PageController& pages)
{
    return std::make_unique<HarmonicsPage>(pages, LogPage::NuevosArmonicos);
}

} // namespace pages
