// Fetching an analyser's recording and writing it as log-store frames.
#include "q5xlib/AnalyserDates.h"
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/EventListParser.h"
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreItems.h"
#include "q5xlib/QuantityNames.h"
#include "q5xlib/RawReplyFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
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
        if (result == Q5X_OK)
            DownloadEvents();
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

    // Sends the command, reads the byte count after it when asked and receives the blocks.
    bool ReceiveReply(std::string_view command, bool counted, std::FILE* raw)
    {
        if (raw == nullptr || !link_.CommandAcked(command))
            return false;
        if (counted) {
            std::int32_t size = 0;
            if (!link_.ReadReplyNumber(size))
                return false;
            link_.SetStoreSize(static_cast<std::uint32_t>(size));
        }
        link_.SetBytesReceived(0);
        return link_.ReceiveBlocks(raw);
    }

    Q5xErrorCode DownloadTrends()
    {
        frames_.BeginFrame();
        bool wiring = false;
        if (Q5xErrorCode result = WriteWiringItem(wiring); result != Q5X_OK)
            return result;
        FilePtr raw = CreateRawReplyFile(folder_, "trends.dat");
        if (!ReceiveReply("QS 0", true, raw.get()))
            return Q5X_COMMUNICATION_ERROR;
        std::vector<std::uint8_t> bytes = ReadBackRawReply(raw.get());
        ReplyCursor cursor(bytes);

        DateFields start;
        auto dateText = cursor.Text(kDateTextLength);
        if (!dateText)
            return Q5X_COMMUNICATION_ERROR;
        ParseDateText(*dateText, start);
        reference_ = DateToElapsed(start);
        PutStart(start);

        auto records = cursor.U32BE();
        auto interval = cursor.U32BE();
        auto count = cursor.U16BE();
        if (!records || !interval || !count)
            return Q5X_COMMUNICATION_ERROR;
        std::uint32_t intervalMs = *interval;
        if (link_.DataRevision() == 2 && intervalMs == 20)
            intervalMs = 25;
        constexpr std::size_t kDescriptorLength = 11;
        constexpr std::size_t kValuesLength = 8;
        // Counts the data cannot hold are a damaged reply, not a reason to read past it.
        if ((*count == 0 && *records > 0) ||
            cursor.Left() < std::size_t { *count } * kDescriptorLength ||
            (*count > 0 &&
                (cursor.Left() - std::size_t { *count } * kDescriptorLength) /
                        (std::size_t { *count } * kValuesLength) <
                    *records))
            return Q5X_COMMUNICATION_ERROR;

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
        for (std::uint32_t r = 1; r <= *records; ++r) {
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
        return Q5X_OK;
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

    Q5xErrorCode DownloadWaveforms()
    {
        std::array<WaveformChannel, kWaveformChannels> entries {};
        frames_.BeginFrame();
        bool wiring = false;
        if (Q5xErrorCode result = WriteWiringItem(wiring); result != Q5X_OK)
            return result;
        FilePtr raw = CreateRawReplyFile(folder_, "trends.dat");
        std::string channels;
        if (!link_.WriteBytes("GW\r") || !ReadChannelList(channels))
            return Q5X_COMMUNICATION_ERROR;
        for (char ch : channels) {
            if (!ReceiveReply(std::string("QW 0, ") + ch, false, raw.get()))
                return Q5X_COMMUNICATION_ERROR;
        }
        std::vector<std::uint8_t> bytes = ReadBackRawReply(raw.get());
        ReplyCursor cursor(bytes);
        float lastInterval = 0;
        std::size_t record = 0;
        for (char ch : channels) {
            WaveformChannel& entry = entries[static_cast<unsigned>(ch - '0')];
            entry = WaveformChannel {};
            cursor.Seek(record + 22);
            auto gain = cursor.FloatBE();
            auto interval = cursor.FloatBE();
            auto date = cursor.Text(kDateTextLength);
            cursor.Seek(record + 51);
            auto flags = cursor.U8();
            if (!gain || !interval || !date || !flags || !cursor.Seek(record + 58))
                return Q5X_COMMUNICATION_ERROR;
            bool pairs = (*flags & kPairFlag) != 0;
            if (cursor.Left() < kWaveformSamples * (pairs ? 4 : 2))
                return Q5X_COMMUNICATION_ERROR;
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
            lastInterval = *interval;
            record += pairs ? kPairRecordLength : kSingleRecordLength;
        }
        // The first channel present gives the start, which the events are timed from too; a
        // capture need not hold channel 0.
        const auto first = std::find_if(entries.begin(), entries.end(),
            [](const WaveformChannel& entry) { return entry.present; });
        const DateFields start = first != entries.end() ? first->date : DateFields {};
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
        return Q5X_OK;
    }

    // Never fails the download: without a usable list the log store has no events.
    void DownloadEvents()
    {
        FilePtr raw = CreateRawReplyFile(folder_, "events.dat");
        std::int32_t count = 0;
        if (raw == nullptr || !link_.CommandAcked("QE B") || !link_.ReadReplyNumber(count))
            return;
        link_.SetBytesReceived(0);
        if (!link_.ReceiveBlocks(raw.get()))
            return;
        std::vector<std::uint8_t> bytes = ReadBackRawReply(raw.get());
        ReplyCursor cursor(bytes);
        DateFields first;
        DateFields second;
        if (!ReadEventListStart(cursor, first, second))
            return;
        for (std::int32_t n = 0; n < count; ++n) {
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
};

} // namespace

Q5xErrorCode DownloadLogStore(AnalyserLink& link, std::FILE* logStore, const std::string& folder)
{
    return LogStoreDownload(link, logStore, folder).Run();
}

} // namespace q5x
