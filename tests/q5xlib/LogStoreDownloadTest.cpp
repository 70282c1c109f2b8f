#include "CaseName.h"
#include "OperationsFixture.h"
#include "decoders/LogStoreReader.h"
#include "model/ChannelMask.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/LogStoreFrameReader.h"
#include "q5xlib/LogStoreItems.h"

#include <bit>
#include <chrono>
#include <cstring>

namespace q5x {
namespace {

using test::Bytes;
using test::TrendQuantity;

constexpr const char* kStart = "20050307090503.045";

class LogStoreDownloadTest : public test::OperationsFixture {
protected:
    // Downloads into Data1.dat with the analyser at the data revision; the frames read back.
    Q5xErrorCode Download(int revision = 2)
    {
        sim_.SetRevision(revision);
        EXPECT_EQ(link_.CheckRevision(), Q5X_OK);
        FilePtr file = Create("Data1.dat");
        Q5xErrorCode result = DownloadLogStore(link_, file.get(), folder_);
        file.reset();
        bytes_ = Contents("Data1.dat");
        frames_.clear();
        LogStoreFrameReader reader(bytes_);
        LogStoreFrame frame;
        while (reader.Next(frame) == LogStoreFrameStatus::Good)
            frames_.push_back(frame);
        EXPECT_EQ(reader.Offset(), bytes_.size());
        const Bytes lost = Contents(DREXO_Q5X_LOST_FILE);
        lost_.assign(lost.begin(), lost.end());
        return result;
    }

    static std::vector<std::uint16_t> Ids(const LogStoreFrame& frame)
    {
        std::vector<std::uint16_t> ids;
        for (const auto& item : frame.items)
            ids.push_back(ItemId(item.word));
        return ids;
    }
    static std::uint64_t U48(const LogStoreItem& item)
    {
        std::uint64_t v = 0;
        for (std::size_t i = 6; i-- > 0;)
            v = v << 8 | item.payload[i];
        return v;
    }
    static std::uint16_t U16(const LogStoreItem& item, std::size_t at)
    {
        return static_cast<std::uint16_t>(item.payload[at] | item.payload[at + 1] << 8);
    }

