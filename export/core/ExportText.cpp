/*
 * Writes a log as separated text in Windows-1252. WriteTextExport hands logs of samples to the
 * sample tables and gives the rest to Run, which writes either event rows or trend rows. For trend
 * rows the columns are planned first; records then fill one buffer per column until the time stamp
 * rises, when the buffers are flushed as a row. This relies on records being in time order.
 * ExportText puts an atomic file writer around it all and commits only a successful result.
 */
#include "export/core/ExportText.h"

#include "export/core/ExportColumns.h"
#include "export/core/ExportKinds.h"
#include "export/core/ExportSampleTables.h"
#include "export/core/ThreeDecimals.h"
#include "logfile/AtomicFileWriter.h"
#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/EventKinds.h"
#include "model/KindFacts.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/RecordValues.h"
#include "model/Records.h"
#include "model/TimeWindow.h"
#include "platform/core/FormatGeneral.h"
#include "platform/core/Windows1252.h"
#include "texts/TextTable.h"

#include <cmath>
#include <cstdio>

namespace exportcore {

namespace {

constexpr std::uint32_t kTextCancelStride = 4096;

std::string trimmed(std::string_view s)
{
    // Only spaces are trimmed, not tabs. A text of nothing but spaces returns early, so the search
    // for the last character below always finds one.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The marks of a unit text as a status cell text: "V (U,OL)" gives "(U OL)"; a unit without
// marks gives an empty text.
std::string statusText(std::string_view unit)
{
    const auto open = unit.find('(');
    const auto close = unit.find(')');
    if (close == std::string_view::npos || close == 0)
        return {};
    const std::size_t from = open == std::string_view::npos ? 0 : open;
    if (from >= unit.size())
        return {};
    // In "V (U,OL)" the opening mark is at 2 and the closing one at 7. Seven characters from 2
    // would pass the end, so substr stops there with "(U,OL)", and the loop turns the comma into a
    // space.
    std::string part(unit.substr(from, close));
    for (char& c : part)
        if (c == ',')
            c = ' ';
    return part;
}

// Cell framing in the file's code page.
struct Frame {
    std::string grouping;
    std::string separator;
    std::string emptyCell; // one cell a parameter without data writes
    // Set for a recorder log with the special option. It changes the empty cell and limits the
    // trend rows to time stamps with a half-cycle record.
    bool recorderSpecial = false;

    void cell(std::string& out, std::string_view text) const
    {
        out += grouping;
        out += text;
        out += grouping;
        out += separator;
    }
};

// Good for one run: the plan, the column buffers and the current time stamp stay in the object. It
// keeps references to the caller's arguments, which must live until the run ends.
class Run {
public:
    Run(const ExportOptions& options, const ExportLogView& log, const ExportTexts& texts,
        const std::atomic<bool>& cancel, ByteSink& sink, ExportProgress* progress)
        : options_(options), log_(log), texts_(texts), cancel_(cancel), sink_(sink),
          progress_(progress),
          value_(false, options.decimalSeparator), flicker_(true, options.decimalSeparator)
    {
        frame_.grouping = platform::utf8ToWindows1252(options.grouping);
        frame_.separator = platform::utf8ToWindows1252(options.separator);
        frame_.recorderSpecial = log.recorder() && options.recorderSpecial;
        // Grouping and separator must be set before this, as the empty cell is built from them.
        // With grouping ", separator ; and replacement text 0 it is "0"; in the special export and
        // a bare ; otherwise.
        if (frame_.recorderSpecial)
            frame_.cell(
                frame_.emptyCell, platform::utf8ToWindows1252(trimmed(options.replaceMissing)));
        else
            frame_.emptyCell = frame_.separator;
        withMilliseconds_ = !(log.recorder() && options.recorderHhmmss);
    }

    ExportResult operator()()
    {
        ExportResult result = options_.onlyEvents ? events() : trend();
        // A stop asked for after the last look still wins: the user said Cancel.
        if (result && cancel_.load())
            return { ExportResult::Cancelled, {} };
        // The loops report only at every 4096th record, so 5000 records would stop at 4096; this
        // brings a successful run up to its total.
        if (result && progress_)
            progress_->reach(progress_->total.load(std::memory_order_relaxed));
        return result;
    }

private:
    void put(std::string_view bytes) { sink_.write(bytes.data(), bytes.size()); }
    void putUtf8(std::string_view text) { put(platform::utf8ToWindows1252(text)); }

    // `i` records of the window done.
    bool cancelled(std::uint32_t i) const
    {
        // The first call, with 0, already looks at the flag. Relaxed order is enough since the
        // flag guards no other data.
        if (i % kTextCancelStride != 0)
            return false;
        if (progress_)
            progress_->reach(i);
        return cancel_.load(std::memory_order_relaxed);
    }

    // First and last record of the time window, searched once; false when none lies in it. The
    // progress counts its records.
    bool window(std::uint32_t& first, std::uint32_t& last) const
    {
        // The two indexes may be used only after a true answer. A missing or empty list is no
        // error; the callers then write a header alone.
        const qz::vector* records = log_.records;
        if (!records || records->IsEmpty())
            return false;
        first = std::uint32_t(records->FirstIndexFrom(log_.windowStart));
        last = std::uint32_t(records->LastIndexUntil(log_.windowEnd));
        if (first > last)
            return false;
        // The times of both end records are tested too, so true means that each end really lies
        // within the window.
        const double t0 = records->Get(first)->time, t1 = records->Get(last)->time;
        if (!TimeAtOrAfter(t0, log_.windowStart) || !TimeAtOrBefore(t1, log_.windowEnd))
            return false;
        // Both ends count: records 10 to 12 make a total of 3. The sum is widened to 64 bits
        // before the 1 is added so that it cannot wrap.
        if (progress_)
            progress_->start(std::uint64_t(last - first) + 1);
        return true;
    }

    // "dd/mm/yyyy" and "hh:mm:ss.zzz" (or "hh:mm:ss") with the desktop's separators; the
    // date text is made once per day.
    void appendDateTime(std::string& out, double t)
    {
        const auto when = platform::decodeDateTime(t);
        // A time that cannot be decoded still gives two cells, empty ones, to keep the following
        // columns in place.
        if (!when) {
            frame_.cell(out, {});
            frame_.cell(out, {});
            return;
        }
        const long day = long(std::floor(t));
        // The empty test covers the first call, because the initial cached day 0 is also a valid
        // day number.
        if (day != cachedDay_ || cachedDate_.empty()) {
            cachedDay_ = day;
            cachedDate_ = platform::formatDateTime(t, "dd/mm/yyyy", options_.dateTime);
        }
        frame_.cell(out, cachedDate_);
        // Not null-terminated: the view made below carries the length, 8 or 12.
        char time[16];
        const char sep = options_.dateTime.timeSeparator;
        auto two = [](char* p, int v) {
            p[0] = char('0' + v / 10 % 10);
            p[1] = char('0' + v % 10);
        };
        two(time, when->hour);
        time[2] = sep;
        two(time + 3, when->minute);
        time[5] = sep;
        two(time + 6, when->second);
        std::size_t length = 8;
        // Three digits are always written, after a point that does not follow the decimal
        // separator: 5 ms becomes .005.
        if (withMilliseconds_) {
            time[8] = '.';
            time[9] = char('0' + when->millisecond / 100 % 10);
            two(time + 10, when->millisecond % 100);
            length = 12;
        }
        frame_.cell(out, std::string_view(time, length));
    }

    // --- trend rows -------------------------------------------------------------------

    ExportResult trend()
    {
        std::uint32_t first = 0, last = 0;
        const bool any = window(first, last);
        // This refusal comes before the first put, so a special export without half-cycle records
        // sends nothing to the sink.
        if (frame_.recorderSpecial && !(any && holdsHalfCycleIn(first, last)))
            return { ExportResult::Failed,
                N_("The time window holds no half-cycle records: the "
                   "special export has nothing to export.") };
        std::string header;
        frame_.cell(header, platform::utf8ToWindows1252(texts_.caption("CadenaDate")));
        frame_.cell(header, platform::utf8ToWindows1252(texts_.caption("CadenaTime")));
        put(header);
        // The plan fixes the number and order of the columns. The header, the buffers and the
        // filled flags all share its indexes, so they are set up from it and not changed
        // afterwards.
        plan_ = PlanColumns(options_, log_, texts_);
        for (const Column& column : plan_.columns)
            putUtf8(column.header);
        buffers_.assign(plan_.columns.size(), {});
        filled_.assign(plan_.columns.size(), false);

        // A window without records is a success with only the header.
        if (!any)
            return {};
        const qz::vector& records = *log_.records;
        bool haveStamp = false;
        bool aligned = true;
        for (std::uint32_t i = first; i <= last; ++i) {
            if (cancelled(i - first))
                return { ExportResult::Cancelled, {} };
            const ItemInfo& item = records.Item(i);
            // Event records are skipped before the time stamp is looked at, so an event's time
            // never opens a row of its own.
            if (IsEventRelatedTag(item.kindTag))
                continue;
            const Base& record = *records.Get(i);
            // Only a strictly later time opens a new row; records with equal times share one. The
            // old row is flushed before stamp_ changes, because flush writes stamp_ as its date
            // and time. On the first record no column is filled, so flush writes nothing.
            if (!haveStamp || record.time > stamp_) {
                flush();
                haveStamp = true;
                stamp_ = record.time;
                if (frame_.recorderSpecial)
                    aligned = holdsHalfCycle(i, last);
            }
            if (aligned)
                cells(record);
        }
        // The last row has no later record to push it out.
        flush();
        return {};
    }

    bool holdsHalfCycleIn(std::uint32_t first, std::uint32_t last) const
    {
        // Reads only the index, without fetching the records.
        for (std::uint32_t i = first; i <= last; ++i)
            if (log_.records->Item(i).kindTag == MedidaHalfCycle::KindTag)
                return true;
        return false;
    }

    // The recorder's special export writes only time stamps that hold a half-cycle record.
    bool holdsHalfCycle(std::uint32_t from, std::uint32_t last) const
    {
        // Looks ahead from the first record of a time stamp until a later time begins. It compares
        // with stamp_, so trend() must set that before it calls this.
        const qz::vector& records = *log_.records;
        for (std::uint32_t j = from; j <= last; ++j) {
            const std::uint8_t tag = records.Item(j).kindTag;
            if (!IsEventRelatedTag(tag) && records.Get(j)->time > stamp_)
                return false;
            if (tag == MedidaHalfCycle::KindTag)
                return true;
        }
        return false;
    }

    void flush()
    {
        bool content = false;
        for (bool f : filled_)
            content = content || f;
        // A time stamp whose records filled no planned column leaves no row, not even an empty
        // one.
        if (!content)
            return;
        row_.clear();
        row_ += "\r\n";
        appendDateTime(row_, stamp_);
        // Every column adds its cells, filled or not, or the later ones would slide to the left. A
        // used buffer and its flag are reset at once for the next time stamp.
        for (std::size_t c = 0; c < plan_.columns.size(); ++c) {
            if (filled_[c]) {
                row_ += buffers_[c];
                buffers_[c].clear();
                filled_[c] = false;
            } else {
                for (std::size_t n = plan_.columns[c].cellCount(); n > 0; --n)
                    row_ += frame_.emptyCell;
            }
        }
        put(row_);
    }

    void cells(const Base& record)
    {
        const ExportKind& kind = ExportKindOf(record.kindTag);
        // A negative power mode fits any log; otherwise the kind is written only when the log has
        // the same mode.
        if (kind.powerMode >= 0 && kind.powerMode != log_.powerMode)
            return;
        for (Param p : { kind.first, kind.second }) {
            // ParamCount stands for no parameter. It is tested first because it must not be used
            // as an index into the options.
            if (p == ParamCount || !options_.params[p])
                continue;
            for (int index : plan_.byParam[p]) {
                const Column& column = plan_.columns[std::size_t(index)];
                // A second record of a time stamp never adds cells the header does not name.
                if (filled_[std::size_t(index)] || column.cellCount() == 0)
                    continue;
                std::string& out = buffers_[std::size_t(index)];
                for (int channel : column.channels)
                    channelCells(out, record, column, channel, kind);
                // Set even when the record lacked all the column's channels. Such a record still
                // takes the column, and its row comes out with empty cells.
                filled_[std::size_t(index)] = true;
            }
        }
    }

    struct Values {
        // While this is false the zeros below are placeholders and must not be written as
        // measurements.
        bool present = false;
        float min = 0, avg = 0, max = 0, value = 0;
        std::string unit; // UTF-8 unit text with marks
    };

    Values valuesOf(const Base& record, const Column& column, int channel, const ExportKind& kind)
    {
        Values v;
        const unsigned char mask = record.channelMask;
        int c = channel;
        // Output currents sit on the current inputs but follow the voltage charts.
        if (column.param == CBAout && c >= 0 && !TestChannelBit(unsigned(c), mask))
            c += 4;
        // A column without channels reads the first slot; a channel, the slot of the instrument's
        // input that stands for it.
        const int bit = c < 0 ? -1 : InputOfChannel(InstrumentFromCode(log_.instrument), c, mask);
        const int slot = c < 0 ? 0 : bit >= 0 ? ChannelSlot(bit, mask) : -1;
        const auto values = ValuesAt(record, { slot, bit >= 0 ? bit : c, column.order });
        // Leaves present false, which channelCells turns into empty cells.
        if (!values)
            return v;
        v.present = true;
        v.min = values->min;
        v.avg = values->avg;
        v.max = values->max;
        v.value = values->value;
        // The unit text is only needed for the status cell, so it is not made when that option is
        // off or the kind has no marks.
        if (!options_.status || kind.noMarks)
            return v;
        const auto instrument = InstrumentFromCode(log_.instrument);
        // The layout tells whether the marks belong to one slot or to the whole record. With None
        // the unit stays empty, and so does the text of the status cell.
        switch (LayoutFactsOf(record.kindTag).exportCells.status) {
        case StatusCell::None:
            break;
        case StatusCell::OfSlot:
            v.unit = UnitText(record, slot, instrument);
            break;
        case StatusCell::OfRecord:
            v.unit = UnitText(record, instrument);
            break;
        }
        return v;
    }

    // Same framing as Frame::cell, but the value is formatted in place.
    void number(std::string& out, const ThreeDecimals& format, float x)
    {
        out += frame_.grouping;
        format.append(out, x);
        out += frame_.grouping;
        out += frame_.separator;
    }

    void channelCells(std::string& out, const Base& record, const Column& column, int channel,
        const ExportKind& kind)
    {
        // Read once for all roles, so the minimum, average, maximum and status of a channel come
        // from the same lookup.
        const Values v = valuesOf(record, column, channel, kind);
        // A channel the record lacks gives empty cells, never another channel's value.
        if (!v.present) {
            for (std::size_t n = column.cells.size(); n > 0; --n)
                out += frame_.emptyCell;
            return;
        }
        const bool flicker = column.param == CBPst || column.param == CBPlt ||
            column.param == CBPst1min || column.param == CBPInst;
        // Applies to the Value role alone and goes before the flicker format; the other roles use
        // the usual three-decimal format.
        const bool general = LayoutFactsOf(record.kindTag).exportCells.generalNumber;
        for (CellRole role : column.cells) {
            switch (role) {
            case CellRole::Min:
                number(out, value_, v.min);
                break;
            case CellRole::Avg:
                number(out, value_, v.avg);
                break;
            case CellRole::Max:
                number(out, value_, v.max);
                break;
            case CellRole::Value:
                if (general)
                    frame_.cell(
                        out, platform::formatGeneral(v.value, 15, 1, options_.decimalSeparator));
                else
                    number(out, flicker ? flicker_ : value_, v.value);
                break;
            case CellRole::Status:
                frame_.cell(out, platform::utf8ToWindows1252(statusText(v.unit)));
                break;
            }
        }
    }

    // --- event rows -------------------------------------------------------------------

    ExportResult events()
    {
        // Written before the window is searched, so a log without events in the window still gets
        // its header. Rows here end with their line break, while trend rows begin with one.
        putUtf8(EventsHeader(options_, log_, texts_));
        std::uint32_t first = 0, last = 0;
        if (!window(first, last))
            return {};
        const qz::vector& records = *log_.records;
        for (std::uint32_t i = first; i <= last; ++i) {
            if (cancelled(i - first))
                return { ExportResult::Cancelled, {} };
            if (!IsExportEventKind(records.Item(i).kindTag))
                continue;
            row_.clear();
            eventRow(row_, *records.Get(i));
            put(row_);
        }
        return {};
    }

    static std::string duration(double days, bool withDays)
    {
        // Splits a length in days into whole days and rounded milliseconds: 90.25 seconds gives
        // "1m.30s.250ms.", and 1.5 with withDays gives "1d.12h.0m.0s.". Milliseconds appear only
        // in the form without hours.
        const double whole = std::floor(days);
        long long ms = std::llround((days - whole) * 86400000.0);
        const long long d = (long long)whole;
        const long long h = ms / 3600000;
        ms %= 3600000;
        const long long m = ms / 60000;
        ms %= 60000;
        const long long s = ms / 1000;
        ms %= 1000;
        char text[96];
        if (withDays && d >= 1)
            std::snprintf(text, sizeof text, "%lldd.%lldh.%lldm.%llds.", d, h, m, s);
        else if (h != 0)
            std::snprintf(text, sizeof text, "%lldh.%lldm.%llds.", h, m, s);
        else
            std::snprintf(text, sizeof text, "%lldm.%llds.%lldms.", m, s, ms);
        return text;
    }

    // The cells its layout keeps: a dip or swell, an interruption or a period without
    // measurements, a rapid change or a transient.
    void eventRow(std::string& out, const Base& record)
    {
        const std::uint8_t tag = record.kindTag;
        const EventAccess layout = LayoutFactsOf(tag).events;
        const auto event = EventCellsOf(record);
        // A kind without a name key gets an empty caption, but its cell is still written.
        const char* name = FactsOf(tag).nameKey;
        const std::string caption =
            name ? platform::utf8ToWindows1252(texts_.caption(name)) : std::string();
        frame_.cell(out, caption);
        appendDateTime(out, record.time);
        // The event stores an input, while the columns stand for channels. The fallback -1 matches
        // no column in the loop below.
        const int channel =
            event ? ChannelOfInput(InstrumentFromCode(log_.instrument), event->channel) : -1;
        // A plain float beside its flag: GCC's release build took the optional's value for unset.
        const bool extremeKnown = event && event->value.has_value();
        // The 0 is a filler and is never written: the value is used only where extremeKnown holds.
        const float extreme = extremeKnown ? *event->value : 0.0f;
        if (event && event->duration)
            frame_.cell(out, duration(*event->duration, layout == EventAccess::Interruption));
        else
            out += frame_.separator;
        // Each branch below writes exactly one cell per selected channel, which keeps rows of
        // different event kinds equally wide.
        for (int c = 0; c < 8; ++c) {
            if (!log_.eventChannels[std::size_t(c)])
                continue;
            switch (layout) {
            case EventAccess::Transient:
                // A transient can cover several channels, so its caption is repeated under each
                // one it was captured on.
                if (TestChannelBit(unsigned(c),
                        ChannelsOfRecord(InstrumentFromCode(log_.instrument), record.channelMask)))
                    frame_.cell(out, caption);
                else
                    out += frame_.separator;
                break;
            case EventAccess::Interruption:
                if (c == channel)
                    frame_.cell(out, "0");
                else
                    out += frame_.separator;
                break;
            case EventAccess::DipSwell:
            case EventAccess::RapidChange:
            case EventAccess::None:
                // On the event's own channel an unknown extreme leaves an empty framed cell; the
                // other channels show #, so the two cases stay distinguishable.
                if (c == channel && extremeKnown)
                    number(out, value_, extreme);
                else if (c == channel)
                    frame_.cell(out, ""); // an extreme not known
                else
                    frame_.cell(out, "#");
                break;
            }
        }
        out += "\r\n";
    }

    const ExportOptions& options_;
    const ExportLogView& log_;
    const ExportTexts& texts_;
    const std::atomic<bool>& cancel_;
    ByteSink& sink_;
    ExportProgress* progress_;
    Frame frame_;
    ThreeDecimals value_;
    ThreeDecimals flicker_;
    bool withMilliseconds_ = true;
    // The day cachedDate_ was made for; the two are changed together.
    long cachedDay_ = 0;
    std::string cachedDate_;
    ColumnPlan plan_;
    // Holds finished cells, separators included, for the time stamp in progress. An entry counts
    // only while its flag in filled_ is set.
    std::vector<std::string> buffers_;
    std::vector<bool> filled_;
    std::string row_;
    double stamp_ = 0;
};

} // namespace

void FileSink::write(const char* data, std::size_t n)
{
    writer_.putBytes(data, n);
}

ExportResult WriteTextExport(const ExportOptions& options, const ExportLogView& log,
    const ExportTexts& texts, const std::atomic<bool>& cancel, ByteSink& sink,
    ExportProgress* progress)
{
    // Comes before the choice between events and trend, so a log with a sample table gets that
    // table even when only events were asked for.
    if (const SampleTable table = ChooseSampleTable(log); table != SampleTable::None)
        return WriteSampleTable(table, options, log, texts, cancel, sink, progress);
    return Run(options, log, texts, cancel, sink, progress)();
}

ExportResult ExportText(const ExportOptions& options, const ExportLogView& log,
    const ExportTexts& texts, const std::atomic<bool>& cancel, ExportProgress* progress)
{
    // Made outside the try block so that the handler below can still use it.
    const std::string cannotWrite = texts.caption("CadenaCantOpenFile") + ": " + options.path;
    // A table that cannot be written is refused before the file is touched.
    if (const SampleRefusal refusal = RefuseSampleTable(ChooseSampleTable(log), log);
        refusal != SampleRefusal::None)
        return { ExportResult::Failed, std::string(SampleRefusalText(refusal)) };
    try {
        // Constructed inside the try block, so a failure to open the file becomes a Failed result
        // like a later write error.
        logfile::AtomicFileWriter writer(options.path);
        FileSink sink(writer);
        ExportResult result = WriteTextExport(options, log, texts, cancel, sink, progress);
        // A cancelled or failed run leaves without a commit, and so does one ended by an
        // exception.
        if (result)
            writer.commit();
        return result;
    } catch (const logfile::WriteFailedError& e) {
        return { ExportResult::Failed, {}, e.Problem(), e.Detail() };
    } catch (const std::exception& e) {
        return { ExportResult::Failed, cannotWrite + " (" + e.what() + ")" };
    }
}

} // namespace exportcore
