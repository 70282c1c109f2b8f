/*
 * Draws one chart of the Power page from a table with one row per box, and answers which boxes and
 * channels a log can fill. A build first settles the default choice, then walks the rows: the
 * first kind the log holds is regrouped from the cache into stairs, added as series on the row's
 * axis, and given a piece of that axis title. Titles, event marks, time range and vertical scale
 * follow once the rows are done. The options array is shared with the caller and may come back
 * with boxes checked.
 */
#include "charts/Power.h"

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

#include <initializer_list>
#include <vector>

namespace charts {

namespace {

using platform::ChartAxisId;

// Passed with each colour lookup and each series so that both refer to this page.
constexpr int kPowerPage = LogPage::Power;
constexpr int kPowerTotal = 3;

enum class AxisText {
    Prefixed, // the unit after the prefix of the exponent
    Caption, // the caption of that name
    Literal, // the text as it stands
};

// One row holds what sets a quantity apart, so the build loop needs few special cases beyond cos
// phi and in/out power.
struct PowerQuantity {
    int option;
    ChartAxisId axis;
    std::initializer_list<std::uint8_t> kinds; // tried in this order
    LevelRoutine routine;
    // Picks the row of the panel's `Exponentes`; the channel then picks the entry in it, so a
    // phase and the system can carry different prefixes.
    int exponentBlock;
    // The build skips such a row on the phase charts, channels 0 to 2, even when its box is
    // checked.
    bool totalOnly;
    const char* title; // a caption name, or the box's own caption when `titleIsName` is false
    bool titleIsName;
    int colorSlot; // colour table entry of the Max colour
    AxisText axisText;
    const char* text; // by axisText
};

// Rows stand in `PowerOption` order because the comma rule uses an option number as an index here.
// The same order decides in which sequence series are added and title texts are joined.
const PowerQuantity kPowerQuantities[] = {
    { CheckPActiva, ChartAxisId::Left, { PActiva::KindTag }, LevelRoutine::PActiva, 0, false,
        N_("W"), false, 99, AxisText::Prefixed, "W" },
    { CheckWFund, ChartAxisId::Left, { WFund::KindTag, WFundClassic::KindTag, WFundIEEE::KindTag },
        LevelRoutine::PActiva, 0, false, "CadenaWFund", true, 105, AxisText::Prefixed, "W" },
    { CheckPAparente, ChartAxisId::Left,
        { PAparente::KindTag, VAFullClassic::KindTag, VAFullIEEE::KindTag }, LevelRoutine::PActiva,
        0, false, N_("VA"), false, 105, AxisText::Prefixed, "VA" },
    { CheckVAFund, ChartAxisId::Left,
        { VAPos::KindTag, VAFundClassic::KindTag, VAFundIEEE::KindTag }, LevelRoutine::PActiva, 0,
        false, "CadenaVAFund", true, 102, AxisText::Prefixed, "VA" },
    { CheckPReactiva, ChartAxisId::Left,
        { PReactiva::KindTag, VARFund::KindTag, VARFundIEEE::KindTag }, LevelRoutine::PActiva, 0,
        false, N_("var"), false, 102, AxisText::Prefixed, "var" },
    { CheckWin, ChartAxisId::Left, { Win::KindTag }, LevelRoutine::PActiva, 0, true, N_("W in"),
        false, 99, AxisText::Prefixed, "W" },
    { CheckWout, ChartAxisId::Left, { Wout::KindTag }, LevelRoutine::PActiva, 0, true, "CadenaWOut",
        true, 108, AxisText::Prefixed, "W" },
    { CheckPF, ChartAxisId::Right,
        { FactorPotencia::KindTag, PF_Classic::KindTag, PF_IEEE::KindTag }, LevelRoutine::PActiva,
        0, false, "CadenaPF", true, 111, AxisText::Caption, "CadenaPF" },
    { CheckDPF, ChartAxisId::Right,
        { DFactorPotencia::KindTag, DPF_Classic::KindTag, DPF_IEEE::KindTag, PF_Pos::KindTag },
        LevelRoutine::PActiva, 0, false, "CadenaDPF", true, 114, AxisText::Caption, "CadenaDPF" },
    { CheckCosPhi, ChartAxisId::Right,
        { CosenoPhi::KindTag, CosPhi_Classic::KindTag, CosPhi_IEEE::KindTag },
        LevelRoutine::CosenoPhi, 0, false, "CadenaCosPhi", true, 117, AxisText::Caption,
        "CadenaCosPhi" },
    { CheckVAHarm, ChartAxisId::Right, { HarmDistortion::KindTag, HarmDist_IEEE::KindTag },
        LevelRoutine::PActiva, 0, false, "CadenaHarmonicPower", true, 126, AxisText::Literal,
        "VA Harm" },
    { CheckVAUnb, ChartAxisId::Right, { UnbalancePower::KindTag, UnbPower_IEEE::KindTag },
        LevelRoutine::UnbalanceVn, 1, true, "CadenaPowerUnbalance", true, 129, AxisText::Prefixed,
        "VA" },
    { CheckEffFactor, ChartAxisId::Right, { EfficiencyFactor::KindTag, EffFactor_IEEE::KindTag },
        LevelRoutine::EfficiencyFactor, 2, false, "CadenaEffFactor", true, 132, AxisText::Caption,
        "CadenaEF" },
    { CheckHarmPollution, ChartAxisId::Right, { HarmPollution::KindTag },
        LevelRoutine::EfficiencyFactor, 2, false, "CadenaHarmPollution", true, 135,
        AxisText::Caption, "CadenaHP" },
    { CheckDistPower, ChartAxisId::Right, { DPotencia::KindTag }, LevelRoutine::PActiva, 0, false,
        "CadenaDP", true, 108, AxisText::Prefixed, "VA" },
};

// This compares the number of rows with the number of boxes, not their order, so a new box needs
// its row at the matching place.
static_assert(std::size(kPowerQuantities) == PowerOptionCount, "one row per box, in box order");

// Default choices, the first rule whose kinds the log holds wins.
struct DefaultRule {
    // Any one of these kinds is enough for the rule to apply; which of them is drawn is left to
    // `powerKindOf`.
    std::initializer_list<std::uint8_t> kinds;
    int option;
};
// The order is a priority of its own, not the box order: a log with both PAparente and PReactiva
// but no PActiva gets the PReactiva box. The WFund, VAFund and HarmPollution boxes have no rule,
// so a log that holds none of the kinds listed here keeps all boxes unchecked.
const DefaultRule kDefaults[] = {
    { { PActiva::KindTag }, CheckPActiva },
    { { PReactiva::KindTag }, CheckPReactiva },
    { { PAparente::KindTag }, CheckPAparente },
    { { DPotencia::KindTag }, CheckDistPower },
    { { FactorPotencia::KindTag, PF_Classic::KindTag, PF_IEEE::KindTag }, CheckPF },
    { { DFactorPotencia::KindTag, DPF_Classic::KindTag, DPF_IEEE::KindTag, PF_Pos::KindTag },
        CheckDPF },
    { { CosenoPhi::KindTag, CosPhi_Classic::KindTag, CosPhi_IEEE::KindTag }, CheckCosPhi },
    { { HarmDistortion::KindTag, HarmDist_IEEE::KindTag }, CheckVAHarm },
    { { UnbalancePower::KindTag, UnbPower_IEEE::KindTag }, CheckVAUnb },
    { { EfficiencyFactor::KindTag, EffFactor_IEEE::KindTag }, CheckEffFactor },
    { { Win::KindTag }, CheckWin },
    { { Wout::KindTag }, CheckWout },
};

bool holdsAny(const BuilderContext& context, std::initializer_list<std::uint8_t> kinds)
{
    for (std::uint8_t k : kinds)
        if (context.holdsKind(k))
            return true;
    return false;
}

// The Total chart whose right axis always spans 0 to 1 for cos phi.
bool cosPhiTotalChart(const Configuration& config, int channel)
{
    if (channel != kPowerTotal)
        return false;
    const std::int32_t w = config.Topol;
    // Which `Topol` codes count depends on the instrument: 0 qualifies on the AnalyserLogStore but
    // not on the Logger6280, while 3 qualifies on both. Other instruments have no such chart.
    if (config.instrumentType == Instrument::Logger6280)
        return w == 3;
    return config.instrumentType == Instrument::AnalyserLogStore &&
        (w == 0 || w == 2 || w == 3 || w == 5);
}

// Looks at the boxes alone, so a checked quantity still counts for its axis when the log has no
// records of it.
bool anyChecked(const PowerOptions& options, ChartAxisId axis)
{
    for (const PowerQuantity& q : kPowerQuantities)
        if (q.axis == axis && options[std::size_t(q.option)])
            return true;
    return false;
}

// Whether the text of `q` follows another on its axis: a box before it on the same axis is
// checked. W in never follows, W out only W in.
bool followsComma(const PowerOptions& options, const PowerQuantity& q, bool cosPhiTotal)
{
    if (q.option == CheckWin)
        return false;
    // On the left axis the W out text can follow nothing but W in, whatever earlier power boxes
    // are checked.
    if (q.option == CheckWout)
        return options[CheckWin];
    for (const PowerQuantity& before : kPowerQuantities) {
        // Reaching the row of `q` itself means that no earlier row on its axis gave a text to
        // follow.
        if (before.option == q.option)
            return false;
        if (before.axis != q.axis || !options[std::size_t(before.option)])
            continue;
        // Cos phi adds no title text on this chart, so it must not cause a comma either. With cos
        // phi and VA Harm as the checked right-axis boxes, VA Harm starts the title without a
        // comma; with PF checked too, it gets one.
        if (before.option == CheckCosPhi && cosPhiTotal)
            continue;
        return true;
    }
    return false;
}

StairColumns regroup(const BuilderContext& context, const PowerQuantity& q, std::uint8_t kind,
    int channel, double start, double end, const std::int32_t* exponents)
{
    const double interval = context.config->interval;
    // The unbalance records have their own cache call and regrouping function. The other
    // quantities share `AgruparNivel`, which is told by `routine` how to treat the levels.
    if (q.routine == LevelRoutine::UnbalanceVn)
        return AgruparUnbalanceVn(
            context.cache->GetUnbalanceVn(kind, CacheManager::Lead::RecordBefore), start, end, kind,
            channel, interval, exponents);
    return AgruparNivel(q.routine, context.cache->GetMedida(kind, CacheManager::Lead::RecordBefore),
        start, end, kind, channel, interval, exponents);
}

// Keeps the Total chart's right axis at 0..1 without a legend entry or a visible line.
void addCosPhiScale(platform::Chart& chart, const BuilderContext& context, double start, double end,
    const std::int32_t* exponents)
{
    // Channel 0 merely lends its stairs, since their three levels are overwritten below. If it has
    // nothing in the window either, no scale is added.
    StairColumns scale = AgruparNivel(LevelRoutine::CosenoPhi,
        context.cache->GetMedida(CosenoPhi::KindTag, CacheManager::Lead::RecordBefore), start, end,
        CosenoPhi::KindTag, 0, context.config->interval, exponents);
    if (scale.empty())
        return;
    std::fill(scale.max.begin(), scale.max.end(), 1.0);
    std::fill(scale.avg.begin(), scale.avg.end(), 0.5);
    std::fill(scale.min.begin(), scale.min.end(), 0.0);
    constexpr std::int32_t kNone[3] = {};
    // Remembering the count before the call lets the loop below switch off just the series added
    // here and leave those of earlier rows visible.
    const int first = chart.seriesCount();
    AnyadirSeriesMaxMedMin(chart, context, kNone, std::move(scale), ChartAxisId::Right,
        QStringLiteral("ignorar"), kPowerPage);
    for (int i = first; i < chart.seriesCount(); ++i)
        chart.series(i).setActive(false);
}

} // namespace

// The order of a row's kinds is the preference: for CheckPF a log with both PF_Classic and PF_IEEE
// yields PF_Classic. An unknown option matches no row and gives 0 as well, so callers test for 0
// before they use the result as a kind.
std::uint8_t powerKindOf(const BuilderContext& context, int option)
{
    for (const PowerQuantity& q : kPowerQuantities)
        if (q.option == option)
            for (std::uint8_t k : q.kinds)
                if (context.holdsKind(k))
                    return k;
    return 0;
}

// The reverse lookup works on the table alone, without asking whether the log holds the kind.
// Several kinds can lead to one box: PF_Pos, for instance, gives CheckDPF.
int powerOptionOfKind(std::uint8_t kind)
{
    for (const PowerQuantity& q : kPowerQuantities)
        for (std::uint8_t k : q.kinds)
            if (k == kind)
                return q.option;
    return -1;
}

// Does not choose a default itself, so with a channel table present and no box checked the answer
// is false. Call `choosePowerDefault` first if the default choice should count.
bool powerChannelRecorded(const BuilderContext& context, const PowerOptions& options, int channel)
{
    // Without the channel table no channel can be ruled out, so it is taken as recorded.
    if (!context.kindChannels)
        return true;
    for (const PowerQuantity& q : kPowerQuantities) {
        if (!options[std::size_t(q.option)])
            continue;
        const std::uint8_t kind = powerKindOf(context, q.option);
        // Each kind has a bit mask with one bit per channel. A mask of 8 has bit 3 set: shifted by
        // 3 it gives 1, so the system is recorded, while shifted by 0 its lowest bit is 0, so the
        // first phase is not.
        if (kind != 0 && ((*context.kindChannels)[kind] >> channel) & 1U)
            return true;
    }
    return false;
}

bool choosePowerDefault(PowerOptions& options, const BuilderContext& context)
{
    // One checked box is enough to keep the user's choice, even if the log has no data for it.
    for (bool checked : options)
        if (checked)
            return false;
    for (const DefaultRule& rule : kDefaults) {
        if (!holdsAny(context, rule.kinds))
            continue;
        options[std::size_t(rule.option)] = true;
        const Configuration* config = context.config;
        // Topology 5 on this instrument also shows cos phi beside the active power. It is one of
        // the cases in which `cosPhiTotalChart` holds for the system chart.
        if (rule.option == CheckPActiva && config &&
            config->instrumentType == Instrument::AnalyserLogStore && config->Topol == 5 &&
            context.holdsKind(CosenoPhi::KindTag))
            options[CheckCosPhi] = true;
        return true;
    }
    return false;
}

ScaleMenuItems GraficarPower(platform::Chart& chart, const BuilderContext& context,
    PowerOptions& options, int channel, double start, double end, bool legend)
{
    // Leaves chart and options untouched on a missing panel or configuration or a channel outside
    // 0 to 3. `context.texts` has to be set, as it is dereferenced for the titles.
    if (!context.panel || !context.config || channel < 0 || channel > kPowerTotal)
        return {};
    const GraficosPanel& panel = *context.panel;
    const Configuration& config = *context.config;

    // Must come before the rows are walked, because the loop, the comma rule and the axis flags
    // all read these options.
    choosePowerDefault(options, context);
    startBuild(chart, legend, context.legendVisible);

    showValueAxes(chart);
    platform::ChartAxis& left = chart.leftAxis();
    platform::ChartAxis& right = chart.rightAxis();

    const bool cosPhiTotal = cosPhiTotalChart(config, channel);
    std::vector<AxisTitlePart> leftParts;
    std::vector<AxisTitlePart> rightParts;
    for (const PowerQuantity& q : kPowerQuantities) {
        if (!options[std::size_t(q.option)] || (q.totalOnly && channel != kPowerTotal))
            continue;
        const std::uint8_t kind = powerKindOf(context, q.option);
        if (kind == 0)
            continue;
        const std::int32_t* exponents = panel.Exponentes[q.exponentBlock];
        // Without a cache no quantity is drawn, but the labels and axis titles are still built.
        if (context.cache) {
            StairColumns values = regroup(context, q, kind, channel, start, end, exponents);
            if (!values.empty()) {
                const auto colors = context.colorTriple(kPowerPage, q.colorSlot);
                const QString title = q.titleIsName ? context.text(q.title) : readerText(q.title);
                AnyadirSeriesMaxMedMin(
                    chart, context, colors.data(), std::move(values), q.axis, title, kPowerPage);
            } else if (q.option == CheckCosPhi && cosPhiTotal) {
                // Stands in when the window gives no cos phi stairs for this chart; real stairs
                // are drawn by the branch above instead.
                addCosPhiScale(chart, context, start, end, exponents);
            }
        }
        // Ratio labels, and in/out power's, are black on every page build.
        if (q.option != CheckCosPhi &&
            (q.axis == ChartAxisId::Right || q.option == CheckWin || q.option == CheckWout))
            chart.axis(q.axis).setLabelColor(Qt::black);
        // The same condition appears in `followsComma`; change both together, or the title gets a
        // comma with no text before it.
        if (q.option == CheckCosPhi && cosPhiTotal)
            continue;
        QString text;
        if (q.axisText == AxisText::Prefixed)
            text = PrefijoUnidad(exponents[channel]) + QString::fromUtf8(q.text);
        else if (q.axisText == AxisText::Caption)
            text = context.text(q.text);
        else
            text = QString::fromUtf8(q.text);
        (q.axis == ChartAxisId::Left ? leftParts : rightParts).push_back({ q.option, text });
    }
    // The position is the option number stored with each title part, which is also the row index
    // in the table.
    const CommaRule comma = [&](int position) {
        return followsComma(options, kPowerQuantities[position], cosPhiTotal);
    };
    const QString phase = channelName(*context.texts, config, channel, ChannelQuantity::Power);
    left.setTitle(axisTitle(phase, leftParts, comma));
    right.setTitle(axisTitle(phase, rightParts, comma));

    // The marks take the voltage exponents from the context, not the power exponents used for the
    // stairs.
    marcarDipsSwellsCanal0(chart, context, context.voltageExponents);

    AjustarEjeTiempo(chart, context, start, end);
    applyVerticalScale(chart, panel, channel);

    // Read after the default choice, so a box checked by this build counts for its axis and for
    // the returned menu items.
    const bool leftChecked = anyChecked(options, ChartAxisId::Left);
    const bool rightChecked = anyChecked(options, ChartAxisId::Right);
    finishBothAxes(chart, context, channel, leftChecked, rightChecked);
    return { leftChecked, rightChecked };
}

} // namespace charts
