/*
 * Plots one captured event's samples against their own times and works out which stretch of them
 * the bottom axis shows. GraficarWaveEvent turns the selected channels into series, sets a first
 * window and returns the selector item and the scroll bar settings that go with it.
 * waveEventScrollRange maps a bar position back to a time range, so the two have to agree on
 * sample indices as the unit and on a fifth of the capture as the page.
 */
#include "charts/WaveEvent.h"

#include "charts/BuilderFrame.h"
#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/EventoVelka.h"
#include "platform/chart/Chart.h"

#include <cmath>

namespace charts {

namespace {

constexpr int kWaveEventPage = LogPage::WaveEvent;
// Channel ch takes its colour from slot 220 + ch, so channel 7 reads slot 227.
constexpr int kFirstColorSlot = 220;
constexpr double kMillisecond = 1.0 / 86400000.0; // in days

bool holdsSamples(const EventoVelka& event, int channel)
{
    // An event may hold fewer than eight waves, so the index is tested before the wave is read.
    return std::size_t(channel) < event.waves.size() &&
        !event.waves[std::size_t(channel)].samples.empty();
}

QString eventChannelName(const Configuration* log, int channel)
{
    // Without a log the names come from a default Configuration, built on the first call and
    // shared by later ones.
    static const Configuration kNoLog;
    return QString::fromStdString(ChannelLegend(log ? *log : kNoLog, channel));
}

platform::ChartSeries& addLine(platform::Chart& chart, QColor color, platform::ChartAxisId axis)
{
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
    s.setColor(color);
    s.setVerticalAxis(axis);
    return s;
}

// One label step every 90, 75 or 50 ms of a 1000-sample capture at 50, 60 or 400 Hz, scaled by
// the sample count; none at other frequencies.
std::optional<double> labelStep(double nominal, std::size_t samples)
{
    // The sample count is a divisor below, so zero has to leave first.
    if (samples == 0)
        return std::nullopt;
    // Rounding lets a nominal value such as 59.9 pick the 60 Hz case.
    const long frequency = std::lround(nominal);
    const double span = frequency == 400 ? 0.0326 : 1.0;
    // At 50 Hz, 2000 samples give m = 0.5 and a step of 45 ms; at 60 Hz, 500 samples give m = 2
    // and a step of 150 ms.
    const double m = span / double(samples) * 1000.0;
    double milliseconds = 0;
    switch (frequency) {
    case 50:
        milliseconds = m * 90;
        break;
    case 60:
        milliseconds = m * 75;
        break;
    case 400:
        milliseconds = m * 50;
        break;
    default:
        return std::nullopt;
    }
    return std::round(milliseconds) * kMillisecond;
}

} // namespace

std::size_t waveEventSampleCount(const EventoVelka& event)
{
    for (const WavData2& wave : event.waves)
        if (!wave.samples.empty())
            return wave.samples.size();
    return 0;
}

// context.texts has to be set. A null config falls back to a nominal frequency of 0 and default
// channel names, and a null panel skips the vertical scale.
WaveEventView GraficarWaveEvent(platform::Chart& chart, const BuilderContext& context,
    std::span<EventoVelka* const> events, int current, const std::array<bool, 8>& drawn)
{
    WaveEventView view;
    chart.setTitle(QString());
    // No event to show: an empty chart rather than a read outside the list.
    if (current < 0 || std::size_t(current) >= events.size() || !events[std::size_t(current)]) {
        // This exit and the next one come before startBuild, so they clear the series themselves.
        chart.clearSeries();
        return view;
    }
    view.selectorItem = current;
    const EventoVelka& event = *events[std::size_t(current)];
    // extra counts from 0, the number in the title from 1.
    const QString number = QString::number(qint64(event.extra) + 1);
    const std::size_t n = waveEventSampleCount(event);
    if (n == 0) {
        chart.setTitle(context.text("CadenaWaveEventNum") + number);
        chart.clearSeries();
        return view;
    }
    const std::size_t fifth = n / 5;

    startBuild(chart, true, context.legendVisible);
    showVoltsAmpsAxes(chart, *context.texts);
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setVisible(true);
    bottom.setDateTimeFormat(QStringLiteral("hh:nn:ss zzz"));

    const double nominal = context.config ? context.config->FNom : 0.0;
    const auto& times = event.timeAxis;
    for (int ch = 0; ch < 8; ++ch) {
        if (!drawn[std::size_t(ch)] || !holdsSamples(event, ch))
            continue;
        const auto& samples = event.waves[std::size_t(ch)].samples;
        // Samples without a time of their own are left out.
        const std::size_t count = std::min(samples.size(), times.size());
        const QColor color =
            platform::colorFromBgr(context.colorTriple(kWaveEventPage, kFirstColorSlot + ch)[0]);
        if (ch < 4) {
            // Samples alternate between the two edges of the band: of five samples, 0, 2 and 4
            // form the even line, 1 and 3 the odd one.
            std::vector<double> evenX, evenY, oddX, oddY;
            evenX.reserve(count / 2 + 1);
            evenY.reserve(count / 2 + 1);
            oddX.reserve(count / 2);
            oddY.reserve(count / 2);
            for (std::size_t k = 0; k < count; ++k) {
                (k % 2 == 0 ? evenX : oddX).push_back(times[k]);
                (k % 2 == 0 ? evenY : oddY).push_back(samples[k]);
            }
            // Just the even line carries the channel's name, so the pair makes one legend entry.
            // The reference odd is still used after the second addSeries, so the chart must keep
            // its series at fixed addresses.
            platform::ChartSeries& odd = addLine(chart, color, platform::ChartAxisId::Left);
            odd.setTitle(QStringLiteral("NoName"));
            odd.setShowInLegend(false);
            odd.setData(std::move(oddX), std::move(oddY));
            platform::ChartSeries& even = addLine(chart, color, platform::ChartAxisId::Left);
            even.setTitle(eventChannelName(context.config, ch));
            even.setData(std::move(evenX), std::move(evenY));
            // The fill belongs to its two lines and goes with them at the next build.
            chart.addBand(even, odd, color);
        } else {
            std::vector<double> x(times.begin(), times.begin() + std::ptrdiff_t(count));
            std::vector<double> y(samples.begin(), samples.begin() + std::ptrdiff_t(count));
            platform::ChartSeries& line = addLine(chart, color, platform::ChartAxisId::Right);
            line.setTitle(eventChannelName(context.config, ch));
            line.setLineWidth(2);
            line.setData(std::move(x), std::move(y));
        }
    }

    std::size_t first = 0;
    std::size_t last = times.empty() ? 0 : times.size() - 1;
    // A capture of fewer than five samples has no fifth to move over: it is shown whole, as at
    // 400 Hz, under a bar that stays still.
    if (std::lround(nominal) != 400 && fifth > 0) {
        // With 1000 samples the fifth is 200: the window runs from sample 400 to 600, and the bar
        // gets maximum 1000, page 200 and position 400.
        first = fifth * 2;
        last = fifth * 3;
        // The thumb stands over the samples shown.
        view.scroll = { true, int(n), int(fifth), int(first) };
    } else {
        view.scroll = { true, 0, 0, 0 };
    }
    // When the times are missing, too short or not ascending, the axis is given no range here.
    if (first < times.size() && last < times.size() && times[first] < times[last])
        bottom.setMinMax(times[first], times[last]);
    if (const auto step = labelStep(nominal, n))
        bottom.setIncrement(*step);

    chart.setTitleFontSize(7);
    chart.setTitle(context.text("CadenaWaveEventNum") + number + QStringLiteral(" --- ") +
        captureTime(event.time, context.text("CadenaMsec"), context.regional()));
    if (context.panel)
        applyVerticalScale(chart, *context.panel, 0);
    return view;
}

std::optional<std::pair<double, double>> waveEventScrollRange(
    const EventoVelka& event, int position, int pageSize)
{
    if (position < 0 || pageSize <= 0)
        return std::nullopt;
    std::size_t from = std::size_t(position);
    std::size_t to = from + std::size_t(pageSize);
    // With a page of 200, position 799 still ends at sample 999. Position 800 would end at 1000,
    // so from there on the window is pinned to 799..999.
    if (to >= 5 * std::size_t(pageSize)) {
        from = 4 * std::size_t(pageSize) - 1;
        to = 5 * std::size_t(pageSize) - 1;
    }
    const auto& times = event.timeAxis;
    if (to >= times.size())
        return std::nullopt;
    const double t0 = times[from];
    const double t1 = times[to];
    // A time of 0 counts as missing, and falling times would turn the axis round.
    if (t0 == 0 || t1 == 0 || t1 < t0)
        return std::nullopt;
    return std::pair { t0, t1 };
}

} // namespace charts
