#include "logwindow/PageController.h"

#include "charts/BuilderFrame.h"
#include "charts/Energy.h"
#include "charts/GraficosPanel.h"
#include "charts/PanelHost.h"
#include "charts/Power.h"
#include "logwindow/TVen.h"
#include "logwindow/core/PageTable.h"
#include "model/RecordList.h"
#include "stats/StatsPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using charts::ChannelBox;

// Pages whose charts are built once per time window, in the order of TVen::PageDrawn.
constexpr std::array<int, 7> kDrawnOnce { LogPage::VoltsAmps, LogPage::Power,
    LogPage::PowerUnbalance, LogPage::Flicker, LogPage::Energy, LogPage::EnergyLosses,
    LogPage::MainsSign };

// The Voltage and Current page's option controls, in the order of charts::VoltsAmpsOption.
// The Power page's boxes in the builder's order.
constexpr std::array<const char*, charts::PowerOptionCount> kPowerControls { "CheckPActiva",
    "CheckWFund", "CheckPAparente", "CheckVAFund", "CheckPReactiva", "CheckWin", "CheckWout",
    "CheckPF", "CheckDPF", "CheckCosPhi", "CheckVAHarm", "CheckVAUnb", "CheckEffFactor",
    "CheckHarmPollution", "CheckDistPower" };

constexpr std::array<const char*, charts::EnergyQuantityCount> kEnergyControls { "CheckActEnergy",
    "CheckReactEnergy", "CheckAppEnergy", "CheckWhForward", "CheckWhReverse" };

constexpr std::array<const char*, charts::VoltsAmpsOptionCount> kVoltsAmpsControls {
    "RBNormalPeriod", "RBHalfCycle", "RBPeak", "RBDC", "RBFundamental", "RBPhi", "CBVin", "CBVout",
    "CBAin", "CBAout", "CBCrestFactor", "CBVoltTol", "CBVoltMod"
};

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

void setIf(bool& target, std::int8_t value)
{
    if (value >= 0)
        target = value != 0;
}

// The chart of the Voltage and Current panel a channel box stands for.
int chartOfBox(int box)
{
    return box >= charts::Canal12 ? box - charts::Canal12 : box;
}

} // namespace

int seriesGroupOfPage(int page)
{
    const auto it = std::find(SeriesPages.begin(), SeriesPages.end(), page);
    return it == SeriesPages.end() ? -1 : int(it - SeriesPages.begin());
}

PageController::PageController(TVen& window) : QObject(&window), window_(window)
{
    connect(window_.HojaPestanyas, &QTabWidget::currentChanged, this, [this] {
        if (window_.ViewsReady)
            CambiarPagina();
    });
    for (const char* name : kVoltsAmpsControls)
        if (auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, &PageController::ClickCheckboxesVoltsAmps);
    for (const char* name : kPowerControls)
        if (auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, [this] {
                if (window_.IndiceHoja() == LogPage::Power)
                    RedibujarPower();
            });
    const auto redrawEnergy = [this] {
        if (window_.IndiceHoja() == LogPage::Energy)
            RedibujarEnergy();
    };
    for (const char* name : kEnergyControls)
        if (auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, redrawEnergy);
    for (const char* name : { "CheckAggregate", "BotonRefresh" })
        if (auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, redrawEnergy);
    for (auto& box : chrome_.graph)
        box.checked = true;
    for (auto& box : chrome_.channels)
        box.checked = true;
    chrome_.channels[charts::Canal12].checked = chrome_.channels[charts::Canal23].checked =
        chrome_.channels[charts::Canal31].checked = false;
}

PageController::~PageController() = default;

void PageController::notify()
{
    if (chromeChanged)
        chromeChanged(chrome_);
}

void PageController::layoutPanel(int page)
{
    const int panel = Pages[std::size_t(page)].panel;
    QWidget* sheet = window_.sheet(page);
    if (panel < 0 || !sheet)
        return;
    window_.panel(panel).AjustarTamanyo(
        sheet->width(), sheet->height(), Pages[std::size_t(page)].chartTop);
}

