/*
 * Turns logs of samples into separated text in Windows-1252, one table per log. ChooseSampleTable
 * picks the table from the record counts, the mode and the page shown; RefuseSampleTable then
 * tests the selected record with the same lookups the writer uses. WriteSampleTable repeats that
 * test before it builds a TableWriter, whose methods therefore dereference the selected record
 * unchecked. Each method composes a line in one shared buffer, hands it to the sink and starts the
 * next from empty.
 */
#include "export/core/ExportSampleTables.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/EventoVelka.h"
#include "model/InrushCurrent.h"
#include "model/MedidaRecords.h"
#include "model/RecordList.h"
#include "model/Transitorio.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/Windows1252.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>
#include <optional>

namespace exportcore {

namespace {

constexpr int kAnalyserWaveformMode = 18;
constexpr double kTransientSampleTime = 0.00015625; // 6400 samples a second
constexpr double kTransientScale = 0.02209708739837798; // 1 / 45.254833
// Indexed by the capture's extra3. RefuseSampleTable takes its upper limit from this array's size,
// so an entry added here is accepted there too.
constexpr std::array<double, 6> kInrushTimeStep { 0.004, 0.0125, 0.042, 0.125, 0.416, 1.25 };
constexpr int kWaveEventChannels = 8;
constexpr std::uint32_t kCancelStride = 4096;

// The record at a list index when it is of the kind, else none.
template<class Record> const Record* recordAt(const ExportLogView& log, int index)
{
    // The kind tag is read from the index and compared before the cast below, so the static_cast
    // only happens on a record of the wanted type.
    if (!log.records || index < 0 || std::uint32_t(index) >= log.records->Count() ||
        log.records->Item(std::uint32_t(index)).kindTag != Record::KindTag)
        return nullptr;
    return static_cast<const Record*>(log.records->Get(std::uint32_t(index)));
}

// The capture the Inrush page shows: the one chosen there, or the first when none was.
const InrushCurrent* currentInrush(const ExportLogView& log)
{
    // A selection of 0 or more is final: if it is out of range or of another kind the answer is
    // null, not the first capture. Only a negative selection starts the search.
    if (log.samples.currentInrush >= 0 || !log.records)
        return recordAt<InrushCurrent>(log, log.samples.currentInrush);
    for (std::uint32_t i = 0, n = log.records->Count(); i < n; ++i)
        if (log.records->Item(i).kindTag == InrushCurrent::KindTag)
            return recordAt<InrushCurrent>(log, int(i));
    return nullptr;
}

const EventoVelka* currentWaveEvent(const ExportLogView& log)
{
    const SampleSources& s = log.samples;
    if (s.currentWaveEvent < 0 || std::size_t(s.currentWaveEvent) >= s.waveEvents.size())
        return nullptr;
    return s.waveEvents[std::size_t(s.currentWaveEvent)];
}

// Holds references to its arguments, so it must not outlive the call that made it. The grouping
// and separator texts are converted once here, because cells are appended as Windows-1252 bytes.
class TableWriter {
public:
    TableWriter(const ExportOptions& options, const ExportLogView& log, const ExportTexts& texts,
        const std::atomic<bool>& cancel, ByteSink& sink, ExportProgress* progress)
        : options_(options), log_(log), texts_(texts), cancel_(cancel), sink_(sink),
          progress_(progress),
          grouping_(platform::utf8ToWindows1252(options.grouping)),
          separator_(platform::utf8ToWindows1252(options.separator)),
          fourDecimals_("#.###0", options.decimalSeparator),
          upToThree_("#.###", options.decimalSeparator)
    {
    }

