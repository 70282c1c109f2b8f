/*
 * Draws one channel of the voltage and current page: the quantities checked in the options, then
 * the events. GraficarVoltsAmps settles a default option, titles the axes and adds the series
 * through Build::series, which reads each quantity's records from the cache. The axes are scaled
 * once those series are in the chart, and the event marks follow. The options belong to the caller
 * and come back changed, with a default checked where none was and boxes without data cleared.
 */
#include "charts/VoltageCurrent.h"

#include "charts/BuilderFrame.h"
#include "charts/ChannelExtracts.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/MinAvgMax.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {

using platform::ChartAxisId;

constexpr int kVoltsAmpsPage = LogPage::VoltsAmps;
constexpr std::int32_t kApplicationModeHiddenCharts = 17;
constexpr int kColorCount = 15;
// Colour triples of the page (Max, Avg, Min each).
constexpr int kVoltageColors = 0;
// The bases lie three apart because each quantity uses three consecutive colours; the last triple,
// 12 to 14, fills kColorCount. Quantities on the left axis share the voltage or the current
// triple.
constexpr int kCurrentColors = 3;
constexpr int kCrestFactorColors = 6;
constexpr int kToleranceColors = 9;
constexpr int kModulationColors = 12;
constexpr std::int32_t kVrtColors[2] = { 0x0000FF, 0x000000 };
constexpr std::int32_t kDipSwellColors[2] = { kDipColor, kSwellColor };

// Kind tags drawn on this page.
enum : std::uint8_t {
    kRmsPhN = RMSVoltPhN::KindTag,
    kRmsPhPh = RMSVoltPhPh::KindTag,
    kRmsCurrent = RMSCurrent::KindTag,
    kPhi = MedidaPhi::KindTag,
    kHalfCycle = MedidaHalfCycle::KindTag,
    kCrestFactor = MedidaCrestFactor::KindTag,
    kMedida = Medida::KindTag,
    kPeak = MedidaPeak::KindTag,
    kFundamental = MedidaFund::KindTag,
    kDC = MedidaDC::KindTag,
    kVoltTol = VoltTol::KindTag,
    kVoltMod = VoltMod::KindTag,
    kVin = Vin::KindTag,
    kVout = Vout::KindTag,
    kAin = Ain::KindTag,
    kAout = Aout::KindTag,
};

// What one build needs at hand.
struct Build {
    platform::Chart& chart;
    const BuilderContext& context;
    // Channels 0 to 3 are voltages, those from 4 on currents.
    int channel;
    double start;
    double end;
    // One exponent block of the panel, indexed by channel; not owned.
    const std::int32_t* exponents;
    // Zero-filled, so slots beyond the end of a shorter colour table stay 0.
    std::array<std::int32_t, kColorCount> colors {};

    bool voltage() const { return channel < 4; }

    // Adds one quantity of the build's channel to the chart. `colorBase` is the first of its three
    // slots in `colors`.
    void series(std::uint8_t tag, int colorBase, ChartAxisId axis, const QString& title)
    {
        // Read in place: the values are all a chart needs, so the window's records are not
        // copied into the cache for it.
        const MedidaWindow records =
            context.cache->ReadMedida(tag, CacheManager::Lead::RecordBefore);
        // Where the context carries extracts, they supply the columns for the same arguments;
        // otherwise the columns are extracted here.
        StairColumns values = context.extracts
            ? context.extracts->take(records, tag, channel, exponents, start, end)
            : ExtraerCanal(records, tag, channel, exponents, start, end);
        // Without values no series is added, so a caller may ask for a quantity that has no
        // records for this channel.
        if (!values.empty())
            AnyadirSeriesMaxMedMin(chart, context, colors.data() + colorBase, std::move(values),
                axis, title, kVoltsAmpsPage);
    }
};