charts::BuilderContext PageController::builderContext(int page) const
{
    charts::BuilderContext c;
    c.config = &window_.Config;
    c.records = &window_.Records;
    c.cache = window_.CacheActiva();
    const int panel = Pages[std::size_t(page)].panel;
    c.panel = panel >= 0 ? const_cast<charts::GraficosPanel*>(&window_.panel(panel)) : nullptr;
    for (int p = 0; p < LogPage::Count; ++p) {
        const int group = seriesGroupOfPage(p);
        if (group < 0)
            continue;
        const auto& flags = window_.PageSeries[std::size_t(group)];
        c.pageSeries[std::size_t(p)] = { flags[0] != 0, flags[1] != 0, flags[2] != 0,
            flags[3] != 0 };
    }
    c.eventsGraph = chrome_.graph[EventsGraph].checked;
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        c.channels[std::size_t(i)] = chrome_.channels[std::size_t(i)].checked;
    if (c.panel)
        c.colors = std::span<const std::int32_t>(c.panel->Colores);
    if (charts::PanelHost* host = charts::panelHost())
        c.colorTable = host->colorTable();
    c.legendVisible = chrome_.legendChecked;
    c.texts = texts;
    c.recordCounts = &window_.RecordCounts;
    c.voltageExponents = window_.panel(Pages[LogPage::VoltsAmps].panel).Exponentes[0];
    return c;
}

charts::VoltsAmpsData PageController::voltsAmpsData() const
{
    const auto has = [this](Counter c) { return window_.count(c) > 0; };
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

charts::VoltsAmpsOptions PageController::voltsAmpsOptions() const
{
    charts::VoltsAmpsOptions options {};
    for (std::size_t i = 0; i < kVoltsAmpsControls.size(); ++i)
        if (auto* b =
                window_.findChild<QAbstractButton*>(QString::fromLatin1(kVoltsAmpsControls[i])))
            options[i] = { b->isChecked(), b->isEnabled(), !b->isHidden() };
    return options;
}

void PageController::setVoltsAmpsOptions(const charts::VoltsAmpsOptions& options)
{
    // Set from code: the boxes' handlers must not rebuild the page.
    for (std::size_t i = 0; i < kVoltsAmpsControls.size(); ++i) {
        auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(kVoltsAmpsControls[i]));
        if (!b)
            continue;
        const QSignalBlocker quiet(b);
        QButtonGroup* group = b->group();
        if (group && !options[i].checked && b->isChecked())
            group->setExclusive(false);
        b->setChecked(options[i].checked);
        if (group)
            group->setExclusive(true);
        b->setEnabled(options[i].enabled);
        b->setHidden(!options[i].visible);
    }
}

void PageController::mostrarBarrasGrafico()
{
    chrome_.timeZoomToolbar = true;
    window_.BarraDesplGrafico->show();
    chrome_.channelsToolbar = true;
    chrome_.channelsToolbarEnabled = true;
    chrome_.zoomIn = window_.ZoomInAllowed != 0;
    chrome_.zoomOut = window_.ZoomOutAllowed != 0;
    chrome_.restoreZoom = true;
    chrome_.graphControlToolbar = true;
    for (BoxState& box : chrome_.graph)
        box.enabled = true;
}

void PageController::seriesFromPage(int page)
{
    const int group = seriesGroupOfPage(page);
    if (group < 0)
        return;
    for (int i = 0; i < GraphBoxCount; ++i)
        chrome_.graph[std::size_t(i)].checked =
            window_.PageSeries[std::size_t(group)][std::size_t(i)] != 0;
}

void PageController::RestaurarChecksPagina()
{
    static constexpr std::array kPages { LogPage::VoltsAmps, LogPage::EventProf, LogPage::FreqUnbal,
        LogPage::Power, LogPage::PowerUnbalance, LogPage::MainsSign, LogPage::PowerHarm,
        LogPage::Inrush, LogPage::NuevosArmonicos };
    if (window_.Config.instrumentType == Instrument::Logger6280 &&
        window_.count(CountFactorPotencia) > 0)
        return;
    const int page = window_.IndiceHoja();
    if (std::find(kPages.begin(), kPages.end(), page) != kPages.end()) {
        seriesFromPage(page);
        notify();
    }
}

void PageController::drawOnFirstShowing(int page)
{
    const auto it = std::find(kDrawnOnce.begin(), kDrawnOnce.end(), page);
    if (it == kDrawnOnce.end())
        return;
    std::uint8_t& drawn = window_.PageDrawn[std::size_t(it - kDrawnOnce.begin())];
    if (drawn)
        return;
    drawn = 1;
    RedibujarPagina();
}

void PageController::ClearDrawnPages()
{
    window_.PageDrawn.fill(0);
}

