/*
 * Draws the checked flicker quantities of one channel over a time window, all on the left axis.
 * One table ties each option to its record kind, title and colour slot, and both the choice of
 * options and the drawing go through it. The first four quantities are drawn as one curve each,
 * the last as a set of maximum, average and minimum. Time axis, vertical scale and interruption
 * bands follow once the curves are in place.
 */
#include "charts/Flicker.h"

#include "charts/BuilderFrame.h"
#include "charts/BuilderTexts.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/MinAvgMax.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/Configuration.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"

namespace charts {

namespace {

using platform::ChartAxisId;

constexpr int kFlickerPage = LogPage::Flicker;

// Quantities with a single curve use only the first colour of the triple at colorSlot; the last
// one passes on the whole triple.
struct FlickerQuantity {
    std::uint8_t kind;
    const char* title;
    int colorSlot;
};

// By option; the four flicker values have one colour each, ∆V/V a Max/Avg/Min triple.
constexpr FlickerQuantity kFlickerQuantities[FlickerOptionCount] = {
    { Pst::KindTag, "CadenaPst", 69 },
    { Plt::KindTag, "CadenaPlt", 73 },
    { Pst1min::KindTag, "CadenaPst1min", 76 },
    { PInst::KindTag, "CadenaPInst", 79 },
    { DVV::KindTag, "CadenaDVV", 81 },
};

} // namespace

std::uint8_t flickerKindOf(int option)
{
    // An option outside the table gives kind 0, so the table is not read past its ends.
    return option >= 0 && option < FlickerOptionCount ? kFlickerQuantities[option].kind : 0;
}

void GraficarFlicker(platform::Chart& chart, const BuilderContext& context, FlickerOptions& options,
    int channel, double start, double end, bool legend)
{
    // This return comes before startBuild, so the chart keeps whatever it showed before.
    if (!context.panel || !context.config)
        return;
    // Takes the options by reference ahead of any drawing, so the tests below read them as this
    // call leaves them.
    checkFirstHeldKind(options, context, flickerKindOf);
    startBuild(chart, legend, context.legendVisible);

    platform::ChartAxis& left = chart.leftAxis();
    platform::ChartAxis& right = chart.rightAxis();
    left.setVisible(true);
    left.setGridVisible(true);
    left.setLabelsVisible(true);
    right.setVisible(true);
    right.setGridVisible(false);
    right.setTitle(QStringLiteral(" "));
    right.setLabelsVisible(false);
    const Configuration& config = *context.config;
    left.setTitle(channelName(*context.texts, config, channel));

    if (context.cache) {
        // The option numbers index the table directly, so the order of its rows must follow that
        // of the options.
        for (int i = CheckPst; i <= CheckPInst; ++i) {
            const FlickerQuantity& q = kFlickerQuantities[i];
            if (!options[std::size_t(i)])
                continue;
            const auto records = context.cache->GetPst(q.kind, CacheManager::Lead::RecordBefore);
            // The last argument is a mask with this channel's bit alone: channel 2 gives 4. The &
            // 7 keeps the shift within one byte.
            if (!records.empty())
                AnyadirSerieValor(chart, context.colorTriple(kFlickerPage, q.colorSlot)[0], records,
                    config.instrumentType, channel, ChartAxisId::Left, context.text(q.title), start,
                    context.cache->StairEnds(std::uint8_t(1u << (channel & 7))));
        }
        if (options[CheckDVV]) {
            const FlickerQuantity& q = kFlickerQuantities[CheckDVV];
            StairColumns values =
                ExtraerCanal(context.cache->GetMedida(q.kind, CacheManager::Lead::RecordBefore),
                    q.kind, channel, context.panel->Exponentes[0], start, end);
            if (!values.empty())
                AnyadirSeriesMaxMedMin(chart, context,
                    context.colorTriple(kFlickerPage, q.colorSlot).data(), std::move(values),
                    ChartAxisId::Left, context.text(q.title), kFlickerPage);
        }
    }

    AjustarEjeTiempo(chart, context, start, end);
    // Must come before the bands: they read the left axis' range for their height and copy it to
    // the right axis, so a scale applied later would leave both at the old range.
    applyVerticalScale(chart, *context.panel, channel);

    // A band covers the values under it: another phase's would hide what that phase recorded.
    marcarInterrupcionesCanal(chart, context, channel, InterruptionMode::LeftToRight);
}

} // namespace charts
