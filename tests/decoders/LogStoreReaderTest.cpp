/*
 * Feeds log-store images built frame by frame to the reader and checks the records, configuration,
 * notice or refusal that come out. The usual path is a Store chained up from a header and further
 * frames, then Read, which decodes its bytes into a LogDocument, then OfKind, which picks the
 * records of one type. The header comes first because it carries the scales for later items and
 * the start that their times count from. The damage tests alter or cut a sound image, finding
 * their place by the frame bounds the Store keeps. The frame-number test drives LogStoreChecks
 * directly, and the screen test loads bitmap files from a temporary folder.
 */
#include "decoders/LogStoreReader.h"
#include "decoders/LogStoreFrameChecks.h"
#include "model/ChannelMask.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/Info.h"
#include "model/Interrupcion.h"
#include "model/LogDocument.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "q5xlib/Crc16.h"
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreItems.h"
#include "tests/decoders/LogStoreImage.h"
#include "tests/support/RecordsInArena.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using logstore_image::Store;
using q5x::ItemWord;

// Besides decoding, it checks that the records lie in the log's arena, on refused images too. It
// passes the whole image, so tests that cut a file call ReadLogStoreImage themselves with a
// shorter length.
decoders::LogStoreReadResult Read(
    const Store& store, LogDocument& log, decoders::LogStoreIdentity identity = { "Q57", "3.04" })
{
    auto result =
        decoders::ReadLogStoreImage(store.bytes().data(), store.bytes().size(), log, identity);
    EXPECT_TRUE(EveryRecordInTheLogsArena(log.Records));
    return result;
}

// Selects by kindTag and then casts without a further check, so the tag alone vouches for the
// type. The pointers keep the log's order and belong to the log, which must outlive them.
template<class T> std::vector<const T*> OfKind(const LogDocument& log)
{
    std::vector<const T*> found;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
        if (log.Records.Get(i)->kindTag == T::KindTag)
            found.push_back(static_cast<const T*>(log.Records.Get(i)));
    }
    return found;
}

// Times and durations in a log are fractions of a day, while the store's trend and event frames
// give milliseconds: 1000 ms is 1000 / 86400000, one second.
constexpr double kMsPerDay = 86400000.0;

// ---- Header, configuration, identity ----

TEST(LogStoreReader, HeaderOnlyGivesTheIdentityRecordAndNoInterval)
{
    LogDocument log;
    // A model of one letter shows the padding: the field is 18 characters wide, so 17 spaces
    // follow it.
    ASSERT_TRUE(Read(Store().Header(4, {}), log, { "Q", "3.04" }));
    ASSERT_EQ(log.Records.Count(), 1u);
    const auto& info = static_cast<const Info&>(*log.Records.Get(0));
    EXPECT_EQ(info.kindTag, Info::KindTag);
    EXPECT_EQ(std::string(info.model.begin(), info.model.end()), "Q" + std::string(17, ' '));
    EXPECT_EQ(std::string(info.firmware.begin(), info.firmware.end()), "3.04       ");
    // With no trend or sample frame there are no times to take an interval from.
    EXPECT_EQ(log.Config.interval, 0);
    EXPECT_EQ(log.Config.instrumentType, Instrument::AnalyserLogStore);
    // The header's raw wiring code was 4, so Topol is a translated value and not the code itself.
    EXPECT_EQ(log.Config.Topol, 0);
}

// A header alone is enough for the read to succeed, so the message arrives as a notice and not as
// an error. One trend record is enough to silence it.
TEST(LogStoreReader, AFileOfNoRecordsOpensSayingSo)
{
    LogDocument log;
    const auto headerOnly = Read(Store().Header(4, { { 266, 0, 1, 0 } }), log);
    ASSERT_TRUE(headerOnly);
    EXPECT_EQ(headerOnly.notice, "The file holds no records.");
    LogDocument withRecord;
    const auto read =
        Read(Store().Header(4, { { 266, 0, 1, 0 } }).Trend(1000, { { 266, 0, 0, { 1, 1, 1 } } }),
            withRecord);
    EXPECT_EQ(read.notice, "");
}

TEST(LogStoreReader, HeaderWithoutWiringKeepsTheLogsWiring)
{
    LogDocument log;
    // A value set beforehand shows that the reader leaves the field alone. Passing -1 below makes
    // Header leave the wiring item out.
    log.Config.Topol = 7;
    ASSERT_TRUE(Read(Store().Header(-1, {}), log));
    EXPECT_EQ(log.Config.Topol, 7);
}