// Checks the first quantity that has data, in the order of the chain below, unless one is checked
// already. Crest factor, tolerance and modulation do not count as a choice: with only one of them
// checked, a main quantity is still added.
void chooseDefault(VoltsAmpsOptions& o, const VoltsAmpsData& d)
{
    const auto checked = [&o](int i) { return o[std::size_t(i)].checked; };
    for (int i : { RBNormalPeriod, RBHalfCycle, RBPeak, RBDC, RBFundamental, RBPhi, CBVin, CBVout,
             CBAin, CBAout })
        if (checked(i))
            return;
    // Sets only `checked`; the option's other flags stay as they are.
    const auto check = [&o](int i) { o[std::size_t(i)].checked = true; };
    if (d.medidaV || d.medidaA || d.rmsPhN || d.rmsPhPh || d.rmsCurrent)
        check(RBNormalPeriod);
    else if (d.halfCycleV || d.halfCycleA)
        check(RBHalfCycle);
    else if (d.peakV || d.peakA)
        check(RBPeak);
    else if (d.dcV || d.dcA)
        check(RBDC);
    else if (d.fundamentalV || d.fundamentalA)
        check(RBFundamental);
    else if (d.phiV || d.phiA)
        check(RBPhi);
    else if (d.vin)
        for (int i : { CBVin, CBVout, CBAin, CBAout })
            check(i);
}

// Clears all the flags of an option whose quantity has no data. The input and output boxes (CBVin
// to CBAout) are not in the table and keep their state.
void hideOptionsWithoutData(VoltsAmpsOptions& o, const VoltsAmpsData& d)
{
    const std::pair<int, bool> rows[] = {
        { RBNormalPeriod, d.medidaV || d.medidaA || d.rmsPhN || d.rmsPhPh || d.rmsCurrent },
        { RBHalfCycle, d.halfCycleV || d.halfCycleA },
        { RBDC, d.dcV || d.dcA },
        { RBFundamental, d.fundamentalV || d.fundamentalA },
        { RBPeak, d.peakV || d.peakA },
        { RBPhi, d.phiV || d.phiA },
        { CBCrestFactor, d.crestFactorV || d.crestFactorA },
        { CBVoltTol, d.voltTol },
        { CBVoltMod, d.voltMod },
    };
    for (const auto& [option, hasData] : rows)
        if (!hasData)
            o[std::size_t(option)] = { false, false, false };
}

} // namespace

// Crest factor, tolerance and modulation count here although chooseDefault picks nothing for them,
// so true does not promise a default quantity.
bool VoltsAmpsData::any() const
{
    return medidaV || medidaA || rmsPhN || rmsPhPh || rmsCurrent || halfCycleV || halfCycleA ||
        peakV || peakA || dcV || dcA || fundamentalV || fundamentalA || phiV || phiA ||
        crestFactorV || crestFactorA || voltTol || voltMod || vin;
}

// The last checked option below CBCrestFactor decides, since the loop does not stop at the first.
// With options 1 and 3 checked, block 2 is replaced by 3; with 1 and 6 checked, the result is 0.
// Nothing checked gives block 0 as well.
int voltsAmpsExponentBlock(const VoltsAmpsOptions& options)
{
    // Exponent block per option, for the options that choose one.
    constexpr std::array<int, CBCrestFactor> kBlocks { 0, 2, 1, 3, 4, 6, 0, 0, 0, 0 };
    int block = 0;
    for (int i = 0; i < CBCrestFactor; ++i)
        if (options[std::size_t(i)].checked)
            block = kBlocks[std::size_t(i)];
    return block;
}