    Bytes bytes_;
    std::vector<LogStoreFrame> frames_;
    // What the download noted beside the log store as left out; empty when it noted nothing.
    std::string lost_;
};

test::TrendValues Constant(std::uint16_t v)
{
    return [v](std::uint32_t, std::size_t) { return std::array<std::uint16_t, 4> { v, v, v, 9 }; };
}

TEST_F(LogStoreDownloadTest, TrendRecordsAreTimedFromTheIntervalAndNeverAtZero)
{
    for (auto [revision, third] : { std::pair { 2, 75u }, std::pair { 1, 60u } }) {
        test::OfferTrends(sim_, "WYE", test::TrendData(kStart, 4, 20, { {} }, Constant(5)), "");
        ASSERT_EQ(Download(revision), Q5X_OK);
        EXPECT_EQ(lost_, "");
        ASSERT_EQ(frames_.size(), 5u);
        EXPECT_EQ(Ids(frames_[0]),
            (std::vector<std::uint16_t> {
                item::kWiring, item::kStartDate, item::kStartTime, 266 }));
        EXPECT_EQ(frames_[0].itemCount, 4);
        EXPECT_EQ(U48(frames_[1].items[0]), third / 3);
        EXPECT_EQ(U48(frames_[3].items[0]), third) << revision;
        // Flags keep their low three bits as the status.
        EXPECT_EQ(U16(frames_[1].items[1], 0), 1);
        std::filesystem::remove(folder_ + "Data1.dat");
    }
}

TEST_F(LogStoreDownloadTest, HeaderWithoutWiringCountsOnlyTheItemsWritten)
{
    test::OfferTrends(sim_, "", test::TrendData(kStart, 1, 1000, { {} }, Constant(5)), "");
    ASSERT_EQ(Download(), Q5X_OK);
    ASSERT_FALSE(frames_.empty());
    EXPECT_EQ(Ids(frames_[0]), (std::vector<std::uint16_t> { 257, 258, 266 }));
    EXPECT_EQ(frames_[0].itemCount, 3);
}

TEST_F(LogStoreDownloadTest, QuantityWordsComeFromTheTypeTable)
{
    std::vector<TrendQuantity> quantities { { 44, 5, 2 }, { 22, 0, 3 }, { 51, 2, 0 },
        { 106, 0, 0 } };
    test::OfferTrends(sim_, "WYE", test::TrendData(kStart, 1, 1000, quantities, Constant(5)), "");
    ASSERT_EQ(Download(2), Q5X_OK);
    ASSERT_EQ(frames_.size(), 2u);
    // Type 106 is beyond the table: its values are read and left out.
    std::vector<std::uint16_t> words;
    for (const auto& item : frames_[0].items)
        words.push_back(item.word);
    EXPECT_EQ(words,
        (std::vector<std::uint16_t> {
            0x2000, 0x2020, 0x2040, (396 + 5) * 32 + 2, 726 * 32 + 3, (345 + 2) * 32 }));
    EXPECT_EQ(frames_[1].items.size(), 4u);
}

TEST_F(LogStoreDownloadTest, MonitorModeSpreadsEachLongTermFlickerValueOverTwelveRecords)
{
    sim_.SetMode("MONITOR");
    // Record r carries the value r for each of three channels.
    auto values = [](std::uint32_t r, std::size_t) {
        auto v = static_cast<std::uint16_t>(r);
        return std::array<std::uint16_t, 4> { v, v, v, 0x0F };
    };
    test::OfferTrends(sim_, "WYE",
        test::TrendData(kStart, 30, 1000, { { 36, 0, 0 }, { 36, 0, 1 }, { 36, 0, 2 } }, values),
        "");
    ASSERT_EQ(Download(), Q5X_OK);
    ASSERT_EQ(frames_.size(), 31u);
    for (std::uint32_t r : { 1u, 11u, 12u, 23u, 24u }) {
        const LogStoreItem& plt = frames_[r].items[2];
        std::uint16_t expected = r < 12 ? 0 : r < 24 ? 1 : 2;
        EXPECT_EQ(U16(plt, 2), expected) << "record " << r;
        EXPECT_EQ(U16(plt, 0), r < 12 ? 0 : 7) << "record " << r;
    }
}

TEST_F(LogStoreDownloadTest, DamagedTrendDataFailsInsteadOfReadingPastIt)
{
    Bytes trends = test::TrendData(kStart, 10, 1000, { {}, {} }, Constant(5));
    trends.pop_back();
    test::OfferTrends(sim_, "WYE", trends, "");
    EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR);
}

TEST_F(LogStoreDownloadTest, UnknownWiringNameFails)
{
    test::OfferTrends(sim_, "STAR", test::TrendData(kStart, 1, 1000, { {} }, Constant(5)), "");
    EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR);
}

// ---- Events ----

struct EventCase {
    const char* name;
    std::string lines;
    // Kept events: id, phase, offset from the start in ms, value, duration in ms.
    std::vector<std::tuple<std::uint16_t, unsigned, std::uint64_t, float, std::uint32_t>> kept;
};
using test::PrintTo;

class EventList : public LogStoreDownloadTest, public testing::WithParamInterface<EventCase> { };