// The reader expects wiring, date and time in that order, and an item found where another is due
// gives the text of the one that was due. The wiring may be absent, so a file may open with its
// date.
TEST(LogStoreReader, HeaderOutOfOrderIsRefusedWithItsText)
{
    struct Case {
        Bytes header;
        const char* text;
    };
    // These bytes go in as they stand, with no frame trailer, so the expected refusals concern the
    // header's items and its length, not a CRC.
    const Case cases[] {
        { { 0x40, 0x20, 12, 0, 0, 0, 0 }, decoders::kErrorDecodingConfig },
        { { 0x00, 0x20, 4, 0x40, 0x20, 12, 0, 0, 0, 0 }, decoders::kErrorDecodingDate },
        { { 0x00, 0x20, 4, 0x20, 0x20, 0xE8, 0x07, 3, 9, 0x20, 0x20 },
            decoders::kErrorDecodingTime },
        { { 0x60, 0x20, 0, 0, 0, 0, 0, 0 }, decoders::kErrorDecodingConfig },
        // Month 13.
        { { 0x20, 0x20, 0xE8, 0x07, 13, 9, 0x40, 0x20, 1, 0, 0, 0, 0 },
            decoders::kErrorDecodingDate },
        { {}, "The file is empty." },
        { { 0x00 }, "The file is cut short in its header." },
        { { 0x00, 0x20, 4, 0x20, 0x20, 0xE8 }, "The file is cut short in its header." },
    };
    for (const Case& c : cases) {
        LogDocument log;
        auto result = Read(Store().Raw(c.header), log);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.text);
    }
}

// ---- Trend records ----

TEST(LogStoreReader, TrendItemsAreScaledIntoTheirRecordsAtTheirChannelSlot)
{
    LogDocument log;
    // An item's three values are minimum, maximum and average, in that order. At gain 0.5 the raw
    // 100, 300, 200 become 50, 150, 100.
    auto store = Store()
                     .Header(4, { { 266, 1, 0.5f, 0 }, { 272, 0, 0.01f, 0 }, { 279, 2, 1, 0 } })
                     .Trend(1000,
                         { { 266, 1, 3, { 100, 300, 200 } }, { 272, 5, 2, { 4990, 5010, 5000 } },
                             { 279, 2, 1, { 1, 3, 2 } }, { 279, 5, 1, { 1, 3, 2 } } })
                     .Trend(2000, { { 266, 1, 0, { 0x7FFF, 0, 0 } } });
    ASSERT_TRUE(Read(store, log));
    auto rms = OfKind<Medida>(log);
    ASSERT_EQ(rms.size(), 2u);
    // The value arrays are indexed by slot, which ChannelSlot works out from the channel and the
    // record's mask. The check for a negative result must come before the casts, which would turn
    // it into a huge index.
    const int slot = ChannelSlot(1, rms[0]->channelMask);
    ASSERT_GE(slot, 0);
    EXPECT_FLOAT_EQ(rms[0]->minValues[static_cast<std::size_t>(slot)], 50);
    EXPECT_FLOAT_EQ(rms[0]->maxValues[static_cast<std::size_t>(slot)], 150);
    EXPECT_FLOAT_EQ(rms[0]->avgValues[static_cast<std::size_t>(slot)], 100);
    EXPECT_EQ(rms[0]->statusFlags[static_cast<std::size_t>(slot)], 3u);
    // The second frame sent status 0 with a raw value of 0x7FFF, so this flag was set by the
    // reader and not copied from the item.
    EXPECT_EQ(
        rms[1]->statusFlags[static_cast<std::size_t>(ChannelSlot(1, rms[1]->channelMask))] & 8, 8u);
    // Frequency takes the id's one scale, whatever the item's index.
    ASSERT_EQ(OfKind<Frecuencia>(log).size(), 1u);
    // The raw average 5000 at gain 0.01 gives 50. The scale was declared at index 0 and the item
    // came with index 5.
    EXPECT_FLOAT_EQ(OfKind<Frecuencia>(log)[0]->avgValue, 50);
    EXPECT_EQ(OfKind<UnbalanceAn>(log).size(), 1u);
    EXPECT_EQ(OfKind<UnbalanceVn>(log).size(), 0u);
    EXPECT_DOUBLE_EQ(log.Config.interval, 1000 / kMsPerDay);
}

// Items 266 and 273 of one frame meet in a single Medida. Their indexes, 0 and 4, serve as channel
// numbers, so the two do not collide in the mask.
TEST(LogStoreReader, VoltageAndCurrentItemsShareOneRecord)
{
    LogDocument log;
    auto store = Store()
                     .Header(4, { { 266, 0, 1, 0 }, { 273, 4, 1, 0 } })
                     .Trend(1000, { { 266, 0, 0, { 1, 2, 3 } }, { 273, 4, 0, { 4, 5, 6 } } });
    ASSERT_TRUE(Read(store, log));
    auto rms = OfKind<Medida>(log);
    ASSERT_EQ(rms.size(), 1u);
    EXPECT_TRUE(TestChannelBit(0, rms[0]->channelMask));
    EXPECT_TRUE(TestChannelBit(4, rms[0]->channelMask));
    EXPECT_FLOAT_EQ(
        rms[0]->avgValues[static_cast<std::size_t>(ChannelSlot(4, rms[0]->channelMask))], 6);
}

