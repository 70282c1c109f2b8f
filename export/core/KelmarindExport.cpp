/*
 * Writes an analyser log as two CSV files, the trend first and then the events. The trend starts
 * at the first unbalance record and steps through the log in ten-minute rows; TrendRows walks the
 * records once, forwards, and fills each row from the newest record of every kind in that row's
 * interval. Header, cell widths and cell contents are produced separately but follow one group
 * order, so a change to one needs the same change in the others. ExportKelmarind commits the trend
 * before it touches the events, whose problems end up as notices in a result that is still Done.
 */
#include "export/core/KelmarindExport.h"

#include "export/core/KelmarindEvents.h"
#include "logfile/AtomicFileWriter.h"
#include "logfile/SaveFailureText.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordList.h"
#include "model/StatusMarks.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace exportcore {

namespace {

constexpr double kRowStep = 10.0 / 1440.0;
constexpr double kTolerance = 1.0 / 86'400'000.0; // 1 ms: row times come from sums
// 8.64 seconds. A row that would overshoot the end by no more than this is moved onto the end
// instead of being dropped.
constexpr double kEndSnap = 0.0001; // days
constexpr int kFirstOrder = 2, kLastOrder = 25;
constexpr std::uint32_t kKelmarindCancelStride = 1024;

// The nine kinds of a row, in row order.
enum Group {
    Rms,
    Thd,
    Harmonics,
    HalfCycle,
    Frequency,
    Unbalance,
    Flicker,
    Mains1,
    Mains2,
    Groups
};
// Indexed by Group, so the order must match the enum. The tag found here also decides which type
// cells() casts a record to; a wrong pairing would read the wrong class.
constexpr std::array<std::uint8_t, Groups> kGroupTags { Medida::KindTag, THD::KindTag,
    VHarm::KindTag, MedidaHalfCycle::KindTag, Frecuencia::KindTag, UnbalanceVn::KindTag,
    Plt::KindTag, Mains1V3s::KindTag, Mains2V3s::KindTag };

int groupOf(std::uint8_t tag)
{
    for (int g = 0; g < Groups; ++g)
        if (kGroupTags[std::size_t(g)] == tag)
            return g;
    return -1;
}

// Cells per group. Four-wire logs carry four voltages and four currents in the RMS group, the
// others three of each; half-cycle values take three cells per channel, minimum, maximum and
// average. These widths must agree with the columns headerLines names.
struct Layout {
    bool fourWire;
    int rms() const { return fourWire ? 8 : 6; }
    int mains() const { return fourWire ? 4 : 3; }
    int width(int group) const
    {
        switch (group) {
        case Rms:
            return rms();
        case Thd:
        case Flicker:
        case Frequency:
            return 3;
        case Harmonics:
            return 3 * (kLastOrder - kFirstOrder + 1);
        case HalfCycle:
            return 3 * rms();
        case Unbalance:
            return 1;
        default:
            return mains();
        }
    }
};

// Builds both header lines together through col(), which adds one cell to each, so they cannot get
// out of step. The calls follow the order of Group, because row() writes its cells in that order.
void headerLines(bool fourWire, std::string& names, std::string& kinds)
{
    const std::vector<std::string> volts = fourWire
        ? std::vector<std::string> { " L1/A", " L2/B", " L3/C", " N" }
        : std::vector<std::string> { " L12/AB", " L23/BC", " L31/CA" };
    const std::vector<std::string> amps = fourWire
        ? std::vector<std::string> { " L1/A", " L2/B", " L3/C", " N" }
        : std::vector<std::string> { " L1/A", " L2/B", " L3/C" };
    const std::vector<std::string> phases(volts.begin(), volts.begin() + 3);
    auto col = [&](const std::string& name, const char* kind) {
        names += ',';
        names += name;
        kinds += ',';
        kinds += kind;
    };
    auto avg = [&](const std::string& stem, const std::vector<std::string>& endings) {
        for (const auto& e : endings)
            col(stem + e, "AVG");
    };
    auto minMaxAvg = [&](const std::string& name) {
        col(name, "MIN");
        col(name, "MAX");
        col(name, "AVG");
    };
    names = "TIME,UNSTABLE,FLAGGED";
    // The first cell is left empty because header() writes the start time in front of this line.
    kinds = ",, ";
    avg("V RMS", volts);
    avg("A RMS", amps);
    avg("THD FUND V", phases);
    for (int h = kFirstOrder; h <= kLastOrder; ++h)
        avg("V HARM REL FUND" + std::to_string(h), phases);
    for (const auto& e : volts)
        minMaxAvg("V RMS HALF" + e);
    for (const auto& e : amps)
        minMaxAvg("A RMS HALF" + e);
    minMaxAvg("FREQUENCY" + volts[0]);
    col("UNBALANCE" + volts[0], "AVG");
    avg("PLT", phases);
    avg("V3s MAINS SIGNALING 1", volts);
    avg("V3s MAINS SIGNALING 2", volts);
    names += "\r\n";
    kinds += "\r\n";
}

// "yyyy.mm.dd hh:mm:ss".
void appendTime(std::string& out, double t)
{
    // A time that cannot be decoded adds nothing: the cell stays empty and the later columns keep
    // their places.
    const auto when = platform::decodeDateTime(t);
    if (!when)
        return;
    char text[20];
    // Fills from the right with leading zeros: month 3 in two places gives "03".
    auto digits = [&text](int at, int value, int n) {
        for (int i = n - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    digits(0, when->year, 4);
    text[4] = '.';
    digits(5, when->month, 2);
    text[7] = '.';
    digits(8, when->day, 2);
    text[10] = ' ';
    digits(11, when->hour, 2);
    text[13] = ':';
    digits(14, when->minute, 2);
    text[16] = ':';
    digits(17, when->second, 2);
    out.append(text, 19);
}

// Writes the header and then the rows of one trend. It keeps its place in the records between
// calls, so header() comes first and row() must be called with rising times; the records must be
// in time order and, like the sink, outlive this object.
class TrendRows {
public:
    TrendRows(const qz::vector& records, int wiring, ByteSink& sink)
        : records_(records), layout_ { wiring == 0 }, sink_(sink), number_("#.###0", '.')
    {
    }

    // Line 2 starts with the time before the first row; no start, no time.
    void header(std::optional<double> firstRowTime)
    {
        std::string names, kinds;
        headerLines(layout_.fourWire, names, kinds);
        sink_.write(names.data(), names.size());
        std::string line;
        if (firstRowTime)
            appendTime(line, *firstRowTime);
        line += kinds;
        sink_.write(line.data(), line.size());
    }

    // One row from the latest record of each kind in [from, to].
    void row(double from, double to)
    {
        std::array<const Base*, Groups> latest {};
        // Continues where the previous row stopped. The first record after `to` is left unread for
        // the next row, and every record passed on the way replaces the earlier one of its kind.
        for (; next_ < records_.Count(); ++next_) {
            const Base* record = records_.Get(next_);
            if (record->time > to + kTolerance)
                break;
            if (const int g = groupOf(records_.Item(next_).kindTag); g >= 0)
                last_[std::size_t(g)] = record;
        }
        // last_ survives from row to row, so a kind that has paused still holds an old record; the
        // check against `from` keeps it out and its cells stay empty.
        for (int g = 0; g < Groups; ++g) {
            const Base* record = last_[std::size_t(g)];
            if (record && record->time >= from - kTolerance)
                latest[std::size_t(g)] = record;
        }
        line_.clear();
        appendTime(line_, to);
        status(static_cast<const Medida*>(latest[Rms]));
        for (int g = 0; g < Groups; ++g) {
            const std::size_t before = line_.size();
            if (latest[std::size_t(g)])
                cells(g, *latest[std::size_t(g)]);
            // A missing kind or a record with other channels never shifts later columns.
            fit(before, layout_.width(g));
        }
        line_ += "\r\n";
        sink_.write(line_.data(), line_.size());
    }

private:
    void value(double v)
    {
        line_ += ',';
        number_.append(line_, v);
    }
    void empty() { line_ += ','; }

    template<class Values> void slots(const Values& values, std::size_t count)
    {
        for (std::size_t i = 0; i < count && i < values.size(); ++i)
            value(values[i]);
    }

    // Pads with empty cells or trims to `width` cells after `from`.
    void fit(std::size_t from, int width)
    {
        // Every cell starts with a comma and numbers use '.', so counting commas counts cells.
        // With width 3, ",1,2,3,4" is cut before the fourth comma and ",1" grows to ",1,,".
        int cells = 0;
        std::size_t at = from;
        for (; at < line_.size(); ++at)
            if (line_[at] == ',' && ++cells > width)
                break;
        line_.resize(at);
        for (; cells < width; ++cells)
            empty();
    }

    void status(const Medida* rms)
    {
        // The flags come from the status word of the last average channel alone. Without an RMS
        // record, or with fewer status words than channels, both cells are 0 rather than empty.
        bool unstable = false, flagged = false;
        if (rms && rms->avgValues.size() > 0) {
            const std::size_t last = rms->avgValues.size() - 1;
            if (last < rms->statusFlags.size()) {
                const auto word = static_cast<unsigned char>(rms->statusFlags[last]);
                unstable = IsUnstable(word);
                flagged = IsFlagged(word);
            }
        }
        line_ += unstable ? ",1" : ",0";
        line_ += flagged ? ",1" : ",0";
    }

    // Appends the cells of one record. The casts are unchecked and rely on row() having filed the
    // record under the group of its tag; the number of cells may differ from the layout, since
    // fit() runs afterwards.
    void cells(int group, const Base& record)
    {
        switch (group) {
        case Rms:
        case Mains1:
        case Mains2: {
            const auto& m = static_cast<const Medida&>(record);
            slots(m.avgValues, m.avgValues.size());
            break;
        }
        case Thd:
            slots(static_cast<const Medida&>(record).avgValues, 3);
            break;
        case Harmonics: {
            const auto& h = static_cast<const VHarm&>(record);
            // The inner index is the harmonic order itself, so entries 0 and 1 are passed over. A
            // missing order still takes its cell; otherwise a short phase would move the values of
            // the next one.
            for (int order = kFirstOrder; order <= kLastOrder; ++order)
                for (std::size_t c = 0; c < 3; ++c) {
                    if (std::size_t(order) < h.orders[c].size())
                        value(h.orders[c][std::size_t(order)].average.magnitude);
                    else
                        empty();
                }
            break;
        }
        case HalfCycle: {
            const auto& m = static_cast<const Medida&>(record);
            // Channels are counted by their minimums. One that lacks a maximum or an average keeps
            // three empty cells, so the channels after it stay under their titles.
            for (std::size_t c = 0; c < m.minValues.size(); ++c) {
                if (c < m.maxValues.size() && c < m.avgValues.size()) {
                    value(m.minValues[c]);
                    value(m.maxValues[c]);
                    value(m.avgValues[c]);
                } else {
                    line_ += ",,,";
                }
            }
            break;
        }
        case Frequency: {
            const auto& u = static_cast<const UnbalanceVn&>(record);
            value(u.minValue);
            value(u.maxValue);
            value(u.avgValue);
            break;
        }
        case Unbalance:
            value(static_cast<const UnbalanceVn&>(record).avgValue);
            break;
        case Flicker:
            slots(static_cast<const Pst&>(record).values, 3);
            break;
        default:
            break;
        }
    }

    const qz::vector& records_;
    Layout layout_;
    ByteSink& sink_;
    platform::FloatFormat number_;
    std::uint32_t next_ = 0;
    std::array<const Base*, Groups> last_ {};
    std::string line_;
};

// The rows from `t0` to `endTime` as the trend's loop writes them, its last one snapped on the end.
std::uint64_t trendRowCount(double t0, double endTime)
{
    // No rows when the end lies before the start; the difference would be negative and must not
    // reach the unsigned conversion.
    if (endTime + kTolerance < t0)
        return 0;
    const auto rows = std::uint64_t((endTime + kTolerance - t0) / kRowStep) + 1;
    // How far the next regular row would pass the end. For an end 29 min 55 s after the start
    // there are rows at 0, 10 and 20 minutes; the next is 5 s too late, within the snap, so a
    // fourth falls on the end. With an end at 25 minutes it stays at three.
    const double next = t0 + double(rows) * kRowStep - endTime;
    return next > kTolerance && next <= kEndSnap ? rows + 1 : rows;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    // Works byte by byte, so the length stays the same and positions found in the result hold in
    // the original. tolower needs the unsigned value, as a negative char is outside its range.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Only the part after the last '/' is searched and changed, so a folder named "trend" is left
// alone. "/a/x" gives "/a/x_trend.csv" and "/a/x_event.csv"; "/a/Trend1.csv" is kept and paired
// with "/a/event1.csv".
KelmarindNames KelmarindFileNames(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    std::string trend(path);
    if (lower(path.substr(nameAt)).find("trend") == std::string::npos)
        trend += "_trend.csv";
    std::string events = trend;
    const std::string name = lower(std::string_view(trend).substr(nameAt));
    // "trend" and "event" are equally long, so positions found in the lowered copy stay right
    // while `events` is being changed.
    for (std::size_t at = name.find("trend"); at != std::string::npos;
         at = name.find("trend", at + 5))
        events.replace(nameAt + at, 5, "event");
    if (events == trend) {
        const std::size_t dot = events.rfind('.');
        events.insert(dot == std::string::npos || dot < nameAt ? events.size() : dot, "_event");
    }
    return { trend, events };
}

int KelmarindColumnCount(int wiring)
{
    const Layout layout { wiring == 0 };
    // Time, unstable and flagged come before the groups. For wiring 0 the sum is
    // 3+8+3+72+24+3+1+3+4+4 = 125.
    int count = 3;
    for (int g = 0; g < Groups; ++g)
        count += layout.width(g);
    return count;
}

ExportResult WriteKelmarindTrend(const qz::vector& records, int wiring, double endTime,
    const std::atomic<bool>& cancel, ByteSink& sink, ExportProgress* progress)
{
    TrendRows rows(records, wiring, sink);
    // The first unbalance record fixes the time grid. Records of other kinds from up to ten
    // minutes before it can still appear in the first row.
    const UnbalanceVn* first = nullptr;
    for (std::uint32_t i = 0, n = records.Count(); i < n && !first; ++i)
        if (records.Item(i).kindTag == UnbalanceVn::KindTag)
            first = static_cast<const UnbalanceVn*>(records.Get(i));
    if (!first) {
        rows.header(std::nullopt);
        return { ExportResult::Done,
            texts::Catalogue(N_("The log holds no unbalance records, which give the Kelmarind "
                                "trend its start: the trend file holds its header only.")) };
    }
    const double t0 = first->time;
    rows.header(t0 - kRowStep);
    const std::uint64_t rowCount = trendRowCount(t0, endTime);
    if (progress)
        progress->start(rowCount);
    double previous = t0 - kRowStep;
    double t = t0;
    // k is the number of the row about to be written. The loop and trendRowCount must apply the
    // same tolerance and snap, or the progress total would be wrong.
    for (std::uint32_t k = 1; t <= endTime + kTolerance; ++k) {
        if (k % kKelmarindCancelStride == 0) {
            if (progress)
                progress->reach(std::min<std::uint64_t>(k, rowCount));
            if (cancel.load(std::memory_order_relaxed))
                return { ExportResult::Cancelled, {} };
        }
        rows.row(previous, t);
        previous = t;
        // Computed from the start rather than added to the last time, so rounding errors do not
        // build up over a long log and a snapped row does not shift the grid.
        t = t0 + double(k) * kRowStep;
        if (t - endTime > kTolerance && t - endTime <= kEndSnap)
            t = endTime; // the last row falls on the end
    }
    if (progress)
        progress->reach(rowCount);
    return {};
}

ExportResult ExportKelmarind(
    const KelmarindJob& job, const std::atomic<bool>& cancel, ExportProgress* progress)
{
    std::string notice;
    auto say = [&notice](const std::string& text) {
        if (!notice.empty())
            notice += '\n';
        notice += text;
    };
    // The writer lives inside this block, so each return or exception before commit() leaves the
    // trend's target file unreplaced.
    try {
        logfile::AtomicFileWriter trend(job.names.trend);
        FileSink sink(trend);
        ExportResult result =
            WriteKelmarindTrend(*job.records, job.wiring, job.endTime, cancel, sink, progress);
        if (result.status != ExportResult::Done)
            return result;
        // The row loop first looks at the flag at row 1024, about a week of log, so a shorter
        // trend would otherwise miss a cancel. After the commit the flag is no longer read and the
        // events file is written regardless.
        if (cancel.load())
            return { ExportResult::Cancelled, {} };
        if (!result.message.empty())
            say(result.message);
        trend.commit();
    } catch (const logfile::WriteFailedError& e) {
        // Caught ahead of the general handler to keep the problem code and the system's words; the
        // message stays empty and the caller builds the text from these.
        return { ExportResult::Failed, {}, e.Problem(), e.Detail() };
    } catch (const std::exception& e) {
        return { ExportResult::Failed,
            texts::Fill(texts::Catalogue(N_("Cannot open file: %1 (%2)")),
                { job.names.trend, texts::Catalogue(e.what()) }) };
    }
    // Stands as the whole file when there is no list to read. ConvertEvents brings its own header,
    // so its result replaces this text instead of being appended.
    std::string bytes(KelmarindEventsHeader);
    if (job.eventListPath.empty()) {
        say(texts::Catalogue(N_("The events file holds its header only: the analyser's event "
                                "list belongs to the log of the last analyser download, and "
                                "this log is not it.")));
    } else if (std::ifstream in(job.eventListPath, std::ios::binary); !in) {
        say(texts::Fill(texts::Catalogue(N_("The events file holds its header only: there is "
                                            "no analyser event list (%1).")),
            { job.eventListPath }));
    } else {
        // An empty list file inserts nothing, and the conversion then returns just the header.
        std::ostringstream list;
        list << in.rdbuf();
        bytes = ConvertEvents(list.str());
    }
    try {
        logfile::AtomicFileWriter events(job.names.events);
        events.putBytes(bytes.data(), bytes.size());
        events.commit();
    } catch (const std::exception& e) {
        // The trend is already in place, so a failure here becomes a notice and the result stays
        // Done. Callers must look at the message even when the result tests true.
        const auto* failed = dynamic_cast<const logfile::WriteFailedError*>(&e);
        say(texts::Fill(
            texts::Catalogue(N_("The trend file was written, the events file was not: %1 (%2)")),
            { job.names.events,
                failed ? logfile::SaveFailureText(failed->Problem(), failed->Detail())
                       : texts::Catalogue(e.what()) }));
    }
    return { ExportResult::Done, notice };
}

} // namespace exportcore
