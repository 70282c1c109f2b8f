/*
 * Draws the harmonics of one channel in one of three views: a spectrum of window statistics, order
 * magnitudes over time, or order phase angles over time. GraficarNuevosArmonicos first lets
 * applyHarmonicsRules fit the option boxes to the data and the instrument, then hands over to one
 * view. Each view reads the boxes, gathers values through the cache and leaves the drawing to
 * drawSpectrum or drawTimeLines. The options are shared state: the rules and the default choice
 * write into them, so a box ticked in one build is still ticked in the next. Channels below 4 are
 * voltages, the others currents.
 */
#include "charts/Harmonics.h"

#include "charts/BuilderFrame.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/HarmonicStatistics.h"
#include "charts/HarmonicViews.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace charts {

using namespace harmonic_views;

namespace {

// The default choice when no order is chosen: order 3, else THD, else K-factor.
void chooseDefaultHarmonics(HarmonicsOptions& o, const HarmonicsData& d, const OrderSelection& s)
{
    if (s.any)
        return;
    // Order 3 is ticked only if THD, K-factor, interharmonics and TDD are all unticked. The
    // branches below apply only when no order box is enabled.
    if (s.anyAvailable) {
        if (!checkedAt(o, ArmTHD) && !checkedAt(o, CheckKFactorA) && !checkedAt(o, CheckInterarm) &&
            !checkedAt(o, ArmTDD))
            checkedAt(o, Arm0 + 3) = true;
    } else if (d.thd()) {
        checkedAt(o, ArmTHD) = true;
    } else if (d.kFactor) {
        checkedAt(o, CheckKFactorA) = true;
    }
}

// TDD records stay out of the window cache: they are taken from the record list by index, led
// as the cache leads the kinds it copies.
std::vector<const Medida*> tddRecords(const BuilderContext& context, double start, double end,
    CacheManager::Lead lead = CacheManager::Lead::None)
{
    // Holds pointers, not copies, so the result must not outlive the records.
    std::vector<const Medida*> found;
    const qz::vector* records = context.records;
    if (!records || records->IsEmpty() || records->CountOfKind(kTDD) == 0)
        return found;
    // The record before the window goes in first, which gives a time line its value at the
    // window's start.
    if (const Base* before = lead == CacheManager::Lead::RecordBefore && context.cache
            ? context.cache->RecordBefore(kTDD)
            : nullptr)
        found.push_back(static_cast<const Medida*>(before));
    const int last = records->LastIndexUntil(end);
    // The index range mixes all kinds, so the tag is tested before the cast to Medida. A negative
    // last index ends the loop at once.
    for (int i = std::max(0, records->FirstIndexFrom(start)); i >= 0 && i <= last; ++i)
        if (records->Item(std::uint32_t(i)).kindTag == kTDD)
            found.push_back(static_cast<const Medida*>(records->Get(std::uint32_t(i))));
    return found;
}

} // namespace

HarmonicsOptions initialHarmonicsOptions()
{
    HarmonicsOptions o {};
    for (int i : { int(ArmHistogram), int(ArmTHD), Arm0 + 3, Arm0 + 5, Arm0 + 7 })
        checkedAt(o, i) = true;
    // The phase-angle view starts unticked and disabled, and applyHarmonicsRules does not enable
    // it.
    o[ArmPhaseAngle] = { false, false, false };
    return o;
}

