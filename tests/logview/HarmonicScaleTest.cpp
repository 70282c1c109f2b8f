/*
 * Checks the conversion of harmonic magnitudes between percent of fundamental, percent of RMS and
 * RMS values. Each test fills a record list with reference records first and harmonic records
 * after them, converts the list in place and reads single orders back through Avg. The cases cover
 * round trips, exact factors, unusable references, the restricted mode 1 and a log that is saved,
 * reopened and saved again.
 */
#include "logview/HarmonicScale.h"

#include "logfile/WzdxFile.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "model/VHarm.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace harmonics;

constexpr double kRecordTime = 45000.0; // 3 Mar 2023

// A reference record of `tag` with channels 0 and 4 holding `volts` and `amps` in all three
// statistics.
void AddReference(qz::vector& list, std::uint8_t tag, float volts, float amps)
{
    auto record = MakeRecord(tag);
    record->time = kRecordTime; // a saved log refuses impossible dates
    auto& m = static_cast<Medida&>(*record);
    // Bits 0 and 4 make two channels, so the arrays hold two packed values: index 0 belongs to
    // channel 0 and index 1 to channel 4. Mask and size have to change together.
    m.channelMask = 0x11;
    m.sizeArrays(2);
    for (auto* values : { &m.maxValues, &m.avgValues, &m.minValues }) {
        (*values)[0] = volts;
        (*values)[1] = amps;
    }
    list.Add(std::move(record));
}

VHarm& AddHarmonics(qz::vector& list, std::uint8_t tag)
{
    auto record = MakeRecord(tag);
    record->time = kRecordTime;
    // AHarm records are filled through this cast too, so it relies on their sharing VHarm's
    // layout.
    auto& h = static_cast<VHarm&>(*record);
    h.channelMask = 0x01;
    h.orders[0].resize(VHarm::OrderCount);
    // Every order gets its own nonzero value, 1.0 at index 0 and about 1.714 at index 5, so a
    // mixed-up order shows and any factor other than one changes the value.
    for (int o = 0; o < VHarm::OrderCount; ++o)
        h.orders[0][std::size_t(o)].maximum.magnitude =
            h.orders[0][std::size_t(o)].average.magnitude =
                h.orders[0][std::size_t(o)].minimum.magnitude = 1.0f + float(o) / 7;
    list.Add(std::move(record));
    // The record was moved into the list, so it is fetched again from there. Tests keep this
    // reference while adding further records, which needs the list to leave the record object in
    // place.
    return static_cast<VHarm&>(*list.Get(list.Count() - 1));
}

float Avg(const VHarm& h, int order)
{
    return h.orders[0][std::size_t(order)].average.magnitude;
}

TEST(HarmonicScale, ConversionsRoundTripWithinFloatRounding)
{
    const int scales[] = { PercentOfFundamental, PercentOfRms, Rms };
    for (int from : scales) {
        for (int to : scales) {
            if (from == to)
                continue;
            qz::vector list;
            // The fundamental and RMS references must differ. Were they equal, going from one
            // percent scale to the other would multiply by one and the EXPECT_NE below would fail.
            AddReference(list, MedidaFund::KindTag, 228.0f, 9.0f);
            AddReference(list, Medida::KindTag, 231.5f, 10.5f);
            VHarm& v = AddHarmonics(list, VHarm::KindTag);
            VHarm& a = AddHarmonics(list, AHarm::KindTag);
            const float before = Avg(v, 5);
            // The result counts converted records, here the voltage and the current one.
            EXPECT_EQ(ConvertHarmonicScale(list, from, to, 0), 2) << from << to;
            EXPECT_NE(Avg(v, 5), before) << from << to;
            ConvertHarmonicScale(list, to, from, 0);
            EXPECT_NEAR(Avg(v, 5), before, 1e-5 * before) << from << to;
            // Both harmonic records start with identical values, so the voltage record's starting
            // value serves for the current record as well.
            EXPECT_NEAR(Avg(a, 5), before, 1e-5 * before) << from << to;
        }
    }
}

TEST(HarmonicScale, PercentOfFundamentalToRmsUsesTheFundamental)
{
    qz::vector list;
    AddReference(list, MedidaFund::KindTag, 200.0f, 8.0f);
    AddReference(list, Medida::KindTag, 230.0f, 10.0f);
    VHarm& v = AddHarmonics(list, VHarm::KindTag);
    VHarm& a = AddHarmonics(list, AHarm::KindTag);
    ConvertHarmonicScale(list, PercentOfFundamental, Rms, 0);
    // Index 0 holds 1 percent, and 1 percent of the 200 V fundamental is 2.0. Using the RMS
    // reference of 230 V would give 2.3 instead.
    EXPECT_FLOAT_EQ(Avg(v, 0), 2.0f);
    // The current harmonics sit in channel 0 of their own record but scale with channel 4 of the
    // reference: 1 percent of 8 A is 0.08.
    EXPECT_FLOAT_EQ(Avg(a, 0), 0.08f);
}