void PageController::applyLayout(int page)
{
    const PageLayoutRow& row = pageLayout(page);
    if (row.timeScrollBar >= 0)
        window_.BarraDesplGrafico->setVisible(row.timeScrollBar != 0);
    if (row.timeScrollBar == 0)
        window_.ScrollBarPowerWave->hide();
    setIf(chrome_.timeZoomToolbar, row.timeZoomToolbar);
    setIf(chrome_.graphControlToolbar, row.graphControlToolbar);
    setIf(chrome_.channelsToolbar, row.channelsToolbar);
    if (row.channelsToolbar >= 0 && page != LogPage::Summary && page != LogPage::Spreadsheet &&
        page != LogPage::Statistics && page != LogPage::EnergyLosses)
        chrome_.channelsToolbarEnabled = row.channelsToolbar != 0;
    setIf(chrome_.eventsToolbar, row.eventsToolbar);
    setIf(chrome_.viewChannels, row.viewChannels);
    switch (row.zoom) {
    case PageZoom::Keep:
    case PageZoom::Screens:
        break;
    case PageZoom::Off:
        chrome_.zoomIn = chrome_.zoomOut = chrome_.restoreZoom = false;
        break;
    case PageZoom::State:
        chrome_.zoomIn = window_.ZoomInAllowed != 0;
        chrome_.zoomOut = window_.ZoomOutAllowed != 0;
        chrome_.restoreZoom = true;
        break;
    case PageZoom::Transient:
    case PageZoom::Waveform:
        chrome_.zoomIn = chrome_.zoomOut = false;
        chrome_.restoreZoom = (row.zoom == PageZoom::Transient ? window_.TransientZoomed
                                                               : window_.WaveformZoomed) != 0;
        break;
    }
    chrome_.timeRange =
        page != LogPage::Summary && page != LogPage::Spreadsheet && page != LogPage::Statistics;
    setIf(chrome_.colorPreferences, row.colorPreferences);
    setIf(chrome_.exportWaveform, row.exportWaveform);
    setIf(chrome_.cursors, row.cursors);
    setIf(chrome_.legend, row.legend);
    setIf(chrome_.maxMinValues, row.maxMinValues);
    setIf(chrome_.cut, row.cut);
    setIf(chrome_.copy, row.copy);
    setIf(chrome_.paste, row.paste);
    if (row.pagesItem > 0)
        chrome_.pagesItem = page;
}