// Under raw wiring code 5 the items at indexes 0 to 2 are dropped and index 3, the total, is kept.
// All four are sent, so their absence from the record is the reader's doing.
TEST(LogStoreReader, PowersOfATotalsOnlyWiringKeepOnlyTheTotal)
{
    LogDocument log;
    auto store = Store().Header(5, {}).Trend(1000,
        { { 280, 0, 0, { 1, 1, 1 } }, { 280, 1, 0, { 2, 2, 2 } }, { 280, 2, 0, { 3, 3, 3 } },
            { 280, 3, 0, { 4, 4, 4 } }, { 726, 3, 0, { 0x0010, 0x0002, 0 } } });
    ASSERT_TRUE(Read(store, log));
    auto power = OfKind<PActiva>(log);
    ASSERT_EQ(power.size(), 1u);
    // 0x07 covers channels 0 to 2.
    EXPECT_EQ(power[0]->channelMask & 0x07, 0);
    // The scale of an item missing from the header is zero: check the energy's raw count.
    auto energy = OfKind<EActiva>(log);
    ASSERT_EQ(energy.size(), 1u);
    EXPECT_EQ(
        energy[0]->minValues[static_cast<std::size_t>(ChannelSlot(3, energy[0]->channelMask))], 0);
}

// An energy item does not hold minimum, maximum and average. Its first word is the low half of a
// 32-bit count and its second the high half.
TEST(LogStoreReader, EnergyIsOneCountOfTwoWords)
{
    LogDocument log;
    auto store = Store()
                     .Header(4, { { 726, 3, 1, 0 } })
                     .Trend(1000, { { 726, 3, 0, { 0x0010, 0x0002, 9 } } });
    ASSERT_TRUE(Read(store, log));
    auto energy = OfKind<EActiva>(log);
    ASSERT_EQ(energy.size(), 1u);
    auto slot = static_cast<std::size_t>(ChannelSlot(3, energy[0]->channelMask));
    // 0x0002 × 65536 + 0x0010 = 131072 + 16 = 131088. The third word, 9, does not show up as the
    // average, nor the second as a maximum.
    EXPECT_FLOAT_EQ(energy[0]->avgValues[slot], 131088);
    EXPECT_FLOAT_EQ(energy[0]->maxValues[slot], 0);
}

TEST(LogStoreReader, FlickerIsStoredByChannelAndOutOfRangeChannelsDropped)
{
    LogDocument log;
    auto store = Store()
                     .Header(4, { { 290, 2, 1, 0 } })
                     .Trend(1000,
                         { { 290, 2, 0, { 1, 2, 3 } }, { 290, 9, 0, { 1, 2, 3 } },
                             { 711, 1, 0, { 1, 2, 3 } } });
    ASSERT_TRUE(Read(store, log));
    auto plt = OfKind<Plt>(log);
    ASSERT_EQ(plt.size(), 1u);
    // The stored value is the third of the item's three, and it sits at the channel's own index,
    // not at a slot worked out from the mask.
    EXPECT_FLOAT_EQ(plt[0]->values[2], 3);
    // The item with index 9 must leave no bit above the three channels.
    EXPECT_EQ(plt[0]->channelMask & ~0x07u, 0u);
    auto instant = OfKind<PInst>(log);
    ASSERT_EQ(instant.size(), 1u);
    // Item 711 has no scale in the header, so its gain is zero and the stored value is 0 although
    // 3 was sent. The record itself is still made.
    EXPECT_FLOAT_EQ(instant[0]->values[1], 0);
}

TEST(LogStoreReader, HarmonicRecordIsAddedOnceAllItsHeaderItemsArrived)
{
    // Three of the five declared items come in the first frame and two in the second. The record
    // is therefore gathered across frames, and must appear once, not once per frame.
    LogDocument log;
    // Voltage groups 0 and 1 on channels 0 and 1, angle of order 1 on channel 0.
    auto store = Store()
                     .Header(4,
                         { { 294, 0, 1, 0 }, { 295, 0, 1, 0 }, { 294, 1, 1, 0 }, { 295, 1, 1, 0 },
                             { 550, 0, 1, 0 } })
                     .Trend(1000,
                         { { 294, 0, 0, { 0, 0, 230 } }, { 295, 0, 0, { 0, 0, 5 } },
                             { 294, 1, 0, { 0, 0, 231 } } })
                     .Trend(2000,
                         { { 295, 1, 0, { 0, 0, 6 } }, { 550, 0, 0, { 0, 0, 90 } },
                             // Never sent by the analyser: no place in the record.
                             { 549, 0, 0, { 0, 0, 1 } }, { 396, 2, 0, { 0, 0, 1 } } });
    ASSERT_TRUE(Read(store, log));
    auto harmonics = OfKind<VHarm>(log);
    ASSERT_EQ(harmonics.size(), 1u);
    EXPECT_DOUBLE_EQ(harmonics[0]->time - log.Records.Get(0)->time, 0);
    // Entries are indexed by channel and then by group: item 295 on channel 0 lands in
    // orders[0][1], on channel 1 in orders[1][1]. The angle of order 1 goes to entry 0.
    EXPECT_FLOAT_EQ(harmonics[0]->orders[0][1].average.magnitude, 5);
    EXPECT_FLOAT_EQ(harmonics[0]->orders[1][1].average.magnitude, 6);
    EXPECT_FLOAT_EQ(harmonics[0]->orders[0][0].average.phase, 90);
    EXPECT_EQ(OfKind<AHarm>(log).size(), 0u);
}

