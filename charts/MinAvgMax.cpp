/*
 * Turns measurement records into matching columns of time, maximum, average and minimum, and adds
 * them to a chart as stair series. The Extraer functions cut one channel or all eight from a
 * window of records through ChannelCut, while the columnsOf functions copy a plain span. A
 * StairColumns keeps its values either in its vectors or in ready-made chart columns, and readers
 * here try the column first. endAtGaps puts breaks into a stair and must run before the columns
 * are handed to a series. The Anyadir functions make that last step, with title, colour, role and
 * lead time.
 */
#include "charts/MinAvgMax.h"

#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/KindFacts.h"
#include "model/Medida.h"
#include "model/Pst.h"
#include "model/UnbalanceVn.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {

// A slot inside the eight value positions, or -1.
int validSlot(int slot)
{
    return slot >= 0 && slot < 8 ? slot : -1;
}

// The role stored here is what the max/min marks later read to decide which extremes a series
// gets.
platform::ChartSeries& addStairs(platform::Chart& chart, platform::ChartAxisId axis,
    const QString& title, std::int32_t color, bool active, platform::SeriesRole role)
{
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
    s.setVerticalAxis(axis);
    s.setTitle(title);
    s.setRole(role);
    s.setColor(platform::colorFromBgr(color));
    s.setActive(active);
    s.setStairs(platform::StairStyle::InvertedStairs);
    return s;
}

} // namespace

void StairColumns::reserve(std::size_t n)
{
    time.reserve(n);
    max.reserve(n);
    avg.reserve(n);
    min.reserve(n);
}

// The four vectors stay equally long, so one index means the same record in all of them.
void StairColumns::push(double t, double maxValue, double avgValue, double minValue)
{
    time.push_back(t);
    max.push_back(maxValue);
    avg.push_back(avgValue);
    min.push_back(minValue);
}

// Turns the times at which values end into pairs of a position and a stop time, the break going
// before that position. With points at 10, 20 and 30 and an end at 25 the result is position 2
// with stop 25. Both inputs must be in ascending order.
std::vector<std::pair<std::size_t, double>> stairBreaks(
    std::span<const double> times, std::span<const double> ends)
{
    std::vector<std::pair<std::size_t, double>> breaks;
    for (const double e : ends) {
        // Finds the first point later than the end; the binary search is why the times must be
        // sorted.
        const auto next = std::partition_point(
            times.begin(), times.end(), [e](double t) { return TimeAtOrBefore(t, e); });
        // Of several ends between the same two points only the first counts: after 22, an end at
        // 25 finds position 2 already taken and is dropped.
        const auto at = std::size_t(next - times.begin());
        // Nothing is held before the first point, nor twice between two.
        if (at == 0 || (!breaks.empty() && breaks.back().first == at))
            continue;
        double stop = e;
        // An end on the very millisecond of the last point is moved one millisecond on, so that
        // the point keeps a time of its own before the break. If the next point is already there
        // by then, no gap is left to show and the end is dropped.
        if (SameMillisecond(times[at - 1], e)) {
            stop = DateTimeFromMs(DateTimeSpanMs(e) + 1);
            if (at < times.size() && TimeAtOrBefore(times[at], stop))
                continue;
        }
        breaks.emplace_back(at, stop);
    }
    return breaks;
}

namespace {

// `column` with a NaN (or `stop` for times) before each break's position.
template<class Column>
platform::LargeVector<double> withBreaks(const Column& column, std::size_t count,
    const std::vector<std::pair<std::size_t, double>>& breaks, bool times)
{
    platform::LargeVector<double> out;
    out.reserve(count + breaks.size());
    std::size_t next = 0;
    // Runs one past the last value so that a break after the end of the column is written too.
    // Values a, b, c with a break at 2 become a, b, NaN, c.
    for (std::size_t i = 0; i <= count; ++i) {
        for (; next < breaks.size() && breaks[next].first == i; ++next)
            out.push_back(times ? breaks[next].second : std::numeric_limits<double>::quiet_NaN());
        if (i < count)
            out.push_back(column[i]);
    }
    return out;
}

} // namespace

