/*
 * Draws the power quantities per phase and for the system, and decides which of the four charts a
 * selection leaves out. Redraws, option clicks and channel clicks meet in drawCharts, each with
 * its own Pass, because the rules for leaving a chart out differ between them. Those rules also
 * switch channel boxes and the panel's Visible flags, so asking whether a chart is drawn changes
 * state. Report cells skip the rules and call charts::GraficarPower directly. boxes_ is filled by
 * optionsBuilt and indexed by charts::PowerOption throughout.
 */
#include "logwindow/pages/PowerPage.h"

#include "charts/GraficosPanel.h"
#include "logwindow/MarksOff.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace pages {

void PowerPage::createCharts()
{
    createFlaggedCharts(4);
}

void PowerPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay /*display*/)
{
    charts::PowerOptions o = options();
    charts::GraficarPower(target, context, o, chart, start, end, true);
}

namespace {

constexpr std::array<const char*, charts::PowerOptionCount> kPowerBoxNames { "CheckPActiva",
    "CheckWFund", "CheckPAparente", "CheckVAFund", "CheckPReactiva", "CheckWin", "CheckWout",
    "CheckPF", "CheckDPF", "CheckCosPhi", "CheckVAHarm", "CheckVAUnb", "CheckEffFactor",
    "CheckHarmPollution", "CheckDistPower" };

using charts::PowerOptions;

bool anyOf(const PowerOptions& checked, std::initializer_list<charts::PowerOption> options)
{
    for (const charts::PowerOption option : options)
        if (checked[std::size_t(option)])
            return true;
    return false;
}

} // namespace

// Needs one checked quantity from the first list and none from the second. CheckPActiva with
// CheckDPF passes in mode 0 but fails in modes 1 and 2, where CheckDPF moves to the second list.
// CheckWin and CheckWout are in neither list, so they never change the result.
bool onlyTotalsSelection(const PowerOptions& c, int powerMode)
{
    using namespace charts;
    switch (powerMode) {
    case 0:
        return anyOf(c,
                   { CheckPActiva, CheckPAparente, CheckPReactiva, CheckPF, CheckDPF, CheckVAHarm,
                       CheckVAUnb }) &&
            !anyOf(c,
                { CheckWFund, CheckVAFund, CheckEffFactor, CheckHarmPollution, CheckCosPhi,
                    CheckDistPower });
    case 1:
    case 2:
        return anyOf(c,
                   { CheckPActiva, CheckPAparente, CheckPReactiva, CheckPF, CheckVAHarm,
                       CheckVAUnb }) &&
            !anyOf(c,
                { CheckWFund, CheckVAFund, CheckDPF, CheckEffFactor, CheckHarmPollution,
                    CheckCosPhi, CheckDistPower });
    default:
        return false;
    }
}

void PowerPage::optionsBuilt()
{
    // The position of a name is the option's index in PowerOptions, so the order of kPowerBoxNames
    // must match the charts::PowerOption values.
    for (std::size_t i = 0; i < kPowerBoxNames.size(); ++i) {
        boxes_[i] = control<QAbstractButton>(kPowerBoxNames[i]);
        QObject::connect(
            boxes_[i], &QAbstractButton::clicked, &pages_, [this] { ClickCheckboxesPower(); });
    }
}

bool PowerPage::SoloTotalesPotencia(int flag) const
{
    return flag == 0 && onlyTotalsSelection(options(), window().Config.pm);
}

bool PowerPage::SoloTotalesPotenciaModo(int index) const
{
    return index >= 0 && index <= 2 && onlyTotalsSelection(options(), window().Config.pm);
}

void PowerPage::setChannels(int first, int last, bool on)
{
    charts::GraficosPanel& panel = window().panel(info().panel);
    for (int box = first; box <= last; ++box) {
        // The channel box takes the new state as both its flags, but a chart that was never
        // created stays not visible even when its box goes on.
        chrome().channels[std::size_t(box)] = BoxState { on, on };
        panel.Visible[box] = on && panel.Creado[box];
    }
}

