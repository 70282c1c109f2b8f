// Fetching an analyser's recording and writing it as log-store frames.
#include "q5xlib/AnalyserDates.h"
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/EventListParser.h"
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreItems.h"
#include "q5xlib/LogStoreLosses.h"
#include "q5xlib/QuantityNames.h"
#include "q5xlib/RawReplyFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace q5x {

namespace {

constexpr std::uint16_t kPlt = 290;
constexpr std::uint16_t kFirstVInterharmonic = 345;

// Base item id of each quantity type byte of the trend data; 0 for types without items.
constexpr std::array<std::uint16_t, 106> BuildTypeTable()
{
    std::array<std::uint16_t, 106> t {};
    t[1] = 266, t[2] = 268, t[3] = 270, t[4] = t[5] = 272, t[6] = 273, t[7] = 275, t[8] = 277;
    t[9] = t[10] = 279, t[11] = 269, t[12] = 276, t[13] = 271, t[14] = 278, t[15] = 550;
    t[16] = 601, t[17] = t[18] = 652;
    for (int i = 19; i <= 24; ++i)
        t[i] = static_cast<std::uint16_t>(280 + i - 19);
    t[25] = 286;
    for (int i = 26; i <= 31; ++i)
        t[i] = static_cast<std::uint16_t>(280 + i - 26);
    t[32] = 287, t[33] = 712, t[34] = 288, t[35] = 289, t[36] = 290;
    t[37] = t[40] = 291, t[38] = t[41] = 292, t[39] = t[42] = 293, t[43] = t[46] = 294;
    t[44] = t[47] = 396, t[45] = t[48] = t[53] = 498, t[49] = 550, t[50] = 600;
    t[51] = kFirstVInterharmonic, t[52] = 446, t[54] = 267, t[55] = 274, t[56] = 711;
    t[57] = t[58] = 283, t[59] = t[60] = 285, t[61] = 651;
    t[62] = t[63] = t[64] = t[65] = 702, t[66] = t[67] = t[68] = t[69] = 703;
    t[70] = t[71] = 704, t[85] = 279, t[87] = t[88] = 705;
    for (int i = 89; i <= 93; ++i)
        t[i] = static_cast<std::uint16_t>(706 + i - 89);
    for (int i = 99; i <= 104; ++i)
        t[i] = static_cast<std::uint16_t>(720 + i - 99);
    return t;
}
constexpr auto kTypeTable = BuildTypeTable();

std::uint16_t BaseId(unsigned type, std::int32_t revision)
{
    if (revision == 2) {
        switch (type) {
        case 22:
        case 29:
        case 57:
        case 58:
            return 726;
        case 23:
        case 30:
            return 727;
        case 24:
        case 31:
        case 59:
        case 60:
            return 728;
        default:
            break;
        }
    }
    return kTypeTable[type];
}

constexpr std::size_t kWaveformSamples = 300;
constexpr unsigned kWaveformChannels = 8;
constexpr std::size_t kSingleRecordLength = 658;
constexpr std::size_t kPairRecordLength = 1258;
constexpr std::uint8_t kPairFlag = 0x40;

struct WaveformChannel {
    bool present = false;
    float interval = 0;
    float gain = 0;
    DateFields date;
    std::array<std::uint16_t, kWaveformSamples> first {};
    std::array<std::uint16_t, kWaveformSamples> second {};
    std::array<std::uint16_t, kWaveformSamples> single {};
};

// One channel's record from its own reply: the record's length, none when the reply is too
// short for the record its flags announce.
std::optional<std::size_t> ReadWaveformRecord(
    std::span<const std::uint8_t> reply, WaveformChannel& entry)
{
    ReplyCursor cursor(reply);
    cursor.Seek(22);
    auto gain = cursor.FloatBE();
    auto interval = cursor.FloatBE();
    auto date = cursor.Text(kDateTextLength);
    cursor.Seek(51);
    auto flags = cursor.U8();
    if (!gain || !interval || !date || !flags || !cursor.Seek(58))
        return std::nullopt;
    const bool pairs = (*flags & kPairFlag) != 0;
    if (cursor.Left() < kWaveformSamples * (pairs ? 4 : 2))
        return std::nullopt;
    entry = WaveformChannel {};
    for (std::size_t v = 0; v < kWaveformSamples; ++v) {
        if (pairs) {
            entry.first[v] = *cursor.U16BE();
            entry.second[v] = *cursor.U16BE();
        } else {
            entry.single[v] = *cursor.U16BE();
        }
    }
    ParseDateText(*date, entry.date);
    entry.gain = *gain;
    entry.interval = *interval;
    entry.present = true;
    return pairs ? kPairRecordLength : kSingleRecordLength;
}

LogStoreLosses::Cause LossOf(AnalyserLink::TransferEnd end)
{
    return end == AnalyserLink::TransferEnd::FailedCheck ? LogStoreLosses::Cause::FailedCheck
                                                         : LogStoreLosses::Cause::NotSent;
}

// In monitor mode the analyser gives one long-term flicker value per 12 records: each one is
// kept in a slot and repeated for the 12 records that follow its turn.
class PltSpreader {
public:
    static constexpr unsigned kSlots = 84;
    static constexpr unsigned kChannels = 4;