// The rules run from top to bottom and a later one overrides an earlier one, so their order
// matters. disable() also clears the tick, while writing `enabled` alone leaves the tick as it
// was.
void applyHarmonicsRules(HarmonicsOptions& o, const HarmonicsData& d, Instrument instrument)
{
    const bool phaseView = checkedAt(o, ArmPhaseAngle);
    // Has to come before the next test, which reads this tick and switches THD and TDD off.
    if (!d.harmonics() && !d.thd() && !d.spectrum && !d.phaseSpectrum && d.interV && d.interA &&
        d.kFactor)
        checkedAt(o, CheckInterarm) = true;
    if (checkedAt(o, CheckInterarm)) {
        disable(o, ArmTHD);
        disable(o, ArmTDD);
    } else {
        o[ArmTHD].enabled = d.thd();
        o[Arm0].enabled = true;
    }
    // THD and K-factor are single values without a phase, so they have no line in this view.
    if (d.harmonics() && phaseView) {
        disable(o, ArmTHD);
        disable(o, CheckKFactorA);
    }
    if (!d.thd() && instrument != Instrument::Recorder6250) {
        disable(o, ArmTHD);
        disable(o, ArmTDD);
    }
    if (!d.interV && !d.interA)
        disable(o, CheckInterarm);
    // Order 0 is given back outside the phase view; the instrument and no-orders rules follow so
    // that they can still take it away.
    if (phaseView)
        disable(o, Arm0);
    else
        o[Arm0].enabled = true;
    if (instrument == Instrument::Recorder6250) {
        disable(o, Arm0);
        disable(o, Arm0 + 1);
    }
    if (instrument == Instrument::Logger6280)
        disable(o, Arm0);
    if (!d.orders())
        for (int i = Arm0; i <= ArmRest; ++i)
            disable(o, i);
    // Changes only whether the box can be used; a tick already there stays.
    o[CheckKFactorA].enabled =
        d.kFactor && (checkedAt(o, ArmHistogram) || checkedAt(o, ArmTimeEvol));
}

QString harmonicsAxisTitle(const Configuration& config, const BuilderTexts& texts, int chart)
{
    // modeText needs nothing but the texts, so a context carrying only those is enough.
    BuilderContext context;
    context.texts = &texts;
    return modeText(context, config.Armon, false) + QLatin1Char(' ') +
        channelName(texts, config, chart) +
        (chart < 4 ? QStringLiteral(" (V)") : QStringLiteral(" (A)"));
}

void GraficarNuevosArmonicos(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend)
{
    chart.clearSeries();
    applyHarmonicsRules(options, data, instrumentOf(context));
    // The histogram wins if both boxes are ticked. The phase view is the fallback when neither is;
    // its own box is not tested.
    if (checkedAt(options, ArmHistogram))
        GraficarArmHistogram(chart, context, options, data, channel, start, end);
    else if (checkedAt(options, ArmTimeEvol))
        GraficarArmTimeEvol(chart, context, options, data, channel, start, end, legend);
    else
        GraficarArmPhaseAngle(chart, context, options, data, channel, start, end, legend);
}