void GraficarVoltsAmps(platform::Chart& chart, const BuilderContext& context,
    VoltsAmpsOptions& options, const VoltsAmpsData& data, int channel, double start, double end,
    bool legend)
{
    // Returns before the options or the chart are touched.
    if (!context.panel || !context.config || channel < 0 || channel >= kChartsPerPanel)
        return;
    const GraficosPanel& panel = *context.panel;
    const Configuration& config = *context.config;
    if (config.appMode == kApplicationModeHiddenCharts && !panel.Visible[channel])
        return;
    // Reads the options at the time of the call, so later tests see the default checked and the
    // boxes cleared further down.
    const auto on = [&options](int i) { return options[std::size_t(i)].checked; };

    // Has to come before the exponent block is looked up, which depends on the checked option.
    chooseDefault(options, data);
    startBuild(chart, legend, context.legendVisible);

    showVerticalAxes(chart);
    platform::ChartAxis& left = chart.leftAxis();
    platform::ChartAxis& right = chart.rightAxis();
    left.setLabelsVisible(true);
    // Hidden until a quantity on the right axis turns them on below.
    right.setLabelsVisible(false);

    const int block = voltsAmpsExponentBlock(options);
    Build b { chart, context, channel, start, end, panel.Exponentes[block] };
    // Copies 15 colours at most, however long the context's table is.
    std::copy_n(context.colors.begin(), std::min<std::size_t>(context.colors.size(), kColorCount),
        b.colors.begin());
    const char naming = config.NomFa;
    const BuilderTexts& texts = *context.texts;

    // Angles come first because they apply to voltages and currents alike. Only currents follow
    // the exponent: 3 gives kA, 6 gives MA, anything else A. The exponent is the one of the block
    // chosen above, so a channel can change unit with the quantity.
    QString unit;
    if (on(RBPhi))
        unit = QStringLiteral(" (\u00BA)");
    else if (b.voltage())
        unit = QStringLiteral(" (V)");
    else if (b.exponents[channel] == 3)
        unit = QStringLiteral(" (kA)");
    else if (b.exponents[channel] == 6)
        unit = QStringLiteral(" (MA)");
    else
        unit = QStringLiteral(" (A)");
    // The RMS voltages drawn: phase to neutral under the first boxes, phase to phase under
    // their own, else the 200 ms values of the log's voltages.
    const bool rmsPhN = data.rmsPhN && context.anyChannel(Canal1, Canal4);
    // Excludes the phase-to-neutral case, so at most one kind of RMS voltage is drawn.
    const bool rmsPhPh = !rmsPhN && data.rmsPhPh && context.anyChannel(Canal12, Canal31);
    // A voltage is named as the records drawn: the RMS records by their own kind (the
    // phase-to-neutral ones as the log names its voltages where they are its only ones), every
    // other quantity as the log names its voltages.
    ChannelNameLine name = ChannelNameOf(config, channel, ChannelQuantity::Measured);
    // The last argument tells whether the log has other voltages besides the phase-to-neutral RMS
    // ones. When the test fails for such records, the measured name stays, because rmsPhPh is then
    // false too.
    if (b.voltage() && on(RBNormalPeriod) && rmsPhN &&
        NamesRmsPhaseToNeutral(config, data.rmsPhPh || data.medidaV))
        name = PhaseToNeutralNameOf(channel, ChannelQuantity::Measured);
    else if (b.voltage() && on(RBNormalPeriod) && rmsPhPh)
        name = { PhaseList::DeltaVoltages, channel % 4 };
    const QString channelTitle = channelName(texts, name, naming);
    // A voltage chart with none of its channels selected gets no left title here.
    if (!b.voltage() || context.anyChannel(Canal1, Canal4) || context.anyChannel(Canal12, Canal31))
        left.setTitle(channelTitle + unit, channelTitle);

    // Comes after the unit and the titles, which therefore go by the options as they were checked.
    // The drawing below sees the cleared ones.
    hideOptionsWithoutData(options, data);
    // Without a cache the options and the left title are already updated, but no series, scale or
    // mark follows.
    if (!context.cache)
        return;

    if (on(RBNormalPeriod)) {
        // RMS records take precedence over the measured values: with both rmsPhN and medidaV set,
        // only the RMS voltage is drawn.
        if (rmsPhN)
            b.series(kRmsPhN, kVoltageColors, ChartAxisId::Left,
                context.text(channel == 3 ? "CadenaVrmsNGnd" : "CadenaVrmsPhN"));
        else if (rmsPhPh)
            b.series(kRmsPhPh, kVoltageColors, ChartAxisId::Left, context.text("CadenaVrmsPhPh"));
        else if (data.medidaV && b.voltage() &&
            (context.anyChannel(Canal1, Canal4) || context.anyChannel(Canal12, Canal31)))
            b.series(kMedida, kVoltageColors, ChartAxisId::Left,
                context.text(NamesVoltagesPhaseToPhase(config) && channel < 3 ? "CadenaVrmsPhPh"
                                                                              : "RBNormalPeriod"));

        // Decided apart from the voltages, so a log can show RMS records for one and measured
        // values for the other.
        if (data.rmsCurrent && context.anyChannel(Canal5, Canal8))
            b.series(kRmsCurrent, kCurrentColors, ChartAxisId::Left,
                QStringLiteral("       ") + context.text("CadenaARms"));
        else if (data.medidaA && !b.voltage() && context.anyChannel(Canal5, Canal8))
            b.series(kMedida, kCurrentColors, ChartAxisId::Left, context.text("RBNormalPeriod"));
    }

    struct LeftQuantity {
        int option;
        std::uint8_t tag;
        bool voltageData;
        bool currentData;
        const char* voltageTitle;
        const char* currentTitle;
    };
    // Each row pairs an option with its record kind, and tells whether the log has voltages and
    // currents of that kind. A new quantity on the left axis needs a row here, one in
    // hideOptionsWithoutData and, to be a default, a branch in chooseDefault.
    const LeftQuantity quantities[] = {
        { RBHalfCycle, kHalfCycle, data.halfCycleV, data.halfCycleA, "CadenaHalfCycleVoltage",
            "CadenaHalfCycleCurrent" },
        { RBDC, kDC, data.dcV, data.dcA, "CadenaDC", "CadenaDC" },
        { RBFundamental, kFundamental, data.fundamentalV, data.fundamentalA, "CadenaFundamental",
            "CadenaFundamental" },
        { RBPeak, kPeak, data.peakV, data.peakA, "CadenaPeakVoltage", "CadenaPeakCurrent" },
        { RBPhi, kPhi, data.phiV, data.phiA, "CadenaVPhi", "CadenaAPhi" },
    };
    for (const LeftQuantity& q : quantities) {
        if (!on(q.option))
            continue;
        if (b.voltage() && q.voltageData)
            b.series(q.tag, kVoltageColors, ChartAxisId::Left, context.text(q.voltageTitle));
        if (!b.voltage() && q.currentData)
            b.series(q.tag, kCurrentColors, ChartAxisId::Left, context.text(q.currentTitle));
    }

    // Crest factor replaces the title, while tolerance and modulation append to it, so the order
    // of these blocks is the order of the text. With all three on, a voltage reads as channel and
    // crest factor, then tolerance, a comma and modulation.
    QString rightTitle = right.title();
    if (on(CBCrestFactor)) {
        rightTitle = channelTitle + QStringLiteral(" (") + context.text("CadenaCrestFactor") +
            QLatin1Char(')');
        b.series(kCrestFactor, kCrestFactorColors, ChartAxisId::Right,
            context.text("CadenaCrestFactor"));
        right.setLabelsVisible(true);
    }
    if (on(CBVoltTol)) {
        rightTitle += b.voltage() ? context.text("CadenaVTol") : QStringLiteral(" ");
        b.series(kVoltTol, kToleranceColors, ChartAxisId::Right, context.text("CadenaVTol"));
        right.setLabelsVisible(true);
    }
    if (on(CBVoltMod)) {
        if (b.voltage())
            rightTitle += (on(CBVoltTol) ? QStringLiteral(", ") : QString()) +
                context.text("CadenaVMod") + QStringLiteral("(V)");
        else
            rightTitle += QStringLiteral(" ");
        b.series(kVoltMod, kModulationColors, ChartAxisId::Right, context.text("CadenaVMod"));
        right.setLabelsVisible(true);
    }
    right.setTitle(rightTitle);

    // Input values belong to the first chart of their kind only, channel 0 or 4; output values go
    // to three, channels 0 to 2 or 4 to 6.
    if (on(CBVin) && channel == 0 && context.channels[Canal1])
        b.series(kVin, kVoltageColors, ChartAxisId::Left, context.text("CadenaVIn"));
    if (on(CBVout) && channel <= 2 && context.anyChannel(Canal1, Canal3))
        b.series(kVout, kVoltageColors, ChartAxisId::Left, context.text("CadenaVOut"));
    if (on(CBAin) && channel == 4 && context.channels[Canal5])
        b.series(kAin, kCurrentColors, ChartAxisId::Left, context.text("CadenaAIn"));
    if (on(CBAout) && channel >= 4 && channel <= 6 && context.anyChannel(Canal5, Canal7))
        b.series(kAout, kCurrentColors, ChartAxisId::Left, context.text("CadenaAOut"));

    AjustarEjeTiempo(chart, context, start, end);
    CacheManager& cache = *context.cache;
    const Instrument instrument = instrumentOf(context);
    // Event values use exponent block 0 whichever quantity is drawn, unlike the series, which use
    // the block of the checked option.
    const DipSwellColumns dipsSwells =
        cachedDipSwellColumns(cache, instrument, channel, panel.Exponentes[0]);
    const std::vector<const VRT*> changes = cachedRapidChanges(cache, instrument, channel);
    // The scale takes in the values of the events shown: a dip far below the records' values
    // lay off the chart.
    SeriesRange events;
    if (context.pageSeries[kVoltsAmpsPage].events) {
        const auto take = [&events](double v) {
            // A value that is not finite would spoil the range. If none is taken, `events` keeps
            // its maximum below its minimum and leaves the axis to the series.
            if (std::isfinite(v)) {
                events.maximum = std::max(events.maximum, v);
                events.minimum = std::min(events.minimum, v);
            }
        };
        // A column can hold different element types, hence the generic visitor and the cast to
        // double.
        for (const platform::ChartColumn* values :
            { &dipsSwells.dipValues, &dipsSwells.swellValues })
            values->visit([&take](auto v) {
                for (const auto value : v)
                    take(double(value));
            });
        // Rapid changes bring no values of their own into the scale; the nominal voltage is taken
        // in for them.
        if (!changes.empty())
            take(config.VNom);
    }
    // The events are passed in because seriesRange skips marks by title. Records from 220 to 235
    // alone would show 218.5 to 236.5; a dip to 40 widens this to -25 to 275. Manual limits ignore
    // the events.
    applyVerticalScale(chart, panel, channel, events);

    const std::vector<const Interrupcion*> interruptions =
        cachedInterruptions(cache, instrument, channel);
    // Read after the boxes without data were cleared, so a checked crest factor with no records
    // does not count. The interruptions are bounded by the cache's window, not by `start` and
    // `end`.
    const bool rightQuantity = on(CBCrestFactor) || on(CBVoltTol) || on(CBVoltMod);
    MarcarInterrupciones(chart, interruptions,
        rightQuantity ? InterruptionMode::LeftAxis : InterruptionMode::LeftToRight, cache.From(),
        cache.To());

    if (!dipsSwells.empty())
        MarcarDipsSwells(chart, context, kDipSwellColors, dipsSwells, true);
    if (!changes.empty())
        MarcarVRT(chart, context, kVrtColors, changes);

    // Transients, like interruptions, are not part of `events`, so they do not widen the axis.
    const std::vector<const Transitorio*> transients =
        cachedTransients(cache, instrument, channel);
    if (!transients.empty())
        MarcarTransitorios(chart, context, transients);
}

} // namespace charts