    explicit PltSpreader(std::uint32_t records) : records_(records) { }

    void Take(unsigned channel, const std::array<std::uint16_t, 4>& values)
    {
        if (slot_ >= kSlots || slot_ > records_ / 12)
            return;
        if (highest_ < static_cast<int>(channel))
            highest_ = static_cast<int>(channel);
        if (static_cast<int>(channel) < highest_) {
            ++slot_;
            highest_ = -1;
        }
        if (slot_ < kSlots)
            slots_[channel][slot_] = values;
    }

    std::array<std::uint16_t, 4> For(unsigned channel, std::uint32_t record) const
    {
        if (record < 12 || record >= 12 * kSlots)
            return {};
        return slots_[channel][record / 12 - 1];
    }

private:
    std::uint32_t records_;
    unsigned slot_ = 0;
    int highest_ = -1;
    std::array<std::array<std::array<std::uint16_t, 4>, kSlots>, kChannels> slots_ {};
};

class LogStoreDownload {
public:
    LogStoreDownload(AnalyserLink& link, std::FILE* logStore, const std::string& folder)
        : link_(link), logStore_(logStore), folder_(folder)
    {
        frames_.Restart();
    }

    Q5xErrorCode Run()
    {
        RemoveLostFile(folder_);
        std::array<char, AnalyserLink::kFieldCapacity + 1> mode {};
        if (!link_.CommandAcked("IM") ||
            !link_.ReadField(mode.data(), 2000, AnalyserLink::kReplyLimitMs))
            return Q5X_COMMUNICATION_ERROR;
        std::string_view name(mode.data());
        Q5xErrorCode result = Q5X_OK;
        if (name.starts_with("SCOPE") || name.starts_with("TRANSIENTS")) {
            result = DownloadWaveforms();
        } else {
            monitor_ = name == "MONITOR";
            result = DownloadTrends();
        }
        // A log store that holds part of the recording is still asked for its events; one
        // without its header frame is no log.
        if (!written_)
            return result == Q5X_OK ? Q5X_COMMUNICATION_ERROR : result;
        DownloadEvents();
        // A cancelled download is thrown away: what it lacks is no longer the analyser's doing.
        if (link_.Aborted())
            return Q5X_COMMUNICATION_ERROR;
        if (!losses_.Empty() && !WriteLostFile(folder_, losses_))
            return Q5X_COMMUNICATION_ERROR;
        return result;
    }

private:
    bool Write() { return frames_.WriteFrame(logStore_); }