// ---- Events and waveforms ----

TEST(LogStoreReader, EventsArePlacedByTimeAmongTheTrendRecords)
{
    // The frames are written at 1000, 2000, 1500 and 500 ms, so appending them in file order would
    // give the wrong sequence.
    LogDocument log;
    auto store = Store()
                     .Header(4, { { 266, 0, 1, 0 } })
                     .Trend(1000, { { 266, 0, 0, { 1, 1, 1 } } })
                     .Trend(2000, { { 266, 0, 0, { 1, 1, 1 } } })
                     .Event(261, 2, 1500, 180.5f, 1500)
                     .Event(264, 1, 500, 3.5f, 10);
    ASSERT_TRUE(Read(store, log));
    std::vector<std::uint8_t> tags;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        tags.push_back(log.Records.Get(i)->kindTag);
    // The first four tags follow the times 500, 1000, 1500 and 2000 ms. The record that comes from
    // no trend or event frame stays at the end.
    EXPECT_EQ(tags, (std::vector<std::uint8_t> { 'S', 'M', 'D', 'M', 'l' }));
    auto dip = OfKind<Dip>(log);
    ASSERT_EQ(dip.size(), 1u);
    // The duration of 1500 ms is 1.5 s, stored in days.
    EXPECT_DOUBLE_EQ(dip[0]->duration, 1.5 / 86400);
    EXPECT_EQ(dip[0]->channel, 2);
    EXPECT_FLOAT_EQ(dip[0]->extremeValue, 180.5f);
}

// Event times are 48-bit counts of milliseconds in which a time before the start wraps round: 2^48
// - 2500 means 2500 ms before it. Read as a plain positive number it would place the event
// thousands of years later.
TEST(LogStoreReader, EventBeforeTheStartKeepsItsTrueTime)
{
    LogDocument log;
    auto store = Store()
                     .Header(4, { { 266, 0, 1, 0 } })
                     .Trend(1000, { { 266, 0, 0, { 1, 1, 1 } } })
                     .Event(263, 0, (std::uint64_t { 1 } << 48) - 2500, 0.1f, 5000);
    ASSERT_TRUE(Read(store, log));
    auto interruption = OfKind<Interrupcion>(log);
    ASSERT_EQ(interruption.size(), 1u);
    // Its time is earlier than the trend record's, so the event moves to the front although its
    // frame came last.
    EXPECT_EQ(log.Records.Get(0)->kindTag, Interrupcion::KindTag);
    // The date and time that Store::Header writes into every header it builds.
    const double start = *EncodeDateTime({ 2024, 3, 9, 12, 0, 0 });
    // The tolerance of 1e-9 day is about 0.09 ms, which allows for rounding in a date held as a
    // double but not for an error of one millisecond.
    EXPECT_NEAR(interruption[0]->time, start - 2500 / kMsPerDay, 1e-9);
    EXPECT_DOUBLE_EQ(interruption[0]->duration, 5000 / kMsPerDay);
}

TEST(LogStoreReader, WaveformCurrentsFollowTheVoltagesAndSkipOneElementInWiringFour)
{
    // The two voltages take elements 0 and 1. With raw code 4 the current follows directly in
    // element 2; with raw code 5 element 2 is passed over and the current lands in element 3.
    for (auto [raw, element] : { std::pair { 5, 3u }, std::pair { 4, 2u } }) {
        LogDocument log;
        auto store = Store()
                         .Header(raw, { { 769, 0, 2, 0 }, { 769, 1, 2, 0 }, { 770, 0, 0.5f, 0 } })
                         .Samples(0, { { 769, 0 }, { 769, 1 }, { 770, 0 } })
                         .Samples(100000, { { 769, 0 }, { 769, 1 }, { 770, 0 } });
        ASSERT_TRUE(Read(store, log));
        auto waves = OfKind<Waveform>(log);
        ASSERT_EQ(waves.size(), 2u);
        // 0x13 is bits 0, 1 and 4: the two voltages, and the current's index 0 as channel 4. The
        // value's element is therefore not its channel number.
        EXPECT_EQ(waves[0]->channelMask & 0x13, 0x13);
        // Samples writes 10, 30, 20 as minimum, maximum and average for each channel. The
        // current's gain of 0.5 makes them 5, 15 and 10.
        EXPECT_FLOAT_EQ(waves[0]->minValues[element], 5);
        EXPECT_FLOAT_EQ(waves[0]->avgValues[element], 10);
        EXPECT_FLOAT_EQ(waves[0]->maxValues[element], 15);
        // Sample times are in microseconds, unlike the other frames': 100000 is 100 ms.
        EXPECT_NEAR(waves[1]->time - waves[0]->time, 100 / kMsPerDay, 1e-10);
    }
}

