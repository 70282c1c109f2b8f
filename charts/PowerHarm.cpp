/*
 * Draws a Power Harmonics chart in one of three views: a spectrum over the window, lines over
 * time, or phase angles. `GraficarPowerHarm` first adapts the boxes to the data and the view, then
 * hands over to one builder. The builder checks a default if nothing suitable is chosen, collects
 * statistics or lines from the cached records and leaves the drawing to the shared harmonic
 * helpers. All steps work on the same option state, which the caller gets back changed.
 */
#include "charts/PowerHarm.h"

#include "charts/HarmonicViews.h"
#include "logview/PageTable.h"

namespace charts {

using namespace harmonic_views;

namespace {

// Gives the spectrum and time evolution something to show. Order 3 is preferred when order boxes
// are available, then THD, then the K factor; a selection that already has an order is left alone.
void chooseDefaultPower(PowerHarmOptions& o, const PowerHarmData& d, const OrderSelection& s)
{
    if (s.any)
        return;
    if (s.anyAvailable) {
        // THD or the K factor counts as a choice of its own, so order 3 is not forced on a chart
        // that already shows one of them. Order n sits at box `ArmW0 + n`.
        if (!checkedAt(o, ArmWTHD) && !checkedAt(o, CheckKFactorW))
            checkedAt(o, ArmW0 + 3) = true;
    } else if (d.thd()) {
        checkedAt(o, ArmWTHD) = true;
    } else if (d.kFactor) {
        checkedAt(o, CheckKFactorW) = true;
    }
}

} // namespace

PowerHarmOptions initialPowerHarmOptions()
{
    // Starts in the histogram view with THD and orders 3, 5 and 7 checked.
    PowerHarmOptions o {};
    // The casts give the list a single element type: `ArmW0 + 3` is an int, while the bare
    // enumerators are not.
    for (int i : { int(ArmWHistogram), int(ArmWTHD), ArmW0 + 3, ArmW0 + 5, ArmW0 + 7 })
        checkedAt(o, i) = true;
    return o;
}

void applyPowerHarmRules(PowerHarmOptions& o, const PowerHarmData& d)
{
    const bool phaseView = checkedAt(o, ArmWPhaseAngle);
    // The phase angle builder draws neither THD nor the K factor, so both boxes are disabled in
    // that view as well as when their data is absent.
    if (!d.thd() || phaseView)
        disable(o, ArmWTHD);
    else
        o[ArmWTHD] = { true, true, true };
    // Covers the boxes of orders 0 to 11 and the one for the rest, which stands for order 12 and
    // up.
    if (!d.wharm && !d.spectra)
        for (int i = ArmW0; i <= ArmWRest; ++i)
            disable(o, i);
    if (!d.kFactor || phaseView)
        disable(o, CheckKFactorW);
    else
        o[CheckKFactorW].enabled = true;
    // Order 0 is the one order box that depends on the view, so it has to be enabled again after
    // the phase angle view is left.
    if (phaseView)
        disable(o, ArmW0);
    else if (d.wharm || d.spectra)
        o[ArmW0].enabled = true;
}

QString powerHarmAxisTitle(const Configuration& config, const BuilderTexts& texts, int chart)
{
    // `modeText` asks for a whole context, so a temporary one is filled with just the texts.
    BuilderContext context;
    context.texts = &texts;
    return channelName(texts, config, chart, ChannelQuantity::Power) + QLatin1Char(' ') +
        modeText(context, config.Armon, true) + QStringLiteral(" (W)");
}

void GraficarPowerHarm(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end,
    bool legend)
{
    // Has to run before a builder, since the default choice relies on which boxes the rules leave
    // available. The histogram wins if several views are checked, and the phase angles are drawn
    // when neither of the other two is.
    applyPowerHarmRules(options, data);
    if (checkedAt(options, ArmWHistogram))
        GraficarArmWHistogram(chart, context, options, data, channel, start, end);
    else if (checkedAt(options, ArmWTimeEvol))
        GraficarArmWTimeEvol(chart, context, options, data, channel, start, end, legend);
    else
        GraficarArmWPhaseAngle(chart, context, options, data, channel, start, end, legend);
}

void GraficarArmWHistogram(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end)
{
    // The range check stands before `Creado[channel]` so that a bad channel is not used as an
    // index.
    if (!context.panel || !context.config || channel < 0 || channel > 3 ||
        !context.panel->Creado[channel])
        return;
    chart.clearSeries();
    chart.leftAxis().setTitle(powerHarmAxisTitle(*context.config, *context.texts, channel));
    chart.legend().setVisible(false);
    chooseDefaultPower(options, data, readSelection(options, ArmW0, kHarmonicOrders));

    const Instrument instrument = instrumentOf(context);
    // Older files and the log-store analysers keep no extremes of their own worth showing.
    const Extremes extremes = data.oldFormat || instrument == Instrument::AnalyserLogStore
        ? Extremes::OfAverages
        : Extremes::OwnExtremes;
    WindowStatistic thd, kFactor;
    OrderStatistics orders {};
    int orderCount = 0;
    if (context.cache) {
        CacheManager& cache = *context.cache;
        // Up to three THD kinds are gathered in one statistic, so the spectrum shows a single THD
        // bar.
        addPowerValues(thd, cache.GetMedida(kTHDW), channel, start, end, extremes);
        if (data.thdwGF)
            addPowerValues(thd, cache.GetMedida(kTHDW_GF), channel, start, end);
        if (data.thdwGR)
            addPowerValues(thd, cache.GetMedida(kTHDW_GR), channel, start, end);
        addPowerValues(kFactor, cache.GetMedida(kKFactorW), channel, start, end);
        if (data.wharm) {
            const std::span<const VHarm> records = cache.GetVHarm(kWHarm);
            addHarmonicOrders(
                orders, records, instrument, channel, kHarmonicOrders, start, end, extremes);
            // The last record inside the window decides how many orders there are, capped at
            // `kHarmonicOrders`. With no record in the window the count stays 0 and the rest box
            // adds no positions.
            for (const VHarm& r : records)
                if (inWindow(r, start, end))
                    orderCount =
                        std::min(int(r.orders[std::size_t(channel)].size()), kHarmonicOrders);
        }
    }
    // Counts unchecked orders too, so it tells whether the window has data, not whether a checked
    // box has.
    bool anyValue = thd.count || kFactor.count;
    for (const WindowStatistic& o : orders)
        anyValue = anyValue || o.count;

    // The positions point to the local statistics above, which stay alive until `drawSpectrum`
    // returns.
    std::vector<SpectrumPosition> positions;
    // Places 0 and 1 belong to the K factor and THD, so order n stands at n + 2. With 20 orders
    // this loop adds 19 down to 12 at places 21 to 14, next to order 11 at 13.
    if (checkedAt(options, ArmWRest))
        for (int n = orderCount - 1; n >= 12; --n)
            positions.push_back({ double(n + 2), QString::number(n), &orders[std::size_t(n)] });
    if (checkedAt(options, CheckKFactorW))
        positions.push_back({ 0.0, context.text("CadenaKFactorW"), &kFactor });
    if (checkedAt(options, ArmWTHD))
        positions.push_back({ 1.0, context.text("CadenaTHD"), &thd });
    for (int n = 0; n <= 11; ++n)
        if (checkedAt(options, ArmW0 + n))
            positions.push_back({ double(n + 2), QString::number(n), &orders[std::size_t(n)] });
    drawSpectrum(chart, context, LogPage::PowerHarm, channel, positions, anyValue);
}

void GraficarArmWTimeEvol(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end,
    bool legend)
{
    if (!context.config || channel < 0 || channel > 3)
        return;
    if (!data.wharm && !data.thd() && !data.kFactor)
        return;
    startBuild(chart, legend, context.legendVisible);
    chart.leftAxis().setTitle(powerHarmAxisTitle(*context.config, *context.texts, channel));
    chooseDefaultPower(options, data, readSelection(options, ArmW0, kHarmonicOrders));
    // Read again because the default choice may just have checked order 3, which the earlier
    // selection does not contain.
    const OrderSelection selection = readSelection(options, ArmW0, kHarmonicOrders);

    std::vector<TimeLine> lines;
    // Lines are referred to by index, with -1 for an absent one, because the vector still grows
    // and pointers into it could become invalid.
    const int thdLine = checkedAt(options, ArmWTHD) ? 0 : -1;
    if (thdLine >= 0)
        lines.push_back({ context.text("CadenaTHD"), color::Black, 2, {}, {} });
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Red);
    // Taken after the order lines are added, so the size is the index of the next line. With THD
    // at 0 and two order lines at 1 and 2, the K factor gets 3.
    const int kLine = checkedAt(options, CheckKFactorW) ? int(lines.size()) : -1;
    if (kLine >= 0)
        lines.push_back({ context.text("CadenaKFactorW"), color::Lime, 1, {}, {} });
    if (context.cache) {
        CacheManager& cache = *context.cache;
        if (thdLine >= 0) {
            // Records of all three THD kinds feed the one THD line.
            const std::vector<const Medida*> thd =
                medidaOf(cache, { kTHDW, kTHDW_GF, kTHDW_GR }, kTimeLineLead);
            addChannelPoints(lines[std::size_t(thdLine)], thd, channel, start, end, true);
        }
        if (kLine >= 0)
            addChannelPoints(lines[std::size_t(kLine)], cache.GetMedida(kKFactorW, kTimeLineLead),
                channel, start, end, true);
        addOrderPoints(lines, lineOfOrder, cache.GetVHarm(kWHarm, kTimeLineLead),
            instrumentOf(context), channel,
            kHarmonicOrders, HarmonicValueOf::Magnitude, start, end);
    }
    drawTimeLines(chart, context, channel, lines, QStringLiteral("auxTimeEvol"), start, end);
}

void GraficarArmWPhaseAngle(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end,
    bool legend)
{
    if (!context.config || channel < 0 || channel > 3)
        return;
    if (!data.wharm && !data.phaseSpectrum)
        return;
    startBuild(chart, legend, context.legendVisible);
    chart.leftAxis().setTitle(phaseAngleAxisTitle(*context.config, *context.texts, channel, true));
    OrderSelection selection = readSelection(options, ArmW0, kHarmonicOrders);
    // This view falls back to order 1 instead of 3. The selection is updated by hand along with
    // the box, so it needs no second reading before the lines are made.
    if (!selection.any && selection.anyAvailable) {
        checkedAt(options, ArmW0 + 1) = true;
        selection.selected[1] = true;
    }
    std::vector<TimeLine> lines;
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Green);
    if (context.cache)
        addOrderPoints(lines, lineOfOrder, context.cache->GetVHarm(kWHarm, kTimeLineLead),
            instrumentOf(context), channel,
            kHarmonicOrders, HarmonicValueOf::Phase, start, end, 1);
    drawTimeLines(chart, context, channel, lines, QStringLiteral("auxFaseW"), start, end);
}

} // namespace charts