    // Appends the wiring item when the analyser reports one; `written` tells whether it did.
    Q5xErrorCode WriteWiringItem(bool& written)
    {
        written = false;
        std::array<char, AnalyserLink::kFieldCapacity + 1> field {};
        if (!link_.CommandAcked("GC"))
            return Q5X_COMMUNICATION_ERROR;
        link_.ReadField(field.data(), AnalyserLink::kFieldCapacity, AnalyserLink::kReplyLimitMs);
        if (field[0] != '1' && field[0] != '2' && field[0] != '3')
            return Q5X_OK;
        if (!link_.ReadField(
                field.data(), AnalyserLink::kFieldCapacity, AnalyserLink::kReplyLimitMs))
            return Q5X_COMMUNICATION_ERROR;
        for (unsigned code = 0; code < kWiringCodeCount; ++code) {
            std::string_view wiring = WiringName(code);
            if (!wiring.empty() &&
                std::strncmp(
                    field.data(), wiring.data(), std::min<std::size_t>(5, wiring.size())) == 0) {
                frames_.PutWiring(static_cast<std::uint8_t>(code));
                written = true;
                return Q5X_OK;
            }
        }
        return Q5X_COMMUNICATION_ERROR;
    }

    void PutStart(const DateFields& date)
    {
        frames_.PutStartDate(static_cast<std::uint16_t>(date.year),
            static_cast<std::uint8_t>(date.month), static_cast<std::uint8_t>(date.day));
        frames_.PutStartTime(static_cast<std::uint8_t>(date.hour),
            static_cast<std::uint8_t>(date.minute), static_cast<std::uint8_t>(date.second),
            static_cast<std::uint16_t>(date.millisecond));
    }

    // Sends the command and reads the number after it when asked, ready for the blocks.
    bool StartReply(std::string_view command, std::int32_t* number = nullptr)
    {
        if (!link_.CommandAcked(command) || (number != nullptr && !link_.ReadReplyNumber(*number)))
            return false;
        link_.SetBytesReceived(0);
        return true;
    }

