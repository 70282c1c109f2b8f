#include "decoders/LogStoreReader.h"

#include "decoders/InstrumentDecoder.h"
#include "decoders/LogStoreFrameChecks.h"
#include "decoders/LogStoreFrames.h"
#include "logfile/MappedFile.h"
#include "logfile/OpenRefusal.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/Info.h"
#include "model/Interrupcion.h"
#include "model/LogDocument.h"
#include "model/MapaDeBits.h"
#include "model/MedidaRecords.h"
#include "model/VRT.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

namespace decoders {

namespace {

struct HeaderError {
    const char* text; // English, translated when told
};

// Thrown when the progress stops a read.
struct ReadStopped { };

double U48Days(logfile::BinaryCursor& in, double unitsPerMs)
{
    std::uint64_t low = in.u32();
    std::uint64_t high = in.read<std::uint16_t>();
    return static_cast<double>(high << 32 | low) / unitsPerMs / MillisecondsPerDay;
}

// An event's offset from the start: events before it are written in two's complement. No
// recording reaches the 4,000 years that the top bit would otherwise stand for.
double S48Days(logfile::BinaryCursor& in)
{
    std::uint64_t low = in.u32();
    std::uint64_t high = in.read<std::uint16_t>();
    std::int64_t ms = static_cast<std::int64_t>(high << 32 | low);
    if (high & 0x8000)
        ms -= std::int64_t { 1 } << 48;
    return static_cast<double>(ms) / MillisecondsPerDay;
}

// The wiring codes of the log window, by the library's code of the wiring item.
bool MapWiring(std::uint8_t raw, unsigned& wiring)
{
    static constexpr std::pair<std::uint8_t, unsigned> kMap[] { { 0, 2 }, { 1, 5 }, { 2, 3 },
        { 3, 6 }, { 4, 0 }, { 5, 4 }, { 6, 7 }, { 7, 8 }, { 12, 1 }, { 13, 9 } };
    for (auto [code, mapped] : kMap) {
        if (code == raw) {
            wiring = mapped;
            return true;
        }
    }
    return false;
}

class LogStoreImageReader {
public:
    LogStoreImageReader(const std::uint8_t* data, std::size_t size, LogDocument& log,
        const logfile::ReadProgress& progress)
        : file_(data, size), in_(data, size), log_(log), progress_(progress)
    {
    }

    // What the checks found in the frames after the header, and a file of no records; empty
    // when all passed and records were read.
    std::string Notice() const
    {
        return JoinNotices(checks_.Notice(),
            holdsRecords_ ? std::string() : texts::Catalogue(N_("The file holds no records.")));
    }

    void Read(const LogStoreIdentity& identity)
    {
        context_.scales.Reset();
        ReadHeader();
        CheckHeader();
        Configuration& config = log_.Config;
        config.instrumentType = Instrument::AnalyserLogStore;
        unsigned wiring = 0;
        if (context_.hasRawWiring && MapWiring(context_.rawWiring, wiring))
            config.Topol = static_cast<std::int32_t>(wiring);
        config.interval = 0;
        context_.instrument = config.instrumentType;
        context_.wiring = config.Topol >= 0 ? static_cast<unsigned>(config.Topol) : 0;
        context_.appMode = config.appMode;

        // The library writes a waveform log's events after its sample frames and a trend log's
        // after its records: every frame is read by its kind wherever it stands.
        // A log without trend records takes its interval from its last sample frame, or its
        // last event frame when it holds no samples; the events' order does not change it.
        double sampleTime = 0;
        double eventTime = 0;
        bool sampled = false;
        std::vector<RecordPtr> records;
        std::vector<RecordPtr> events;
        TrendFrameReader trends(context_, log_.Records.Arena(), records);
        while (NextSoundFrame()) {
            switch (ItemId(in_.read<std::uint16_t>())) {
            case kRecordTimeId: {
                const double frameTime = U48Days(in_, 1);
                trends.Read(in_, frameTime);
                if (config.interval == 0)
                    config.interval = frameTime;
                sampleTime = frameTime;
                sampled = true;
                break;
            }
            case kEventTimeId:
                eventTime = ReadEventFrame(events);
                break;
            case kSampleTimeId:
                sampleTime = ReadWaveformFrame(records);
                sampled = true;
                break;
            default: // measured as one of the three above
                break;
            }
        }
        checks_.End();
        holdsRecords_ = !records.empty() || !events.empty();
        AddInTimeOrder(std::move(records), std::move(events));
        if (config.interval == 0)
            config.interval = sampled ? sampleTime : eventTime;
        AddInfo(identity);
    }

private:
    // The header's scales and start stand for every value and time of the file: a header that
    // fails its checks refuses the file.
    void CheckHeader()
    {
        const std::optional<FrameSpan> header = MeasureFrame(file_, 0);
        if (!header)
            throw HeaderError { kErrorDecodingConfig };
        if (!header->crcGood)
            throw HeaderError { N_("The file's header fails its CRC check.") };
        if (!ItemCountMatches(*header))
            throw HeaderError { N_(
                "The file's header states another number of items than it holds.") };
        checks_.Start(*header);
    }

