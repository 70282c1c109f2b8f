/*
 * Draws one recorded profile for one channel: up to three stair curves, for maximum, average and
 * minimum, over the time elapsed since the profile began. The axes are prepared before the profile
 * is looked up, so a failed lookup still leaves a framed chart and returns -1. With a profile
 * found, the title and time labels are set from its data, then the curves are added and the
 * vertical scale is applied last. Times are in days throughout, so one second is 1/86400.
 */
#include "charts/EventProfiles.h"

#include "charts/BuilderFrame.h"
#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/Configuration.h"
#include "model/PerfilRMS.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <vector>

namespace charts {

namespace {

constexpr int kEventProfPage = LogPage::EventProf;

// The profile at a position of the list, or none.
const PerfilRMS* profileAt(const BuilderContext& context, int profile)
{
    if (profile < 0 || std::size_t(profile) >= context.profiles.size())
        return nullptr;
    return context.profiles[std::size_t(profile)];
}

// Sample k is placed at k * interval, so the curve starts at 0 and the interval must be in days
// like the axis: with half a second between samples, sample 3 lies at 1.5 s.
void addProfileSeries(platform::Chart& chart, const std::vector<float>& values, double interval,
    const QString& title, platform::SeriesValues shown, std::int32_t color, bool active)
{
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
    s.setTitle(title);
    s.setRole({ shown, PerfilRMS::KindTag });
    s.setColor(platform::colorFromBgr(color));
    // A curve that is switched off is still added with its data, only inactive.
    s.setActive(active);
    s.setStairs(platform::StairStyle::InvertedStairs);
    std::vector<double> x(values.size()), y(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        x[k] = double(k) * interval;
        y[k] = values[k];
    }
    s.setData(std::move(x), std::move(y));
}

} // namespace

int GraficarEventProf(platform::Chart& chart, const BuilderContext& context, int channel,
    int profile, bool legendText)
{
    startBuild(chart, legendText, context.legendVisible);
    platform::ChartAxis& left = chart.leftAxis();
    left.setVisible(true);
    left.setGridVisible(true);
    left.setTitle(QStringLiteral(" "));
    left.setLabelsVisible(true);
    platform::ChartAxis& right = chart.rightAxis();
    right.setVisible(true);
    right.setGridVisible(false);
    right.setTitle(QStringLiteral(" "));
    right.setLabelsVisible(false);
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setTitle(
        context.text("CadenaMinutes") + QLatin1Char('.') + context.text("CadenaSeconds"));
    bottom.setDateTimeFormat(QStringLiteral("n:ss"));
    // Whole seconds, so that no two labels read alike.
    bottom.setIncrement(1.0 / 86400.0);

    const PerfilRMS* p = profileAt(context, profile);
    // A channel outside 0 to 7 ends here too, because it indexes the curves and shifts the mask
    // below.
    if (!p || channel < 0 || channel >= 8)
        return -1;
    chart.setTitleFontSize(8);
    // Positions count from 0 but the title from 1: the first of 12 profiles is passed as 1 with a
    // total of 12.
    chart.setTitle(captureTitle(context.text("CadenaEventProfNum"), profile + 1,
        static_cast<long long>(context.profiles.size()), p->time, context.text("CadenaOf"),
        context.text("CadenaMsec"), context.regional()));

    // Stands in when the context has no configuration, so that channelName still gets a valid
    // reference.
    static const Configuration kNoLog;
    const Configuration& log = context.config ? *context.config : kNoLog;
    left.setTitle(channelName(*context.texts, log, channel) +
        (channel < 4 ? QStringLiteral(" (V)") : QStringLiteral(" (A)")));

    // A profile under two seconds would have one or two whole-second labels: it is labelled
    // with the milliseconds, at the longest of these steps that gives three labels or more.
    std::size_t samples = 0;
    // The longest of the three curves decides, so an empty one does not shorten the span.
    for (const auto* values : { &p->maxima, &p->averages, &p->minima })
        samples = std::max(samples, (*values)[std::size_t(channel)].size());
    // n samples cover n - 1 intervals: 5 samples a quarter of a second apart span 1 s. One sample
    // or none gives 0, which keeps the whole-second labels.
    const double span = samples > 1 ? double(samples - 1) * p->sampleInterval : 0.0;
    constexpr double kSecond = 1.0 / 86400.0;
    if (span > 0 && span < 2 * kSecond) {
        bottom.setDateTimeFormat(QStringLiteral("n:ss'") +
            QLatin1Char(context.regional().decimalSeparator) + QStringLiteral("'zzz"));
        // Each pass moves to the next finer step while the span holds fewer than two of the
        // current one. A span of 0.3 s goes from 0.2 to 0.1 s and stays there; one of 0.03 s goes
        // down to 0.01 s. Spans under 0.01 s end at 0.005 s, the finest step.
        double step = kSecond / 5;
        for (const double finer : { 0.1, 0.05, 0.02, 0.01, 0.005 })
            if (span < 2 * step)
                step = finer * kSecond;
        bottom.setIncrement(step);
    }

    // A channel whose bit is clear gets no curves, yet keeps its title and axes, and the profile's
    // index is still returned.
    if ((p->profileMask >> channel) & 1U) {
        const auto color = [&context](std::size_t i) {
            // A colour list that is too short gives 0 instead of a read past its end.
            return i < context.colors.size() ? context.colors[i] : 0;
        };
        const SeriesFlags& shown = context.pageSeries[kEventProfPage];
        const auto c = std::size_t(channel);
        using platform::SeriesValues;
        if (p->hasValues)
            addProfileSeries(chart, p->maxima[c], p->sampleInterval, context.text("CadenaMax"),
                SeriesValues::Maximum, color(0), shown.max);
        if (p->hasAverages)
            addProfileSeries(chart, p->averages[c], p->sampleInterval, context.text("CadenaAvg"),
                SeriesValues::Average, color(1), shown.avg);
        if (p->hasMinima)
            addProfileSeries(chart, p->minima[c], p->sampleInterval, context.text("CadenaMin"),
                SeriesValues::Minimum, color(2), shown.min);
    }
    if (context.panel)
        applyVerticalScale(chart, *context.panel, channel);
    return profile;
}

} // namespace charts