// The library writes a waveform log's events after its samples; any order reads the same log.
TEST(LogStoreReader, EventFramesAreReadWhereverTheyStand)
{
    const auto header = [] { return Store().Header(4, { { 769, 1, 2, 0 }, { 770, 1, 0.5f, 0 } }); };
    const std::vector<std::pair<std::uint16_t, unsigned>> channels { { 769, 1 }, { 770, 1 } };
    // Events are given in milliseconds and samples in microseconds. On one scale the samples stand
    // at 0 and 100 ms, the swell at 50 and the dip at 150, which fixes the sequence expected below
    // for all three arrangements.
    const auto dip = [](Store& s) -> Store& { return s.Event(261, 1, 150, 180.5f, 80); };
    const auto swell = [](Store& s) -> Store& { return s.Event(262, 1, 50, 260.5f, 40); };
    const auto samples = [&](Store& s, std::uint64_t us) -> Store& {
        return s.Samples(us, channels);
    };
    struct Case {
        const char* name;
        Store store;
    };
    // Each arrangement is built afresh instead of moving finished frames about, so its frame
    // numbers run in file order and no check on them interferes.
    std::vector<Case> cases;
    {
        Store s = header();
        samples(s, 0);
        samples(s, 100000);
        dip(s);
        swell(s);
        cases.push_back({ "events after the samples", s });
    }
    {
        Store s = header();
        dip(s);
        swell(s);
        samples(s, 0);
        samples(s, 100000);
        cases.push_back({ "events before the samples", s });
    }
    {
        Store s = header();
        samples(s, 0);
        dip(s);
        samples(s, 100000);
        swell(s);
        cases.push_back({ "events between the samples", s });
    }
    const double start = *EncodeDateTime({ 2024, 3, 9, 12, 0, 0 });
    for (const Case& c : cases) {
        LogDocument log;
        ASSERT_TRUE(Read(c.store, log)) << c.name;
        std::vector<std::uint8_t> tags;
        for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
            tags.push_back(log.Records.Get(i)->kindTag);
        // Each event before the first record later than it.
        EXPECT_EQ(tags,
            (std::vector<std::uint8_t> {
                Waveform::KindTag, Swell::KindTag, Waveform::KindTag, Dip::KindTag, 'l' }))
            << c.name;
        const auto dips = OfKind<Dip>(log);
        ASSERT_EQ(dips.size(), 1u) << c.name;
        // The time is checked as well as the place: a dip put in the right position with its time
        // counted from the last sample would fail here.
        EXPECT_NEAR(dips[0]->time, start + 150 / kMsPerDay, 1e-9) << c.name;
        EXPECT_EQ(dips[0]->channel, 1) << c.name;
        EXPECT_FLOAT_EQ(dips[0]->extremeValue, 180.5f) << c.name;
        // The interval of a waveform log is its last sample's time, whatever follows it.
        EXPECT_NEAR(log.Config.interval, 100 / kMsPerDay, 1e-10) << c.name;
    }
}

// ---- Damaged files ----

TEST(LogStoreReader, EveryCutOfAGoodFileIsReadOrRefusedNeverOverrun)
{
    // One frame of each kind, so that the cuts fall inside a header, a trend, an event and a
    // sample frame.
    auto store = Store()
                     .Header(4, { { 266, 0, 1, 0 }, { 294, 0, 1, 0 }, { 769, 0, 1, 0 } })
                     .Trend(1000, { { 266, 0, 0, { 1, 1, 1 } }, { 294, 0, 0, { 1, 1, 1 } } })
                     .Event(263, 0, 500, 0, 20)
                     .Samples(0, { { 769, 0 } });
    const Bytes& whole = store.bytes();
    // Starts at an empty file and stops one byte short of the whole one.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        LogDocument log;
        auto result = decoders::ReadLogStoreImage(whole.data(), cut, log, {});
        EXPECT_TRUE(EveryRecordInTheLogsArena(log.Records)) << cut;
        // Either outcome is allowed at any cut, but a refusal must say why.
        if (!result) {
            EXPECT_FALSE(result.error.empty()) << cut;
        }
    }
}

// Sends item words that no header declared, to show that an unknown id or a high index neither
// stops the read nor raises a notice, as long as the frame around it is sound.
TEST(LogStoreReader, ItemIdsAndIndexesOfEveryValueAreSafe)
{
    // Every possible item word once in a trend frame.
    Store store;
    store.Header(4, {});
    // The counter is wider than the 16-bit word it produces; a 16-bit one would wrap to 0 and
    // never reach the limit.
    for (unsigned word = 0; word < 0x10000; word += 1) {
        // Leaves out the 32 words from 0x2120 to 0x213F. The remaining 65504 trend frames and the
        // header still fit in 16-bit frame numbers without a wrap.
        if ((word >> 5) == 265)
            continue;
        store.AnyItem(static_cast<std::uint16_t>(word), { 0x7040, 0x7FFF, 1 });
    }
    LogDocument log;
    const auto result = Read(store, log);
    EXPECT_TRUE(result);
    EXPECT_EQ(result.notice, "");
}