TEST(HarmonicScale, MissingZeroOrDamagedReferencesLeaveValuesAsTheyAre)
{
    struct Case {
        const char* name;
        float fundamental; // NaN: no fundamental record
        bool aharmFirst;
    };
    const float nan = std::nanf("");
    // The last case has a usable fundamental of 200, yet its current record comes with no voltage
    // harmonics before it and must also stay unchanged.
    for (const Case& c : { Case { "zero", 0.0f, false }, Case { "infinite", INFINITY, false },
             Case { "missing", nan, false }, Case { "current before voltage", 200.0f, true } }) {
        qz::vector list;
        if (!std::isnan(c.fundamental))
            AddReference(list, MedidaFund::KindTag, c.fundamental, c.fundamental);
        AddReference(list, Medida::KindTag, 230.0f, 10.0f);
        VHarm& first = AddHarmonics(list, c.aharmFirst ? AHarm::KindTag : VHarm::KindTag);
        const float before = Avg(first, 3);
        ConvertHarmonicScale(list, PercentOfFundamental, Rms, 0);
        EXPECT_EQ(Avg(first, 3), before) << c.name;
        EXPECT_TRUE(std::isfinite(Avg(first, 3))) << c.name;
    }
}

TEST(HarmonicScale, ModeOneConvertsOrdersTwoToTwentyFiveOnly)
{
    qz::vector list;
    AddReference(list, MedidaFund::KindTag, 200.0f, 8.0f);
    AddReference(list, Medida::KindTag, 230.0f, 10.0f);
    VHarm& v = AddHarmonics(list, VHarm::KindTag);
    // A full copy is needed because the conversion overwrites the record that v refers to.
    const VHarm copy = v;
    ConvertHarmonicScale(list, PercentOfFundamental, Rms, 1);
    // These are the indices just outside the converted range, 1 and 26, and two further out.
    // Indices 2 and 25 below are its inclusive ends, where the factor 200 / 100 doubles the value.
    for (int o : { 0, 1, 26, 50 })
        EXPECT_EQ(Avg(v, o), Avg(copy, o)) << o;
    for (int o : { 2, 25 })
        EXPECT_NE(Avg(v, o), Avg(copy, o)) << o;
    // Equal scales, and a source scale of 7, convert no record and return 0.
    EXPECT_EQ(ConvertHarmonicScale(list, Rms, Rms, 0), 0);
    EXPECT_EQ(ConvertHarmonicScale(list, 7, Rms, 0), 0);
}

// An analyser log reopened from wzdx keeps its records in the store: the conversion must reach
// them there, and saving over the same file must write the converted values.
TEST(HarmonicScale, ConversionOfAReopenedAnalyserLogIsSaved)
{
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() /
        ("harmonic-scale-" + std::to_string(getpid()) + ".wzdx");
    {
        LogDocument log;
        log.Config.instrumentType = Instrument::AnalyserQ56;
        AddReference(log.Records, MedidaFund::KindTag, 200.0f, 8.0f);
        AddReference(log.Records, Medida::KindTag, 230.0f, 10.0f);
        AddHarmonics(log.Records, VHarm::KindTag);
        AddHarmonics(log.Records, AHarm::KindTag);
        ASSERT_TRUE(SaveWzdx(log, path));
    }
    {
        LogDocument log;
        ASSERT_TRUE(LoadWzdx(log, path));
        // Without this check the test could pass on records held in the list itself and never
        // exercise the store.
        ASSERT_TRUE(log.Records.IsDelegating());
        EXPECT_EQ(ConvertHarmonicScale(log.Records, PercentOfFundamental, Rms, 0), 2);
        ASSERT_TRUE(SaveWzdx(log, path));
    }
    LogDocument saved;
    ASSERT_TRUE(LoadWzdx(saved, path));
    // Removed ahead of the last checks, so a failure in them leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(saved.Records.Count(), 4u);
    // Records keep the order they were added in: two references, then voltage harmonics at 2 and
    // current harmonics at 3. A save that missed the conversion would read back 1.0 in both.
    EXPECT_FLOAT_EQ(Avg(static_cast<VHarm&>(*saved.Records.Get(2)), 0), 2.0f);
    EXPECT_FLOAT_EQ(Avg(static_cast<VHarm&>(*saved.Records.Get(3)), 0), 0.08f);
}

} // namespace