    Q5xErrorCode DownloadTrends()
    {
        frames_.BeginFrame();
        bool wiring = false;
        if (Q5xErrorCode result = WriteWiringItem(wiring); result != Q5X_OK)
            return result;
        FilePtr raw = CreateRawReplyFile(folder_, "trends.dat");
        std::int32_t size = 0;
        if (!StartReply("QS 0", &size))
            return Q5X_COMMUNICATION_ERROR;
        link_.SetStoreSize(static_cast<std::uint32_t>(size));
        const AnalyserLink::TransferEnd end = link_.ReceiveTransfer(raw.get());
        // Even a transfer abandoned part way holds the reply's first bytes, exactly.
        std::vector<std::uint8_t> bytes = ReadBackRawReply(raw.get());
        ReplyCursor cursor(bytes);

        DateFields start;
        auto dateText = cursor.Text(kDateTextLength);
        if (!dateText)
            return Q5X_COMMUNICATION_ERROR;
        ParseDateText(*dateText, start);

        auto records = cursor.U32BE();
        auto interval = cursor.U32BE();
        auto count = cursor.U16BE();
        constexpr std::size_t kDescriptorLength = 11;
        constexpr std::size_t kValuesLength = 8;
        if (!records || !interval || !count ||
            cursor.Left() < std::size_t { *count } * kDescriptorLength ||
            (*count == 0 && *records > 0))
            return Q5X_COMMUNICATION_ERROR;
        std::uint32_t intervalMs = *interval;
        if (link_.DataRevision() == 2 && intervalMs == 20)
            intervalMs = 25;
        // Records have one length, so every record whose bytes all came stands at its own
        // place; the first one cut short and all after it are left out. A whole reply
        // whose counts it cannot hold is damaged, not a reason to read past it.
        const std::size_t recordLength = std::size_t { *count } * kValuesLength;
        const std::size_t whole = recordLength == 0
            ? 0
            : (cursor.Left() - std::size_t { *count } * kDescriptorLength) / recordLength;
        if (end == AnalyserLink::TransferEnd::Whole && whole < *records)
            return Q5X_COMMUNICATION_ERROR;
        const auto kept = static_cast<std::uint32_t>(std::min<std::size_t>(whole, *records));
        reference_ = DateToElapsed(start);
        PutStart(start);

        struct Quantity {
            std::uint16_t word = 0;
            bool kept = false;
            bool plt = false;
        };
        std::vector<Quantity> quantities(*count);
        std::uint16_t items = static_cast<std::uint16_t>(2 + (wiring ? 1 : 0));
        for (Quantity& q : quantities) {
            unsigned type = *cursor.U8();
            unsigned sub = *cursor.U8();
            unsigned channel = *cursor.U8();
            float gain = *cursor.FloatBE();
            float offset = *cursor.FloatBE();
            if (type >= kTypeTable.size())
                continue;
            std::uint16_t id = static_cast<std::uint16_t>(BaseId(type, link_.DataRevision()) + sub);
            q.word = static_cast<std::uint16_t>(id * 32 + channel);
            q.plt = monitor_ && id == kPlt;
            if (q.plt && channel >= PltSpreader::kChannels)
                continue;
            q.kept = true;
            frames_.PutQuantityScale(q.word, gain, offset);
            ++items;
        }
        frames_.CloseFrame(0, items);
        if (!Write())
            return Q5X_COMMUNICATION_ERROR;

        PltSpreader plt(*records);
        for (std::uint32_t r = 1; r <= kept; ++r) {
            frames_.BeginFrame();
            frames_.PutRecordTime(std::uint64_t { r } * intervalMs);
            std::uint16_t recordItems = 1;
            for (const Quantity& q : quantities) {
                std::array<std::uint16_t, 4> v { *cursor.U16BE(), *cursor.U16BE(), *cursor.U16BE(),
                    *cursor.U16BE() };
                if (!q.kept)
                    continue;
                if (q.plt) {
                    plt.Take(ItemIndex(q.word), v);
                    v = plt.For(ItemIndex(q.word), r);
                }
                frames_.PutQuantityValues(q.word, v[3] & 7, v[0], v[1], v[2]);
                ++recordItems;
            }
            frames_.CloseFrame(0, recordItems);
            if (!Write())
                return Q5X_COMMUNICATION_ERROR;
        }
        written_ = true;
        if (kept == *records)
            return Q5X_OK;
        losses_.Lose(LogStoreLosses::Piece::Records, LossOf(end), kept + 1, *records, *records);
        return Q5X_COMMUNICATION_ERROR;
    }

    // The "GW" reply: the acknowledgement, then the channel list, each ended by CR. Its bytes
    // get the limit of any reply: the analyser takes time to begin answering, and a USB adapter
    // holds bytes back for its latency timer (often 16 ms).
    bool ReadChannelList(std::string& channels)
    {
        constexpr std::size_t kListCapacity = 50;
        std::string reply;
        int crs = 0;
        while (crs < 2) {
            std::uint8_t byte = 0;
            if (reply.size() == kListCapacity ||
                link_.ReadBytes(&byte, 1, AnalyserLink::kReplyLimitMs) != 1)
                return false;
            reply.push_back(static_cast<char>(byte));
            crs += byte == AnalyserLink::kCr;
        }
        std::size_t at = reply.size() > 4 && reply[4] == ',' ? 5 : 4;
        for (; at < reply.size(); at += 2) {
            char c = reply[at];
            if (c < '0' || c > '7')
                return false;
            channels.push_back(c);
            if (at + 1 >= reply.size() || reply[at + 1] == '\r')
                break;
            if (reply[at + 1] != ',')
                return false;
        }
        return !channels.empty() && channels.size() <= kWaveformChannels;
    }