// An option click tests a longer list of quantities than the other passes. CheckCosPhi with
// CheckWFund keeps the system chart on an option click, since CheckWFund is in that list, but
// leaves it out on a redraw. CheckDistPower alone does the reverse: left out on an option click,
// kept on a redraw.
bool PowerPage::systemChartLeftOut(const PowerOptions& o, Pass pass) const
{
    using namespace charts;
    if (pass == Pass::OptionClick)
        return !anyOf(o,
                   { CheckPActiva, CheckWFund, CheckPReactiva, CheckVAFund, CheckPAparente, CheckPF,
                       CheckDPF, CheckVAHarm, CheckVAUnb, CheckEffFactor, CheckHarmPollution }) &&
            anyOf(o, { CheckCosPhi, CheckDistPower });
    // Only a channel click in appMode 17 lets the inverter quantities by themselves leave the
    // system chart out.
    const bool inverterOnly = pass == Pass::ChannelClick && window().Config.appMode == 17 &&
        anyOf(o, { CheckWin, CheckWout, CheckEffFactor });
    return !anyOf(o,
               { CheckPActiva, CheckPReactiva, CheckPAparente, CheckDistPower, CheckPF,
                   CheckDPF }) &&
        (o[CheckCosPhi] || inverterOnly);
}

// The rules run in order and the first that matches decides, switching off its channels before it
// returns true. A later rule therefore sees only the charts that the earlier ones let through.
bool PowerPage::channelsLeftOut(
    int i, const PowerOptions& o, Pass pass, const charts::BuilderContext& context)
{
    using namespace charts;
    const auto& config = window().Config;
    if (i == kSystemChart && systemChartLeftOut(o, pass)) {
        setChannels(Canal4, Canal4, false);
        return true;
    }
    // A phase that no chosen quantity is recorded on: its chart would stand empty.
    if (i < kSystemChart && !powerChannelRecorded(context, o, i)) {
        setChannels(Canal1 + i, Canal1 + i, false);
        return true;
    }
    // On an option click in appMode 17 with nothing chosen beyond CheckWin, CheckWout and
    // CheckEffFactor, one phase chart reaching this rule switches off all three phase channels.
    // The system chart is not under this rule.
    if (pass == Pass::OptionClick && i < kSystemChart &&
        !anyOf(o,
            { CheckPActiva, CheckWFund, CheckPReactiva, CheckVAFund, CheckPAparente, CheckPF,
                CheckDPF, CheckVAHarm, CheckVAUnb, CheckHarmPollution, CheckCosPhi,
                CheckDistPower }) &&
        anyOf(o, { CheckWin, CheckWout, CheckEffFactor }) && config.appMode == 17) {
        setChannels(Canal1, Canal3, false);
        return true;
    }
    // The analyser records these selections as totals only: the phase charts have nothing.
    if (config.instrumentType != Instrument::AnalyserQ56 || o[CheckPReactiva])
        return false;
    // With Topol 5 only the first chart can be left out here; the other charts match neither this
    // rule nor the next and are drawn.
    if (config.Topol == 5 && i == 0 && SoloTotalesPotencia(i)) {
        setChannels(Canal1, Canal1, false);
        return true;
    }
    const bool phaseToPhase =
        config.Topol == 1 || config.Topol == 4 || config.Topol == 6 || config.Topol == 8;
    // Unlike the rule for Topol 5, this one holds for each of the three phases and switches their
    // channels off together.
    if (phaseToPhase && i < kSystemChart && SoloTotalesPotenciaModo(i)) {
        setChannels(Canal1, Canal3, false);
        return true;
    }
    return false;
}

