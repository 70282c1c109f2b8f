#include "charts/Harmonics.h"

#include "charts/BuilderFrame.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/HarmonicStatistics.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace charts {

namespace {

using platform::ChartAxisId;
using platform::ChartSeries;

// Half a position of room left and right of the outer bars, whatever the chart last drew.
constexpr double kSpectrumMargin = 0.6;
constexpr int kSpectrumBarWidthPercent = 40;

enum : std::uint8_t {
    kTHD = THD::KindTag,
    kTHD_GF = THD_GF::KindTag,
    kTHD_GR = THD_GR::KindTag,
    kTHD_SF = THD_SF::KindTag,
    kTHD_SR = THD_SR::KindTag,
    kTDD = TDD::KindTag,
    kKFactorA = KFactorA::KindTag,
    kVHarm = VHarm::KindTag,
    kAHarm = AHarm::KindTag,
    kInterVHarm = InterVHarm::KindTag,
    kInterAHarm = InterAHarm::KindTag,
    kWHarm = WHarm::KindTag,
    kTHDW = THDW::KindTag,
    kTHDW_GF = THDW_GF::KindTag,
    kTHDW_GR = THDW_GR::KindTag,
    kKFactorW = KFactorW::KindTag,
    kInterruption = Interrupcion::KindTag,
    kNoMeasurement = SinMedidas::KindTag,
};
constexpr std::uint8_t kTHDKinds[] = { kTHD, kTHD_GF, kTHD_GR, kTHD_SF, kTHD_SR };

template<std::size_t N> bool& checkedAt(std::array<OptionState, N>& o, int i)
{
    return o[std::size_t(i)].checked;
}

template<std::size_t N> void disable(std::array<OptionState, N>& o, int i)
{
    o[std::size_t(i)].checked = false;
    o[std::size_t(i)].enabled = false;
}

// Order n's box: its own for 0-11, "Rest" above.
int orderBox(int firstOrderBox, int order)
{
    return firstOrderBox + (order <= 11 ? order : 12);
}

struct OrderSelection {
    std::array<bool, kHarmonicOrders> selected {};
    bool any = false;
    bool anyAvailable = false;
};

template<std::size_t N>
OrderSelection readSelection(const std::array<OptionState, N>& o, int firstOrderBox, int orders)
{
    OrderSelection s;
    for (int n = 0; n < orders && n < kHarmonicOrders; ++n) {
        const OptionState& box = o[std::size_t(orderBox(firstOrderBox, n))];
        s.selected[std::size_t(n)] = box.checked;
        s.any = s.any || box.checked;
        s.anyAvailable = s.anyAvailable || box.enabled;
    }
    return s;
}

// The default choice when no order is chosen: order 3, else THD, else K-factor.
void chooseDefaultHarmonics(HarmonicsOptions& o, const HarmonicsData& d, const OrderSelection& s)
{
    if (s.any)
        return;
    if (s.anyAvailable) {
        if (!checkedAt(o, ArmTHD) && !checkedAt(o, CheckKFactorA) && !checkedAt(o, CheckInterarm) &&
            !checkedAt(o, ArmTDD))
            checkedAt(o, Arm0 + 3) = true;
    } else if (d.thd()) {
        checkedAt(o, ArmTHD) = true;
    } else if (d.kFactor) {
        checkedAt(o, CheckKFactorA) = true;
    }
}

void chooseDefaultPower(PowerHarmOptions& o, const PowerHarmData& d, const OrderSelection& s)
{
    if (s.any)
        return;
    if (s.anyAvailable) {
        if (!checkedAt(o, ArmWTHD) && !checkedAt(o, CheckKFactorW))
            checkedAt(o, ArmW0 + 3) = true;
    } else if (d.thd()) {
        checkedAt(o, ArmWTHD) = true;
    } else if (d.kFactor) {
        checkedAt(o, CheckKFactorW) = true;
    }
}

std::vector<const Medida*> medidaOf(CacheManager& cache, std::initializer_list<std::uint8_t> tags)
{
    std::vector<const Medida*> all;
    for (std::uint8_t tag : tags)
        for (const Medida& r : cache.GetMedida(tag))
            all.push_back(&r);
    return all;
}

// TDD records stay out of the window cache: they are taken from the record list by index.
std::vector<const Medida*> tddRecords(const BuilderContext& context, double start, double end)
{
    std::vector<const Medida*> found;
    const qz::vector* records = context.records;
    if (!records || records->IsEmpty() || records->CountOfKind(kTDD) == 0)
        return found;
    const int last = records->LastIndexUntil(end);
    for (int i = std::max(0, records->FirstIndexFrom(start)); i >= 0 && i <= last; ++i)
        if (records->Item(std::uint32_t(i)).kindTag == kTDD)
            found.push_back(static_cast<const Medida*>(records->Get(std::uint32_t(i))));
    return found;
}

// One spectrum position: its place, its label and what it shows.
struct SpectrumPosition {
    double x;
    QString label;
    const WindowStatistic* values;
};

// The bars of the averages and the markers of the extremes; no series when nothing was seen.
void drawSpectrum(platform::Chart& chart, const BuilderContext& context, int page, int channel,
    std::vector<SpectrumPosition> positions, bool anyValue)
{
    // Bars keep their points sorted by position; the markers and labels follow the same order.
    std::sort(positions.begin(), positions.end(),
        [](const SpectrumPosition& a, const SpectrumPosition& b) { return a.x < b.x; });
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setTitle(QString());
    bottom.setDateTimeFormat(QString());
    if (anyValue) {
        const SeriesFlags& flags = context.pageSeries[std::size_t(page)];
        ChartSeries& avg = chart.addSeries(platform::SeriesKind::Bars);
        avg.setTitle(context.text("CadenaAvg"));
        avg.setBarWidthPercent(kSpectrumBarWidthPercent);
        avg.setColor(platform::colorFromBgr(channel > 3 ? color::Red : color::Blue));
        avg.setActive(flags.avg);
        ChartSeries& min = chart.addSeries(platform::SeriesKind::Points);
        min.setTitle(context.text("CadenaMin"));
        min.setPointer(platform::PointerStyle::DownTriangle);
        min.setColor(platform::colorFromBgr(color::Green));
        min.setActive(flags.min);
        ChartSeries& max = chart.addSeries(platform::SeriesKind::Points);
        max.setTitle(context.text("CadenaMax"));
        max.setPointer(platform::PointerStyle::Triangle);
        max.setColor(platform::colorFromBgr(color::Red));
        max.setActive(flags.max);
        std::vector<std::pair<double, QString>> labels;
        double first = 0.0, last = 0.0;
        for (const SpectrumPosition& p : positions) {
            avg.addPoint(p.x, p.values->mean(), p.label);
            min.addPoint(p.x, p.values->shownMinimum(), p.label);
            max.addPoint(p.x, p.values->shownMaximum(), p.label);
            labels.emplace_back(p.x, p.label);
            first = labels.size() == 1 ? p.x : std::min(first, p.x);
            last = labels.size() == 1 ? p.x : std::max(last, p.x);
        }
        bottom.setTextLabels(std::move(labels));
        bottom.setMinMax(first - kSpectrumMargin, last + kSpectrumMargin);
    } else {
        bottom.setTextLabels({});
    }
    if (context.panel)
        applyVerticalScale(chart, *context.panel, channel);
    chart.cursor().setActive(context.cursorsOn);
}

// A stair line of one quantity over the window.
struct TimeLine {
    QString title;
    std::int32_t color;
    int width;
    std::vector<double> x, y;