    // Places the cursor on the next frame that passes its checks, leaving out what does not;
    // false at the end of the file.
    bool NextSoundFrame()
    {
        std::size_t at = file_.size() - in_.remaining();
        while (at < file_.size()) {
            Tell(at);
            const std::optional<FrameSpan> frame = MeasureFrame(file_, at);
            if (frame && frame->crcGood) {
                if (checks_.Accept(*frame)) {
                    in_ = logfile::BinaryCursor(file_.data() + at, file_.size() - at);
                    return true;
                }
                at = frame->end;
                continue;
            }
            // A damaged frame hides where it ends: the next frame is the next place where a
            // whole frame passes its CRC.
            std::size_t next = at + 1;
            while (next < file_.size() && !SoundFrameAt(next)) {
                ++next;
                Tell(next);
            }
            checks_.Damaged(file_, at, next);
            at = next;
        }
        return false;
    }

    // Tells the progress how far the read is, once a step further than the last time.
    void Tell(std::size_t at)
    {
        if (!progress_ || at < nextProgress_)
            return;
        nextProgress_ = at + LogStoreProgressStep;
        if (!progress_(at, file_.size()))
            throw ReadStopped {};
    }

    bool SoundFrameAt(std::size_t at) const
    {
        if (!OpeningKind(file_, at))
            return false;
        const std::optional<FrameSpan> frame = MeasureFrame(file_, at);
        return frame && frame->crcGood;
    }

    void ReadHeader()
    {
        std::uint16_t word = in_.read<std::uint16_t>();
        // A recording without a reported wiring has no wiring item; the log keeps its wiring.
        if (ItemId(word) == kWiringId) {
            context_.rawWiring = in_.u8();
            context_.hasRawWiring = true;
            word = in_.read<std::uint16_t>();
        } else if (ItemId(word) != kStartDateId) {
            throw HeaderError { kErrorDecodingConfig };
        }
        if (ItemId(word) != kStartDateId)
            throw HeaderError { kErrorDecodingDate };
        DateTimeParts parts;
        parts.year = in_.read<std::uint16_t>();
        parts.month = in_.u8();
        parts.day = in_.u8();
        if (ItemId(in_.read<std::uint16_t>()) != kStartTimeId)
            throw HeaderError { kErrorDecodingTime };
        parts.hour = in_.u8();
        parts.minute = in_.u8();
        parts.second = in_.u8();
        parts.millisecond = in_.read<std::uint16_t>();
        DateTimeParts date = parts;
        date.hour = date.minute = date.second = date.millisecond = 0;
        if (!EncodeDateTime(date))
            throw HeaderError { kErrorDecodingDate };
        std::optional<double> start = EncodeDateTime(parts);
        if (!start)
            throw HeaderError { kErrorDecodingTime };
        context_.start = *start;

        for (word = in_.read<std::uint16_t>(); ItemId(word) != kFrameEndId;
             word = in_.read<std::uint16_t>()) {
            const std::uint16_t id = ItemId(word);
            const unsigned index = ItemIndex(word);
            Scale scale { in_.f32(), in_.f32() };
            context_.scales.Set(id, index, scale);
            if (std::optional<std::size_t> family = HarmonicFamily(id)) {
                if (index == FamilyFirstIndex(*family))
                    ++context_.harmonics.count[*family];
                context_.harmonics.lastIndex[*family] = static_cast<int>(index);
            }
        }
        in_.skip(6);
    }

