/*
 * Builds small logs in memory, runs SurveyRecords over them and checks the counts, charts,
 * exponents, nominal frequency and capture ranges it returns. The walk also writes into the log:
 * it clears mask bits in the list's items, recomputes recorder THD averages and numbers captures.
 * Several tests therefore look at the records after survey() and not only at its result. The
 * configuration, record fields and times must be set before survey() is called, since the walk
 * works from them.
 */
#include "logview/RecordSurvey.h"

#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// A log built record by record for the walk.
struct TestLog {
    Configuration config;
    qz::vector records;
    // In days: add() moves it on by 1/1440, one minute, so no two records share a time unless a
    // test overwrites it.
    double clock = 45000.0;

    // The list takes ownership, and the returned pointer is only a view that lasts as long as the
    // list keeps the record. The cast to R is unchecked: R must be the type MakeRecord builds for
    // the tag, or its base. Time and mask are filled in before the record is handed over, because
    // the list's item has a mask apart from the record's.
    template<class R = Base> R* add(std::uint8_t tag, std::uint8_t mask = 0)
    {
        Base* record = MakeRecord(tag).release();
        record->time = (clock += 1.0 / 1440);
        record->channelMask = mask;
        records.Add(RecordPtr(record));
        return static_cast<R*>(record);
    }

    // A record of the Medida layout with one maximum, average and minimum per slot.
    Medida* measure(std::uint8_t tag, std::uint8_t mask, std::initializer_list<float> max,
        std::initializer_list<float> avg = {}, std::initializer_list<float> min = {})
    {
        auto* m = add<Medida>(tag, mask);
        // The size of max alone sizes the arrays, so max must not be empty and avg and min must
        // not be longer than it. When avg or min is left out, its array stays as sizeArrays made
        // it.
        m->sizeArrays(static_cast<std::int32_t>(max.size()));
        std::copy(max.begin(), max.end(), &m->maxValues[0]);
        if (avg.size())
            std::copy(avg.begin(), avg.end(), &m->avgValues[0]);
        if (min.size())
            std::copy(min.begin(), min.end(), &m->minValues[0]);
        return m;
    }

    // Changes the log as well as reading it, so a second call would start from the masks and
    // averages the first one left. The screens argument goes straight to the survey, as screens
    // are not records here.
    RecordSurvey survey(std::size_t screens = 0) { return SurveyRecords(config, records, screens); }
};

// --- exponents -------------------------------------------------------------------------------

TEST(RecordSurvey, VoltageExponentRisesOneStepPerRecord)
{
    struct Case {
        int records;
        int exponent;
    };
    // A value of 1.5 million calls for exponent 6, but each record raises it by one step of 3 at
    // most: 0 to 3 with the first record, 3 to 6 with the second. The third finds 6 sufficient and
    // leaves it.
    for (Case c : { Case { 1, 3 }, Case { 2, 6 }, Case { 3, 6 } }) {
        TestLog log;
        for (int i = 0; i < c.records; ++i)
            log.measure(77, 0x01, { 1'500'000.0F });
        const RecordSurvey s = log.survey();
        EXPECT_EQ(s.panels[0].exponents[5][0], c.exponent) << c.records << " records";
        EXPECT_EQ(s.counts[CountMedidaV], c.records);
        EXPECT_TRUE(s.panels[0].created[0] && s.panels[0].visible[0]);
    }
}