void PowerPage::drawCharts(Pass pass, double start, double end)
{
    TVen& w = window();
    PowerOptions options = this->options();
    const charts::BuilderContext context = pages_.builderContext(index());
    bool anyKind = false;
    for (int i = 0; i < charts::PowerOptionCount; ++i)
        anyKind = anyKind || charts::powerKindOf(context, i) != 0;
    // Without any power kind in the log, the charts, the boxes and the channels all stay as they
    // were.
    if (!anyKind)
        return;
    // The rules below read the choice the charts are drawn with, the default one included.
    charts::choosePowerDefault(options, context);
    charts::GraficosPanel& panel = w.panel(info().panel);
    // A copy from before the rules run, compared at the end so that the pages are notified only
    // when a channel box really changed.
    const auto channelsBefore = chrome().channels;
    charts::ScaleMenuItems items;
    bool legend = true;
    for (int i = 0; i < 4; ++i) {
        // The chart must exist before channelsLeftOut is asked, because that call can switch
        // channels off.
        if (!panel.Creado[i] || !panel.Graficos[i] || channelsLeftOut(i, options, pass, context))
            continue;
        items = charts::GraficarPower(
            *panel.Graficos[i], context, options, i, start, end, legend && panel.Visible[i]);
        // The legend stays available until a visible chart has taken it. With chart 0 hidden and
        // charts 1 and 2 visible, chart 1 gets it and chart 2 does not; a chart left out by a rule
        // does not use it up either.
        legend = legend && !panel.Visible[i];
        panel.Graficos[i]->update();
        // A chart drawn while hidden gets its channel back; an option click does so for every
        // chart, a redraw or channel click for the system chart only.
        if (!panel.Visible[i] && (pass == Pass::OptionClick || i == kSystemChart))
            setChannels(charts::Canal1 + i, charts::Canal1 + i, true);
    }
    // The default choice reaches the boxes without starting another build.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(options[i]);
    }
    // The items are those of the last chart drawn, or default ones when every chart was left out.
    showScaleItems(items);
    if (chrome().channels != channelsBefore)
        pages_.notify();
}

void PowerPage::ClickCheckboxesPower()
{
    TVen& w = window();
    // A click counts only after redraw has got past its own checks once, and only while this page
    // is the active one.
    if (!drawnOnce_ || w.IndiceHoja() != index() || w.Records.IsEmpty() || !w.CacheActiva())
        return;
    const MarksOff marks(w.host(), MarksOff::MaxMinOnly);
    drawCharts(Pass::OptionClick, w.WindowStart, w.WindowEnd);
    pages_.layoutPanel(index());
}

bool PowerPage::channelClicked(int box, bool checked)
{
    // The base class stores the new shown flag first, so the test below already includes this
    // click.
    LogWindowPage::channelClicked(box, checked);
    TVen& w = window();
    const charts::GraficosPanel& panel = w.panel(info().panel);
    const bool anyShown =
        std::any_of(std::begin(panel.Visible), std::end(panel.Visible), [](bool v) { return v; });
    if (chrome().redrawOnCheck && anyShown && !w.Records.IsEmpty() && w.CacheActiva())
        drawCharts(Pass::ChannelClick, w.RangeStart, w.RangeEnd);
    pages_.layoutPanel(index());
    return false;
}

void PowerPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    // Without any of these records the boxes keep the state the base class gave them.
    if (!in.any({ CountPActiva, CountPReactiva, CountFactorPotencia, CountDFactorPotencia,
            CountCosenoPhi }))
        return;
    // With power records, a factor the log lacks is off rather than only hidden.
    for (const char* name : { "CheckPF", "CheckDPF", "CheckCosPhi" }) {
        if (!shownByRecords(in, name)) {
            auto* box = control<QCheckBox>(name);
            // setChecked emits no clicked signal, so clearing the box here does not run
            // ClickCheckboxesPower.
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

charts::PowerOptions PowerPage::options() const
{
    charts::PowerOptions options {};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        options[i] = boxes_[i]->isChecked();
    return options;
}

void PowerPage::redraw()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    // Set only once there are records and an active cache, so a redraw of an empty log does not
    // open the way for option clicks.
    drawnOnce_ = true;
    drawCharts(Pass::Redraw, w.WindowStart, w.WindowEnd);
    pages_.layoutPanel(index());
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Power>(PageController& pages)
{
    return std::make_unique<PowerPage>(pages, LogPage::Power);
}

} // namespace pages