    // The table must have passed RefuseSampleTable for the same log. None writes no bytes and
    // returns the default result.
    ExportResult write(SampleTable table)
    {
        switch (table) {
        case SampleTable::Waveform:
            return waveform();
        case SampleTable::Inrush:
            return inrush();
        case SampleTable::WaveEvent:
            return waveEvent();
        case SampleTable::Transient:
            return transient();
        case SampleTable::None:
            break;
        }
        return {};
    }

private:
    // The text must already be in Windows-1252. With grouping " and separator ; the text abc
    // becomes "abc"; and the separator also follows the last cell of a row.
    void cell(std::string_view text)
    {
        line_ += grouping_;
        line_ += text;
        line_ += grouping_;
        line_ += separator_;
    }
    void caption(std::string_view name) { cell(platform::utf8ToWindows1252(texts_.caption(name))); }
    // Frames like cell() but formats straight into the line, which spares a temporary string for
    // each sample.
    void number(const platform::FloatFormat& format, double value)
    {
        line_ += grouping_;
        format.append(line_, value);
        line_ += grouping_;
        line_ += separator_;
    }
    // A missing value is a bare separator without grouping characters, which keeps later cells in
    // their columns and differs from a cell holding an empty text.
    void empty() { line_ += separator_; }
    // Clearing here is what lets the next row begin with its first cell; text left in the buffer
    // would be written twice.
    void put()
    {
        sink_.write(line_.data(), line_.size());
        line_.clear();
    }
    // Channels count from 0 in the code and from 1 in the caption, so channel 0 is titled with 1.
    void channelCaption(int channel)
    {
        cell(platform::utf8ToWindows1252(
            texts_.caption("CadenaChannel") + ' ' + std::to_string(channel + 1)));
    }

    // Header and rows walk this one list, so every row has the header's cells.
    static std::vector<int> channelsOf(std::uint8_t mask, const ChannelSelection& boxes)
    {
        std::vector<int> channels;
        for (int c = 0; c < 8; ++c)
            if (TestChannelBit(unsigned(c), mask) && boxes[std::size_t(c)])
                channels.push_back(c);
        return channels;
    }

    // Every Waveform record of the log, as the Waveform page draws them: other records between
    // them (an identification first) are passed over. The channels are the first one's.
    ExportResult waveform()
    {
        // The list is used without a null test: ChooseSampleTable answers Waveform only for a list
        // that holds at least one such record.
        const qz::vector& records = *log_.records;
        const std::uint32_t n = records.Count();
        std::uint32_t first = 0;
        while (first < n && records.Item(first).kindTag != Waveform::KindTag)
            ++first;
        const std::vector<int> channels = first < n
            ? channelsOf(records.Item(first).channelMask, log_.samples.waveformChannels)
            : std::vector<int>();
        caption("CadenaTime");
        for (int c : channels)
            channelCaption(c);
        line_ += "\r\n";
        put();
        // The total counts the records from the first waveform on, passed-over ones included,
        // because the loop reports its position in the list and not the rows written.
        if (progress_)
            progress_->start(n - first);
        for (std::uint32_t k = first; k < n; ++k) {
            // The test uses the list index, not the row number. With the first waveform at index
            // 10, the first look comes at 4096 and reports 4086. It stands before the kind test so
            // that a long run of other records can still be cancelled.
            if (k % kCancelStride == 0) {
                if (progress_)
                    progress_->reach(k - first);
                if (cancel_.load(std::memory_order_relaxed))
                    return { ExportResult::Cancelled, {} };
            }
            if (records.Item(k).kindTag != Waveform::KindTag)
                continue;
            const auto& record = static_cast<const Medida&>(*records.Get(k));
            // The time column holds the record's index in the list. Passed-over records leave
            // gaps: waveforms at 1, 2 and 4 are written with exactly these numbers.
            cell(std::to_string(k));
            for (int c : channels) {
                // The columns were fixed by the first waveform, while maxValues is laid out by
                // this record's own mask. The slot is therefore looked up per record, and a
                // channel missing here gets -1 and an empty cell.
                const int slot = TestChannelBit(unsigned(c), record.channelMask)
                    ? ChannelSlot(c, record.channelMask)
                    : -1;
                if (slot >= 0 && std::size_t(slot) < record.maxValues.size())
                    number(fourDecimals_, record.maxValues[std::size_t(slot)]);
                else
                    empty();
            }
            line_ += "\r\n";
            put();
        }
        return {};
    }