// Each check the file format carries, failed once: the frame that fails is left out (or
// the file refused for its header) and the notice names the check and what was left out.
TEST(LogStoreReader, FramesThatFailTheirChecksAreLeftOutAndNamed)
{
    // Header, four trend records, two events: frames 0 to 6, numbered 1 to 7.
    const auto made = [] {
        // Built anew for each case, so one case's damage cannot reach the next.
        return Store()
            .Header(4, { { 266, 0, 1, 0 } })
            .Trend(1000, { { 266, 0, 0, { 1, 2, 3 } } })
            .Trend(2000, { { 266, 0, 0, { 1, 2, 3 } } })
            .Trend(3000, { { 266, 0, 0, { 1, 2, 3 } } })
            .Trend(4000, { { 266, 0, 0, { 1, 2, 3 } } })
            .Event(261, 1, 1500, 180.5f, 80)
            .Event(262, 2, 2500, 260.5f, 40);
    };
    // Flips one bit, its byte counted back from the frame's end, where 1 is the last byte. It
    // returns the damage as a function to be run later, so the arguments are captured by value.
    const auto flip = [](std::size_t frame, std::size_t fromEnd, std::size_t bit) {
        return [=](Store& s) {
            s.bytes()[s.frame(frame).second - fromEnd] ^= static_cast<std::uint8_t>(1u << bit);
        };
    };
    // The same, with the byte counted from the frame's beginning.
    const auto flipAt = [](std::size_t frame, std::size_t offset, std::size_t bit) {
        return [=](Store& s) {
            s.bytes()[s.frame(frame).first + offset] ^= static_cast<std::uint8_t>(1u << bit);
        };
    };
    // Trailer fields, counted back from the frame's end.
    constexpr std::size_t kCount = 6, kCrc = 4, kNumber = 2;
    // Overwrites a 16-bit trailer field, low byte first. With newCrc the CRC is worked out again
    // over the altered frame, so that the field's own check is the one that fails and the CRC
    // check does not hide it.
    const auto setField = [](std::size_t frame, std::size_t field, std::uint16_t value,
                              bool newCrc) {
        return [=](Store& s) {
            Bytes& b = s.bytes();
            const auto [begin, end] = s.frame(frame);
            b[end - field] = static_cast<std::uint8_t>(value);
            b[end - field + 1] = static_cast<std::uint8_t>(value >> 8);
            if (!newCrc)
                return;
            // The CRC covers the frame from its first byte through the item count. The CRC itself
            // and the frame number after it stay outside, which is why a changed number is
            // reported as a sequence fault and not as a CRC failure.
            const std::uint16_t crc = q5x::Crc16({ b.data() + begin, end - kCrc - begin });
            b[end - kCrc] = static_cast<std::uint8_t>(crc);
            b[end - kCrc + 1] = static_cast<std::uint8_t>(crc >> 8);
        };
    };
    // Reads the CRC as stored, so that a case can write a value certain to differ from it.
    const auto crcOf = [](const Store& s, std::size_t frame) {
        const auto end = s.frame(frame).second;
        return static_cast<std::uint16_t>(s.bytes()[end - kCrc] | s.bytes()[end - kCrc + 1] << 8);
    };
    using Damage = std::function<void(Store&)>;
    // One way to damage the sound image and what must follow. A refusal, where set, is the whole
    // expectation and the counts are not looked at.
    struct Case {
        const char* name;
        Damage damage;
        std::vector<std::string> notice; // lines after the first; empty: none
        // The defaults are what the undamaged image holds, so a case states counts only when it
        // loses records.
        std::size_t trends = 4, events = 2;
        const char* refusal = nullptr;
    };
    const std::string crc1 = "Frames failing their CRC check: 1";
    // The item counts written below are each one off or zero. A trend frame here holds 2 items,
    // its time and one value, so 3 is one too many; an event holds 3, so 2 is one too few; the
    // header holds wiring, date, time and one scale, 4 in all, so 3 is one too few. A wrong frame
    // number costs no record, while a failed CRC or count costs the frame.
    const Case cases[] = {
        { "a value bit of a record", flipAt(2, 12, 3), { crc1, "Trend records left out: 1" }, 3 },
        { "the record time's top bit", flipAt(3, 7, 7), { crc1, "Trend records left out: 1" }, 3 },
        { "the opening item of a record", flipAt(1, 1, 0),
            { crc1, "Frames of unknown content left out: 1" }, 3 },
        { "the end item of a record", flip(2, 7, 5), { crc1, "Trend records left out: 1" }, 3 },
        { "the item count of a record", flip(3, kCount, 1), { crc1, "Trend records left out: 1" },
            3 },
        { "the CRC of a record", flip(4, kCrc, 6), { crc1, "Trend records left out: 1" }, 3 },
        { "a bit of an event", flipAt(5, 9, 2), { crc1, "Events left out: 1" }, 4, 1 },
        { "a bit of the last frame", flip(6, 9, 0), { crc1, "Events left out: 1" }, 4, 1 },
        { "a bit of the header's year", flipAt(0, 5, 1), {}, 0, 0,
            "The file's header fails its CRC check." },
        { "a wrong CRC",
            [&](Store& s) {
                setField(2, kCrc, static_cast<std::uint16_t>(crcOf(s, 2) + 1), false)(s);
            },
            { crc1, "Trend records left out: 1" }, 3 },
        { "a record counting one item more", setField(1, kCount, 3, true),
            { "Frames whose item count is wrong: 1", "Trend records left out: 1" }, 3 },
        { "a record counting no items", setField(4, kCount, 0, true),
            { "Frames whose item count is wrong: 1", "Trend records left out: 1" }, 3 },
        { "an event counting two items", setField(5, kCount, 2, true),
            { "Frames whose item count is wrong: 1", "Events left out: 1" }, 4, 1 },
        { "the header counting one item less", setField(0, kCount, 3, true), {}, 0, 0,
            "The file's header states another number of items than it holds." },
        { "a wrong frame number", setField(3, kNumber, 9, false),
            { "Frames numbered out of sequence: 1" } },
        { "a bit of a frame number", flip(2, kNumber, 0),
            { "Frames numbered out of sequence: 1" } },
        // The frame after a damaged one does not say how many frames the damage took.
        { "a damaged record before a wrongly numbered one",
            [&](Store& s) {
                // Frame 2 fails its CRC, and frame 3 then says 9 where 4 is due. The jump must be
                // reported as a number out of sequence, not as five missing frames.
                flipAt(2, 12, 3)(s);
                setField(3, kNumber, 9, false)(s);
            },
            { crc1, "Frames numbered out of sequence: 1", "Trend records left out: 1" }, 3 },
        { "the header twice",
            [](Store& s) {
                // The bytes are copied out first, because a vector cannot take its own elements as
                // the range to insert. The copy repeats frame number 1 as well, and still gives no
                // line about the sequence.
                const auto [begin, end] = s.frame(0);
                Bytes& b = s.bytes();
                const Bytes header(
                    b.begin() + static_cast<long>(begin), b.begin() + static_cast<long>(end));
                b.insert(b.begin() + static_cast<long>(end), header.begin(), header.end());
            },
            { "Repeated header frames: 1" } },
        { "a record missing",
            [](Store& s) {
                // Taking out frame 2 removes number 3, so 4 follows 2. All that is left is sound,
                // and the gap in the numbers alone gives the loss away.
                const auto [begin, end] = s.frame(2);
                s.bytes().erase(s.bytes().begin() + static_cast<long>(begin),
                    s.bytes().begin() + static_cast<long>(end));
            },
            { "Frames missing from the file: 1" }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store = made();
        c.damage(store);
        LogDocument log;
        const auto result = Read(store, log);
        if (c.refusal) {
            EXPECT_FALSE(result);
            EXPECT_EQ(result.error, c.refusal);
            continue;
        }
        ASSERT_TRUE(result) << result.error;
        // Each line is joined with a newline before it, and the heading is put in front only if
        // there are lines. Since the texts are compared whole, the order of the lines in a case
        // matters too.
        std::string expected;
        for (const std::string& line : c.notice)
            expected += '\n' + line;
        if (!expected.empty())
            expected = "The file fails some of its checks:" + expected;
        EXPECT_EQ(result.notice, expected);
        EXPECT_EQ(OfKind<Medida>(log).size(), c.trends);
        // Dips and swells are added together, as some cases lose the one and some the other.
        EXPECT_EQ(OfKind<Dip>(log).size() + OfKind<Swell>(log).size(), c.events);
    }
}

constexpr const char* kEndsInsideAFrame = "The file fails some of its checks:\nThe file ends "
                                          "inside a frame: that frame and whatever followed it "
                                          "are missing.";

// First the sound file, which must raise nothing, then cuts inside its last frame, which must not
// cost the trend record before it.
TEST(LogStoreReader, SoundFileHasNoNoticeAndEveryCutIsNamedOrRefused)
{
    auto store = Store()
                     .Header(4, { { 266, 0, 1, 0 } })
                     .Trend(1000, { { 266, 0, 0, { 1, 1, 1 } } })
                     .Event(263, 0, 500, 0, 20);
    LogDocument whole;
    const auto read = Read(store, whole);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.notice, "");
    // Cut inside the last frame after its opening item: what came before it opens, and the
    // cut is said.
    const std::size_t lastBegins = store.frame(2).first;
    // The loop begins past the frame's first byte: a cut exactly on the boundary would leave a
    // file of whole frames, with nothing to show that one is gone.
    for (std::size_t cut = lastBegins + 2; cut < store.bytes().size(); ++cut) {
        LogDocument log;
        const auto result = decoders::ReadLogStoreImage(store.bytes().data(), cut, log, {});
        ASSERT_TRUE(result) << cut;
        EXPECT_EQ(result.notice, kEndsInsideAFrame) << cut;
        EXPECT_EQ(OfKind<Medida>(log).size(), 1u) << cut;
    }
}