TEST(RecordSurvey, NegativeActivePowerRaisesExponentButApparentPowerDoesNot)
{
    TestLog log;
    // Both records hold -25,000 but set different mask bits and are checked in different entries,
    // so one cannot hide the other. Active power is judged by its size and reaches 3, while the
    // negative apparent power leaves its entry at 0.
    log.measure(87, 0x01, { -25'000.0F });
    log.measure(67, 0x02, { -25'000.0F });
    const RecordSurvey s = log.survey();
    EXPECT_EQ(s.panels[1].exponents[0][0], 3);
    EXPECT_EQ(s.panels[1].exponents[0][1], 0);
    EXPECT_EQ(s.counts[CountPActiva], 1);
    EXPECT_EQ(s.counts[CountPAparente], 1);
}

TEST(RecordSurvey, EnergyChannelsShareTheExponentOfTheFirstPresentChannel)
{
    TestLog log;
    // Channels 1 and 2: slot 0 holds channel 1, slot 1 channel 2.
    log.measure(119, 0x06, { 0, 0 }, { 5'000'000.0F, 10.0F });
    // The equal second record is needed to reach 6, because one record raises the exponent by a
    // single step. Judged by its own 10.0, channel 2 would stay at 0, yet entries 0 to 3 must all
    // read 6.
    log.measure(119, 0x06, { 0, 0 }, { 5'000'000.0F, 10.0F });
    const RecordSurvey s = log.survey();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(s.panels[5].exponents[8][c], 6) << "entry " << c;
    EXPECT_EQ(s.panels[5].exponents[8][4], 0) << "forward energy untouched";
}

TEST(RecordSurvey, NonFiniteValuesNeverRaiseWithoutBound)
{
    TestLog log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN raises nothing, and infinity, which no exponent can satisfy, raises one step per record:
    // 0, 3, 6 after two records. Scaling until the value fits would never end here.
    log.measure(77, 0x03, { nan, inf });
    log.measure(77, 0x03, { nan, inf });
    const RecordSurvey s = log.survey();
    EXPECT_EQ(s.panels[0].exponents[5][0], 0);
    EXPECT_EQ(s.panels[0].exponents[5][1], 6);
}

// --- instrument rules --------------------------------------------------------------------------

TEST(RecordSurvey, ClampMeterChannelWithoutMeasurementIsNeitherCountedNorCharted)
{
    TestLog log;
    log.config.instrumentType = Instrument::ClampMeter582;
    // Mask 0x11 sets bits 0 and 4, so slot 1, with -666 as maximum, average and minimum, belongs
    // to channel 4. That channel must add nothing to CountMedidaA and get no chart, although its
    // mask bit is set.
    log.measure(77, 0x11, { 230.0F, -666.0F }, { 230.0F, -666.0F }, { 230.0F, -666.0F });
    const RecordSurvey s = log.survey();
    EXPECT_EQ(s.counts[CountMedidaV], 1);
    EXPECT_EQ(s.counts[CountMedidaA], 0);
    EXPECT_TRUE(s.panels[0].created[0]);
    EXPECT_FALSE(s.panels[0].created[4]);
}

TEST(RecordSurvey, LoggerDropsChannelSevenOfSpectraFromTheIndex)
{
    TestLog log;
    log.config.instrumentType = Instrument::Logger6280;
    log.config.Topol = 4;
    log.add(65, 0x81);
    const RecordSurvey s = log.survey();
    // 0x81 has bits 0 and 7 set; without bit 7 it is 0x01. Only the list's item is narrowed, and
    // the charts checked below follow the item, not the record.
    EXPECT_EQ(log.records.Item(0).channelMask, 0x01);
    EXPECT_EQ(log.records.Get(0)->channelMask, 0x81) << "the record keeps its own mask";
    EXPECT_TRUE(s.panels[11].created[0]);
    EXPECT_FALSE(s.panels[11].created[7]);
}

TEST(RecordSurvey, PowerHarmonicsChartOnePhaseEachInChartsZeroToThree)
{
    // The logger keeps THD W at the current bits; the analyser at the phase bits.
    struct Case {
        Instrument instrument;
        std::uint8_t tag;
        std::uint8_t mask;
        std::array<bool, 4> charts;
    };
    // On the logger, bits 4 to 7 map to charts 0 to 3: 0x90 has bits 4 and 7 and gives charts 0
    // and 3, 0x70 gives 0 to 2. On the analyser, bits 0 to 3 do, and the upper bits of 0xFF must
    // not add charts.
    for (const Case& c : { Case { Instrument::Logger6280, 104, 0xF0, { true, true, true, true } },
             Case { Instrument::Logger6280, 104, 0x90, { true, false, false, true } },
             Case { Instrument::Logger6280, 54, 0x70, { true, true, true, false } },
             Case { Instrument::AnalyserQ56, 124, 0x0F, { true, true, true, true } },
             Case { Instrument::AnalyserQ56, 125, 0xFF, { true, true, true, true } } }) {
        TestLog log;
        log.config.instrumentType = c.instrument;
        log.measure(c.tag, c.mask, { 1.0F, 2.0F, 3.0F, 4.0F });
        const RecordSurvey s = log.survey();
        // Runs past the four expected charts to prove that 4 to 7 stay absent; k < 4 has to be
        // tested first, as c.charts holds only four entries.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(s.panels[3].created[k], k < 4 && c.charts[std::size_t(k)])
                << int(c.tag) << " mask " << int(c.mask) << " chart " << k;
    }
}

// --- recorder THD --------------------------------------------------------------------------------

TEST(RecordSurvey, RecorderThdBecomesRootSumOfSquaresOfTheFollowingHarmonics)
{
    TestLog log;
    log.config.instrumentType = Instrument::Recorder6250;
    // The stored average of 99 must be replaced by sqrt(9 + 16 + 144) = 13.
    Medida* thd = log.measure(72, 0x01, { 0 }, { 99.0F });
    // add() puts these harmonics a minute after the THD. Directly behind it they are used all the
    // same; the cases further down need equal times when another record lies between.
    auto* harmonics = log.add<VHarm>(92, 0x01);
    harmonics->orders[0].resize(3);
    harmonics->orders[0][0].average.magnitude = 3.0F;
    harmonics->orders[0][1].average.magnitude = 4.0F;
    harmonics->orders[0][2].average.magnitude = 12.0F;
    const RecordSurvey s = log.survey();
    EXPECT_FLOAT_EQ(thd->avgValues[0], 13.0F);
    EXPECT_EQ(s.counts[CountTHDV], 1);
    EXPECT_TRUE(s.panels[11].created[0]);
}

TEST(RecordSurvey, RecorderThdWithoutHarmonicsFollowerIsLeftAlone)
{
    struct Case {
        const char* name;
        bool followerIsHarmonics;
        bool last;
    };
    for (Case c :
        { Case { "last record", false, true }, Case { "other kind next", false, false } }) {
        TestLog log;
        log.config.instrumentType = Instrument::Recorder6250;
        Medida* thd = log.measure(72, 0x01, { 0 }, { 7.0F });
        if (!c.last)
            log.measure(77, 0x01, { 230.0F });
        const RecordSurvey s = log.survey();
        EXPECT_FLOAT_EQ(thd->avgValues[0], 7.0F) << c.name;
        // The item's mask is cleared, which keeps the THD off the chart, but the record is still
        // counted and its own average stays.
        EXPECT_EQ(log.records.Item(0).channelMask, 0) << c.name;
        EXPECT_FALSE(s.panels[11].created[0]) << c.name;
        EXPECT_EQ(s.counts[CountTHDV], 1) << c.name;
    }
}

// A file of an older layout gives the THD after the voltage and current harmonics of its time.
TEST(RecordSurvey, RecorderThdReadFromAnOlderFileSumsTheHarmonicsBeforeIt)
{
    struct Case {
        const char* name;
        bool sameTime;
        bool kept;
    };
    for (Case c : { Case { "same time", true, true }, Case { "another time", false, false } }) {
        TestLog log;
        log.config.instrumentType = Instrument::Recorder6250;
        auto* harmonics = log.add<VHarm>(VHarm::KindTag, 0x01);
        harmonics->orders[0].resize(2);
        harmonics->orders[0][0].average.magnitude = 3.0F;
        harmonics->orders[0][1].average.magnitude = 4.0F;
        Base* currents = log.add(AHarm::KindTag, 0x10);
        Medida* thd = log.measure(THD::KindTag, 0x01, { 0 }, { 7.0F });
        // add() gave each record its own minute, so the matching case has to set the times equal
        // by hand. The THD then finds the harmonics two places back and becomes sqrt(9 + 16) = 5;
        // otherwise it keeps 7 and loses its item's mask.
        if (c.sameTime)
            currents->time = thd->time = harmonics->time;
        const RecordSurvey s = log.survey();
        EXPECT_FLOAT_EQ(thd->avgValues[0], c.kept ? 5.0F : 7.0F) << c.name;
        EXPECT_EQ(log.records.Item(2).channelMask, c.kept ? 0x01 : 0) << c.name;
        EXPECT_EQ(s.panels[11].created[0] != 0, c.kept) << c.name;
    }
}

// Converted and edited files order a THD and the harmonics of its time in any way: each order
// sums the voltage harmonics of the THD's time; those of another time, or beyond another THD,
// are not its own.
TEST(RecordSurvey, RecorderThdSumsTheHarmonicsOfItsTimeInAnyOrder)
{
    struct Case {
        const char* order; // T: the THD, V and A: voltage and current harmonics, t: a THD
        bool sameTime;
        bool kept;
    };
    // With two harmonics of 3 and 4, a THD that finds them reads 5; one that does not keeps 7. In
    // "VtT" the lower-case THD stands between V and T, so T must stay at 7 even though all three
    // times are equal.
    const Case cases[] = {
        { "TAV", true, true }, { "ATV", true, true }, { "VAT", true, true }, { "AVT", true, true },
        { "TMV", true, true }, // a measurement of the same time between them
        { "TAV", false, false }, { "VAT", false, false },
        { "VtT", true, false }, // the harmonics belong to the other THD
    };
    for (const Case& c : cases) {
        TestLog log;
        log.config.instrumentType = Instrument::Recorder6250;
        std::vector<Base*> made;
        Medida* thd = nullptr;
        std::uint32_t thdAt = 0;
        for (const char* p = c.order; *p; ++p) {
            switch (*p) {
            case 'T':
                thd = log.measure(THD::KindTag, 0x01, { 0 }, { 7.0F });
                // Taken before the push, so it is the THD's index in made and also in the log:
                // each letter adds exactly one record to both.
                thdAt = static_cast<std::uint32_t>(made.size());
                made.push_back(thd);
                break;
            case 't':
                made.push_back(log.measure(THD::KindTag, 0x01, { 0 }, { 9.0F }));
                break;
            case 'V': {
                auto* harmonics = log.add<VHarm>(VHarm::KindTag, 0x01);
                harmonics->orders[0].resize(2);
                harmonics->orders[0][0].average.magnitude = 3.0F;
                harmonics->orders[0][1].average.magnitude = 4.0F;
                made.push_back(harmonics);
                break;
            }
            case 'A':
                made.push_back(log.add(AHarm::KindTag, 0x10));
                break;
            default:
                // Reached by the M of "TMV": an ordinary measurement, which must not stop the
                // search for the harmonics.
                made.push_back(log.measure(77, 0x01, { 230.0F }));
                break;
            }
        }
        if (c.sameTime)
            for (Base* record : made)
                record->time = made.front()->time;
        // The result is dropped because the checks are on what the walk wrote into the THD and its
        // list item.
        log.survey();
        EXPECT_FLOAT_EQ(thd->avgValues[0], c.kept ? 5.0F : 7.0F) << c.order << c.sameTime;
        EXPECT_EQ(log.records.Item(thdAt).channelMask, c.kept ? 0x01 : 0) << c.order << c.sameTime;
    }
}

// --- frequency -----------------------------------------------------------------------------------

TEST(RecordSurvey, NominalFrequencyFollowsTheMeanFrequency)
{
    struct Case {
        Instrument instrument;
        float mean;
        std::optional<float> nominal;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The border between 50 and 60 lies between 55.2 and 55.3, and the one between 60 and 400
    // between 229.5 and 230.5. A zero mean gives no nominal while NaN gives 50, and AnalyserQ56
    // gets none even at a plausible 59.9.
    for (Case c : { Case { Instrument::Logger6280, 55.3F, 60.0F },
             Case { Instrument::Logger6280, 55.2F, 50.0F },
             Case { Instrument::AnalyserQ56, 59.9F, std::nullopt },
             Case { Instrument::Logger6280, 0.0F, std::nullopt },
             Case { Instrument::Logger6280, nan, 50.0F },
             Case { Instrument::AnalyserLogStore, 399.8F, 400.0F },
             Case { Instrument::Logger6280, 230.5F, 400.0F },
             Case { Instrument::Logger6280, 229.5F, 60.0F } }) {
        TestLog log;
        log.config.instrumentType = c.instrument;
        // Two equal records, so that the mean is the case's value only if the sum is divided by
        // the number of records.
        log.add<UnbalanceVn>(70)->avgValue = c.mean;
        log.add<UnbalanceVn>(70)->avgValue = c.mean;
        EXPECT_EQ(log.survey().nominalFrequency, c.nominal)
            << InstrumentCode(c.instrument) << ' ' << c.mean;
    }
}

// --- events and captures -------------------------------------------------------------------------

TEST(RecordSurvey, CapturesAreNumberedInRecordOrder)
{
    TestLog log;
    log.add<Transitorio>(84);
    log.add<InrushCurrent>(48);
    log.add<Transitorio>(84);
    log.add<EventoVelka>(95);
    // Bits 0 and 2 are set, so charts 0 and 2 of panel 4 are expected and chart 1 is not.
    log.add<PerfilRMS>(82)->profileMask = 0x05;
    log.add<Transitorio>(84);
    log.add<EventoVelka>(95);
    log.add<InrushCurrent>(48);
    const RecordSurvey s = log.survey();

    EXPECT_EQ(static_cast<Transitorio*>(log.records.Get(0))->extra1, 1);
    EXPECT_EQ(static_cast<Transitorio*>(log.records.Get(2))->extra1, 2);
    EXPECT_EQ(static_cast<Transitorio*>(log.records.Get(5))->extra1, 3);
    EXPECT_EQ(static_cast<InrushCurrent*>(log.records.Get(1))->extra1, 1);
    EXPECT_EQ(static_cast<InrushCurrent*>(log.records.Get(7))->extra1, 2);
    // Wave events are numbered from 0, unlike transients and inrush captures, which start at 1.
    // Each kind has its own counter, unaffected by the other kinds in between.
    EXPECT_EQ(static_cast<EventoVelka*>(log.records.Get(3))->extra, 0U);
    EXPECT_EQ(static_cast<EventoVelka*>(log.records.Get(6))->extra, 1U);
    EXPECT_EQ(s.counts[CountTransitorio], 3);
    EXPECT_EQ(s.inrushCount, 2);
    // First and last are indexes into the record list, not capture numbers. The ranges overlap:
    // transients run from 0 to 5 with an inrush capture at 1 inside, so a reader of a range must
    // still check each record's kind.
    EXPECT_EQ(s.firstEvent, 0);
    EXPECT_EQ(s.lastEvent, 7);
    EXPECT_EQ(s.firstTransient, 0);
    EXPECT_EQ(s.lastTransient, 5);
    EXPECT_EQ(s.firstInrush, 1);
    EXPECT_EQ(s.lastInrush, 7);
    ASSERT_EQ(s.profiles.size(), 1U);
    EXPECT_TRUE(s.panels[4].created[0] && s.panels[4].created[2]);
    EXPECT_FALSE(s.panels[4].created[1]);
    EXPECT_EQ(s.waveEvents.size(), 2U);
    EXPECT_TRUE(s.waveEventsPresent);
}

TEST(RecordSurvey, EventChannelOutsideTheEightInputsMarksNothing)
{
    TestLog log;
    log.add<Dip>(68)->channel = 2;
    // Channel 200 would fall outside the eight flags, so it must set none. The swell itself is
    // still counted.
    log.add<Dip>(80)->channel = 200;
    const RecordSurvey s = log.survey();
    EXPECT_EQ(s.counts[CountDip], 1);
    EXPECT_EQ(s.counts[CountSwell], 1);
    EXPECT_EQ(s.eventChannels, (ChannelFlags { 0, 0, 1, 0, 0, 0, 0, 0 }));
}

TEST(RecordSurvey, SkippedKindsCountNothing)
{
    TestLog log;
    log.add(108); // the instrument identity
    log.add(69); // a bare time mark
    const RecordSurvey s = log.survey(3);
    // Comparing the whole array catches a stray count in any counter; the 3 comes from the
    // argument of survey(), not from a record.
    RecordCountArray expected {};
    expected[CountScreens] = 3;
    EXPECT_EQ(s.counts, expected);
}

} // namespace