// Rewrites the times and the three value columns with the same breaks, so they stay equally long.
// With no ends, no values or no breaks everything is left as it was.
void endAtGaps(StairColumns& values, std::span<const double> ends)
{
    if (ends.empty() || values.empty())
        return;
    // Taken before any column is rewritten, because the size changes with the first one.
    const std::size_t n = values.size();
    const auto breaks = stairBreaks(values.times(), ends);
    if (breaks.empty())
        return;
    // Reads the times from whichever place holds them, but writes them to this channel's own
    // vector. A time column shared with other channels is not altered, only let go of on the next
    // line.
    values.time = values.sharedTime ? withBreaks(values.sharedTime, n, breaks, true)
                                    : withBreaks(values.time, n, breaks, true);
    values.sharedTime = {};
    const std::pair<platform::LargeVector<double>*, platform::ChartColumn*> parts[] = {
        { &values.max, &values.maxColumn }, { &values.avg, &values.avgColumn },
        { &values.min, &values.minColumn }
    };
    // The widened values also end up in the vectors as doubles. The ready-made columns are
    // emptied, because a reader would otherwise prefer them and get the values without breaks.
    for (const auto& [y, column] : parts) {
        *y = *column ? withBreaks(*column, n, breaks, false) : withBreaks(*y, n, breaks, false);
        *column = {};
    }
}

bool isScaledKind(std::uint8_t t)
{
    return FactsOf(t).scaled();
}

bool isSingleValueKind(std::uint8_t t)
{
    return FactsOf(t).singleValue();
}

namespace {

// Where a record of `mask` keeps `channel`'s values, -1 when it has none.
int extractSlot(int channel, unsigned char mask, bool singleValue)
{
    // The mask is asked first, as a single-value kind answers slot 0 for any channel that is
    // present.
    if (!TestChannelBit(unsigned(channel), mask))
        return -1;
    return singleValue ? 0 : validSlot(ChannelSlot(channel, mask));
}

double scaleDivisor(std::uint8_t tag, const std::int32_t* exponents, int channel)
{
    // Exponent 3 gives a divisor of 1000. Missing exponents and kinds that are not scaled give 1,
    // which makes ChannelCut keep the floats. For a scaled kind the array needs an entry for every
    // channel asked for, up to eight in ExtraerCanales.
    return isScaledKind(tag) ? std::pow(10.0, exponents ? exponents[channel] : 0) : 1.0;
}

} // namespace

StairColumns ExtraerCanal(std::span<const Medida> records, std::uint8_t tag, int channel,
    const std::int32_t* exponents, double start, double end)
{
    // heldFrom picks where the window begins; the overload for windows does the rest.
    return ExtraerCanal(
        MedidaWindow(heldFrom(records, start)), tag, channel, exponents, start, end);
}