    // The list places an event before the first record later than it, searching from the
    // start; merging here gives the same order with every record appended.
    void AddInTimeOrder(std::vector<RecordPtr> records, std::vector<RecordPtr> events)
    {
        // The first record later than t is the first whose running maximum exceeds t.
        std::vector<double> runningMax(records.size());
        double highest = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < records.size(); ++i)
            runningMax[i] = highest = std::max(highest, records[i]->time);
        struct Placed {
            std::size_t before;
            RecordPtr event;
        };
        std::vector<Placed> placed;
        placed.reserve(events.size());
        for (RecordPtr& event : events) {
            const auto later = std::upper_bound(runningMax.begin(), runningMax.end(), event->time);
            placed.push_back(
                { static_cast<std::size_t>(later - runningMax.begin()), std::move(event) });
        }
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.before != b.before ? a.before < b.before : a.event->time < b.event->time;
        });
        auto next = placed.begin();
        for (std::size_t i = 0; i <= records.size(); ++i) {
            for (; next != placed.end() && next->before == i; ++next)
                log_.Records.Add(std::move(next->event));
            if (i < records.size())
                log_.Records.Add(std::move(records[i]));
        }
    }

    double ReadEventFrame(std::vector<RecordPtr>& events)
    {
        const double frameTime = S48Days(in_);
        const double time = context_.start + frameTime;
        for (std::uint16_t word = in_.read<std::uint16_t>(); ItemId(word) != kFrameEndId;
             word = in_.read<std::uint16_t>()) {
            const float value = in_.f32();
            const double duration = in_.u32() / MillisecondsPerDay;
            const unsigned phase = ItemIndex(word);
            if (phase > 7)
                continue;
            const auto channel = static_cast<std::uint8_t>(phase);
            switch (ItemId(word)) {
            case 261:
            case 262: {
                RecordArena& arena = log_.Records.Arena();
                auto event = ItemId(word) == 261 ? TypedRecordPtr<Dip>(arena.New<Dip>())
                                                 : TypedRecordPtr<Dip>(arena.New<Swell>());
                event->time = time;
                event->duration = duration;
                event->channel = channel;
                event->extremeValue = value;
                events.emplace_back(std::move(event));
                break;
            }
            case 263: {
                auto event = log_.Records.Arena().New<Interrupcion>();
                event->time = time;
                event->duration = duration;
                event->channel = channel;
                events.emplace_back(std::move(event));
                break;
            }
            case 264: {
                auto event = log_.Records.Arena().New<VRT>();
                event->time = time;
                event->value = value;
                event->channel = channel;
                events.emplace_back(std::move(event));
                break;
            }
            default:
                break;
            }
        }
        in_.skip(6);
        return frameTime;
    }

    double ReadWaveformFrame(std::vector<RecordPtr>& records)
    {
        const double frameTime = U48Days(in_, 1000);
        // Kept once the frame's items are in: the list takes the channels as it finds them.
        TypedRecordPtr<Waveform> placed;
        Waveform* record = nullptr;
        unsigned element = 0;
        for (std::uint16_t word = in_.read<std::uint16_t>(); ItemId(word) != kFrameEndId;
             word = in_.read<std::uint16_t>()) {
            in_.read<std::int16_t>();
            const std::int16_t first = in_.i16();
            const std::int16_t second = in_.i16();
            const std::int16_t single = in_.i16();
            const std::uint16_t id = ItemId(word);
            const unsigned index = ItemIndex(word);
            if (id != 769 && id != 770)
                continue;
            const unsigned channel = id == 769 ? index : index + 4;
            const unsigned at = element + (id == 770 && context_.wiring == 4 ? 1 : 0);
            ++element;
            if (channel > 7 || at > 7)
                continue;
            if (record == nullptr) {
                placed = log_.Records.Arena().New<Waveform>(
                    context_.wiring, context_.instrument, true, true);
                record = placed.get();
                // The channels are the frame's, not the wiring's preset: values lie in the
                // order of the frame's items, and a preset channel with no item would be
                // drawn flat at zero while it shifted the slots of the channels after it.
                record->channelMask = 0;
                record->channelCount = 0;
                record->time = context_.start + frameTime;
            }
            record->channelMask = static_cast<std::uint8_t>(record->channelMask | (1u << channel));
            if (static_cast<std::int32_t>(at) >= record->channelCount) {
                record->channelCount = static_cast<std::int32_t>(at + 1);
                record->sizeArrays(record->channelCount);
            }
            const Scale s = context_.scales.Get(id, index);
            // A channel is sampled either as single values (the pair left at zero) or as
            // pairs (the single value left at zero). Every set gets a value of the sample, so
            // whichever set a page reads shows every channel's wave.
            const bool singleValue = first == 0 && second == 0;
            const double middle = single == 0 && !singleValue ? (first + second) / 2.0 : single;
            record->minValues[at] =
                static_cast<float>((singleValue ? single : first) * s.gain + s.offset);
            record->avgValues[at] = static_cast<float>(middle * s.gain + s.offset);
            record->maxValues[at] =
                static_cast<float>((singleValue ? single : second) * s.gain + s.offset);
        }
        if (placed)
            records.emplace_back(std::move(placed));
        in_.skip(6);
        return frameTime;
    }

    void AddInfo(const LogStoreIdentity& identity)
    {
        auto info = log_.Records.Arena().New<Info>();
        info->time = log_.Records.IsEmpty() ? 0 : log_.Records.Last()->time;
        std::copy_n(identity.model.begin(), std::min(identity.model.size(), info->model.size()),
            info->model.begin());
        std::copy_n(identity.firmware.begin(),
            std::min(identity.firmware.size(), info->firmware.size()), info->firmware.begin());
        log_.Records.Add(std::move(info));
    }

    std::span<const std::uint8_t> file_;
    logfile::BinaryCursor in_;
    LogDocument& log_;
    LogStoreContext context_;
    LogStoreChecks checks_;
    bool holdsRecords_ = false;
    const logfile::ReadProgress& progress_;
    std::size_t nextProgress_ = 0;
};

} // namespace