void PageController::CambiarPagina()
{
    const int page = window_.IndiceHoja();
    applyLayout(page);
    auto& graph = chrome_.graph;
    switch (page) {
    case LogPage::VoltsAmps:
        mostrarBarrasGrafico();
        CanalesVoltsAmps();
        graph[EventsGraph].enabled = true;
        seriesFromPage(page);
        break;
    case LogPage::Statistics:
        for (int b : { charts::Canal12, charts::Canal23, charts::Canal31 })
            chrome_.channels[std::size_t(b)] = { false, false };
        window_.Statistics->setTimeWindow(window_.WindowStart, window_.WindowEnd);
        window_.Statistics->MostrarEstadisticasPorDefecto();
        break;
    case LogPage::DipsSwells:
        for (int i = 0; i < charts::ChannelBoxCount; ++i)
            chrome_.channels[std::size_t(i)] = { i < 3, i < 3 };
        for (int i = 0; i < 3; ++i)
            window_.EventChannels[std::size_t(i)] = 1;
        break;
    case LogPage::EventProf:
        if (window_.Config.instrumentType == Instrument::Logger6280)
            graph[AverageGraph].enabled = false;
        graph[MaximumGraph].enabled = graph[MinimumGraph].enabled = true;
        graph[EventsGraph].enabled = false;
        seriesFromPage(page);
        CanalesDesdePanel(Pages[LogPage::EventProf].panel);
        break;
    case LogPage::Transients:
        if (window_.count(CountTransitorio) > 0 && window_.CurrentTransient >= 0 &&
            std::uint32_t(window_.CurrentTransient) < window_.Records.Count()) {
            const std::uint8_t mask =
                window_.Records.Item(std::uint32_t(window_.CurrentTransient)).channelMask;
            for (int i = 0; i < 8; ++i) {
                const bool bit = (mask >> i) & 1U;
                chrome_.channels[std::size_t(i)].enabled = bit;
                window_.TransientChannels[std::size_t(i)] = bit;
            }
            for (int b : { charts::Canal12, charts::Canal23, charts::Canal31 })
                chrome_.channels[std::size_t(b)] = { false, false };
        }
        break;
    case LogPage::FreqUnbal:
        mostrarBarrasGrafico();
        chrome_.channelsToolbar = chrome_.channelsToolbarEnabled = false;
        graph[MaximumGraph].enabled = graph[MinimumGraph].enabled = true;
        seriesFromPage(page);
        break;
    case LogPage::Power:
    case LogPage::MainsSign:
    case LogPage::PowerHarm:
    case LogPage::NuevosArmonicos:
        mostrarBarrasGrafico();
        CanalesDesdePanel(Pages[std::size_t(page)].panel);
        seriesFromPage(page);
        if (page != LogPage::MainsSign)
            graph[EventsGraph].enabled = false;
        break;
    case LogPage::PowerUnbalance:
        seriesFromPage(page);
        break;
    case LogPage::Energy: {
        mostrarBarrasGrafico();
        const auto& flags = window_.PageSeries[std::size_t(seriesGroupOfPage(page))];
        const bool averageKind = window_.Config.instrumentType == Instrument::Logger6280 ||
            window_.Config.instrumentType == Instrument::AnalyserLogStore;
        // The instruments that record average energy show it in the Average box.
        graph[MaximumGraph] = { (averageKind ? flags[0] : flags[1]) != 0, !averageKind };
        graph[AverageGraph] = { (averageKind ? flags[1] : flags[0]) != 0, averageKind };
        graph[MinimumGraph] = { flags[2] != 0, false };
        graph[EventsGraph] = { flags[3] != 0, false };
        CanalesDesdePanel(Pages[LogPage::Energy].panel);
        break;
    }
    case LogPage::EnergyLosses:
        graph[MaximumGraph].enabled = graph[AverageGraph].enabled = graph[MinimumGraph].enabled =
            true;
        graph[EventsGraph].enabled = false;
        seriesFromPage(page);
        break;
    case LogPage::Flicker: {
        auto* dvv = window_.findChild<QAbstractButton*>(QStringLiteral("CheckDVV"));
        chrome_.graphControlToolbar = dvv && dvv->isChecked();
        if (chrome_.graphControlToolbar)
            graph[EventsGraph] = { false, false };
        CanalesDesdePanel(Pages[LogPage::Flicker].panel);
        break;
    }
    case LogPage::Waveform:
        for (int i = 0; i < 8; ++i)
            chrome_.channels[std::size_t(i)] = { window_.WaveformChecked[std::size_t(i)] != 0,
                window_.WaveformPresent[std::size_t(i)] != 0 };
        for (int b : { charts::Canal12, charts::Canal23, charts::Canal31 })
            chrome_.channels[std::size_t(b)] = { false, false };
        break;
    case LogPage::Inrush:
        mostrarBarrasGrafico();
        chrome_.channelsToolbar = chrome_.channelsToolbarEnabled = false;
        graph[MaximumGraph].enabled = graph[MinimumGraph].enabled = true;
        graph[AverageGraph].enabled = graph[EventsGraph].enabled = false;
        seriesFromPage(page);
        CanalesDesdePanel(Pages[LogPage::Inrush].panel);
        break;
    case LogPage::WaveEvent:
        if (!window_.WaveEvents.empty()) {
            // Single-phase wirings have no second and third phase.
            const std::int32_t w = window_.Config.Topol;
            const bool multi = !(w == 2 || w == 3 || w == 5);
            for (int i = 0; i < 8; ++i) {
                auto& choice = window_.WaveEventChecked[std::size_t(i)];
                const bool inner = i == 1 || i == 2 || i == 5 || i == 6;
                if (inner)
                    choice = choice && multi;
                chrome_.channels[std::size_t(i)] = { choice != 0, !inner || multi };
            }
            for (int b : { charts::Canal12, charts::Canal23, charts::Canal31 })
                chrome_.channels[std::size_t(b)] = { false, false };
        }
        break;
    default:
        break;
    }
    notify();
    drawOnFirstShowing(page);
    layoutPanel(page);
}

void PageController::CanalesDesdePanel(int panelIndex)
{
    if (panelIndex < 0)
        return;
    const charts::GraficosPanel& p = window_.panel(panelIndex);
    for (int i = 0; i < 8; ++i)
        chrome_.channels[std::size_t(i)] = { p.Visible[i], p.Creado[i] };
    for (int b : { charts::Canal12, charts::Canal23, charts::Canal31 })
        chrome_.channels[std::size_t(b)].enabled = false;
}