    ExportResult inrush()
    {
        // RefuseSampleTable has established that the record exists and that extra3 is within the
        // step table; neither is tested again.
        const InrushCurrent* record = currentInrush(log_);
        const double step = kInrushTimeStep[std::size_t(record->extra3)];
        // The maximum trace is the first, flagged by byte2; the minimum the second.
        const bool withMin = record->byte1 != 0, withMax = record->byte2 != 0;
        std::size_t points = record->extra2 > 0 ? std::size_t(record->extra2) : 0;
        if (points == 0) // files do not carry the decoders' count: the traces tell it
            points =
                std::max(withMin ? record->trace2.size() : 0, withMax ? record->trace1.size() : 0);
        // A count above what the trace can hold is cut to that capacity. Points beyond the samples
        // actually present still get a row, with empty cells.
        points = std::min<std::size_t>(points, record->trace1.capacity());
        caption("CadenaTime");
        // The minimum comes before the maximum here and in the rows below, although it is read
        // from the second trace. Both places must keep the same order.
        if (withMin)
            caption("CadenaMin");
        if (withMax)
            caption("CadenaMax");
        // This header alone ends with its last cell's grouping character: no separator follows.
        line_.resize(line_.size() - separator_.size());
        line_ += "\r\n";
        put();
        // The two traces may differ in length. With 300 points and a trace of 250, rows 250 to 299
        // have an empty cell in that column.
        auto value = [this](const auto& trace, std::size_t j) {
            if (j < trace.size())
                number(fourDecimals_, trace[j]);
            else
                empty();
        };
        for (std::size_t j = 0; j < points; ++j) {
            // Each time is the row number times the step, so rounding errors do not add up: at a
            // step of 0.004, row 250 is at 1.
            number(upToThree_, double(j) * step);
            if (withMin)
                value(record->trace2, j);
            if (withMax)
                value(record->trace1, j);
            line_ += "\r\n";
            put();
        }
        return {};
    }

    ExportResult waveEvent()
    {
        const EventoVelka& event = *currentWaveEvent(log_);
        caption("CadenaDate");
        caption("CadenaTime");
        // One title per waveform: the chart's titled series, as many as there are cells.
        int titled = 0;
        for (const std::string& title : log_.samples.waveEventSeries) {
            // Series with these titles are skipped without being counted, so they use up none of
            // the eight columns.
            if (title == "NoName" || title == "Bandera" || title == "Marca")
                continue;
            // The ninth title ends the loop with the counter at 9, and the filling loop below then
            // adds nothing. With three titles the counter is 3 and five empty cells follow.
            if (titled++ == kWaveEventChannels)
                break;
            cell(platform::utf8ToWindows1252(title));
        }
        for (; titled < kWaveEventChannels; ++titled)
            empty();
        // The header goes out without a line break because every row starts with one. The table
        // thus ends without a trailing line break, unlike the other three.
        put();
        for (std::size_t p = 0; p < event.timeAxis.size(); ++p) {
            line_ += "\r\n";
            const double t = event.timeAxis[p];
            cell(platform::formatDateTime(t, "dd/mm/yyyy", options_.dateTime));
            cell(platform::formatDateTime(t, "hh:nn:ss.zzz", options_.dateTime));
            // The count is fixed at eight, as in the header. A wave the event lacks, or one
            // shorter than the time axis, gives empty cells.
            for (std::size_t w = 0; w < kWaveEventChannels; ++w) {
                if (w < event.waves.size() && p < event.waves[w].samples.size())
                    number(fourDecimals_, event.waves[w].samples[p]);
                else
                    empty();
            }
            put();
        }
        return {};
    }

    ExportResult transient()
    {
        const auto* record = recordAt<Transitorio>(log_, log_.samples.currentTransient);
        // The capture keeps its samples by the instrument's inputs.
        const Instrument instrument = InstrumentFromCode(log_.instrument);
        // The record's mask speaks of inputs and the boxes of channels, so the mask is translated
        // before the two are combined.
        const std::vector<int> channels = channelsOf(
            ChannelsOfRecord(instrument, record->channelMask), log_.samples.transientChannels);
        // Goes back from channel to input to find the samples. The result is used as an index
        // unchecked, so call it only with channels from the list above.
        const auto samplesOf = [&](int channel) -> const Transitorio::Samples& {
            return record->samples[std::size_t(
                InputOfChannel(instrument, channel, record->channelMask))];
        };
        // The longest selected channel sets the number of rows; with no channel selected only the
        // header is written.
        std::size_t rows = 0;
        caption("CadenaTime");
        for (int c : channels) {
            channelCaption(c);
            rows = std::max<std::size_t>(rows, samplesOf(c).size());
        }
        line_ += "\r\n";
        put();
        for (std::size_t j = 0; j < rows; ++j) {
            // Row 64 is at 64 x 0.00015625 = 0.01 seconds.
            number(fourDecimals_, double(j) * kTransientSampleTime);
            for (int c : channels) {
                const auto& samples = samplesOf(c);
                // Raw samples are scaled on output: a raw 1000 is written as 22.0971.
                if (j < samples.size())
                    number(fourDecimals_, double(samples[j]) * kTransientScale);
                else
                    empty();
            }
            line_ += "\r\n";
            put();
        }
        return {};
    }