TEST_P(EventList, KeepsDipsSwellsInterruptionsAndRapidChangesTimedFromTheStart)
{
    std::string events = std::string("20050307090400.000,20050307091000.000\r") + GetParam().lines;
    test::OfferTrends(sim_, "WYE", test::TrendData(kStart, 1, 1000, { {} }, Constant(5)), events);
    ASSERT_EQ(Download(), Q5X_OK);
    ASSERT_GE(frames_.size(), 2u);
    ASSERT_EQ(frames_.size() - 2, GetParam().kept.size());
    for (std::size_t i = 0; i < GetParam().kept.size(); ++i) {
        auto [id, phase, at, value, duration] = GetParam().kept[i];
        const LogStoreFrame& frame = frames_[2 + i];
        ASSERT_EQ(frame.items.size(), 2u);
        EXPECT_EQ(frame.items[0].word, ItemWord(item::kEventTime, phase));
        EXPECT_EQ(U48(frame.items[0]), at);
        EXPECT_EQ(frame.items[1].word, ItemWord(id, phase));
        float stored = 0;
        std::memcpy(&stored, frame.items[1].payload.data(), 4);
        EXPECT_FLOAT_EQ(stored, value);
        EXPECT_EQ(U16(frame.items[1], 4) | U16(frame.items[1], 6) << 16, duration);
        EXPECT_EQ(frame.endIndex, phase);
        EXPECT_EQ(frame.itemCount, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(LogStoreDownloadTest, EventList,
    testing::Values(EventCase { "AllFourKinds",
                        "20050307090504.045,L1,DIP,00:00:01:500,207.5V\r"
                        "20050307090505.045,B,SWELL,00:00:00:040,260.1V\r"
                        "20050307090506.045,L3,INTERRUPTION,00:01:00:000,0.2V\r"
                        "20050307090507.045,L2,RAPIDVOLTCHANGE,00:00:00:100,3.5%\r",
                        { { 261, 0, 1000, 207.5f, 1500 }, { 262, 1, 2000, 260.1f, 40 },
                            { 263, 2, 3000, 0.2f, 60000 }, { 264, 1, 4000, 3.5f, 100 } } },
        EventCase { "PassedOverKindIsParsedAndTheNextLineRead",
            "20050307090504.045,L1,RMS,00:00:01:000,230.0V\r"
            "20050307090506.045,L1,DIP,00:00:00:020,150V\r",
            { { 261, 0, 3000, 150.0f, 20 } } },
        EventCase { "NeutralPhaseEndsTheList",
            "20050307090504.045,L1,DIP,00:00:00:020,150V\r"
            "20050307090505.045,N,DIP,00:00:00:020,150V\r"
            "20050307090506.045,L1,DIP,00:00:00:020,150V\r",
            { { 261, 0, 1000, 150.0f, 20 } } },
        EventCase { "DurationWithoutDigitsIsNotKept",
            "20050307090504.045,L1,DIP,ONGOING,150V\r"
            "20050307090505.045,L1,SWELL,00:00:00:020,250V\r",
            { { 262, 0, 2000, 250.0f, 20 } } },
        // Still going on when the recording started: kept at its true time, 2 s before it.
        EventCase { "EventBeforeTheStartKeepsItsTrueTime",
            "20050307090501.045,L1,INTERRUPTION,00:00:05:000,0.1V\r"
            "20050307090505.045,L1,DIP,00:00:00:020,150V\r",
            { { 263, 0, (std::uint64_t { 1 } << 48) - 2000, 0.1f, 5000 },
                { 261, 0, 2000, 150.0f, 20 } } }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Waveforms ----

TEST_F(LogStoreDownloadTest, WaveformChannelsBecomeVoltageAndCurrentItems)
{
    sim_.SetMode("SCOPE");
    const char* date = "20240101120000.500";
    test::OfferWaveforms(sim_, "15",
        { test::WaveformRecord(0.5f, 0.0002f, date, false, 10),
            test::WaveformRecord(0.25f, 0.0001f, date, true, 20) },
        "");
    ASSERT_EQ(Download(), Q5X_OK);
    ASSERT_EQ(frames_.size(), 301u);
    EXPECT_EQ(Ids(frames_[0]), (std::vector<std::uint16_t> { 256, 257, 258, 769, 770 }));
    EXPECT_EQ(frames_[0].items[3].word, ItemWord(769, 1));
    EXPECT_EQ(frames_[0].items[4].word, ItemWord(770, 1));
    // Without channel 0 the first channel present gives the start.
    EXPECT_EQ(Bytes(frames_[0].items[1].payload.begin(), frames_[0].items[1].payload.end()),
        (Bytes { 0xE8, 0x07, 1, 1 }));
    EXPECT_EQ(Bytes(frames_[0].items[2].payload.begin(), frames_[0].items[2].payload.end()),
        (Bytes { 12, 0, 0, 0xF4, 0x01 }));
    // The step is the last record's interval: 100 µs.
    EXPECT_EQ(U48(frames_[3].items[0]), 200u);
    // Singles in the third value, pairs in the first two.
    EXPECT_EQ(U16(frames_[3].items[1], 6), 12);
    EXPECT_EQ(U16(frames_[3].items[2], 2), 22);
    EXPECT_EQ(U16(frames_[3].items[2], 4), 1022);
}

// A capture on channels 1 and 5 only (as a transients recording may be): its events are
// timed from channel 1's date and read back into the log beside the samples.
TEST_F(LogStoreDownloadTest, CaptureWithoutChannelZeroKeepsItsEvents)
{
    sim_.SetMode("TRANSIENTS");
    const char* date = "20240101120000.500";
    test::OfferWaveforms(sim_, "15",
        { test::WaveformRecord(0.5f, 0.0002f, date, false, 10),
            test::WaveformRecord(0.25f, 0.0002f, "20240101120000.900", true, 20) },
        "20240101115900.000,20240101130000.000\r"
        "20240101120001.500,L2,DIP,00:00:00:100,180.5V\r"
        "20240101120002.000,L1,SWELL,00:00:00:040,262.0V\r");
    ASSERT_EQ(Download(), Q5X_OK);
    ASSERT_EQ(frames_.size(), 303u);
    EXPECT_EQ(Ids(frames_[301]), (std::vector<std::uint16_t> { 260, 261 }));
    EXPECT_EQ(U48(frames_[301].items[0]), 1000u);
    EXPECT_EQ(Ids(frames_[302]), (std::vector<std::uint16_t> { 260, 262 }));
    EXPECT_EQ(U48(frames_[302].items[0]), 1500u);

    LogDocument log;
    ASSERT_TRUE(decoders::ReadLogStoreImage(bytes_.data(), bytes_.size(), log, { "Q57", "3.04" }).ok);
    std::vector<std::pair<std::uint8_t, double>> events;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
        const Base& record = *log.Records.Get(i);
        if (record.kindTag == Dip::KindTag || record.kindTag == Swell::KindTag)
            events.emplace_back(record.kindTag, record.time);
    }
    const double start = *EncodeDateTime({ 2024, 1, 1, 12, 0, 0, 500 });
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, Dip::KindTag);
    EXPECT_NEAR(events[0].second, start + 1.0 / 86400, 1e-9);
    EXPECT_EQ(events[1].first, Swell::KindTag);
    EXPECT_NEAR(events[1].second, start + 1.5 / 86400, 1e-9);
}

TEST_F(LogStoreDownloadTest, EveryWaveformChannelReadsBackAsTheSamplesSent)
{
    sim_.SetMode("SCOPE");
    struct Sent {
        int channel;
        float gain;
        bool pairs;
        std::uint16_t first; // sample v is first + v, its pair's second first + 1000 + v
    };
    // Single values and pairs mixed, and a gap in the channels.
    const Sent sent[] = { { 0, 0.5f, false, 100 }, { 1, 0.25f, true, 200 },
        { 2, 2.0f, false, 300 }, { 5, 0.125f, true, 400 } };
    std::vector<Bytes> records;
    for (const Sent& s : sent)
        records.push_back(
            test::WaveformRecord(s.gain, 0.0002f, "20240101120000.500", s.pairs, s.first));
    test::OfferWaveforms(sim_, "0125", records, "");
    ASSERT_EQ(Download(), Q5X_OK);

    LogDocument log;
    ASSERT_TRUE(decoders::ReadLogStoreImage(bytes_.data(), bytes_.size(), log, { "Q57", "3.04" }).ok);
    std::vector<const Waveform*> samples;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
        if (log.Records.Get(i)->kindTag != Waveform::KindTag)
            continue;
        samples.push_back(static_cast<const Waveform*>(log.Records.Get(i)));
        // The list's index of the record, which the log window's channel boxes come from.
        EXPECT_EQ(log.Records.Item(i).channelMask, 0x27);
    }
    ASSERT_EQ(samples.size(), 300u);
    for (std::size_t v = 0; v < samples.size(); ++v) {
        const Waveform& w = *samples[v];
        ASSERT_EQ(w.channelMask, 0x27);
        for (const Sent& s : sent) {
            const auto slot = static_cast<std::size_t>(ChannelSlot(s.channel, w.channelMask));
            const float low = static_cast<float>(s.first + v) * s.gain;
            const float high = s.pairs ? static_cast<float>(s.first + 1000 + v) * s.gain : low;
            EXPECT_FLOAT_EQ(w.minValues[slot], low) << "channel " << s.channel << " sample " << v;
            EXPECT_FLOAT_EQ(w.maxValues[slot], high) << "channel " << s.channel << " sample " << v;
            EXPECT_FLOAT_EQ(w.avgValues[slot], (low + high) / 2)
                << "channel " << s.channel << " sample " << v;
        }
    }
}

// ---- Replies cut short or made long ----

TEST_F(LogStoreDownloadTest, EveryReplyCutShortOrMadeLongEndsTheDownload)
{
    using Reply = test::AnalyserSimulator::Reply;
    const std::string events = "20050307090400.000,20050307091000.000\r"
                               "20050307090504.045,L1,DIP,00:00:01:500,207.5V\r";
    const Bytes trends = test::TrendData(kStart, 3, 1000, { {} }, Constant(5));
    const Bytes wave = test::WaveformRecord(1, 0.0002f, "20240101120000.500", true, 0);
    const auto blocks = [](const std::string& text) {
        return test::SplitIntoBlocks(Bytes(text.begin(), text.end()));
    };
    // The replies of a trend download and of a waveform download, command by command.
    const std::vector<std::vector<std::pair<std::string, Reply>>> roads {
        { { "IM", { "0\r", "TRENDS\r" } }, { "GC", { "0\r", "1,WYE\r" } },
            { "QS 0", { "0\r", std::to_string(trends.size()) + "\r", test::SplitIntoBlocks(trends) } },
            { "QE B", { "0\r", "1\r", blocks(events) } } },
        { { "IM", { "0\r", "SCOPE\r" } }, { "GC", { "0\r", "1,WYE\r" } },
            { "GW", { "0\r", "1,0\r" } }, { "QW 0, 0", { "0\r", "", test::SplitIntoBlocks(wave) } },
            { "QE B", { "0\r", "1\r", blocks(events) } } },
    };
    for (const auto& road : roads) {
        for (std::size_t changed = 0; changed < road.size(); ++changed) {
            for (const bool cut : { true, false }) {
                const std::string name = road.front().second.text + road[changed].first +
                    (cut ? " cut short" : " made long");
                for (auto [command, reply] : road) {
                    if (command == road[changed].first) {
                        std::string& text = reply.text.empty() ? reply.ack : reply.text;
                        if (cut)
                            text.pop_back();
                        else
                            text += "12,34\r";
                    }
                    sim_.SetReply(command, reply);
                }
                // A simulator still sending the last case's blocks answers late: wait for it.
                sim_.SetRevision(2);
                for (int tries = 0; tries < 5 && link_.CheckRevision() != Q5X_OK; ++tries)
                    ;
                std::filesystem::remove(folder_ + "Data1.dat");
                const auto began = std::chrono::steady_clock::now();
                FilePtr file = Create("Data1.dat");
                const Q5xErrorCode result = DownloadLogStore(link_, file.get(), folder_);
                const auto took = std::chrono::steady_clock::now() - began;
                // Every wait of the library is bounded: a few of its reply limits at most.
                EXPECT_LT(took, std::chrono::seconds(10)) << name;
                EXPECT_TRUE(result == Q5X_OK || result == Q5X_COMMUNICATION_ERROR)
                    << name << ": " << result;
            }
        }
    }
}

TEST_F(LogStoreDownloadTest, SecondWaveformDownloadHoldsOnlyItsOwnChannels)
{
    sim_.SetMode("SCOPE");
    const char* date = "20240101120000.500";
    auto record = test::WaveformRecord(1, 0.0002f, date, false, 0);
    test::OfferWaveforms(sim_, "0123", { record, record, record, record }, "");
    ASSERT_EQ(Download(), Q5X_OK);
    std::filesystem::remove(folder_ + "Data1.dat");
    test::OfferWaveforms(sim_, "04", { record, record }, "");
    ASSERT_EQ(Download(), Q5X_OK);
    ASSERT_FALSE(frames_.empty());
    EXPECT_EQ(Ids(frames_[0]), (std::vector<std::uint16_t> { 256, 257, 258, 769, 770 }));
}

TEST_F(LogStoreDownloadTest, ChannelListAnsweredLateIsStillRead)
{
    sim_.SetMode("SCOPE");
    auto record = test::WaveformRecord(1, 0.0002f, "20240101120000.500", false, 0);
    test::OfferWaveforms(sim_, "04", { record, record }, "");
    // 100 ms on the wall clock are half a second of link time: a slow answer, not a dead line.
    sim_.DelayReplies("GW", 100, 1);
    ASSERT_EQ(Download(), Q5X_OK);
    ASSERT_FALSE(frames_.empty());
    EXPECT_EQ(Ids(frames_[0]), (std::vector<std::uint16_t> { 256, 257, 258, 769, 770 }));
}

TEST_F(LogStoreDownloadTest, ChannelListsTheLibraryCannotTakeFail)
{
    sim_.SetMode("SCOPE");
    sim_.SetReply("GC", { "0\r", "1,WYE\r" });
    for (const char* list : { "1,8\r", "9,0,1,2,3,4,5,6,7,0\r", "1,0", "1,x\r" }) {
        sim_.SetReply("GW", { "0\r", list });
        EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR) << list;
        std::filesystem::remove(folder_ + "Data1.dat");
    }
}

// ---- Pieces that do not come ----

using Fault = test::AnalyserSimulator::BlockFault;

std::vector<Fault> Always(Fault fault)
{
    // More than the transfer's bad blocks in a row before it is abandoned.
    return std::vector<Fault>(AnalyserLink::kMaxBadBlocksInRow + 2, fault);
}

struct SentChannel {
    char channel;
    float gain;
    bool pairs;
    std::uint16_t first; // sample v is first + v, its pair's second first + 1000 + v
};
// Single values and pairs mixed, and a gap in the channels: records of 658 and 1,258 bytes,
// two and three blocks each.
constexpr SentChannel kSentChannels[] = { { '0', 0.5f, false, 100 }, { '1', 0.25f, true, 200 },
    { '2', 2.0f, false, 300 }, { '5', 0.125f, true, 400 } };

struct LostChannelsCase {
    const char* name;
    // Channel, the block of its reply that keeps failing, and how.
    std::vector<std::tuple<char, std::size_t, Fault>> failing;
    // The analyser answers nothing more once this command's reply is out.
    std::string silenceAfter;
    std::string kept;
    std::string lost;
};

class LostChannels : public LogStoreDownloadTest,
                     public testing::WithParamInterface<LostChannelsCase> { };

// The channels once shared one raw reply, so one that failed ended the download and every
// channel after it was never asked for.
TEST_P(LostChannels, EveryOtherChannelIsKeptWholeAndInItsPlace)
{
    const LostChannelsCase& c = GetParam();
    sim_.SetMode("SCOPE");
    std::vector<Bytes> records;
    for (const SentChannel& sent : kSentChannels)
        records.push_back(
            test::WaveformRecord(sent.gain, 0.0002f, "20240101120000.500", sent.pairs, sent.first));
    test::OfferWaveforms(sim_, "0125", records,
        "20240101115900.000,20240101130000.000\r"
        "20240101120001.500,L2,DIP,00:00:00:100,180.5V\r");
    for (const auto& [channel, block, fault] : c.failing)
        sim_.SetBlockFaults(block, Always(fault), std::string("QW 0, ") + channel);
    if (!c.silenceAfter.empty())
        sim_.SilenceAfter(c.silenceAfter);
    EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR);
    EXPECT_EQ(lost_, c.lost);

    LogDocument log;
    ASSERT_TRUE(
        decoders::ReadLogStoreImage(bytes_.data(), bytes_.size(), log, { "Q57", "3.04" }).ok);
    std::uint8_t mask = 0;
    std::size_t rawLength = 0;
    for (char channel : c.kept) {
        mask = static_cast<std::uint8_t>(mask | 1u << (channel - '0'));
        rawLength += std::find_if(std::begin(kSentChannels), std::end(kSentChannels),
                         [&](const SentChannel& s) { return s.channel == channel; })
                         ->pairs
            ? 1258
            : 658;
    }
    // The raw reply holds the kept channels' records one after another, nothing of the others.
    EXPECT_EQ(Contents("trends.dat").size(), rawLength);
    std::size_t v = 0;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
        if (log.Records.Get(i)->kindTag != Waveform::KindTag)
            continue;
        const auto& w = static_cast<const Waveform&>(*log.Records.Get(i));
        ASSERT_EQ(w.channelMask, mask);
        for (const SentChannel& sent : kSentChannels) {
            if (c.kept.find(sent.channel) == std::string::npos)
                continue;
            const auto slot =
                static_cast<std::size_t>(ChannelSlot(sent.channel - '0', w.channelMask));
            const float low = static_cast<float>(sent.first + v) * sent.gain;
            const float high =
                sent.pairs ? static_cast<float>(sent.first + 1000 + v) * sent.gain : low;
            ASSERT_FLOAT_EQ(w.minValues[slot], low)
                << "channel " << sent.channel << " sample " << v;
            ASSERT_FLOAT_EQ(w.maxValues[slot], high)
                << "channel " << sent.channel << " sample " << v;
        }
        ++v;
    }
    EXPECT_EQ(v, 300u);
}

