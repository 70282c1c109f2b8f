/*
 * Builds the energy losses chart of one channel for the selected mode. The mode and the box
 * together pick a record kind and a unit from kModes, while captions and colours depend on the box
 * alone. GraficarEnergyLosses checks a default box if none is checked, then turns the records of
 * each checked kind into Max/Avg/Min series and collects the units for the axis title. Event marks
 * and scales follow, with the interruption bands last.
 */
#include "charts/EnergyLosses.h"

#include "charts/AxisTitle.h"
#include "charts/BuilderFrame.h"
#include "charts/Energy.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/MinAvgMax.h"
#include "charts/Regrouping.h"
#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/Configuration.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <span>
#include <vector>

namespace charts {

namespace {

using platform::ChartAxisId;

constexpr int kPage = LogPage::EnergyLosses;
constexpr int kEnergyLossesTotal = 3;

struct Mode {
    std::array<std::uint8_t, LossKindBoxCount> kinds;
    // Units in box order; null: the log's currency text.
    std::array<const char*, LossKindBoxCount> units;
};

// The outer index is the mode and the inner one the box, so the rows follow the page's selector
// and the entries follow LossKindBox. The empty braces of the last mode leave all its units null,
// which selects the currency text.
const Mode kModes[kLossModeCount] = {
    { { LossActive::KindTag, LossReactive::KindTag, LossUnbalance::KindTag, LossHarmonic::KindTag,
          LossNeutral::KindTag, LossTotal::KindTag },
        { "W", "VA", "VA", "VA", "VA", "W" } },
    { { ActualCostActive::KindTag, ActualCostReactive::KindTag, ActualCostUnbalance::KindTag,
          ActualCostHarmonic::KindTag, ActualCostNeutral::KindTag, ActualCostTotal::KindTag },
        { "$", "$", "$", "$", "$", "$" } },
    { { EnergyLossActive::KindTag, EnergyLossReactive::KindTag, EnergyLossUnbalance::KindTag,
          EnergyLossHarmonic::KindTag, EnergyLossNeutral::KindTag, EnergyLossTotal::KindTag },
        { "Wh", "Wh", "Wh", "Wh", "Wh", "Wh" } },
    { { CurrencyCostActive::KindTag, CurrencyCostReactive::KindTag, CurrencyCostUnbalance::KindTag,
          CurrencyCostHarmonic::KindTag, CurrencyCostNeutral::KindTag, CurrencyCostTotal::KindTag },
        {} },
};

struct KindLook {
    const char* caption; // of the box, the series' title
    int colorSlot; // colour table entry of the Max colour, the same in every mode
};
// In LossKindBox order. The slots lie three apart because colorTriple is asked for three colours
// starting at each.
const KindLook kLooks[LossKindBoxCount] = { { N_("Active"), 168 }, { N_("Reactive"), 171 },
    { N_("Unbalance"), 174 }, { N_("Harmonic"), 177 }, { N_("Neutral"), 180 },
    { N_("Total"), 183 } };

// Guards the index into kModes; the options start with mode -1, which fails here.
bool validMode(int mode)
{
    return mode >= 0 && mode < kLossModeCount;
}

} // namespace

// Both indexes are tested before the table is read, so callers may pass a mode of -1 straight from
// the options.
std::uint8_t lossKind(int mode, int box)
{
    return validMode(mode) && box >= 0 && box < LossKindBoxCount
        ? kModes[mode].kinds[std::size_t(box)]
        : 0;
}

bool anyLossShown(const EnergyLossesOptions& options, const BuilderContext& context)
{
    for (int box = 0; box < LossKindBoxCount; ++box)
        if (options.checked[std::size_t(box)] && context.holdsKind(lossKind(options.mode, box)))
            return true;
    return false;
}

// Returns true only when it has checked a box, so the caller can tell that the options changed. A
// box already checked blocks the default even if its kind has no records in this mode.
bool chooseLossDefault(EnergyLossesOptions& options, const BuilderContext& context)
{
    if (!validMode(options.mode) ||
        std::any_of(options.checked.begin(), options.checked.end(), [](bool b) { return b; }))
        return false;
    // The first box in enum order wins: if only harmonic and total losses were recorded, harmonic
    // is checked.
    for (int box = 0; box < LossKindBoxCount; ++box)
        if (context.holdsKind(lossKind(options.mode, box)))
            return options.checked[std::size_t(box)] = true;
    return false;
}

ScaleMenuItems GraficarEnergyLosses(platform::Chart& chart, const BuilderContext& context,
    EnergyLossesOptions& options, int channel, double start, double end, bool legend)
{
    if (!context.panel || !context.config || channel < 0 || channel > kEnergyLossesTotal)
        return {};
    const GraficosPanel& panel = *context.panel;
    const Configuration& config = *context.config;
    // One exponent block serves every kind and mode, indexed by channel, so the lines share one
    // unit prefix.
    const std::int32_t* exponents = panel.Exponentes[0];

    // Has to precede the loop below, which reads the boxes it may check.
    chooseLossDefault(options, context);
    startBuild(chart, legend, context.legendVisible);
    showVerticalAxes(chart);
    chart.leftAxis().setGridVisible(true);
    chart.leftAxis().setLabelsVisible(true);
    chart.rightAxis().setVisible(false);

    const QString phase = channelName(*context.texts, config, channel, ChannelQuantity::Power);
    chart.rightAxis().setTitle(phase);
    std::vector<AxisTitlePart> units;
    if (validMode(options.mode)) {
        const Mode& mode = kModes[options.mode];
        const QString currency = QString::fromStdString(config.curr);
        for (int box = 0; box < LossKindBoxCount; ++box) {
            const std::uint8_t kind = mode.kinds[std::size_t(box)];
            // A checked box without records is passed over but stays checked; it adds neither a
            // line nor a unit.
            if (!options.checked[std::size_t(box)] || !context.holdsKind(kind))
                continue;
            if (context.cache) {
                // Totals rise per bucket from the window's own records; levels hold in.
                const std::span<const Medida> records = context.cache->GetMedida(kind,
                    options.aggregate ? CacheManager::Lead::None
                                      : CacheManager::Lead::RecordBefore);
                // Aggregated values are the rises per interval of the two edits; otherwise the
                // channel's values are extracted without regrouping.
                StairColumns values = options.aggregate
                    ? AgruparIncrementos(IncrementRoutine::ActLoadUnbalance, records, start, end,
                          kind, channel, energyInterval(options.minutes, options.seconds),
                          config.interval, exponents, config.instrumentType)
                    : ExtraerCanal(records, kind, channel, exponents, start, end);
                // A kind with records elsewhere in the log can have none in this window. It then
                // gets no series, though its unit still enters the title below.
                if (!values.empty()) {
                    const auto colors = context.colorTriple(kPage, kLooks[box].colorSlot);
                    // The values are moved into the series and must not be used after this call.
                    AnyadirSeriesMaxMedMin(chart, context, colors.data(), std::move(values),
                        ChartAxisId::Left, readerText(kLooks[box].caption), kPage);
                }
            }
            // A null unit falls back to the currency text of the configuration, behind the same
            // prefix.
            const char* unit = mode.units[std::size_t(box)];
            units.push_back({ box,
                PrefijoUnidad(exponents[channel]) + (unit ? QString::fromUtf8(unit) : currency) });
        }
    }
    chart.leftAxis().setTitle(axisTitle(phase, units, commaAfterCheckedBox(options.checked)));

    marcarDipsSwellsCanal0(chart, context, exponents);
    AjustarEjeTiempo(chart, context, start, end);
    applyVerticalScale(chart, panel, channel);
    // The bands take the axis' height: drawn before the scale, they would reach the previous
    // build's range and widen the axis on each rebuild.
    const bool anyChecked =
        std::any_of(options.checked.begin(), options.checked.end(), [](bool b) { return b; });
    if (anyChecked)
        marcarInterrupcionesCanal(chart, context, channel, InterruptionMode::LeftToRight);
    // Tells whether a box is checked, not whether a line was drawn: a checked box without records
    // counts too.
    return { anyChecked, std::nullopt };
}

} // namespace charts