    void add(double time, double value)
    {
        x.push_back(time);
        y.push_back(value);
    }
};

TimeLine orderLine(const BuilderContext& context, int order, std::int32_t firstOrderColor)
{
    const OrderLook look = orderLook(order, firstOrderColor);
    return { context.text("CadenaOrder") + QString::number(order), look.color, look.width, {}, {} };
}

// The lines in their order, the helper series the cursor skips, the time axis and the scale.
void drawTimeLines(platform::Chart& chart, const BuilderContext& context, int channel,
    std::vector<TimeLine>& lines, const QString& helperTitle, double start, double end)
{
    chart.bottomAxis().setTextLabels({});
    chart.bottomAxis().setTitle(QString());
    for (TimeLine& line : lines) {
        ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
        s.setTitle(line.title);
        s.setColor(platform::colorFromBgr(line.color));
        s.setLineWidth(line.width);
        s.setStairs(platform::StairStyle::InvertedStairs);
        s.setData(std::move(line.x), std::move(line.y));
    }
    ChartSeries& helper = chart.addSeries(platform::SeriesKind::Points);
    helper.setTitle(helperTitle);
    helper.setShowInLegend(false);
    const double logSpan = context.records && !context.records->IsEmpty()
        ? context.records->LastTime() - context.records->FirstTime()
        : 0.0;
    AjustarEjeTiempo(chart, start, end, logSpan);
    if (context.panel)
        applyVerticalScale(chart, *context.panel, channel);
    chart.cursor().setActive(context.cursorsOn);
}

bool inWindow(const Base& r, double start, double end)
{
    return r.time >= start && r.time <= end;
}

// The channel of phase `channel` (0-3) in a power-harmonic record: its own bit, or bit
// channel + 4 where the instrument keeps the phase's power there.
int powerChannelOf(const Medida& r, int channel)
{
    return channel < 4 && !TestChannelBit(unsigned(channel), r.channelMask) &&
            TestChannelBit(unsigned(channel + 4), r.channelMask)
        ? channel + 4
        : channel;
}

template<class Records>
void addPowerValues(WindowStatistic& statistic, const Records& records, int channel, double start,
    double end, Extremes extremes = Extremes::OfAverages)
{
    for (const auto& item : records) {
        const Medida& r = recordOf(item);
        addChannelValue(statistic, r, powerChannelOf(r, channel), start, end, extremes);
    }
}

// Appends the average at `channel`'s slot of every record of the window that holds it; of
// power-harmonic records, at the slot of the phase's channel.
template<class Records>
void addChannelPoints(TimeLine& line, const Records& records, int channel, double start, double end,
    bool power = false)
{
    for (const auto& item : records) {
        const Medida& r = recordOf(item);
        const int c = power ? powerChannelOf(r, channel) : channel;
        if (!inWindow(r, start, end) || !TestChannelBit(unsigned(c), r.channelMask))
            continue;
        const int slot = ChannelSlot(c, r.channelMask);
        if (slot >= 0 && std::size_t(slot) < r.avgValues.size())
            line.add(r.time, r.avgValues[std::size_t(slot)]);
    }
}

enum class HarmonicValueOf { Magnitude, Phase };

// Adds each record's orders to the lines of the selected orders (lineOfOrder[n] >= 0).
void addOrderPoints(std::vector<TimeLine>& lines,
    const std::array<int, kHarmonicOrders>& lineOfOrder, std::span<const VHarm> records,
    int channel, int orderLimit, HarmonicValueOf value, double start, double end,
    int firstOrder = 0)
{
    // Dozens of lines of thousands of points: growing each one step by step dominated a build.
    const auto held = std::size_t(std::count_if(
        records.begin(), records.end(), [&](const VHarm& r) { return inWindow(r, start, end); }));
    for (const int line : lineOfOrder)
        if (line >= 0) {
            TimeLine& l = lines[std::size_t(line)];
            l.x.reserve(l.x.size() + held);
            l.y.reserve(l.y.size() + held);
        }
    for (const VHarm& r : records) {
        if (!inWindow(r, start, end))
            continue;
        const auto& held = r.orders[std::size_t(channel)];
        const int n = std::min({ int(held.size()), orderLimit, kHarmonicOrders });
        for (int i = firstOrder; i < n; ++i) {
            const int line = lineOfOrder[std::size_t(i)];
            if (line < 0)
                continue;
            const HarmonicValue& v = held[std::size_t(i)].average;
            lines[std::size_t(line)].add(
                r.time, value == HarmonicValueOf::Magnitude ? v.magnitude : v.phase);
        }
    }
}

// Order lines for the selection, their indexes by order.
std::array<int, kHarmonicOrders> addOrderLines(std::vector<TimeLine>& lines,
    const BuilderContext& context, const OrderSelection& s, std::int32_t firstOrderColor)
{
    std::array<int, kHarmonicOrders> index;
    index.fill(-1);
    for (int n = 0; n < kHarmonicOrders; ++n)
        if (s.selected[std::size_t(n)]) {
            index[std::size_t(n)] = int(lines.size());
            lines.push_back(orderLine(context, n, firstOrderColor));
        }
    return index;
}

QString modeText(const BuilderContext& context, std::int32_t mode, bool power)
{
    if (mode == 0)
        return context.text("CadenaPorcentajeH1");
    if (mode == 1 || power)
        return context.text("CadenaPorcentajeRMS");
    return context.text("CadenaRMS");
}

QString channelName(const Configuration& config, const BuilderTexts& texts, int chart, bool delta)
{
    return phaseName(
        texts, delta ? PhaseList::DeltaVoltages : PhaseList::Voltages, config.NomFa, chart);
}

Instrument instrumentOf(const BuilderContext& context)
{
    return context.config ? context.config->instrumentType : Instrument::Unknown;
}

} // namespace

