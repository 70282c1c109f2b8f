#include "logwindow/pages/VoltsAmpsPage.h"

#include "charts/BuilderFrame.h"
#include "charts/ChannelExtracts.h"
#include "charts/GraficosPanel.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/OptionBoxes.h"
#include "logwindow/pages/PageClasses.h"
#include "model/ChannelNames.h"

#include <algorithm>
#include <initializer_list>

namespace pages {

void VoltsAmpsPage::createCharts()
{
    createFlaggedCharts(charts::kChartsPerPanel);
}

void VoltsAmpsPage::drawReportCell(platform::Chart& target, const charts::BuilderContext& context,
    int chart, double start, double end, print::HarmonicsDisplay /*display*/)
{
    charts::VoltsAmpsOptions o = options();
    charts::GraficarVoltsAmps(target, context, o, data(), chart, start, end, true);
}

namespace {

using charts::ChannelBox;

// The option controls, in the order of charts::VoltsAmpsOption.
constexpr std::array<const char*, charts::VoltsAmpsOptionCount> kOptionNames { "RBNormalPeriod",
    "RBHalfCycle", "RBPeak", "RBDC", "RBFundamental", "RBPhi", "CBVin", "CBVout", "CBAin", "CBAout",
    "CBCrestFactor", "CBVoltTol", "CBVoltMod" };

constexpr Counter CountNone = Counter(-1);

// How a measurement choice sets the four channel boxes of one side: enabled when the chart
// exists and the side has records, checked when the chart is shown (or merely exists, where
// only this side has records of the quantity).
struct SideRule {
    enum Rule { Visible, CreatedWhenOtherEmpty, OnlyWhenOtherEmpty };
    int option;
    Counter count;
    Counter other;
    Rule rule;
};

constexpr SideRule kVoltageRules[] = {
    { charts::RBHalfCycle, CountMedidaHalfCycleV, CountNone, SideRule::Visible },
    { charts::RBPeak, CountMedidaPeakV, CountMedidaPeakA, SideRule::CreatedWhenOtherEmpty },
    { charts::RBDC, CountMedidaDCV, CountNone, SideRule::Visible },
    { charts::RBFundamental, CountMedidaFundV, CountMedidaFundA, SideRule::CreatedWhenOtherEmpty },
    { charts::RBPhi, CountMedidaPhiV, CountNone, SideRule::Visible },
    { charts::CBCrestFactor, CountMedidaCrestFactorV, CountNone, SideRule::Visible },
    { charts::CBVoltTol, CountVoltTol, CountNone, SideRule::Visible },
    { charts::CBVoltMod, CountVoltMod, CountNone, SideRule::Visible },
};

constexpr SideRule kCurrentRules[] = {
    { charts::RBHalfCycle, CountMedidaHalfCycleA, CountNone, SideRule::Visible },
    { charts::RBPeak, CountMedidaPeakA, CountMedidaPeakV, SideRule::OnlyWhenOtherEmpty },
    { charts::RBDC, CountMedidaDCA, CountNone, SideRule::Visible },
    { charts::RBFundamental, CountMedidaFundA, CountMedidaFundV, SideRule::CreatedWhenOtherEmpty },
    { charts::RBPhi, CountMedidaPhiA, CountNone, SideRule::Visible },
    { charts::CBCrestFactor, CountMedidaCrestFactorA, CountNone, SideRule::Visible },
};

// The chart of the page's panel a channel box stands for.
int chartOfBox(int box)
{
    return box >= charts::Canal12 ? box - charts::Canal12 : box;
}

} // namespace

VoltsAmpsPage::VoltsAmpsPage(PageController& pages, int index) : LogWindowPage(pages, index) { }

void VoltsAmpsPage::optionsBuilt()
{
    for (std::size_t i = 0; i < kOptionNames.size(); ++i) {
        options_[i] = control<QAbstractButton>(kOptionNames[i]);
        QObject::connect(options_[i], &QAbstractButton::clicked, &pages_,
            [this] { ClickCheckboxesVoltsAmps(); });
    }
}

void VoltsAmpsPage::enter()
{
    showChartBars();
    CanalesVoltsAmps();
    chrome().graph[EventsGraph].enabled = true;
    seriesFromPage();
}

bool VoltsAmpsPage::channelClicked(int box, bool checked)
{
    using namespace charts;
    TVen& w = window();
    auto& boxes = chrome().channels;
    const auto on = [&boxes](int b) { return boxes[std::size_t(b)].checked; };
    bool shown[kChartsPerPanel] {};
    for (int i = 0; i < kChartsPerPanel; ++i)
        shown[i] = w.panel(info().panel).Visible[i] != 0;
    // Phase-to-neutral and phase-to-phase voltages are never shown together: on an analyser,
    // and on any log holding both kinds of RMS voltages, whose charts take one or the other.
    const bool exclusive = w.Config.instrumentType == Instrument::AnalyserQ56 ||
        (w.count(CountRMSVoltPhN) > 0 && w.count(CountRMSVoltPhPh) > 0);
    if (exclusive) {
        const bool phaseToPhase = box >= Canal12;
        for (int b = Canal1; b <= Canal31; ++b)
            if ((b < 4 && phaseToPhase) || (b >= Canal12 && !phaseToPhase))
                boxes[std::size_t(b)].checked = false;
        if (on(Canal1) || on(Canal2) || on(Canal3) || on(Canal4)) {
            for (int i = 0; i < 4; ++i)
                shown[i] = on(Canal1 + i);
        } else if (on(Canal12) || on(Canal23) || on(Canal31)) {
            for (int i = 0; i < 3; ++i)
                shown[i] = on(Canal12 + i);
            shown[3] = false;
        }
    }
    if (!exclusive || w.Config.appMode == 17) {
        for (int i = 0; i < 3; ++i)
            shown[i] = on(Canal1 + i) || on(Canal12 + i);
        shown[3] = on(Canal4);
        for (int i = 4; i < kChartsPerPanel; ++i)
            shown[i] = on(i);
    }
    shown[chartOfBox(box)] = checked;
    GraficosPanel& p = w.panel(info().panel);
    for (int i = 0; i < kChartsPerPanel; ++i)
        p.Visible[i] = shown[i] && p.Creado[i];
    pages_.notify();
    // A channel click draws over the From/To range, as the range was chosen.
    if (chrome().redrawOnCheck)
        draw(w.RangeStart, w.RangeEnd);
    pages_.layoutPanel(index());
    return false;
}

charts::VoltsAmpsData VoltsAmpsPage::data() const
{
    const TVen& w = window();
    const auto has = [&w](Counter c) { return w.count(c) > 0; };
    charts::VoltsAmpsData d;
    d.medidaV = has(CountMedidaV);
    d.medidaA = has(CountMedidaA);
    d.rmsPhN = has(CountRMSVoltPhN);
    d.rmsPhPh = has(CountRMSVoltPhPh);
    d.rmsCurrent = has(CountRMSCurrent);
    d.halfCycleV = has(CountMedidaHalfCycleV);
    d.halfCycleA = has(CountMedidaHalfCycleA);
    d.peakV = has(CountMedidaPeakV);
    d.peakA = has(CountMedidaPeakA);
    d.dcV = has(CountMedidaDCV);
    d.dcA = has(CountMedidaDCA);
    d.fundamentalV = has(CountMedidaFundV);
    d.fundamentalA = has(CountMedidaFundA);
    d.phiV = has(CountMedidaPhiV);
    d.phiA = has(CountMedidaPhiA);
    d.crestFactorV = has(CountMedidaCrestFactorV);
    d.crestFactorA = has(CountMedidaCrestFactorA);
    d.voltTol = has(CountVoltTol);
    d.voltMod = has(CountVoltMod);
    d.vin = has(CountVin);
    return d;
}

charts::VoltsAmpsOptions VoltsAmpsPage::options() const
{
    return readOptionBoxes(options_);
}

void VoltsAmpsPage::setOptions(const charts::VoltsAmpsOptions& options)
{
    writeOptionBoxes(options_, options);
}

bool VoltsAmpsPage::showsRmsValues() const
{
    const charts::VoltsAmpsOptions o = options();
    return o[charts::RBNormalPeriod].checked ||
        std::none_of(o.begin(), o.end(), [](const charts::OptionState& s) { return s.checked; });
}

void VoltsAmpsPage::CanalesVoltsAmps()
{
    using namespace charts;
    TVen& w = window();
    // A delta log's voltages other than the RMS values are the phase-to-phase ones, named so on
    // the first boxes.
    if (showsRmsValues() != captionedRms_ && w.IndiceHoja() == index()) {
        captionedRms_ = showsRmsValues();
        w.TitulosCanales();
    }
    charts::GraficosPanel& p = w.panel(info().panel);
    const VoltsAmpsOptions o = options();
    const auto on = [&o](int i) { return o[std::size_t(i)].checked; };
    const auto count = [&w](Counter c) { return w.count(c); };
    auto& box = chrome().channels;
    // Voltages taken between lines are shown on the phase-to-phase boxes.
    const bool ptp = NamesVoltagesPhaseToPhase(w.Config);
    const auto setFromCount = [&](int first, int last, int c, bool checkCreated) {
        for (int i = first; i <= last; ++i)
            box[std::size_t(i)] = { (checkCreated ? p.Creado[i] : p.Visible[i]) && c > 0,
                p.Creado[i] && c > 0 };
    };
    const auto clear = [&box](std::initializer_list<int> boxes) {
        for (int b : boxes)
            box[std::size_t(b)] = { false, false };
    };

    const auto firstRule = [&on](const auto& rules) -> const SideRule* {
        for (const SideRule& r : rules)
            if (on(r.option))
                return &r;
        return nullptr;
    };
    const auto applyRule = [&](const SideRule& r, int base) {
        const int c = count(r.count);
        const bool otherEmpty = r.other == CountNone || count(r.other) == 0;
        if (r.rule == SideRule::OnlyWhenOtherEmpty) {
            if (c > 0 && otherEmpty)
                for (int i = base; i < base + 4; ++i)
                    box[std::size_t(i)] = { p.Visible[i], p.Creado[i] };
            return;
        }
        setFromCount(
            base, base + 3, c, r.rule == SideRule::CreatedWhenOtherEmpty && c > 0 && otherEmpty);
    };

    // The in and out values of one side (voltages from chart 0, currents from chart 4): their
    // charts become visible, the other boxes of the side go; the other side's charts go unless
    // it has in/out values too.
    const auto inOut = [&](int base, bool in, bool out, int inCount, int outCount,
                           std::initializer_list<int> notIn, std::initializer_list<int> notOut,
                           bool otherSide) {
        p.Visible[base] = in;
        if (in) {
            setFromCount(base, base, inCount, false);
            clear(notIn);
        }
        p.Visible[base + 1] = p.Visible[base + 2] = out;
        if (out) {
            p.Visible[base] = true;
            setFromCount(base, base + 2, outCount, false);
            clear(notOut);
        }
        if (!otherSide)
            for (int i = 4 - base; i < 8 - base; ++i)
                p.Visible[i] = false;
    };

    // Voltage boxes, by the first checked choice.
    if (on(RBNormalPeriod)) {
        const int n = count(CountRMSVoltPhN);
        const int m = count(CountMedidaV);
        const int pp = count(CountRMSVoltPhPh);
        for (int i = 0; i < 3; ++i)
            box[std::size_t(i)].enabled = p.Creado[i] && (n > 0 || (m > 0 && !ptp));
        box[Canal4].enabled = p.Creado[3] && (n > 0 || m > 0);
        // The phase-to-phase boxes only where they have records to show: a delta log's RMS
        // phase-to-neutral voltages alone stand on the first boxes under its own names.
        for (int i = 0; i < 3; ++i)
            box[std::size_t(Canal12 + i)].enabled = p.Creado[i] && (pp > 0 || (ptp && m > 0));
        for (int b : { Canal1, Canal2, Canal3, Canal4, Canal12, Canal23, Canal31 })
            if (!box[std::size_t(b)].enabled)
                box[std::size_t(b)].checked = false;
        const bool anyDelta = box[Canal12].checked || box[Canal23].checked || box[Canal31].checked;
        const bool anyWye = box[Canal1].checked || box[Canal2].checked || box[Canal3].checked ||
            box[Canal4].checked;
        const auto fromVisible = [&](int b, int chart) {
            box[std::size_t(b)].checked = box[std::size_t(b)].enabled && p.Visible[chart];
        };
        if ((n > 0 && !anyDelta) || (m > 0 && !ptp)) {
            for (int i = 0; i < 4; ++i)
                fromVisible(i, i);
        } else if (ptp && n == 0) {
            // Voltages taken between lines beside the neutral's: each on its own box, but an
            // analyser shows the neutral's with phase-to-neutral voltages only.
            for (int i = 0; i < 3; ++i)
                fromVisible(Canal12 + i, i);
            if (w.Config.instrumentType == Instrument::AnalyserQ56)
                box[Canal4].checked = false;
            else
                fromVisible(Canal4, 3);
        } else if ((pp > 0 || ptp) && !anyWye) {
            for (int i = 0; i < 3; ++i)
                fromVisible(Canal12 + i, i);
        }
    } else if (const SideRule* rule = firstRule(kVoltageRules)) {
        applyRule(*rule, 0);
    } else if (on(CBVin) || on(CBVout)) {
        inOut(0, on(CBVin), on(CBVout), count(CountVin), count(CountVout),
            { Canal2, Canal3, Canal4, Canal5, Canal6, Canal7, Canal8 },
            { Canal4, Canal5, Canal6, Canal7, Canal8 }, on(CBAin) || on(CBAout));
    }
    if (!on(RBNormalPeriod))
        clear({ Canal12, Canal23, Canal31 });

    // Current boxes, by the first checked choice.
    if (on(RBNormalPeriod)) {
        setFromCount(4, 7, count(CountRMSCurrent) + count(CountMedidaA), false);
    } else if (const SideRule* rule = firstRule(kCurrentRules)) {
        applyRule(*rule, 4);
    } else if (on(CBAin) || on(CBAout)) {
        inOut(4, on(CBAin), on(CBAout), count(CountAin), count(CountAout),
            { Canal6, Canal7, Canal8 }, { Canal8 }, on(CBVin) || on(CBVout));
    }
}

void VoltsAmpsPage::redraw()
{
    draw(window().WindowStart, window().WindowEnd);
}

void VoltsAmpsPage::draw(double from, double to)
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    charts::GraficosPanel& p = w.panel(info().panel);
    const charts::VoltsAmpsData d = data();
    const auto draw = [&] {
        charts::VoltsAmpsOptions o = options();
        charts::BuilderContext context = pages_.builderContext(index());
        // The first chart cuts every channel in one pass; the old series go first, so their
        // columns are never alive beside the new ones.
        charts::ChannelExtracts extracts;
        if (w.Preparing())
            extracts.pump = [&w] { w.host().keepResponsive(); };
        context.extracts = &extracts;
        bool legend = true;
        if (d.any()) {
            for (int i = 0; i < charts::kChartsPerPanel; ++i)
                if (p.Visible[i] && p.Graficos[i])
                    p.Graficos[i]->clearSeries();
            for (int i = 0; i < charts::kChartsPerPanel; ++i) {
                if (!p.Visible[i] || !p.Graficos[i])
                    continue;
                // With phase-to-phase voltages an analyser shows no neutral voltage.
                if (w.Config.instrumentType == Instrument::AnalyserQ56 && i == 3 &&
                    context.anyChannel(charts::Canal12, charts::Canal31)) {
                    p.Visible[3] = false;
                    continue;
                }
                charts::GraficarVoltsAmps(*p.Graficos[i], context, o, d, i, from, to, legend);
                legend = false;
                // Each chart of a long log takes a while: the opening's progress turns between
                // them, as it does while the first one cuts the channels.
                if (extracts.pump)
                    extracts.pump();
            }
        }
        return o;
    };
    const charts::VoltsAmpsOptions before = options();
    const charts::VoltsAmpsOptions after = draw();
    setOptions(after);
    // The build chose a default quantity: the channel boxes follow it, and the charts are
    // drawn again with them, so the first drawing already shows the boxes' channels.
    const auto checked = [](const charts::OptionState& o) { return o.checked; };
    if (!std::equal(before.begin(), before.end(), after.begin(),
            [&](const auto& a, const auto& b) { return checked(a) == checked(b); })) {
        CanalesVoltsAmps();
        pages_.notify();
        setOptions(draw());
    }
    pages_.layoutPanel(index());
}

void VoltsAmpsPage::ClickCheckboxesVoltsAmps()
{
    CanalesVoltsAmps();
    pages_.notify();
    if (chrome().redrawOnCheck)
        pages_.redrawPage(index());
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::VoltsAmps>(PageController& pages)
{
    return std::make_unique<VoltsAmpsPage>(pages, LogPage::VoltsAmps);
}

} // namespace pages