// A file cut in its middle lost an unknown number of frames of every kind after the cut: the
// notice says so and counts none of them.
TEST(LogStoreReader, AFileCutInItsMiddleSaysWhatFollowedIsMissing)
{
    auto store = Store().Header(4, { { 266, 0, 1, 0 } });
    for (std::uint64_t ms : { 1000, 2000, 3000, 4000 })
        store.Trend(ms, { { 266, 0, 0, { 1, 1, 1 } } });
    store.Event(263, 0, 500, 0, 20).Event(261, 1, 2500, 180.5f, 40);
    // Nine bytes into the second trend frame. Frame 0 is the header and frame 1 the first trend,
    // so one Medida survives and the two events at the end are lost with the rest.
    const std::size_t cut = store.frame(2).first + 9;
    LogDocument log;
    const auto result = decoders::ReadLogStoreImage(store.bytes().data(), cut, log, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result.notice, kEndsInsideAFrame);
    EXPECT_EQ(OfKind<Medida>(log).size(), 1u);
}

// Frame numbers are 16 bits: a long recording counts on through 0 and stays sound, and a frame
// missing at the wrap is still counted as one.
TEST(LogStoreChecks, FrameNumbersWrapAfter65535)
{
    // Makes a frame that passes the other checks: its CRC is marked good and its two item counts
    // agree. Only the number is left to judge.
    const auto trend = [](std::uint16_t number) {
        decoders::FrameSpan frame;
        frame.kind = decoders::FrameKind::Trend;
        frame.items = frame.count = 2;
        frame.number = number;
        frame.crcGood = true;
        return frame;
    };
    decoders::FrameSpan header;
    header.kind = decoders::FrameKind::Header;
    header.number = 1;
    for (const bool loseFrameZero : { false, true }) {
        SCOPED_TRACE(loseFrameZero);
        decoders::LogStoreChecks checks;
        checks.Start(header);
        // The counter has 32 bits and the frame number keeps the low 16: 65535 is followed by 0,
        // and the last frame, 69999, is numbered 4463. The run starts at 2 because the header took
        // 1.
        for (std::uint32_t n = 2; n < 70000; ++n) {
            const auto number = static_cast<std::uint16_t>(n);
            // Without frame 0, number 1 follows 65535, a gap of one across the wrap. Taken as a
            // plain difference it would look like a step backwards.
            if (loseFrameZero && number == 0)
                continue;
            // The frame after the gap is accepted as well: a missing frame is noted without
            // rejecting the one that follows it.
            EXPECT_TRUE(checks.Accept(trend(number))) << n;
        }
        // The checks run in the order Start, Accept for each frame, End, and the notice is read
        // last.
        checks.End();
        EXPECT_EQ(checks.Notice(),
            loseFrameZero ? "The file fails some of its checks:\nFrames missing from the file: 1"
                          : "");
    }
}