HarmonicsOptions initialHarmonicsOptions()
{
    HarmonicsOptions o {};
    for (int i : { int(ArmHistogram), int(ArmTHD), Arm0 + 3, Arm0 + 5, Arm0 + 7 })
        checkedAt(o, i) = true;
    o[ArmPhaseAngle] = { false, false, false };
    return o;
}

PowerHarmOptions initialPowerHarmOptions()
{
    PowerHarmOptions o {};
    for (int i : { int(ArmWHistogram), int(ArmWTHD), ArmW0 + 3, ArmW0 + 5, ArmW0 + 7 })
        checkedAt(o, i) = true;
    return o;
}

void applyHarmonicsRules(HarmonicsOptions& o, const HarmonicsData& d, Instrument instrument)
{
    const bool phaseView = checkedAt(o, ArmPhaseAngle);
    if (!d.harmonics() && !d.thd() && !d.spectrum && !d.phaseSpectrum && d.interV && d.interA &&
        d.kFactor)
        checkedAt(o, CheckInterarm) = true;
    if (checkedAt(o, CheckInterarm)) {
        disable(o, ArmTHD);
        disable(o, ArmTDD);
    } else {
        o[ArmTHD].enabled = d.thd();
        o[Arm0].enabled = true;
    }
    if (d.harmonics() && phaseView) {
        disable(o, ArmTHD);
        disable(o, CheckKFactorA);
    }
    if (!d.thd() && instrument != Instrument::Recorder6250) {
        disable(o, ArmTHD);
        disable(o, ArmTDD);
    }
    if (!d.interV && !d.interA)
        disable(o, CheckInterarm);
    if (phaseView)
        disable(o, Arm0);
    else
        o[Arm0].enabled = true;
    if (instrument == Instrument::Recorder6250) {
        disable(o, Arm0);
        disable(o, Arm0 + 1);
    }
    if (instrument == Instrument::Logger6280)
        disable(o, Arm0);
    if (!d.orders())
        for (int i = Arm0; i <= ArmRest; ++i)
            disable(o, i);
    o[CheckKFactorA].enabled =
        d.kFactor && (checkedAt(o, ArmHistogram) || checkedAt(o, ArmTimeEvol));
}