    // Each channel's reply is received on its own and kept only whole, so a channel that
    // does not come leaves nothing that could shift another.
    std::optional<LogStoreLosses::Cause> ReceiveChannel(
        char channel, std::FILE* raw, WaveformChannel& entry)
    {
        const long start = RawReplyEnd(raw);
        if (!StartReply(std::string("QW 0, ") + channel))
            return LogStoreLosses::Cause::NotSent;
        const AnalyserLink::TransferEnd end = link_.ReceiveTransfer(raw);
        const std::vector<std::uint8_t> reply = ReadBackRawReply(raw, start);
        std::optional<std::size_t> length;
        if (end == AnalyserLink::TransferEnd::Whole)
            length = ReadWaveformRecord(reply, entry);
        // The raw file holds the records one after another, each exactly its length. The log
        // store is made from the reply read back, so a file that cannot be cut harms only
        // itself.
        CutRawReply(raw, length ? start + static_cast<long>(*length) : start);
        if (length)
            return std::nullopt;
        return end == AnalyserLink::TransferEnd::Whole ? LogStoreLosses::Cause::FailedCheck
                                                       : LossOf(end);
    }

    Q5xErrorCode DownloadWaveforms()
    {
        std::array<WaveformChannel, kWaveformChannels> entries {};
        frames_.BeginFrame();
        bool wiring = false;
        if (Q5xErrorCode result = WriteWiringItem(wiring); result != Q5X_OK)
            return result;
        FilePtr raw = CreateRawReplyFile(folder_, "trends.dat");
        std::string channels;
        if (!raw || !link_.WriteBytes("GW\r") || !ReadChannelList(channels))
            return Q5X_COMMUNICATION_ERROR;
        // Every listed channel is asked for while the analyser answers.
        float lastInterval = 0;
        const auto listed = static_cast<std::uint32_t>(channels.size());
        for (std::uint32_t n = 1; n <= listed; ++n) {
            WaveformChannel& entry = entries[static_cast<unsigned>(channels[n - 1] - '0')];
            std::optional<LogStoreLosses::Cause> lost = link_.Gone()
                ? LogStoreLosses::Cause::NotAsked
                : ReceiveChannel(channels[n - 1], raw.get(), entry);
            if (lost)
                losses_.Lose(LogStoreLosses::Piece::Channels, *lost, n, n, listed,
                    std::string(1, channels[n - 1]));
            else
                lastInterval = entry.interval;
        }
        // The first channel present gives the start, which the events are timed from too; a
        // capture need not hold channel 0.
        const auto first = std::find_if(entries.begin(), entries.end(),
            [](const WaveformChannel& entry) { return entry.present; });
        if (first == entries.end())
            return Q5X_COMMUNICATION_ERROR;
        const DateFields start = first->date;
        reference_ = DateToElapsed(start);
        PutStart(start);
        // The interval is in seconds; a damaged one must not turn into an undefined cast.
        const float step = lastInterval * 1e6f;
        auto stepUs = step > 0 && step < 1e12f ? static_cast<std::uint64_t>(step) : 0;
        std::array<std::uint16_t, kWaveformChannels> words {};
        std::uint16_t items = static_cast<std::uint16_t>(2 + (wiring ? 1 : 0));
        for (unsigned k = 0; k < kWaveformChannels; ++k) {
            if (!entries[k].present)
                continue;
            words[k] =
                k < 4 ? ItemWord(item::kVoltageWave, k) : ItemWord(item::kCurrentWave, k - 4);
            frames_.PutQuantityScale(words[k], entries[k].gain, 0.0f);
            ++items;
        }
        frames_.CloseFrame(0, items);
        if (!Write())
            return Q5X_COMMUNICATION_ERROR;
        for (std::size_t v = 0; v < kWaveformSamples; ++v) {
            frames_.BeginFrame();
            frames_.PutSampleTime(v * stepUs);
            std::uint16_t sampleItems = 1;
            for (unsigned k = 0; k < kWaveformChannels; ++k) {
                if (!entries[k].present)
                    continue;
                frames_.PutQuantityValues(
                    words[k], 1, entries[k].first[v], entries[k].second[v], entries[k].single[v]);
                ++sampleItems;
            }
            frames_.CloseFrame(0, sampleItems);
            if (!Write())
                return Q5X_COMMUNICATION_ERROR;
        }
        written_ = true;
        return losses_.Empty() ? Q5X_OK : Q5X_COMMUNICATION_ERROR;
    }