LogStoreReadResult ReadLogStoreImage(const std::uint8_t* data, std::size_t size, LogDocument& log,
    const LogStoreIdentity& identity, const logfile::ReadProgress& progress)
{
    try {
        LogStoreImageReader reader(data, size, log, progress);
        reader.Read(identity);
        return { true, {}, reader.Notice() };
    } catch (const HeaderError& error) {
        return { false, texts::Catalogue(error.text) };
    } catch (const logfile::CorruptFileError&) {
        // Only the header is read before it is measured: every later frame is read once its
        // whole length is known to be there.
        return { false,
            texts::Catalogue(size == 0 ? N_("The file is empty.")
                                       : N_("The file is cut short in its header.")) };
    } catch (const ReadStopped&) {
        return { false, {} };
    }
}

LogStoreReadResult ReadLogStoreFile(const std::filesystem::path& path, LogDocument& log,
    const LogStoreIdentity& identity, const logfile::ReadProgress& progress)
{
    const logfile::MappedFile file(path);
    // Said to the user too: a log that does not open without a word looks like no click.
    if (!file.ok())
        return { false, logfile::OpenRefusalText(file.failure()) };
    LogStoreReadResult result = ReadLogStoreImage(static_cast<const std::uint8_t*>(file.data()),
        file.size(), log, identity, file.stopOnChange(progress));
    // Whatever was read of a changed file is not its log, even when it held together.
    if (file.changed())
        return { false, logfile::ChangedWhileReadText() };
    return result;
}

bool LoadScreenBitmap(const std::filesystem::path& path, ScreenList& screens)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // File header and information header at least, and the size the header claims.
    constexpr std::size_t kHeaders = 54;
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    auto record = std::make_unique<MapaDeBits>();
    record->bytes.resize(static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), record->bytes.begin());
    screens.push_back(std::move(record));
    return true;
}

} // namespace decoders