void applyPowerHarmRules(PowerHarmOptions& o, const PowerHarmData& d)
{
    const bool phaseView = checkedAt(o, ArmWPhaseAngle);
    if (!d.thd() || phaseView)
        disable(o, ArmWTHD);
    else
        o[ArmWTHD] = { true, true, true };
    if (!d.wharm && !d.spectra)
        for (int i = ArmW0; i <= ArmWRest; ++i)
            disable(o, i);
    if (!d.kFactor || phaseView)
        disable(o, CheckKFactorW);
    else
        o[CheckKFactorW].enabled = true;
    if (phaseView)
        disable(o, ArmW0);
    else if (d.wharm || d.spectra)
        o[ArmW0].enabled = true;
}

QString harmonicsAxisTitle(const Configuration& config, const BuilderTexts& texts, int chart)
{
    BuilderContext context;
    context.texts = &texts;
    const bool delta = NamesDeltaVoltages(config.Topol) && chart < 4 &&
        config.instrumentType != Instrument::ClampMeter582;
    return modeText(context, config.Armon, false) + QLatin1Char(' ') +
        channelName(config, texts, chart, delta) +
        (chart < 4 ? QStringLiteral(" (V)") : QStringLiteral(" (A)"));
}

QString powerHarmAxisTitle(const Configuration& config, const BuilderTexts& texts, int chart)
{
    BuilderContext context;
    context.texts = &texts;
    const bool delta = NamesDeltaVoltages(config.Topol) && chart < 4;
    return channelName(config, texts, chart, delta) + QLatin1Char(' ') +
        modeText(context, config.Armon, true) + QStringLiteral(" (W)");
}