void PageController::CanalesVoltsAmps()
{
    using namespace charts;
    charts::GraficosPanel& p = window_.panel(Pages[LogPage::VoltsAmps].panel);
    const VoltsAmpsOptions o = voltsAmpsOptions();
    const auto on = [&o](int i) { return o[std::size_t(i)].checked; };
    const auto count = [this](Counter c) { return window_.count(c); };
    auto& box = chrome_.channels;
    const bool ptp = window_.Config.instrumentType == Instrument::Logger6280 &&
        IsPhaseToPhaseWiring(window_.Config.Topol);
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
        for (int i = 0; i < 3; ++i)
            box[std::size_t(Canal12 + i)].enabled = p.Creado[i] && (pp > 0 || ptp);
        for (int b : { Canal1, Canal2, Canal3, Canal4, Canal12, Canal23, Canal31 })
            if (!box[std::size_t(b)].enabled)
                box[std::size_t(b)].checked = false;
        const bool anyDelta = box[Canal12].checked || box[Canal23].checked || box[Canal31].checked;
        const bool anyWye = box[Canal1].checked || box[Canal2].checked || box[Canal3].checked ||
            box[Canal4].checked;
        if ((n > 0 && !anyDelta) || (m > 0 && !ptp)) {
            for (int i = 0; i < 4; ++i)
                box[std::size_t(i)].checked = box[std::size_t(i)].enabled && p.Visible[i];
        } else if ((pp > 0 || ptp) && !anyWye) {
            for (int i = 0; i < 3; ++i)
                box[std::size_t(Canal12 + i)].checked =
                    box[std::size_t(Canal12 + i)].enabled && p.Visible[i];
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

void PageController::RedibujarPagina()
{
    if (window_.Records.IsEmpty() || !window_.CacheActiva())
        return;
    const int page = window_.IndiceHoja();
    if (page == LogPage::VoltsAmps)
        RedibujarVoltsAmps();
    if (page == LogPage::Power)
        RedibujarPower();
    if (page == LogPage::Energy)
        RedibujarEnergy();
    if (page == LogPage::Statistics) {
        window_.Statistics->setTimeWindow(window_.WindowStart, window_.WindowEnd);
        window_.Statistics->MostrarEstadisticas();
    }
    // The other chart pages keep their charts empty until their builders exist.
    layoutPanel(page);
}

void PageController::RedibujarVoltsAmps()
{
    if (window_.Records.IsEmpty() || !window_.CacheActiva())
        return;
    charts::GraficosPanel& p = window_.panel(Pages[LogPage::VoltsAmps].panel);
    const charts::VoltsAmpsData data = voltsAmpsData();
    const auto draw = [&] {
        charts::VoltsAmpsOptions options = voltsAmpsOptions();
        const charts::BuilderContext context = builderContext(LogPage::VoltsAmps);
        bool legend = true;
        if (data.any()) {
            for (int i = 0; i < charts::kChartsPerPanel; ++i) {
                if (!p.Visible[i] || !p.Graficos[i])
                    continue;
                // With phase-to-phase voltages an analyser shows no neutral voltage.
                if (window_.Config.instrumentType == Instrument::AnalyserQ56 && i == 3 &&
                    context.anyChannel(charts::Canal12, charts::Canal31)) {
                    p.Visible[3] = false;
                    continue;
                }
                charts::GraficarVoltsAmps(*p.Graficos[i], context, options, data, i,
                    window_.WindowStart, window_.WindowEnd, legend);
                legend = false;
            }
        }
        return options;
    };
    const charts::VoltsAmpsOptions before = voltsAmpsOptions();
    const charts::VoltsAmpsOptions options = draw();
    setVoltsAmpsOptions(options);
    // The build chose a default quantity: the channel boxes follow it, and the charts are
    // drawn again with them, so the first drawing already shows the boxes' channels.
    const auto checked = [](const charts::OptionState& o) { return o.checked; };
    if (!std::equal(before.begin(), before.end(), options.begin(),
            [&](const auto& a, const auto& b) { return checked(a) == checked(b); })) {
        CanalesVoltsAmps();
        notify();
        setVoltsAmpsOptions(draw());
    }
    layoutPanel(LogPage::VoltsAmps);
}

void PageController::buildSystemCharts(
    int page, const std::function<void(platform::Chart&, int, bool)>& build)
{
    charts::GraficosPanel& p = window_.panel(Pages[std::size_t(page)].panel);
    bool legend = true;
    for (int i = 0; i < 4; ++i) {
        if (!p.Creado[i] || !p.Graficos[i])
            continue;
        build(*p.Graficos[i], i, legend && p.Visible[i]);
        legend = legend && !p.Visible[i];
    }
}

void PageController::RedibujarPower()
{
    if (window_.Records.IsEmpty() || !window_.CacheActiva())
        return;
    charts::PowerOptions options {};
    std::vector<QAbstractButton*> boxes;
    for (std::size_t i = 0; i < kPowerControls.size(); ++i) {
        auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(kPowerControls[i]));
        boxes.push_back(b);
        options[i] = b && b->isChecked();
    }
    const charts::BuilderContext context = builderContext(LogPage::Power);
    bool anyKind = false;
    for (int i = 0; i < charts::PowerOptionCount; ++i)
        anyKind = anyKind || charts::powerKindOf(context, i) != 0;
    if (anyKind)
        buildSystemCharts(LogPage::Power, [&](platform::Chart& chart, int i, bool legend) {
            charts::GraficarPower(
                chart, context, options, i, window_.WindowStart, window_.WindowEnd, legend);
        });
    // The default choice reaches the boxes without starting another build.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i])
            continue;
        const QSignalBlocker quiet(boxes[i]);
        boxes[i]->setChecked(options[i]);
    }
    layoutPanel(LogPage::Power);
}