namespace {

// Growing a vector leaves its new values unset: the cuts write each one before it is read.
template<class T> struct UnsetAllocator : platform::LargeBlockAllocator<T> {
    // Without its own rebind the vector would pick up the base allocator's and lose the construct
    // functions below.
    template<class U> struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template<class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept { }
    // Plain default initialisation leaves a float or double unset, where the standard allocator
    // would write a zero. Enlarging a vector with resize therefore costs no pass over the new
    // values, but they must not be read before they are written.
    template<class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template<class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template<class T> using UnsetVector = std::vector<T, UnsetAllocator<T>>;

// One channel's values as a cut gathers them: the records' own floats when no scale divides
// them, else the divided values as doubles; its own times once not every record holds it.
// Room for every record of the window is made at once, so a value costs one store.
class ChannelCut {
public:
    // Must come before start: the divisor decides whether room is made for floats or for doubles,
    // and push writes to the same choice.
    void setDivisor(double divisor) { divisor_ = divisor; }
    bool started() const { return room_ > 0; }
    // Room for `room` records, with times of its own or not.
    void start(std::size_t room, bool ownTimes)
    {
        // At least one, so that started() is true even for an empty window and doubling the room
        // in push has something to double.
        room_ = std::max<std::size_t>(room, 1);
        if (ownTimes)
            timesAt_ = grow(times_);
        growValues();
    }
    // From now on with times of its own, the first ones those it was cut at so far.
    void keepOwnTimes(const double* sofar)
    {
        // Valid only while this channel has held every record cut so far, since then the first
        // count_ common times are exactly its own.
        timesAt_ = grow(times_);
        std::copy_n(sofar, count_, timesAt_);
    }
    bool ownTimes() const { return timesAt_ != nullptr; }
    void push(const Medida& r, double time, std::size_t slot)
    {
        // The window's count of records bounds every cut; were it ever short, more room.
        if (count_ == room_) [[unlikely]] {
            // The pointers are fetched again after growing, because the vectors may have moved;
            // what was already written is kept.
            room_ *= 2;
            if (timesAt_)
                timesAt_ = grow(times_);
            growValues();
        }
        if (timesAt_)
            timesAt_[count_] = time;
        // With divisor 1 the recorded floats are stored as they are, at half the memory of
        // doubles.
        if (narrow()) {
            floatsAt_[0][count_] = r.maxValues[slot];
            floatsAt_[1][count_] = r.avgValues[slot];
            floatsAt_[2][count_] = r.minValues[slot];
        } else {
            doublesAt_[0][count_] = r.maxValues[slot] / divisor_;
            doublesAt_[1][count_] = r.avgValues[slot] / divisor_;
            doublesAt_[2][count_] = r.minValues[slot] / divisor_;
        }
        ++count_;
    }
    // `shared`: the times of every record cut, for a channel without times of its own.
    void moveInto(StairColumns& out, const platform::ChartColumn& shared)
    {
        // Uses its own times if it has them and otherwise the shared column; a channel without
        // values gets no times at all. The vectors are moved out, so the cut cannot be used
        // afterwards.
        if (timesAt_)
            out.sharedTime = platform::makeChartColumn(shrunk(times_));
        else if (count_ > 0)
            out.sharedTime = shared;
        platform::ChartColumn* columns[] = { &out.maxColumn, &out.avgColumn, &out.minColumn };
        for (std::size_t i = 0; i < 3; ++i)
            *columns[i] = narrow() ? platform::makeChartColumn(shrunk(floats_[i]))
                                   : platform::makeChartColumn(shrunk(doubles_[i]));
    }

private:
    bool narrow() const { return divisor_ == 1.0; }
    void growValues()
    {
        if (narrow())
            for (std::size_t i = 0; i < 3; ++i)
                floatsAt_[i] = grow(floats_[i]);
        else
            for (std::size_t i = 0; i < 3; ++i)
                doublesAt_[i] = grow(doubles_[i]);
    }
    template<class T> T* grow(UnsetVector<T>& v) const
    {
        // Sizes the vector to the whole room, not to the values in use, so the pointer returned
        // can be written up to room_.
        v.resize(room_);
        return v.data();
    }
    template<class T> UnsetVector<T> shrunk(UnsetVector<T>& v) const
    {
        // Drops the unset tail beyond the values written, which must not reach the chart.
        v.resize(count_);
        return std::move(v);
    }

    // Exactly 1 means unscaled, and narrow() tests for that value.
    double divisor_ = 1.0;
    // Places available and places filled; count_ stays at or below room_.
    std::size_t room_ = 0;
    std::size_t count_ = 0;
    UnsetVector<double> times_;
    std::array<UnsetVector<float>, 3> floats_;
    std::array<UnsetVector<double>, 3> doubles_;
    // Null as long as the channel has no times of its own, which is how ownTimes() knows.
    double* timesAt_ = nullptr;
    // Direct pointers into the vectors above, set by growValues, for the type in use only; the
    // other set stays null.
    std::array<float*, 3> floatsAt_ {};
    std::array<double*, 3> doublesAt_ {};
};

} // namespace

StairColumns ExtraerCanal(const MedidaWindow& records, std::uint8_t tag, int channel,
    const std::int32_t* exponents, double start, double end)
{
    StairColumns out;
    // A channel outside 0-7 gives empty columns with no channel noted.
    if (channel < 0 || channel > 7)
        return out;
    ChannelCut cut;
    cut.setDivisor(scaleDivisor(tag, exponents, channel));
    // A single channel has nobody to share times with, so it keeps its own, and moveInto gets an
    // empty shared column at the end.
    cut.start(records.size(), true);
    const bool single = isSingleValueKind(tag);
    // Records of one log nearly always share their mask: its slot is looked up once a run.
    int maskSeen = -1;
    int source = -1;
    bool first = true;
    records.forEach([&](const Medida& r) {
        const double time = stairTime(r.time, start);
        // Leaves only this record out; the walk itself goes on to the end of the window.
        if (!TimeAtOrBefore(time, end))
            return;
        if (r.channelMask != maskSeen) {
            maskSeen = r.channelMask;
            source = extractSlot(channel, r.channelMask, single);
        }
        if (source < 0)
            return;
        // stairTime can move a record that lies before the window; when it does, the record's real
        // time is kept as the lead time. Only the first value cut is looked at.
        if (first) {
            out.kindTag = r.kindTag;
            if (time != r.time)
                out.leadTime = r.time;
        }
        first = false;
        cut.push(r, time, std::size_t(source));
    });
    cut.moveInto(out, {});
    // Channel 2 gives 4. AnyadirSeriesMaxMedMin uses this mask to ask the cache where the
    // channel's stairs end.
    out.channels = std::uint8_t(1u << channel);
    return out;
}

// Cuts all eight channels in one walk over the records. Channels present in every record kept
// share one time column, and the others carry their own.
std::array<StairColumns, 8> ExtraerCanales(const MedidaWindow& records, std::uint8_t tag,
    const std::int32_t* exponents, double start, double end, const std::function<void()>& pump)
{
    constexpr int kChannels = 8;
    std::array<StairColumns, kChannels> out;
    std::array<ChannelCut, kChannels> cuts;
    for (int c = 0; c < kChannels; ++c)
        cuts[std::size_t(c)].setDivisor(scaleDivisor(tag, exponents, c));
    const bool single = isSingleValueKind(tag);
    // The times of every record cut.
    UnsetVector<double> common(records.size());
    // Records kept so far, whatever channels they hold; it is also the number of common times in
    // use.
    std::size_t count = 0;
    // The channels a run of records of one mask holds, and where.
    struct Lane {
        ChannelCut* cut;
        std::size_t slot;
    };
    std::array<Lane, kChannels> lanes {};
    std::size_t laneCount = 0;
    // No mask equals -1, so the first record kept always builds the lanes.
    int maskSeen = -1;
    std::size_t untilPump = ExtractPumpRecords;
    records.forEach([&](const Medida& r) {
        // Counted before the time test, so records past the end also bring the next call nearer.
        // Without a pump the counter is not touched.
        if (pump && --untilPump == 0) {
            pump();
            untilPump = ExtractPumpRecords;
        }
        const double time = stairTime(r.time, start);
        if (!TimeAtOrBefore(time, end))
            return;
        // Say two records hold channels 0 and 1 and the third only channel 0. At the third,
        // channel 1 copies the first two common times and goes on alone, while channel 0 still
        // shares. While the mask stays the same the lanes are reused, and no channel is looked up
        // again.
        if (r.channelMask != maskSeen) {
            maskSeen = r.channelMask;
            laneCount = 0;
            for (int c = 0; c < kChannels; ++c) {
                ChannelCut& cut = cuts[std::size_t(c)];
                const int slot = extractSlot(c, r.channelMask, single);
                if (slot < 0) {
                    // A channel keeps times of its own from the first record that lacks it.
                    if (cut.started() && !cut.ownTimes())
                        cut.keepOwnTimes(common.data());
                    continue;
                }
                // Room only for channels that occur, so absent ones claim no memory.
                if (!cut.started()) {
                    // A channel that first occurs after other records were kept has already missed
                    // some, so it starts with its own times; one present from the first record
                    // starts without.
                    out[std::size_t(c)].kindTag = r.kindTag;
                    cut.start(records.size(), count > 0);
                }
                lanes[laneCount++] = { &cut, std::size_t(slot) };
            }
        }
        for (std::size_t k = 0; k < laneCount; ++k) {
            // Only the first record of the window can be the one before it.
            if (count == 0 && time != r.time)
                out[std::size_t(lanes[k].cut - cuts.data())].leadTime = r.time;
            lanes[k].cut->push(r, time, lanes[k].slot);
        }
        if (count == common.size()) [[unlikely]]
            common.resize(2 * count + 1);
        // Added after the lanes were built, so keepOwnTimes above sees the times of earlier
        // records only.
        common[count++] = time;
    });
    // Cuts off the unused room before the column is made, as records past the end of the window
    // left their places unset.
    common.resize(count);
    const platform::ChartColumn shared = platform::makeChartColumn(std::move(common));
    for (std::size_t c = 0; c < kChannels; ++c) {
        cuts[c].moveInto(out[c], shared);
        // Set for channels without values as well, whose columns are then simply empty.
        out[c].channels = std::uint8_t(1u << c);
    }
    return out;
}

// Looks up the slot record by record, so the mask may change along the span. Records without the
// channel are left out, and the values are copied without any scaling.
StairColumns columnsOf(std::span<const Medida> records, int channel, Instrument instrument)
{
    StairColumns out;
    out.reserve(records.size());
    for (const Medida& r : records) {
        int slot = ChannelSlot(channel, r.channelMask);
        // This instrument's channel 4 is read from slot 1 whatever the mask says.
        if (instrument == Instrument::ClampMeter582 && channel == 4)
            slot = 1;
        slot = validSlot(slot);
        if (slot < 0)
            continue;
        if (out.empty())
            out.kindTag = r.kindTag;
        const auto s = std::size_t(slot);
        out.push(r.time, r.maxValues[s], r.avgValues[s], r.minValues[s]);
    }
    return out;
}

StairColumns columnsOf(std::span<const UnbalanceVn> records, double start)
{
    return valueColumnsOf(records, ValuePlace {}, start);
}

StairColumns steppedColumnsOf(std::span<const Medida> records, int channel)
{
    StairColumns out;
    if (records.empty())
        return out;
    // The slot comes from the first record and is used for all of them, so the records must share
    // one mask; columnsOf is the one to use when they may differ.
    const int slot = validSlot(ChannelSlot(channel, records.front().channelMask));
    if (slot < 0)
        return out;
    out.kindTag = records.front().kindTag;
    out.reserve(records.size());
    const auto s = std::size_t(slot);
    for (const Medida& r : records)
        out.push(r.time, r.maxValues[s], r.avgValues[s], r.minValues[s]);
    return out;
}

int flagsPageOfKind(std::uint8_t t)
{
    return FactsOf(t).powerSeries() ? LogPage::Power : LogPage::VoltsAmps;
}

// Differs from flagsPageOfKind only in the page for kinds that are not power series.
int flagsPageOfUnbalanceKind(std::uint8_t t)
{
    return FactsOf(t).powerSeries() ? LogPage::Power : LogPage::FreqUnbal;
}

// Takes the values by value because it moves the columns out of them; a caller that still needs
// its copy must not move it in.
void AnyadirSeriesMaxMedMin(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, StairColumns values, platform::ChartAxisId axis,
    const QString& title, int flagsPage)
{
    // Done before any column is made, since the breaks change the length of times and values
    // together. Values with no channel noted, or a build without a cache, are drawn unbroken.
    if (values.channels && context.cache)
        endAtGaps(values, context.cache->StairEnds(*values.channels));
    const SeriesFlags flags = context.pageSeries[std::size_t(flagsPage)];
    // This title is a signal to keep the series out of the legend; the series still get it as part
    // of their titles.
    const bool inLegend = title != QLatin1String("ignorar");
    using platform::SeriesValues;
    struct Part {
        const char* caption;
        SeriesValues shown;
        std::int32_t color;
        bool active;
        // Both refer into the values parameter, so moving from them below empties it.
        platform::LargeVector<double>& y;
        platform::ChartColumn& made;
    };
    // Fixes the order in which the series join the chart: minimum, maximum, average. The colour
    // triple runs maximum, average, minimum, hence the indices 2, 0, 1.
    Part parts[] = {
        { "CadenaMin", SeriesValues::Minimum, colors[2], flags.min, values.min, values.minColumn },
        { "CadenaMax", SeriesValues::Maximum, colors[0], flags.max, values.max, values.maxColumn },
        { "CadenaAvg", SeriesValues::Average, colors[1], flags.avg, values.avg, values.avgColumn },
    };
    // The three share one time column.
    const platform::ChartColumn time =
        values.sharedTime ? values.sharedTime : platform::makeChartColumn(std::move(values.time));
    for (Part& p : parts) {
        platform::ChartSeries& s = addStairs(chart, axis,
            title + QLatin1Char(' ') + context.text(p.caption), p.color, p.active,
            { p.shown, values.kindTag });
        s.setShowInLegend(inLegend);
        // All three series receive the same time column, while each value column is moved, as it
        // is used once.
        s.setColumns(time, p.made ? std::move(p.made) : platform::makeChartColumn(std::move(p.y)));
        s.setFirstPointTime(values.leadTime);
    }
}

namespace {

// Builds its columns from copies and leaves the values untouched, so the same StairColumns can be
// passed to AnyadirSerieMax and AnyadirSerieMed in turn. Unlike AnyadirSeriesMaxMedMin it adds no
// breaks, so a caller that wants them runs endAtGaps first.
void addCaptioned(platform::Chart& chart, const BuilderContext& context, const char* caption,
    std::int32_t color, bool active, const StairColumns& values,
    const platform::LargeVector<double>& y, const platform::ChartColumn& made,
    platform::ChartAxisId axis, const QString& title, platform::SeriesRole role)
{
    platform::ChartSeries& s = addStairs(
        chart, axis, title + QLatin1Char(' ') + context.text(caption), color, active, role);
    s.setColumns(values.sharedTime ? values.sharedTime : platform::makeChartColumn(values.time),
        made ? made : platform::makeChartColumn(y));
    s.setFirstPointTime(values.leadTime);
}

} // namespace

void AnyadirSerieMax(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const StairColumns& values, platform::ChartAxisId axis,
    const QString& title, std::uint8_t kind)
{
    // The Power page's flag decides visibility here, whatever kind is passed; the kind goes only
    // into the role.
    addCaptioned(chart, context, "CadenaMax", colors[0], context.pageSeries[LogPage::Power].max,
        values, values.max, values.maxColumn, axis, title,
        { platform::SeriesValues::Maximum, kind });
}

void AnyadirSerieMed(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const StairColumns& values, platform::ChartAxisId axis,
    const QString& title, std::uint8_t kind)
{
    addCaptioned(chart, context, "CadenaAvg", colors[1], context.pageSeries[LogPage::Power].avg,
        values, values.avg, values.avgColumn, axis, title,
        { platform::SeriesValues::Average, kind });
}

// Draws one value per record instead of three, with the role Samples, and the series is active
// from the start.
void AnyadirSerieValor(platform::Chart& chart, std::int32_t color, std::span<const Pst> records,
    Instrument instrument, int channel, platform::ChartAxisId axis, const QString& title,
    double start, std::span<const double> ends)
{
    records = heldFrom(records, start);
    platform::LargeVector<double> x;
    platform::LargeVector<double> y;
    double leadTime = std::numeric_limits<double>::quiet_NaN();
    if (channel >= 0 && channel < 8) {
        x.reserve(records.size());
        y.reserve(records.size());
        // A record without the channel (the recorder's N-G, say) has no value there, not 0.
        for (const Pst& r : records) {
            // The input depends on the record's own mask, so it is worked out again for each
            // record.
            const int input = InputOfChannel(instrument, channel, r.channelMask);
            if (input < 0 || std::size_t(input) >= r.values.size())
                continue;
            // Only the first point kept can supply the lead time, and only if its record lies
            // before the window.
            if (x.empty() && TimeBefore(r.time, start))
                leadTime = r.time;
            x.push_back(stairTime(r.time, start));
            y.push_back(r.values[std::size_t(input)]);
        }
    }
    // No series is added for a channel outside 0-7 or one without values. Past this point there is
    // at least one record, which the use of records.front() below needs.
    if (x.empty())
        return;
    // Has to run while the values are still in the vectors, which are moved into the chart columns
    // below.
    endAtGaps(x, y, ends);
    platform::ChartSeries& s = addStairs(
        chart, axis, title, color, true, { platform::SeriesValues::Samples, records.front().kindTag });
    s.setColumns(platform::makeChartColumn(std::move(x)), platform::makeChartColumn(std::move(y)));
    s.setFirstPointTime(leadTime);
}

} // namespace charts