    const ExportOptions& options_;
    const ExportLogView& log_;
    const ExportTexts& texts_;
    const std::atomic<bool>& cancel_;
    ByteSink& sink_;
    // May be null. Only the waveform table reports progress or looks at the cancel flag.
    ExportProgress* progress_;
    std::string grouping_;
    std::string separator_;
    platform::FloatFormat fourDecimals_;
    platform::FloatFormat upToThree_;
    std::string line_;
};

} // namespace

SampleTable ChooseSampleTable(const ExportLogView& log)
{
    if (!log.records)
        return SampleTable::None;
    const SampleSources& s = log.samples;
    const bool waveforms = log.records->CountOfKind(Waveform::KindTag) > 0;
    const bool samplePage = s.page == SamplePage::Transients || s.page == SamplePage::WaveEvent;
    // A log without waveforms or inrush captures still gets a sample table when it is waveformOnly
    // and one of the two sample pages is shown.
    if (!waveforms && s.inrushCount <= 0 && !(s.waveformOnly && samplePage))
        return SampleTable::None;
    // In mode 18 waveform records do not select their own table: the choice goes on to inrush,
    // then to the wave event page, and ends at the transient for any other page.
    if (waveforms && log.appMode != kAnalyserWaveformMode)
        return SampleTable::Waveform;
    if (s.inrushCount > 0)
        return SampleTable::Inrush;
    if (s.page == SamplePage::WaveEvent)
        return SampleTable::WaveEvent;
    return SampleTable::Transient;
}

SampleRefusal RefuseSampleTable(SampleTable table, const ExportLogView& log)
{
    switch (table) {
    case SampleTable::Inrush: {
        const InrushCurrent* record = currentInrush(log);
        if (!record)
            return SampleRefusal::NoInrush;
        // The sign is tested first because a negative value cast to size_t would only look like a
        // huge index.
        if (record->extra3 < 0 || std::size_t(record->extra3) >= kInrushTimeStep.size())
            return SampleRefusal::InrushTimeBase;
        return SampleRefusal::None;
    }
    case SampleTable::WaveEvent:
        return currentWaveEvent(log) ? SampleRefusal::None : SampleRefusal::NoWaveEvent;
    case SampleTable::Transient:
        return recordAt<Transitorio>(log, log.samples.currentTransient)
            ? SampleRefusal::None
            : SampleRefusal::NoTransient;
    case SampleTable::Waveform:
    case SampleTable::None:
        break;
    }
    return SampleRefusal::None;
}

// The views point at string literals, so they stay valid after the call. None gives an empty view.
std::string_view SampleRefusalText(SampleRefusal refusal)
{
    switch (refusal) {
    case SampleRefusal::NoInrush:
        return N_("No inrush current graphic is selected: there is nothing to export.");
    case SampleRefusal::InrushTimeBase:
        return N_("The selected inrush current graphic has an unknown time base: it cannot be "
                  "exported.");
    case SampleRefusal::NoWaveEvent:
        return N_("No wave event is selected: there is nothing to export.");
    case SampleRefusal::NoTransient:
        return N_("No transient is selected: there is nothing to export.");
    case SampleRefusal::None:
        break;
    }
    return {};
}

ExportResult WriteSampleTable(SampleTable table, const ExportOptions& options,
    const ExportLogView& log, const ExportTexts& texts, const std::atomic<bool>& cancel,
    ByteSink& sink, ExportProgress* progress)
{
    if (const SampleRefusal refusal = RefuseSampleTable(table, log); refusal != SampleRefusal::None)
        return { ExportResult::Failed, std::string(SampleRefusalText(refusal)) };
    return TableWriter(options, log, texts, cancel, sink, progress).write(table);
}

} // namespace exportcore
