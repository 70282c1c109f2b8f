/*
 * Builds the energy chart of one channel, with one line per checked counter. GraficarEnergy first
 * corrects the checked boxes against the kinds the log holds, then takes each remaining quantity
 * from the cache through regrouping to a series and a unit for the axis title. The quantity table
 * ties each box to its record kind, exponents, colours and texts. Event marks and the time and
 * vertical scales follow once the series stand.
 */
#include "charts/Energy.h"

#include "charts/AxisTitle.h"
#include "charts/BuilderFrame.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/MinAvgMax.h"
#include "charts/Regrouping.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "texts/TextTable.h"

#include <vector>

namespace charts {

namespace {

using platform::ChartAxisId;

// The highest channel accepted, so each quantity reads four exponents from its offset.
constexpr int kTotal = 3;

struct Quantity {
    std::uint8_t kind;
    int exponentBlock;
    int exponentOffset; // the chart's entry is block[offset + channel]
    int firstSlot; // colour table entry of the Max colour
    const char* caption; // of the check box, which titles the series
    const char* unit;
};

// Indexed by EnergyQuantity, so the rows have to keep the order of that enum. Two quantities can
// share a block: Wh Forward on channel 2 uses entry 4 + 2 = 6 of block 8, Active Energy entry 2.
constexpr Quantity kQuantities[EnergyQuantityCount] = {
    { EActiva::KindTag, 8, 0, 84, N_("Active Energy"), "Wh" },
    { EReactiva::KindTag, 7, 4, 87, N_("Reactive Energy"), "VARh" },
    { EAparente::KindTag, 7, 0, 90, N_("Apparent Energy"), "VAh" },
    { EForward::KindTag, 8, 4, 93, N_("Wh Forward"), "Wh" },
    { EReverse::KindTag, 9, 0, 96, N_("Wh Reverse"), "Wh" },
};

// Works on the caller's options in two passes. The first unchecks boxes whose kind has no records;
// the second runs only if nothing is left and checks the first kind that has some. With no energy
// records at all, every box ends unchecked.
void correctChoice(EnergyOptions& options, const BuilderContext& context)
{
    bool any = false;
    for (int q = 0; q < EnergyQuantityCount; ++q) {
        bool& checked = options.checked[std::size_t(q)];
        checked = checked && context.holdsKind(kQuantities[q].kind);
        any = any || checked;
    }
    for (int q = 0; q < EnergyQuantityCount && !any; ++q)
        if (context.holdsKind(kQuantities[q].kind))
            any = options.checked[std::size_t(q)] = true;
}

} // namespace

double energyInterval(const QString& minutes, const QString& seconds)
{
    bool ok = false;
    // Text such as 1.5 or an empty field fails the conversion and gets the default.
    int m = minutes.trimmed().toInt(&ok);
    if (!ok)
        m = 15;
    int s = seconds.trimmed().toInt(&ok);
    if (!ok)
        s = 0;
    // Days are the unit of start and end as well: 1 minute and 30 seconds give 90 / 86400, about
    // 0.00104.
    return (m * 60.0 + s) / 86400.0;
}

ScaleMenuItems GraficarEnergy(platform::Chart& chart, const BuilderContext& context,
    EnergyOptions& options, int channel, double start, double end, bool legend)
{
    // Returns before the chart or the options are touched.
    if (!context.panel || !context.config || channel < 0 || channel > kTotal)
        return {};
    const GraficosPanel& panel = *context.panel;
    const Configuration& config = *context.config;

    startBuild(chart, legend, context.legendVisible);
    correctChoice(options, context);
    showVerticalAxes(chart);
    chart.leftAxis().setLabelsVisible(true);
    chart.rightAxis().setLabelsVisible(false);

    // These two instrument types have their line drawn by AnyadirSerieMed, the others by
    // AnyadirSerieMax.
    const bool average = config.instrumentType == Instrument::AnalyserLogStore ||
        config.instrumentType == Instrument::Logger6280;
    std::vector<AxisTitlePart> units;
    for (int q = 0; q < EnergyQuantityCount; ++q) {
        if (!options.checked[std::size_t(q)])
            continue;
        const Quantity& quantity = kQuantities[q];
        const std::int32_t* exponents =
            panel.Exponentes[quantity.exponentBlock] + quantity.exponentOffset;
        // Stays empty without a cache; the series and its unit are added all the same.
        StairColumns values;
        if (context.cache) {
            // Totals rise per bucket from the window's own records; levels hold in.
            const std::span<const Medida> records = context.cache->GetMedida(quantity.kind,
                options.aggregate ? CacheManager::Lead::None : CacheManager::Lead::RecordBefore);
            values = options.aggregate
                ? AgruparIncrementos(IncrementRoutine::PActiva, records, start, end, quantity.kind,
                      channel, energyInterval(options.minutes, options.seconds), config.interval,
                      exponents, config.instrumentType)
                : AgruparNivel(LevelRoutine::PActiva, records, start, end, quantity.kind, channel,
                      config.interval, exponents);
        }
        const auto colors = context.colorTriple(LogPage::Energy, quantity.firstSlot);
        const QString title = readerText(quantity.caption);
        if (average)
            AnyadirSerieMed(
                chart, context, colors.data(), values, ChartAxisId::Left, title, quantity.kind);
        else
            AnyadirSerieMax(
                chart, context, colors.data(), values, ChartAxisId::Left, title, quantity.kind);
        // The box index travels with the unit so that axisTitle can match it to the checked boxes.
        units.push_back(
            { q, PrefijoUnidad(exponents[channel]) + QString::fromUtf8(quantity.unit) });
    }
    const QString phase = channelName(*context.texts, config, channel, ChannelQuantity::Power);
    chart.leftAxis().setTitle(
        units.empty() ? phase : axisTitle(phase, units, commaAfterCheckedBox(options.checked)));

    marcarDipsSwellsCanal0(chart, context, panel.Exponentes[7] + 4);

    AjustarEjeTiempo(chart, context, start, end);
    applyVerticalScale(chart, panel, channel);

    // Comes after the vertical scale because the bands take the height of the axis.
    marcarInterrupcionesCanal(chart, context, channel, InterruptionMode::LeftToRight);
    // Reads the corrected boxes: with only apparent, forward or reverse energy checked the first
    // value is false.
    return { options.checked[CheckActEnergy] || options.checked[CheckReactEnergy], false };
}

} // namespace charts