// ---- Screens ----

TEST(LogStoreScreens, StoredScreenReadsUprightAndNonBitmapsAreRefused)
{
    // mkdtemp replaces the six X's in the string's own buffer, so from here on folder holds the
    // name of the directory it created.
    std::string folder = (std::filesystem::temp_directory_path() / "screenXXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // A top-down bitmap as the library writes it: top row colour 1 (red), the rest colour 2.
    Bytes bmp(77878, 0);
    // Copies the bytes because offsets such as 10 and 14 are not multiples of four, so a direct
    // 32-bit store there would be misaligned.
    auto put32 = [&bmp](std::size_t at, std::uint32_t v) { std::memcpy(bmp.data() + at, &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The size adds up as 14 bytes of file header, 40 of info header, 256 palette entries of 4
    // bytes, which makes 1078, and 320 × 240 pixels of one byte: 1078 + 76800 = 77878.
    put32(2, 77878);
    put32(10, 1078);
    put32(14, 40);
    put32(18, 320);
    // A negative height marks the rows as stored from the top down; a positive one would mean from
    // the bottom up.
    put32(22, static_cast<std::uint32_t>(-240));
    bmp[26] = 1;
    bmp[28] = 8;
    put32(46, 256);
    // A palette entry is blue, green, red and a spare byte, so offset 2 within entry 1 is red and
    // offset 1 within entry 2 is green.
    bmp[54 + 4 * 1 + 2] = 0xFF; // colour 1: red
    bmp[54 + 4 * 2 + 1] = 0xFF; // colour 2: green
    // Fills all rows with colour 2, then the first 320 bytes, one row, with colour 1. The other
    // order would wipe out the red row.
    std::fill(bmp.begin() + 1078, bmp.end(), 2);
    std::fill(bmp.begin() + 1078, bmp.begin() + 1078 + 320, 1);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the loader opens it.
    std::ofstream(folder + "/Q5xscreen.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<long>(bmp.size()));
    std::ofstream(folder + "/note.txt") << "not a bitmap";

    ScreenList screens;
    EXPECT_TRUE(decoders::LoadScreenBitmap(folder + "/Q5xscreen.bmp", screens));
    EXPECT_FALSE(decoders::LoadScreenBitmap(folder + "/note.txt", screens));
    EXPECT_FALSE(decoders::LoadScreenBitmap(folder + "/missing.bmp", screens));
    // The two refused files must have added nothing to the list.
    ASSERT_EQ(screens.size(), 1u);
    QImage image = QImage::fromData(
        screens[0]->bytes.data(), static_cast<int>(screens[0]->bytes.size()), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 240));
    // The red row must be at the top and green at the bottom. A picture turned over would fail at
    // both points, which a check of its size alone would miss.
    EXPECT_EQ(image.pixelColor(10, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 239), QColor(0, 255, 0));
    std::filesystem::remove_all(folder);
}

} // namespace