INSTANTIATE_TEST_SUITE_P(LogStoreDownloadTest, LostChannels,
    testing::Values(LostChannelsCase { "OneFailingItsCheck", { { '2', 0, Fault::FlipByte } }, "",
                        "015", "channels,check,3,3,4,2\n" },
        // The first of the two fails after one block of its record had come.
        LostChannelsCase { "TwoInARowOneCutPartWay",
            { { '1', 1, Fault::FlipByte }, { '2', 0, Fault::FlipByte } }, "", "05",
            "channels,check,2,3,4,12\n" },
        LostChannelsCase {
            "OneNeverSent", { { '1', 0, Fault::Drop } }, "", "025", "channels,silent,2,2,4,1\n" },
        // Once a command draws no answer at all, the rest is not asked for.
        LostChannelsCase { "AnalyserGoneAfterTheFirst", {}, "QW 0, 0", "0",
            "channels,silent,2,2,4,1\nchannels,unasked,3,4,4,25\nevents,unasked,0,0,0\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogStoreDownloadTest, NoChannelThatCameLeavesNoLogStore)
{
    sim_.SetMode("SCOPE");
    auto record = test::WaveformRecord(1, 0.0002f, "20240101120000.500", false, 0);
    test::OfferWaveforms(sim_, "0", { record }, "");
    sim_.SetBlockFaults(0, Always(Fault::FlipByte), "QW 0, 0");
    EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR);
    EXPECT_TRUE(bytes_.empty());
    EXPECT_EQ(lost_, "");
}

struct CutTrendsCase {
    const char* name;
    Fault fault;
    std::string lost;
};

class CutTrends : public LogStoreDownloadTest,
                  public testing::WithParamInterface<CutTrendsCase> { };

// A trend transfer abandoned at a block once lost the whole log store.
TEST_P(CutTrends, RecordsThatCameWholeKeepTheirTimesAndValues)
{
    // 100 records of two quantities, 16 bytes each after a 50-byte head, in blocks of 512:
    // the third block keeps failing, so the first 1,024 bytes hold 60 whole records and part
    // of the 61st.
    const auto values = [](std::uint32_t r, std::size_t q) {
        const auto v = static_cast<std::uint16_t>(r * 10 + q);
        return std::array<std::uint16_t, 4> { v, v, v, 1 };
    };
    test::OfferTrends(sim_, "WYE", test::TrendData(kStart, 100, 1000, { {}, { 8 } }, values),
        "20050307090400.000,20050307091000.000\r"
        "20050307090703.045,L1,DIP,00:00:01:500,207.5V\r");
    sim_.SetBlockFaults(2, Always(GetParam().fault), "QS 0");
    EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR);
    EXPECT_EQ(lost_, GetParam().lost);
    // Header, 60 records, and the event that came after them in its own transfer.
    ASSERT_EQ(frames_.size(), 62u);
    for (std::uint32_t r = 1; r <= 60; ++r) {
        const LogStoreFrame& frame = frames_[r];
        ASSERT_EQ(Ids(frame), (std::vector<std::uint16_t> { item::kRecordTime, 266, 277 }));
        EXPECT_EQ(U48(frame.items[0]), r * 1000u);
        EXPECT_EQ(U16(frame.items[1], 2), r * 10);
        EXPECT_EQ(U16(frame.items[2], 6), r * 10 + 1);
    }
    EXPECT_EQ(Ids(frames_[61]), (std::vector<std::uint16_t> { item::kEventTime, 261 }));
    EXPECT_EQ(U48(frames_[61].items[0]), 120000u);
}

INSTANTIATE_TEST_SUITE_P(LogStoreDownloadTest, CutTrends,
    testing::Values(
        CutTrendsCase { "BlockFailingItsCheck", Fault::FlipByte, "records,check,61,100,100\n" },
        CutTrendsCase { "BlockNeverSent", Fault::Drop, "records,silent,61,100,100\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// Every block of a short trend store after its head failing in turn: the records that came
// whole before it are the whole download's, frame for frame, the rest are named from the first
// one the block cut, and the events after them still come.
TEST_F(LogStoreDownloadTest, EachFailingTrendBlockKeepsWhatCameBeforeItAsTheWholeStoreHasIt)
{
    constexpr std::uint32_t kRecords = 100;
    constexpr std::size_t kHead = 50, kRecordBytes = 16, kBlock = 512;
    const auto values = [](std::uint32_t r, std::size_t q) {
        const auto v = static_cast<std::uint16_t>(r * 10 + q);
        return std::array<std::uint16_t, 4> { v, v, v, 1 };
    };
    const Bytes trends = test::TrendData(kStart, kRecords, 1000, { {}, { 8 } }, values);
    const char* events = "20050307090400.000,20050307091000.000\r"
                         "20050307090703.045,L1,DIP,00:00:01:500,207.5V\r";
    // Each frame as its items' words and payloads, which outlive the download's bytes.
    const auto items = [this] {
        std::vector<std::vector<std::pair<std::uint16_t, Bytes>>> frames;
        for (const LogStoreFrame& frame : frames_) {
            frames.emplace_back();
            for (const LogStoreItem& item : frame.items)
                frames.back().emplace_back(
                    item.word, Bytes(item.payload.begin(), item.payload.end()));
        }
        return frames;
    };
    test::OfferTrends(sim_, "WYE", trends, events);
    ASSERT_EQ(Download(), Q5X_OK);
    EXPECT_EQ(lost_, "");
    const auto whole = items();
    ASSERT_EQ(whole.size(), kRecords + 2); // head, records, the event
    const std::size_t blocks = (kHead + kRecords * kRecordBytes + kBlock - 1) / kBlock;
    for (std::size_t block = 1; block < blocks; ++block) {
        SCOPED_TRACE(block);
        std::filesystem::remove(folder_ + "Data1.dat");
        test::OfferTrends(sim_, "WYE", trends, events);
        sim_.SetBlockFaults(block - 1, {}, "QS 0");
        sim_.SetBlockFaults(block, Always(Fault::FlipByte), "QS 0");
        EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR);
        const auto kept = static_cast<std::uint32_t>((block * kBlock - kHead) / kRecordBytes);
        EXPECT_EQ(lost_, "records,check," + std::to_string(kept + 1) + ",100,100\n");
        const auto cut = items();
        ASSERT_EQ(cut.size(), kept + 2);
        for (std::size_t f = 0; f <= kept; ++f)
            EXPECT_EQ(cut[f], whole[f]) << "frame " << f;
        EXPECT_EQ(cut.back(), whole.back());
    }
}

TEST_F(LogStoreDownloadTest, TrendTransferCutInItsHeadLeavesNoLogStore)
{
    test::OfferTrends(sim_, "WYE", test::TrendData(kStart, 100, 1000, { {}, {} }, Constant(5)), "");
    sim_.SetBlockFaults(0, Always(Fault::FlipByte), "QS 0");
    EXPECT_EQ(Download(), Q5X_COMMUNICATION_ERROR);
    EXPECT_TRUE(bytes_.empty());
    EXPECT_EQ(lost_, "");
}

// An event list that did not come once left the log without its events, and said nothing.
TEST_F(LogStoreDownloadTest, EventsThatCameWholeAreKeptAndTheRestNamed)
{
    std::string events = "20050307090400.000,20050307091000.000\r";
    for (int n = 0; n < 20; ++n)
        events += "200503070906" + std::to_string(10 + n) + ".000,L1,DIP,00:00:00:020,150V\r";
    // The list's first block of 512 bytes holds the lines whose CR it holds.
    const auto whole =
        static_cast<std::uint32_t>(std::count(events.begin(), events.begin() + 512, '\r') - 1);
    test::OfferTrends(sim_, "WYE", test::TrendData(kStart, 2, 1000, { {} }, Constant(5)), events);
    sim_.SetBlockFaults(1, Always(Fault::FlipByte), "QE B");
    EXPECT_EQ(Download(), Q5X_OK);
    EXPECT_EQ(lost_, "events,check," + std::to_string(whole + 1) + ",20,20\n");
    ASSERT_EQ(frames_.size(), 3 + whole);
    // The last kept line, timed from the records' start at 09:05:03.045.
    EXPECT_EQ(U48(frames_[2 + whole].items[0]), 66955u + (whole - 1) * 1000);

    std::filesystem::remove(folder_ + "Data1.dat");
    sim_.SetReply("QE B", { "1\r" });
    EXPECT_EQ(Download(), Q5X_OK);
    EXPECT_EQ(lost_, "events,silent,0,0,0\n");
    EXPECT_EQ(frames_.size(), 3u);
}

} // namespace
} // namespace q5x