void GraficarArmHistogram(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end)
{
    if (!context.panel || !context.config || channel < 0 || channel >= kChartsPerPanel ||
        !context.panel->Creado[channel])
        return;
    chart.clearSeries();
    chart.leftAxis().setTitle(harmonicsAxisTitle(*context.config, *context.texts, channel),
        channelName(*context.texts, *context.config, channel));
    chart.legend().setVisible(false);
    const Instrument instrument = instrumentOf(context);
    // Runs before the positions are collected, so a box ticked by default already shows in this
    // build.
    chooseDefaultHarmonics(
        options, data, readSelection(options, Arm0, harmonicOrderCount(instrument)));

    WindowStatistic thd, tdd, kFactor;
    OrderStatistics orders {};
    const bool current = channel > 3;
    // Without a cache every statistic stays empty and drawSpectrum adds no series.
    if (context.cache) {
        CacheManager& cache = *context.cache;
        // All five THD kinds share one statistic, so the mean weighs each record equally, whatever
        // its kind.
        for (std::uint8_t tag : kTHDKinds)
            addChannelValues(thd, cache.GetMedida(tag), channel, start, end);
        // On a voltage channel K-factor and TDD stay without values, and their positions show 0 if
        // ticked.
        if (current) {
            addChannelValues(kFactor, cache.GetMedida(kKFactorA), channel, start, end);
            addChannelValues(tdd, tddRecords(context, start, end), channel, start, end);
        }
        const bool inter = checkedAt(options, CheckInterarm);
        const std::uint8_t tag =
            current ? (inter ? kInterAHarm : kAHarm) : (inter ? kInterVHarm : kVHarm);
        // The tag has already chosen voltage or current, so only the phase is left to pass:
        // channel 6 reads phase 2 of the current kind.
        addHarmonicOrders(orders, cache.GetVHarm(tag), instrument, channel % 4,
            recordOrderLimit(instrument), start, end);
    }
    // Counts everything gathered, ticked or not, so a ticked position without values of its own
    // can be drawn as 0 beside others.
    bool anyValue = thd.count || tdd.count || kFactor.count;
    for (const WindowStatistic& o : orders)
        anyValue = anyValue || o.count;

    // Places are fixed: K-factor 0, TDD 1, THD 2 and order n at n + 3, so order 25 stands at 28.
    // An unticked position leaves a gap. The entries point to the local statistics, which live
    // until drawSpectrum returns; it sorts them, so the order of adding is free.
    std::vector<SpectrumPosition> positions;
    const int orderPositions = recordOrderLimit(instrument);
    // Orders 0-11 have their own boxes, so the rest starts at 12: 12-25 on the logger, 12-50
    // elsewhere.
    if (checkedAt(options, ArmRest))
        for (int n = orderPositions - 1; n >= 12; --n)
            positions.push_back({ double(n + 3), QString::number(n), &orders[std::size_t(n)] });
    if (checkedAt(options, CheckKFactorA))
        positions.push_back({ 0.0, context.text("CadenaKFactorA"), &kFactor });
    if (checkedAt(options, ArmTDD))
        positions.push_back({ 1.0, QStringLiteral("TDD"), &tdd });
    if (checkedAt(options, ArmTHD))
        positions.push_back({ 2.0, QStringLiteral("THD"), &thd });
    for (int n = 0; n <= 11; ++n)
        if (checkedAt(options, Arm0 + n))
            positions.push_back({ double(n + 3), QString::number(n), &orders[std::size_t(n)] });
    drawSpectrum(chart, context, LogPage::NuevosArmonicos, channel, positions, anyValue);
}