QString phaseAngleAxisTitle(
    const Configuration& config, const BuilderTexts& texts, int chart, bool power)
{
    const bool delta = NamesDeltaVoltages(config.Topol) && chart < 4;
    const QString group =
        power ? QString() : (chart < 4 ? QStringLiteral(" - V") : QStringLiteral(" - A"));
    return channelName(config, texts, chart, delta) + group + QStringLiteral(" (\u00BA)");
}

void GraficarNuevosArmonicos(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend)
{
    chart.clearSeries();
    applyHarmonicsRules(options, data, instrumentOf(context));
    if (checkedAt(options, ArmHistogram))
        GraficarArmHistogram(chart, context, options, data, channel, start, end);
    else if (checkedAt(options, ArmTimeEvol))
        GraficarArmTimeEvol(chart, context, options, data, channel, start, end, legend);
    else
        GraficarArmPhaseAngle(chart, context, options, data, channel, start, end, legend);
}

void GraficarArmHistogram(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end)
{
    if (!context.panel || !context.config || channel < 0 || channel >= kChartsPerPanel ||
        !context.panel->Creado[channel])
        return;
    chart.clearSeries();
    chart.leftAxis().setTitle(harmonicsAxisTitle(*context.config, *context.texts, channel));
    chart.legend().setVisible(false);
    const Instrument instrument = instrumentOf(context);
    chooseDefaultHarmonics(
        options, data, readSelection(options, Arm0, harmonicOrderCount(instrument)));

    WindowStatistic thd, tdd, kFactor;
    OrderStatistics orders {};
    const bool current = channel > 3;
    if (context.cache) {
        CacheManager& cache = *context.cache;
        for (std::uint8_t tag : kTHDKinds)
            addChannelValues(thd, cache.GetMedida(tag), channel, start, end);
        if (current) {
            addChannelValues(kFactor, cache.GetMedida(kKFactorA), channel, start, end);
            addChannelValues(tdd, tddRecords(context, start, end), channel, start, end);
        }
        const bool inter = checkedAt(options, CheckInterarm);
        const std::uint8_t tag =
            current ? (inter ? kInterAHarm : kAHarm) : (inter ? kInterVHarm : kVHarm);
        addHarmonicOrders(
            orders, cache.GetVHarm(tag), channel % 4, recordOrderLimit(instrument), start, end);
    }
    bool anyValue = thd.count || tdd.count || kFactor.count;
    for (const WindowStatistic& o : orders)
        anyValue = anyValue || o.count;

    std::vector<SpectrumPosition> positions;
    const int orderPositions = recordOrderLimit(instrument);
    if (checkedAt(options, ArmRest))
        for (int n = orderPositions - 1; n >= 12; --n)
            positions.push_back({ double(n + 3), QString::number(n), &orders[std::size_t(n)] });
    if (checkedAt(options, CheckKFactorA))
        positions.push_back({ 0.0, context.text("CadenaKFactorA"), &kFactor });
    if (checkedAt(options, ArmTDD))
        positions.push_back({ 1.0, QStringLiteral("TDD"), &tdd });
    if (checkedAt(options, ArmTHD))
        positions.push_back({ 2.0, QStringLiteral("THD"), &thd });
    for (int n = 0; n <= 11; ++n)
        if (checkedAt(options, Arm0 + n))
            positions.push_back({ double(n + 3), QString::number(n), &orders[std::size_t(n)] });
    drawSpectrum(chart, context, LogPage::NuevosArmonicos, channel, positions, anyValue);
}