void PageController::RedibujarEnergy()
{
    if (window_.Records.IsEmpty() || !window_.CacheActiva())
        return;
    const auto button = [this](const char* name) {
        return window_.findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    const auto edit = [this](const char* name) {
        const auto* e = window_.findChild<QLineEdit*>(QString::fromLatin1(name));
        return e ? e->text() : QString();
    };
    charts::EnergyOptions options;
    for (std::size_t i = 0; i < kEnergyControls.size(); ++i)
        options.checked[i] = button(kEnergyControls[i]) && button(kEnergyControls[i])->isChecked();
    options.aggregate = button("CheckAggregate") && button("CheckAggregate")->isChecked();
    options.minutes = edit("MinAgregarE");
    options.seconds = edit("SecAgregarE");
    const charts::BuilderContext context = builderContext(LogPage::Energy);
    bool anyKind = false;
    for (std::uint8_t kind : { 119, 118, 56, 30, 31 })
        anyKind = anyKind || context.holdsKind(kind);
    if (anyKind)
        buildSystemCharts(LogPage::Energy, [&](platform::Chart& chart, int i, bool legend) {
            charts::GraficarEnergy(
                chart, context, options, i, window_.WindowStart, window_.WindowEnd, legend);
        });
    for (std::size_t i = 0; i < kEnergyControls.size(); ++i)
        if (QAbstractButton* b = button(kEnergyControls[i])) {
            const QSignalBlocker quiet(b);
            b->setChecked(options.checked[i]);
        }
    layoutPanel(LogPage::Energy);
}

void PageController::GraphBoxClicked(int box)
{
    const int page = window_.IndiceHoja();
    const int group = seriesGroupOfPage(page);
    if (group < 0 || box < 0 || box >= GraphBoxCount)
        return;
    window_.PageSeries[std::size_t(group)][std::size_t(box)] =
        chrome_.graph[std::size_t(box)].checked;
    if (chrome_.redrawOnCheck)
        RedibujarPagina();
}

void PageController::CanalClick(int box)
{
    if (box < 0 || box >= charts::ChannelBoxCount)
        return;
    const bool checked = chrome_.channels[std::size_t(box)].checked;
    const int page = window_.IndiceHoja();
    const int panel = Pages[std::size_t(page)].panel;
    if (page == LogPage::DipsSwells) {
        if (box < 8)
            window_.EventChannels[std::size_t(box)] = checked;
    } else if (panel >= 0) {
        charts::GraficosPanel& p = window_.panel(panel);
        const int chart = page == LogPage::VoltsAmps ? chartOfBox(box) : box;
        if (chart < charts::kChartsPerPanel && p.Creado[chart])
            p.Visible[chart] = checked;
    }
    if (chrome_.redrawOnCheck)
        RedibujarPagina();
}

void PageController::ClickCheckboxesVoltsAmps()
{
    CanalesVoltsAmps();
    notify();
    if (chrome_.redrawOnCheck)
        RedibujarVoltsAmps();
}