void GraficarArmTimeEvol(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend)
{
    if (!context.config || channel < 0 || channel >= kChartsPerPanel)
        return;
    if (!data.harmonics() && !data.thd() && !data.interV && !data.interA && !data.kFactor &&
        !data.phaseSpectrum && !data.tdd)
        return;
    startBuild(chart, legend, context.legendVisible);
    chart.leftAxis().setTitle(harmonicsAxisTitle(*context.config, *context.texts, channel),
        channelName(*context.texts, *context.config, channel));
    const Instrument instrument = instrumentOf(context);
    const int orderCount = harmonicOrderCount(instrument);
    // The order lines follow the boxes as they were: a default order shows from the next build.
    const OrderSelection selection = readSelection(options, Arm0, orderCount);
    // THD and K-factor boxes are read after this call, so unlike order 3 a default among them
    // shows in this build.
    chooseDefaultHarmonics(options, data, selection);

    const bool current = channel > 3;
    std::vector<TimeLine> lines;
    // Each line's index is noted just before the line is added, with -1 for not drawn. Indexes
    // stay valid when a later push_back moves the elements; pointers would not.
    const int thdLine =
        checkedAt(options, ArmTHD) && (current ? data.thdA : data.thdV) ? int(lines.size()) : -1;
    if (thdLine >= 0)
        lines.push_back({ QStringLiteral("THD %"), color::Black, 2, {}, {} });
    const int tddLine = checkedAt(options, ArmTDD) ? int(lines.size()) : -1;
    if (tddLine >= 0)
        lines.push_back({ QStringLiteral("TDD %"), color::Black, 2, {}, {} });
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Red);
    const int kLine = checkedAt(options, CheckKFactorA) ? int(lines.size()) : -1;
    if (kLine >= 0)
        lines.push_back({ context.text("CadenaKFactorA"), color::Lime, 1, {}, {} });

    if (context.cache) {
        CacheManager& cache = *context.cache;
        if (thdLine >= 0)
            addChannelPoints(lines[std::size_t(thdLine)],
                medidaOf(cache, { kTHD, kTHD_GF, kTHD_GR, kTHD_SF, kTHD_SR }, kTimeLineLead),
                channel, start, end);
        // A ticked TDD or K-factor box on a voltage channel keeps its line, but the line gets no
        // points.
        if (tddLine >= 0 && current)
            addChannelPoints(lines[std::size_t(tddLine)],
                tddRecords(context, start, end, kTimeLineLead), channel, start, end);
        if (kLine >= 0 && current)
            addChannelPoints(lines[std::size_t(kLine)], cache.GetMedida(kKFactorA, kTimeLineLead),
                channel, start, end);
        const bool inter = checkedAt(options, CheckInterarm);
        const std::uint8_t tag =
            current ? (inter ? kInterAHarm : kAHarm) : (inter ? kInterVHarm : kVHarm);
        // The smaller limit holds: min(41, 51) = 41 for the clamp meter, 26 for the logger.
        addOrderPoints(lines, lineOfOrder, cache.GetVHarm(tag, kTimeLineLead), instrument,
            channel % 4, std::min(orderCount, recordOrderLimit(instrument)),
            HarmonicValueOf::Magnitude, start, end);
    }
    // Each line holds its points in time order whatever order the kinds were gathered in.
    for (TimeLine& line : lines)
        if (!std::is_sorted(line.x.begin(), line.x.end())) {
            // Sorts indexes instead of values so that x and y stay paired: times 5, 3, 3 give the
            // order 1, 2, 0. The stable sort keeps points of equal time as they were gathered.
            std::vector<std::size_t> order(line.x.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                [&](std::size_t a, std::size_t b) { return line.x[a] < line.x[b]; });
            std::vector<double> x, y;
            for (std::size_t i : order) {
                x.push_back(line.x[i]);
                y.push_back(line.y[i]);
            }
            line.x = std::move(x);
            line.y = std::move(y);
        }
    // Moves the points out of the lines, so sorting has to be finished and nothing may read them
    // afterwards.
    drawTimeLines(chart, context, channel, lines, QStringLiteral("auxTimeEvol"), start, end);

    // The marks cover the cache's own range, not the start and end passed in.
    if (instrument == Instrument::Recorder6250 && context.cache) {
        MarcarInterrupciones(chart, cachedInterruptions(*context.cache, instrumentOf(context), 0),
            InterruptionMode::LeftToRight, context.cache->From(), context.cache->To());
    }
}

void GraficarArmPhaseAngle(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend)
{
    if (!context.config || channel < 0 || channel >= kChartsPerPanel)
        return;
    // Returns before startBuild, so without suitable data the chart stays as the caller left it.
    if (!data.harmonics() && !data.thd() && !data.phaseSpectrum)
        return;
    startBuild(chart, legend, context.legendVisible);
    chart.leftAxis().setTitle(phaseAngleAxisTitle(*context.config, *context.texts, channel, false));
    const OrderSelection selection = readSelection(options, Arm0, kHarmonicOrders);
    // The selection was read before this tick, so the default order 3 gets its line only from the
    // next build.
    if (!selection.any && selection.anyAvailable)
        checkedAt(options, Arm0 + 3) = true;
    std::vector<TimeLine> lines;
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Red);
    if (context.cache) {
        const bool current = channel > 3;
        // Reads the harmonic kinds whatever the interharmonics box says, and takes the phase of
        // the averages that give the other views their magnitudes.
        addOrderPoints(lines, lineOfOrder,
            context.cache->GetVHarm(current ? kAHarm : kVHarm, kTimeLineLead),
            instrumentOf(context), channel % 4, recordOrderLimit(instrumentOf(context)),
            HarmonicValueOf::Phase, start, end);
    }
    drawTimeLines(chart, context, channel, lines, QStringLiteral("auxPhaseAngle"), start, end);
}

} // namespace charts
