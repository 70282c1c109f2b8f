/*
 * Builds the chart of one voltage channel with up to four signalling quantities, voltages on the
 * left axis and per cent on the right. The options are settled first, because the axis titles, the
 * series and the interruption marks all follow from them. Each checked quantity is then thinned
 * from the cached records, scaled if it is a voltage, and added as stairs. Transient marks, the
 * time axis, the vertical scale and the interruption marks follow in that order.
 */
#include "charts/MainsSign.h"

#include "charts/BuilderFrame.h"
#include "charts/BuilderTexts.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/Regrouping.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/Configuration.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"

#include <cmath>

namespace charts {

namespace {

using platform::ChartAxisId;

constexpr int kMainsSignPage = LogPage::MainsSign;

// One row for each option box: the record kind it shows, its axis, the key of its title and the
// first slot of its colours.
struct MainsSignQuantity {
    std::uint8_t kind;
    ChartAxisId axis;
    const char* title;
    int colorSlot;
};

// The rows must keep the order of MainsSignOption, since an option's value is used directly as the
// index here.
constexpr MainsSignQuantity kMainsSignQuantities[MainsSignOptionCount] = {
    { Mains1V3s::KindTag, ChartAxisId::Left, "CadenaMains1V3s", 186 },
    { Mains2V3s::KindTag, ChartAxisId::Left, "CadenaMains2V3s", 189 },
    { Mains1::KindTag, ChartAxisId::Right, "CadenaMains1", 192 },
    { Mains2::KindTag, ChartAxisId::Right, "CadenaMains2", 195 },
};

// " (V)", " (kV)", " (MV)" by the chart's exponent.
QString voltageUnit(int exponent)
{
    return QStringLiteral(" (") + PrefijoUnidad(exponent).trimmed() + QStringLiteral("V)");
}

// The 3-second voltages are shown in the unit of the axis title.
void divideBy(StairColumns& values, int exponent)
{
    if (exponent == 0)
        return;
    // With exponent 3 a value of 230000 becomes 230. Only the plain vectors are divided, so this
    // has to run before the values are turned into chart columns.
    const double divisor = std::pow(10.0, exponent);
    for (auto* column : { &values.max, &values.avg, &values.min })
        for (double& v : *column)
            v /= divisor;
}

} // namespace

std::uint8_t mainsSignKindOf(int option)
{
    // An option outside the table gives 0 instead of a kind.
    return option >= 0 && option < MainsSignOptionCount ? kMainsSignQuantities[option].kind : 0;
}

void GraficarMainsSign(platform::Chart& chart, const BuilderContext& context,
    MainsSignOptions& options, int channel, double start, double end, bool legend)
{
    if (!context.panel || !context.config || channel < 0 || channel > 3)
        return;
    checkFirstHeldKind(options, context, mainsSignKindOf);
    startBuild(chart, legend, context.legendVisible);
    // Works on the caller's options, so boxes of kinds the log lacks come back unchecked.
    for (int i = 0; i < MainsSignOptionCount; ++i)
        if (!context.holdsKind(kMainsSignQuantities[i].kind))
            options[std::size_t(i)] = false;

    platform::ChartAxis& left = chart.leftAxis();
    platform::ChartAxis& right = chart.rightAxis();
    // Labels start hidden on both axes; the loop over the options shows them again on an axis that
    // has a checked quantity.
    for (platform::ChartAxis* axis : { &left, &right }) {
        axis->setVisible(true);
        axis->setGridVisible(true);
        axis->setLabelsVisible(false);
    }
    left.setTitle(QStringLiteral(" "));

    const Configuration& config = *context.config;
    const std::int32_t* exponents = context.panel->Exponentes[0];
    const int exponent = exponents[channel];
    // Read after the absent kinds were unchecked, so a title is not written for a quantity the log
    // does not hold.
    const bool volts = options[CheckMains1V3s] || options[CheckMains2V3s];
    const bool percent = options[CheckMains1] || options[CheckMains2];
    if (volts)
        left.setTitle(channelName(*context.texts, config, channel) + voltageUnit(exponent));
    if (percent)
        right.setTitle(channelName(*context.texts, config, channel) + QStringLiteral(" (%)"));

    for (int i = 0; i < MainsSignOptionCount; ++i) {
        if (!options[std::size_t(i)])
            continue;
        const MainsSignQuantity& q = kMainsSignQuantities[i];
        if (context.cache) {
            // The same level routine serves all four quantities; q.kind is what tells them apart.
            StairColumns values = AgruparNivel(LevelRoutine::Mains1V3s,
                context.cache->GetMedida(q.kind, CacheManager::Lead::RecordBefore), start, end,
                q.kind, channel, config.interval, exponents);
            // The right axis shows per cent, which takes no unit prefix and stays undivided.
            if (q.axis == ChartAxisId::Left)
                divideBy(values, exponent);
            if (!values.empty())
                AnyadirSeriesMaxMedMin(chart, context,
                    context.colorTriple(kMainsSignPage, q.colorSlot).data(), std::move(values),
                    q.axis, context.text(q.title), kMainsSignPage);
        }
        // Depends on the box alone, so the labels show even when the window has no values.
        chart.axis(q.axis).setLabelsVisible(true);
    }

    if (context.cache) {
        std::vector<const Transitorio*> transients;
        for (const Transitorio& t : context.cache->GetTransitorio(Transitorio::KindTag))
            transients.push_back(&t);
        if (!transients.empty())
            MarcarTransitorios(chart, context, transients);
    }

    AjustarEjeTiempo(chart, context, start, end);
    applyVerticalScale(chart, *context.panel, channel);

    // The mode follows the axes in use: only voltages gives LeftToRight, only per cent gives
    // RightToLeft, and both together give LeftAxis. With no box checked there are no interruption
    // marks.
    if (volts || percent)
        marcarInterrupcionesCanal(chart, context, channel,
            volts && percent ? InterruptionMode::LeftAxis
                : percent    ? InterruptionMode::RightToLeft
                             : InterruptionMode::LeftToRight);
}

} // namespace charts