void GraficarArmTimeEvol(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend)
{
    if (!context.config || channel < 0 || channel >= kChartsPerPanel)
        return;
    if (!data.harmonics() && !data.thd() && !data.interV && !data.interA && !data.kFactor &&
        !data.phaseSpectrum && !data.tdd)
        return;
    startBuild(chart, legend, context.legendVisible);
    chart.leftAxis().setTitle(harmonicsAxisTitle(*context.config, *context.texts, channel));
    const Instrument instrument = instrumentOf(context);
    const int orderCount = harmonicOrderCount(instrument);
    // The order lines follow the boxes as they were: a default order shows from the next build.
    const OrderSelection selection = readSelection(options, Arm0, orderCount);
    chooseDefaultHarmonics(options, data, selection);

    const bool current = channel > 3;
    std::vector<TimeLine> lines;
    const int thdLine =
        checkedAt(options, ArmTHD) && (current ? data.thdA : data.thdV) ? int(lines.size()) : -1;
    if (thdLine >= 0)
        lines.push_back({ QStringLiteral("THD %"), color::Black, 2, {}, {} });
    const int tddLine = checkedAt(options, ArmTDD) ? int(lines.size()) : -1;
    if (tddLine >= 0)
        lines.push_back({ QStringLiteral("TDD %"), color::Black, 2, {}, {} });
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Red);
    const int kLine = checkedAt(options, CheckKFactorA) ? int(lines.size()) : -1;
    if (kLine >= 0)
        lines.push_back({ context.text("CadenaKFactorA"), color::Lime, 1, {}, {} });

    if (context.cache) {
        CacheManager& cache = *context.cache;
        if (thdLine >= 0)
            addChannelPoints(lines[std::size_t(thdLine)],
                medidaOf(cache, { kTHD, kTHD_GF, kTHD_GR, kTHD_SF, kTHD_SR }), channel, start, end);
        if (tddLine >= 0 && current)
            addChannelPoints(
                lines[std::size_t(tddLine)], tddRecords(context, start, end), channel, start, end);
        if (kLine >= 0 && current)
            addChannelPoints(
                lines[std::size_t(kLine)], cache.GetMedida(kKFactorA), channel, start, end);
        const bool inter = checkedAt(options, CheckInterarm);
        const std::uint8_t tag =
            current ? (inter ? kInterAHarm : kAHarm) : (inter ? kInterVHarm : kVHarm);
        addOrderPoints(lines, lineOfOrder, cache.GetVHarm(tag), channel % 4,
            std::min(orderCount, recordOrderLimit(instrument)), HarmonicValueOf::Magnitude, start,
            end);
    }
    // Each line holds its points in time order whatever order the kinds were gathered in.
    for (TimeLine& line : lines)
        if (!std::is_sorted(line.x.begin(), line.x.end())) {
            std::vector<std::size_t> order(line.x.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                [&](std::size_t a, std::size_t b) { return line.x[a] < line.x[b]; });
            std::vector<double> x, y;
            for (std::size_t i : order) {
                x.push_back(line.x[i]);
                y.push_back(line.y[i]);
            }
            line.x = std::move(x);
            line.y = std::move(y);
        }
    drawTimeLines(chart, context, channel, lines, QStringLiteral("auxTimeEvol"), start, end);

    if (instrument == Instrument::Recorder6250 && context.cache) {
        std::vector<const Interrupcion*> marks =
            FiltrarInterrupciones(context.cache->GetInterrupcion(kInterruption), 0);
        const std::vector<const Interrupcion*> gaps =
            FiltrarInterrupciones(context.cache->GetInterrupcion(kNoMeasurement), 0);
        marks.insert(marks.end(), gaps.begin(), gaps.end());
        MarcarInterrupciones(chart, marks, InterruptionMode::LeftToRight);
    }
}

