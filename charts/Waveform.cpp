/*
 * Draws a span of a waveform log as one line per channel, with the record's index as X. Record 0
 * steers the whole build: its mask decides which channels exist, its first values decide whether
 * averages or maxima are plotted, and its time becomes the title. The records inside the window
 * then supply the points, and valueIndex finds the channel's entry in each of them.
 */
#include "charts/Waveform.h"

#include "charts/BuilderFrame.h"
#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/MedidaRecords.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <bit>

namespace charts {

namespace {

constexpr int kWaveformPage = LogPage::Waveform;
constexpr int kWaveformFirstColorSlot = 209;

// Record 0 of any kind; its value sets only when it has the measurement layout.
const Medida* firstMeasurement(const qz::vector& records)
{
    // The kind is tested before the cast, which is valid only for the Medida layout.
    if (records.IsEmpty() || LayoutOf(records.Item(0).kindTag) != RecordLayout::Medida)
        return nullptr;
    return static_cast<const Medida*>(records.Get(0));
}

// The entry of channel ch: its position among the channels present, unless the record holds
// more entries than channels: such sets are indexed by the channel itself (the average sets
// of older logs, a delta recording's currents that skip one entry).
int valueIndex(const Medida& m, int ch)
{
    // With channels 0, 1 and 4 present, channel 4 is entry 2 of three maxima, but entry 4 when
    // there are eight.
    const auto present = std::size_t(std::popcount(unsigned(m.channelMask)));
    return m.maxValues.size() > present ? ch : ChannelSlot(ch, m.channelMask);
}

} // namespace

bool waveformAverageMode(const qz::vector& records)
{
    const Medida* m = firstMeasurement(records);
    return m && m->minValues.size() > 0 && m->maxValues.size() > 0 && m->minValues[0] == 0.0f &&
        m->maxValues[0] == 0.0f;
}

void GraficarWaveform(platform::Chart& chart, const BuilderContext& context,
    const std::array<bool, 8>& drawn, int first, int end)
{
    startBuild(chart, true, context.legendVisible);
    // An empty or missing log ends here with the chart just started; the code below relies on
    // record 0 existing.
    if (!context.records || context.records->IsEmpty() || !context.config)
        return;
    const qz::vector& records = *context.records;
    const bool average = waveformAverageMode(records);

    showVoltsAmpsAxes(chart, *context.texts);
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setVisible(true);
    bottom.setDateTimeFormat(QString());
    bottom.setIncrement(1);
    bottom.setAutomatic(true);

    const int count = int(records.Count());
    // A zoom can hand over a window partly outside the log.
    const int from = std::clamp(first, 0, count);
    // Using from as the lower limit keeps the length from going negative: in a log of 1000
    // records, 1200 to 1500 becomes 1000 to 1000 and yields no points.
    const int to = std::clamp(end, from, count);
    const unsigned char firstMask = records.Item(0).channelMask;
    for (int ch = 0; ch < 8; ++ch) {
        if (!TestChannelBit(unsigned(ch), firstMask) || !drawn[std::size_t(ch)])
            continue;
        std::vector<double> x;
        std::vector<double> y;
        x.reserve(std::size_t(to - from));
        y.reserve(std::size_t(to - from));
        for (int i = from; i < to; ++i) {
            const ItemInfo& item = records.Item(std::uint32_t(i));
            // The tag is checked before the cast. A skipped record leaves its index unused, so
            // later points keep their place in the log.
            if (item.kindTag != Waveform::KindTag)
                continue;
            const auto* m = static_cast<const Medida*>(records.Get(std::uint32_t(i)));
            const int slot = valueIndex(*m, ch);
            const auto& values = average ? m->avgValues : m->maxValues;
            // A record that lacks one of record 0's channels, or whose chosen set is too short,
            // contributes no point.
            if (slot < 0 || std::size_t(slot) >= values.size())
                continue;
            x.push_back(i);
            y.push_back(values[std::size_t(slot)]);
        }
        platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
        s.setColor(platform::colorFromBgr(
            context.colorTriple(kWaveformPage, kWaveformFirstColorSlot + ch)[0]));
        s.setTitle(QString::fromStdString(ChannelLegend(*context.config, ch)));
        s.setRole({ platform::SeriesValues::Samples, Waveform::KindTag });
        if (ch >= 4) {
            s.setVerticalAxis(platform::ChartAxisId::Right);
            s.setLineWidth(2);
        }
        s.setData(std::move(x), std::move(y));
    }
    chart.setTitle(
        captureTime(records.Get(0)->time, context.text("CadenaMsec"), context.regional()));
    if (context.panel)
        applyVerticalScale(chart, *context.panel, 0);
}

} // namespace charts
