/*
 * Draws one chart of the Power Unbalance page: unbalance loads on the left axis and their angles
 * on the right. A table with one row per box supplies kind, caption, colour and unit; a build
 * picks a default if no box is checked, then turns each checked kind that the log holds into
 * Max/Avg/Min series and a piece of axis title. Marks, time range and vertical scale come after
 * the series. Box order ties it all together, since an index below `kLoads` means a load and the
 * others an angle.
 */
#include "charts/PowerUnbalance.h"

#include "charts/AxisTitle.h"
#include "charts/BuilderFrame.h"
#include "charts/ChannelExtracts.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/MinAvgMax.h"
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

constexpr int kUnbalancePage = LogPage::PowerUnbalance;
constexpr int kPowerUnbalanceTotal = 3;
constexpr int kLoads = CheckTotalUnb + 1; // the left-axis boxes come first

struct PowerUnbalanceQuantity {
    std::uint8_t kind;
    const char* caption; // of the box, the series' title
    int colorSlot; // colour table entry of the Max colour
    const char* unit; // after the prefix; the angles' unit stands alone
};

// Indexed by box number, so the rows must keep the box order, all loads before all angles. The
// array size is fixed by the box count: a forgotten row would compile and leave an entry with kind
// 0 and null texts at the end.
const PowerUnbalanceQuantity kPowerUnbalanceQuantities[PowerUnbalanceOptionCount] = {
    { ActLoadUnbalance::KindTag, N_("Act Unbal"), 138, "W" },
    { ReactLoadUnbalance::KindTag, N_("React Unbal"), 144, "var" },
    { InducLoadUnbalance::KindTag, N_("Ind Unbal"), 150, "var" },
    { CapacLoadUnbalance::KindTag, N_("Cap Unbal"), 156, "var" },
    { TotalLoadUnbalance::KindTag, N_("Total Unbal"), 162, "VA" },
    { ActLoadUnbalancePhase::KindTag, N_("Act Unbal Angle"), 141, "\u00BA" },
    { ReactLoadUnbalancePhase::KindTag, N_("React Unbal Angle"), 147, "\u00BA" },
    { InducLoadUnbalancePhase::KindTag, N_("Ind Unbal Angle"), 153, "\u00BA" },
    { CapacLoadUnbalancePhase::KindTag, N_("Cap Unbal Angle"), 159, "\u00BA" },
    { TotalLoadUnbalancePhase::KindTag, N_("Total Unbal Angle"), 165, "\u00BA" },
};

// Each load before its angle.
constexpr int kDefaultOrder[PowerUnbalanceOptionCount] = { CheckActUnb, CheckActUnbAngle,
    CheckReactUnb, CheckReactUnbAngle, CheckIndUnb, CheckIndUnbAngle, CheckCapUnb, CheckCapUnbAngle,
    CheckTotalUnb, CheckTotalUnbAngle };

// The range is half open: `first` is included, `last` is not, so `kLoads` can end the loads and
// begin the angles.
bool anyIn(const PowerUnbalanceOptions& options, int first, int last)
{
    return std::any_of(options.begin() + first, options.begin() + last, [](bool b) { return b; });
}

} // namespace

std::uint8_t powerUnbalanceKind(int option)
{
    // Gives 0 for an option outside the table instead of reading past it.
    return option >= 0 && option < PowerUnbalanceOptionCount
        ? kPowerUnbalanceQuantities[option].kind
        : 0;
}

// Asks for a checked box whose kind the log really holds, unlike the axis flags of a build, which
// go by the boxes alone.
bool anyPowerUnbalanceShown(const PowerUnbalanceOptions& options, const BuilderContext& context)
{
    for (int i = 0; i < PowerUnbalanceOptionCount; ++i)
        if (options[std::size_t(i)] && context.holdsKind(kPowerUnbalanceQuantities[i].kind))
            return true;
    return false;
}