    // Never fails the download: the log store keeps the events that came, and what did not
    // is noted among the losses.
    void DownloadEvents()
    {
        using Cause = LogStoreLosses::Cause;
        constexpr auto kEvents = LogStoreLosses::Piece::Events;
        FilePtr raw = CreateRawReplyFile(folder_, "events.dat");
        std::int32_t count = 0;
        if (link_.Gone()) {
            losses_.Lose(kEvents, Cause::NotAsked, 0, 0, 0);
            return;
        }
        if (raw == nullptr || !StartReply("QE B", &count)) {
            losses_.Lose(kEvents, Cause::NotSent, 0, 0, 0);
            return;
        }
        const AnalyserLink::TransferEnd end = link_.ReceiveTransfer(raw.get());
        std::vector<std::uint8_t> bytes = ReadBackRawReply(raw.get());
        // Every line ends with CR: of a list cut short, only the lines before its last CR
        // are whole.
        if (end != AnalyserLink::TransferEnd::Whole) {
            const auto cr = std::find(bytes.rbegin(), bytes.rend(), AnalyserLink::kCr);
            bytes.erase(cr.base(), bytes.end());
        }
        std::int32_t parsed = 0;
        ParseEvents(bytes, count, parsed);
        if (end != AnalyserLink::TransferEnd::Whole && parsed < count)
            losses_.Lose(kEvents, LossOf(end), static_cast<std::uint32_t>(parsed) + 1,
                static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(count));
    }

    // Writes the frames of the events among the first `count` lines; `parsed` tells how many
    // lines were read before the list ended.
    void ParseEvents(std::span<const std::uint8_t> bytes, std::int32_t count, std::int32_t& parsed)
    {
        ReplyCursor cursor(bytes);
        DateFields first;
        DateFields second;
        if (!ReadEventListStart(cursor, first, second))
            return;
        for (; parsed < count; ++parsed) {
            EventLine line;
            if (ParseEventLine(cursor, line) != EventLineResult::Parsed)
                return;
            if (!line.Kept() || !reference_)
                continue;
            // Timed from the header's start, which readers add them to. An event that began
            // before it (one still going on when the recording started) keeps its true time
            // as a negative offset, in 48-bit two's complement.
            std::optional<ElapsedTime> at = DateToElapsed(line.date);
            if (!at)
                continue;
            frames_.BeginFrame();
            frames_.PutEventTime(
                line.phase, static_cast<std::uint64_t>(at->TotalMs() - reference_->TotalMs()));
            frames_.PutEvent(line.id, line.phase, line.value, line.durationMs);
            frames_.CloseFrame(line.phase, 3);
            if (!Write())
                return;
        }
    }

    AnalyserLink& link_;
    std::FILE* logStore_;
    const std::string& folder_;
    LogStoreFrameBuilder frames_;
    bool monitor_ = false;
    std::optional<ElapsedTime> reference_;
    // The header frame and every frame of the part that came are in the log store.
    bool written_ = false;
    LogStoreLosses losses_;
};

} // namespace

Q5xErrorCode DownloadLogStore(AnalyserLink& link, std::FILE* logStore, const std::string& folder)
{
    return LogStoreDownload(link, logStore, folder).Run();
}

} // namespace q5x