void GraficarArmPhaseAngle(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend)
{
    if (!context.config || channel < 0 || channel >= kChartsPerPanel)
        return;
    if (!data.harmonics() && !data.thd() && !data.phaseSpectrum)
        return;
    startBuild(chart, legend, context.legendVisible);
    chart.leftAxis().setTitle(phaseAngleAxisTitle(*context.config, *context.texts, channel, false));
    const OrderSelection selection = readSelection(options, Arm0, kHarmonicOrders);
    if (!selection.any && selection.anyAvailable)
        checkedAt(options, Arm0 + 3) = true;
    std::vector<TimeLine> lines;
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Red);
    if (context.cache) {
        const bool current = channel > 3;
        addOrderPoints(lines, lineOfOrder, context.cache->GetVHarm(current ? kAHarm : kVHarm),
            channel % 4, recordOrderLimit(instrumentOf(context)), HarmonicValueOf::Phase, start,
            end);
    }
    drawTimeLines(chart, context, channel, lines, QStringLiteral("auxPhaseAngle"), start, end);
}

void GraficarPowerHarm(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end,
    bool legend)
{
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
        addPowerValues(thd, cache.GetMedida(kTHDW), channel, start, end, extremes);
        if (data.thdwGF)
            addPowerValues(thd, cache.GetMedida(kTHDW_GF), channel, start, end);
        if (data.thdwGR)
            addPowerValues(thd, cache.GetMedida(kTHDW_GR), channel, start, end);
        addPowerValues(kFactor, cache.GetMedida(kKFactorW), channel, start, end);
        if (data.wharm) {
            const std::span<const VHarm> records = cache.GetVHarm(kWHarm);
            addHarmonicOrders(orders, records, channel, kHarmonicOrders, start, end, extremes);
            for (const VHarm& r : records)
                if (inWindow(r, start, end))
                    orderCount =
                        std::min(int(r.orders[std::size_t(channel)].size()), kHarmonicOrders);
        }
    }
    bool anyValue = thd.count || kFactor.count;
    for (const WindowStatistic& o : orders)
        anyValue = anyValue || o.count;

    std::vector<SpectrumPosition> positions;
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
    const OrderSelection selection = readSelection(options, ArmW0, kHarmonicOrders);

    std::vector<TimeLine> lines;
    const int thdLine = checkedAt(options, ArmWTHD) ? 0 : -1;
    if (thdLine >= 0)
        lines.push_back({ context.text("CadenaTHD"), color::Black, 2, {}, {} });
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Red);
    const int kLine = checkedAt(options, CheckKFactorW) ? int(lines.size()) : -1;
    if (kLine >= 0)
        lines.push_back({ context.text("CadenaKFactorW"), color::Lime, 1, {}, {} });
    if (context.cache) {
        CacheManager& cache = *context.cache;
        if (thdLine >= 0) {
            std::vector<const Medida*> thd = medidaOf(cache, { kTHDW });
            for (auto [present, tag] :
                { std::pair { data.thdwGF, kTHDW_GF }, std::pair { data.thdwGR, kTHDW_GR } })
                if (present)
                    for (const Medida& r : cache.GetMedida(tag))
                        thd.push_back(&r);
            std::stable_sort(thd.begin(), thd.end(),
                [](const Medida* a, const Medida* b) { return a->time < b->time; });
            addChannelPoints(lines[std::size_t(thdLine)], thd, channel, start, end, true);
        }
        if (kLine >= 0)
            addChannelPoints(
                lines[std::size_t(kLine)], cache.GetMedida(kKFactorW), channel, start, end, true);
        addOrderPoints(lines, lineOfOrder, cache.GetVHarm(kWHarm), channel, kHarmonicOrders,
            HarmonicValueOf::Magnitude, start, end);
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
    if (!selection.any && selection.anyAvailable) {
        checkedAt(options, ArmW0 + 1) = true;
        selection.selected[1] = true;
    }
    std::vector<TimeLine> lines;
    const auto lineOfOrder = addOrderLines(lines, context, selection, color::Green);
    if (context.cache)
        addOrderPoints(lines, lineOfOrder, context.cache->GetVHarm(kWHarm), channel,
            kHarmonicOrders, HarmonicValueOf::Phase, start, end, 1);
    drawTimeLines(chart, context, channel, lines, QStringLiteral("auxFaseW"), start, end);
}

} // namespace charts