bool choosePowerUnbalanceDefault(PowerUnbalanceOptions& options, const BuilderContext& context)
{
    // Any checked box keeps the choice as it is, even if the log has nothing for it.
    if (anyIn(options, 0, PowerUnbalanceOptionCount))
        return false;
    // Checks a single box, the first in `kDefaultOrder` with data. A log with just the reactive
    // angle and the total load gets the reactive angle. The assignment itself yields the true that
    // is returned.
    for (int option : kDefaultOrder)
        if (context.holdsKind(kPowerUnbalanceQuantities[option].kind))
            return options[std::size_t(option)] = true;
    return false;
}

ScaleMenuItems GraficarPowerUnbalance(platform::Chart& chart, const BuilderContext& context,
    PowerUnbalanceOptions& options, int channel, double start, double end, bool legend)
{
    // Nothing is changed on a missing panel or configuration or a channel outside 0 to 3. The
    // cache may be missing: titles and axes are then built without quantity series.
    if (!context.panel || !context.config || channel < 0 || channel > kPowerUnbalanceTotal)
        return {};
    const GraficosPanel& panel = *context.panel;
    // One block of exponents serves all loads, the marks and the title prefixes, with one entry
    // per channel.
    const std::int32_t* exponents = panel.Exponentes[0];

    choosePowerUnbalanceDefault(options, context);
    startBuild(chart, legend, context.legendVisible);
    showValueAxes(chart);
    platform::ChartAxis& left = chart.leftAxis();
    platform::ChartAxis& right = chart.rightAxis();

    std::vector<AxisTitlePart> loads;
    std::vector<AxisTitlePart> angles;
    for (int i = 0; i < PowerUnbalanceOptionCount; ++i) {
        const PowerUnbalanceQuantity& q = kPowerUnbalanceQuantities[i];
        // A checked box without records adds neither series nor title text.
        if (!options[std::size_t(i)] || !context.holdsKind(q.kind))
            continue;
        const bool load = i < kLoads;
        const ChartAxisId axis = load ? ChartAxisId::Left : ChartAxisId::Right;
        if (context.cache) {
            const std::span<const Medida> records =
                context.cache->GetMedida(q.kind, CacheManager::Lead::RecordBefore);
            // Goes through the shared extracts when the context offers them and otherwise extracts
            // the channel directly, with the same records, channel, exponents and window.
            StairColumns values = context.extracts
                ? context.extracts->take(records, q.kind, channel, exponents, start, end)
                : ExtraerCanal(records, q.kind, channel, exponents, start, end);
            if (!values.empty()) {
                const auto colors = context.colorTriple(kUnbalancePage, q.colorSlot);
                AnyadirSeriesMaxMedMin(chart, context, colors.data(), std::move(values), axis,
                    readerText(q.caption), kUnbalancePage);
            }
        }
        const QString unit = QString::fromUtf8(q.unit);
        // Angle positions are counted from the first angle, not from the first box, to match the
        // part of the checked boxes given to the right title below.
        if (load)
            loads.push_back({ i, PrefijoUnidad(exponents[channel]) + unit });
        else
            angles.push_back({ i - kLoads, unit });
    }
    const QString phase =
        channelName(*context.texts, *context.config, channel, ChannelQuantity::Power);
    const std::span<const bool> checked(options);
    // Each axis gets its own slice of the boxes, so a checked load does not put a comma before the
    // first angle.
    left.setTitle(axisTitle(phase, loads, commaAfterCheckedBox(checked.first(kLoads))));
    right.setTitle(axisTitle(phase, angles, commaAfterCheckedBox(checked.subspan(kLoads))));

    marcarDipsSwellsCanal0(chart, context, exponents);
    AjustarEjeTiempo(chart, context, start, end);
    applyVerticalScale(chart, panel, channel);

    // Taken after the default choice and from the boxes, so an axis counts as used even when its
    // checked quantity has no values in the window.
    const bool leftChecked = anyIn(options, 0, kLoads);
    const bool rightChecked = anyIn(options, kLoads, PowerUnbalanceOptionCount);
    finishBothAxes(chart, context, channel, leftChecked, rightChecked);
    return { leftChecked, rightChecked };
}

} // namespace charts
