/*
 * Each test hands one record to WriteKindRow, along with blank rows and a cursor, and then looks
 * at the text in the rows and at the number of rows the cursor says were used. Most cases are
 * entries of one table, run through a single parameterised test that compares the complete set of
 * filled cells, so a stray cell fails as surely as a missing one. The tests after the table call
 * the same function directly where they need a different check, and one looks at the time text
 * alone.
 */
#include "SheetTestLog.h"

#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/RecordKinds.h"
#include "model/Transitorio.h"
#include "sheet/core/RowWriters.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <tuple>

using namespace sheet;
using namespace sheettest;

namespace {

// Column 1 is the caption and 2 the duration. Triples of minimum, average and maximum follow: 3, 6
// and 9 begin the three phases, 12 the neutral and 15 the total.
struct Cell {
    int row;
    int column;
    std::string text;
};

// Record and settings are functions, so each run builds its own and no case can change another's.
// The cells must be listed by row and then by column, because the comparison is ordered.
struct RowCase {
    const char* name;
    std::function<RecordPtr()> record;
    std::function<void(SheetLog&)> settings;
    std::vector<Cell> cells; // every non-empty value, caption or duration cell
    int rowsUsed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<SheetRow> writeOne(const RowCase& c, int& counter)
{
    SheetLog log = logOf(Instrument::Logger6280);
    // Cases without settings pass nullptr, and calling an empty std::function would throw.
    if (c.settings)
        c.settings(log);
    // More rows than any case uses, so text written to a row too far is seen by the comparison.
    std::vector<SheetRow> rows(4);
    RowCursor cursor { rows, 0, "t" };
    RecordPtr record = c.record();
    // The tag is passed beside the record; here it is the record's own.
    WriteKindRow(log, *record, record->kindTag, cursor);
    counter = cursor.counter;
    return rows;
}

class KindRows : public testing::TestWithParam<RowCase> { };

TEST_P(KindRows, WritesExactlyTheseCells)
{
    const RowCase& c = GetParam();
    int counter = 0;
    const std::vector<SheetRow> rows = writeOne(c, counter);
    EXPECT_EQ(counter, c.rowsUsed);
    std::vector<std::tuple<int, int, std::string>> written;
    // Going by row and then by column gives the order the expected cells are listed in. Columns
    // before the caption are not compared.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int col = CaptionColumn; col < StoredColumns; ++col)
            if (!rows[std::size_t(r)][std::size_t(col)].empty())
                written.emplace_back(r, col, rows[std::size_t(r)][std::size_t(col)]);
    std::vector<std::tuple<int, int, std::string>> expected;
    for (const Cell& cell : c.cells)
        expected.emplace_back(cell.row, cell.column, cell.text);
    EXPECT_EQ(written, expected);
}

// With these settings the cases below expect some channels to show just their average while others
// keep all three values.
const auto analyserAvgOnly = [](SheetLog& log) {
    log.instrument = Instrument::AnalyserQ56;
    log.appMode = 17;
};

// The duration is given in milliseconds and stored in days: 20 ms becomes 20 / 86400000. Channels
// 0 to 3 are shown in volts, and channel 4 in amperes.
RecordPtr dip(std::uint8_t tag, std::uint8_t channel, double ms, float value)
{
    RecordPtr r = MakeRecord(tag);
    auto& d = static_cast<Dip&>(*r);
    d.channel = channel;
    d.duration = ms / 86400000.0;
    d.extremeValue = value;
    return r;
}

// The mask's bits are channels, but a record holds slots for the set bits alone, in order. Mask
// 0x09 thus puts channel 0 in slot 0 and channel 3 in slot 1. Many cases pick masks with gaps to
// tell the two numbers apart.
const RowCase kindCases[] = {
    { "VoltageScaledAndRounded",
        [] {
            // 231.0625 is exact in binary and lies halfway between two results, so "231.063" pins
            // rounding away from zero. Trailing zeros are dropped: "240 V".
            return medidaRecord(0, 0x01, { { 229.5f, 231.0625f, 240 } });
        },
        nullptr,
        { { 0, 1, "Vrms ph-n" }, { 0, 3, "229.5 V" }, { 0, 4, "231.063 V" }, { 0, 5, "240 V" } },
        1 },
    { "VoltageKiloPrefix",
        [] {
            // Exponent 3 divides by 1000 before rounding to three decimals: 13.2714 becomes
            // 13.271.
            return medidaRecord(0, 0x01, { { 13271.4f, 13271.4f, 13271.4f } });
        },
        [](SheetLog& log) { log.exponents[0][0] = 3; },
        { { 0, 1, "Vrms ph-n" }, { 0, 3, "13.271 kV" }, { 0, 4, "13.271 kV" },
            { 0, 5, "13.271 kV" } },
        1 },
    { "GappedMaskTakesSlotMarks",
        [] {
            RecordPtr r = medidaRecord(0, 0x09, { { 1, 2, 3 }, { 4, 5, 6 } });
            // Flags go by slot, so index 1 marks the neutral's three values although the neutral
            // is channel 3.
            static_cast<Medida&>(*r).statusFlags[1] = 8; // overload on N's own slot
            return r;
        },
        [](SheetLog& log) { log.instrument = Instrument::AnalyserQ56; },
        { { 0, 1, "Vrms ph-n" }, { 0, 3, "1 V" }, { 0, 4, "2 V" }, { 0, 5, "3 V" },
            { 0, 12, "4 V (OL)" }, { 0, 13, "5 V (OL)" }, { 0, 14, "6 V (OL)" } },
        1 },
    { "AverageOnlyKeepsNeutral",
        [] {
            // The three phases show their average in columns 4, 7 and 10, while the neutral, in
            // slot 3, keeps all its values.
            return medidaRecord(0, 0x0F, { { 1, 2, 3 }, { 1, 2, 3 }, { 1, 2, 3 }, { 7, 8, 9 } });
        },
        analyserAvgOnly,
        { { 0, 1, "Vrms ph-n" }, { 0, 4, "2 V" }, { 0, 7, "2 V" }, { 0, 10, "2 V" },
            { 0, 12, "7 V" }, { 0, 13, "8 V" }, { 0, 14, "9 V" } },
        1 },
    { "EmptyMaskWritesNothing", [] { return medidaRecord(0, 0x00, {}); }, nullptr, {}, 0 },
    { "CurrentAdjustedSlotWithoutEntryStaysEmpty",
        [] {
            // Bit 4 is set, yet no value is expected. The caption and the row are still used, so
            // the counter reads 1.
            return medidaRecord(2, 0x10, { { 1, 2, 3 } });
        },
        analyserAvgOnly, { { 0, 1, "Arms" } }, 1 },
    { "PhaseAnglesTwoRows",
        [] {
            // Bit 0 is a voltage and bit 4 the current of the same phase. Both use columns 3 to 5,
            // which is why they need two rows.
            return medidaRecord(3, 0x11, { { 1, 12.5f, 20 }, { 2, 3, 4 } });
        },
        nullptr,
        { { 0, 1, "Voltage Phi" }, { 0, 3, "1 \u00BA" }, { 0, 4, "12.5 \u00BA" },
            { 0, 5, "20 \u00BA" }, { 1, 1, "Current Phi" }, { 1, 3, "2 \u00BA" },
            { 1, 4, "3 \u00BA" }, { 1, 5, "4 \u00BA" } },
        2 },
    { "CurrentsOnlyTakeTheFirstRow",
        [] {
            // With no voltage bit the current's caption moves up to row 0, and one row is counted
            // instead of two with the first blank.
            return medidaRecord(3, 0x10, { { 2, 3, 4 } });
        },
        nullptr,
        { { 0, 1, "Current Phi" }, { 0, 3, "2 \u00BA" }, { 0, 4, "3 \u00BA" },
            { 0, 5, "4 \u00BA" } },
        1 },
    { "PowerTotalInTotalGroupWithOwnExponent",
        [] {
            return medidaRecord(7, 0x09, { { 1000, 2000, 3000 }, { 4e6f, 5e6f, 6e6f } });
        },
        [](SheetLog& log) {
            // Exponents go by channel, not by slot. The total is channel 3 in slot 1, and 4e6 with
            // exponent 6 gives "4 MW"; exponent 3 would have given "4000 kW".
            log.exponents[5] = { 3, 3, 3, 6 };
        },
        { { 0, 1, "W Fund" }, { 0, 3, "1 kW" }, { 0, 4, "2 kW" }, { 0, 5, "3 kW" },
            { 0, 15, "4 MW" }, { 0, 16, "5 MW" }, { 0, 17, "6 MW" } },
        1 },
    { "ClassicGuardFailsInUnifiedMode",
        [] {
            // Kind 8 writes nothing in power mode 0, not even a caption, and the cursor stays
            // where it was.
            return medidaRecord(8, 0x01, { { 1, 2, 3 } });
        },
        [](SheetLog& log) { log.powerMode = 0; }, {}, 0 },
    { "ClassicFactorHasNoUnit",
        [] {
            // Without a unit the text ends at the number, with no blank behind it.
            return medidaRecord(15, 0x01, { { 0.9f, 0.95f, 1 } });
        },
        [](SheetLog& log) { log.powerMode = 1; },
        { { 0, 1, "PF Classic" }, { 0, 3, "0.9" }, { 0, 4, "0.95" }, { 0, 5, "1" } }, 1 },
    { "UnbalancePowerSingleScaled", [] { return singleRecord(13, 900, 1200, 1500); },
        [](SheetLog& log) { log.exponents[6][3] = 3; },
        { { 0, 1, "Unbalance Power" }, { 0, 15, "0.9 kVA" }, { 0, 16, "1.2 kVA" },
            { 0, 17, "1.5 kVA" } },
        1 },
    { "LoadUnbalanceNeverScaled",
        [] {
            // An exponent of 3 is set on purpose below: the value must stay 1234.568 W and not
            // become 1.235 kW.
            return medidaRecord(20, 0x08, { { 1, 1234.5678f, 2 } });
        },
        [](SheetLog& log) { log.exponents[0][3] = 3; },
        { { 0, 1, "Active Load Unbalance" }, { 0, 15, "1 W" }, { 0, 16, "1234.568 W" },
            { 0, 17, "2 W" } },
        1 },
    { "LoadUnbalanceWithoutChannel3ReadsNoNeighbour",
        [] {
            // Only channel 3 may fill the total's columns. When it is absent they stay empty,
            // although slot 0 has numbers.
            return medidaRecord(20, 0x01, { { 1, 2, 3 } });
        },
        nullptr, { { 0, 1, "Active Load Unbalance" } }, 1 },
    { "AccumulatedCostCurrency",
        [] {
            // The unit is made from the log's currency and "/h".
            return medidaRecord(60, 0x08, { { 1, 1.5f, 2 } });
        },
        [](SheetLog& log) { log.currency = "EUR"; },
        { { 0, 1, "Accumulated Costs Active" }, { 0, 15, "1 EUR/h" }, { 0, 16, "1.5 EUR/h" },
            { 0, 17, "2 EUR/h" } },
        1 },
    { "PowerFactorOrdinaryValuesStay",
        [] {
            // Values close to 0.99 are ordinary factors and must not be taken for the mark of the
            // next case.
            return medidaRecord(49, 0x01, { { 0.991f, 0.99f, 0.999f } });
        },
        [](SheetLog& log) { log.instrument = Instrument::AnalyserLogStore; },
        { { 0, 1, "Power Factor" }, { 0, 3, "0.991" }, { 0, 4, "0.99" }, { 0, 5, "0.999" } }, 1 },
    { "PowerFactorNoValueMark",
        [] {
            // The whole triple 99, 0, 0 means no value on this instrument, and each of its cells
            // then reads "--".
            return medidaRecord(49, 0x01, { { 99, 0, 0 } });
        },
        [](SheetLog& log) { log.instrument = Instrument::AnalyserLogStore; },
        { { 0, 1, "Power Factor" }, { 0, 3, "--" }, { 0, 4, "--" }, { 0, 5, "--" } }, 1 },
    { "PowerFactorMarkOnlyOnLogStores",
        [] {
            // The same triple as above from another instrument is printed as plain numbers.
            return medidaRecord(49, 0x01, { { 99, 0, 0 } });
        },
        nullptr, { { 0, 1, "Power Factor" }, { 0, 3, "99" }, { 0, 4, "0" }, { 0, 5, "0" } }, 1 },
    { "CosPhiNoValueMark",
        [] {
            // This kind's mark differs from the power factor's: 99.01 with 0.01 twice.
            return medidaRecord(51, 0x08, { { 99.01f, 0.01f, 0.01f } });
        },
        [](SheetLog& log) { log.instrument = Instrument::AnalyserLogStore; },
        { { 0, 1, "Cos Phi" }, { 0, 15, "--" }, { 0, 16, "--" }, { 0, 17, "--" } }, 1 },
    { "ForwardEnergyAverageInMaxColumn",
        [] {
            // The average alone is shown, and it stands in the maximum's column. It reads 12.35
            // kWh with no exponent set, and with two decimals rather than three.
            return medidaRecord(30, 0x01, { { 1, 12345.6f, 3 } });
        },
        nullptr, { { 0, 1, "Wh Forward" }, { 0, 5, "12.35 kWh" } }, 1 },
    { "DipDurationAndValue", [] { return dip(68, 1, 20, 150.5f); }, nullptr,
        { { 0, 1, "Dip" }, { 0, 2, "0m. 0s. 20ms. " }, { 0, 6, "150.5 V" } }, 1 },
    { "DipDurationRoundsToTheMillisecond", [] { return dip(68, 0, 119.9999, 100); }, nullptr,
        { { 0, 1, "Dip" }, { 0, 2, "0m. 0s. 120ms. " }, { 0, 3, "100 V" } }, 1 },
    // Beside its phase's voltage, under the current's name of the group's head.
    { "SwellOnCurrent", [] { return dip(80, 4, 3723400, 7); }, nullptr,
        { { 0, 1, "Swell" }, { 0, 2, "1h. 2m. 3s. 400ms." }, { 0, 5, "7 A" } }, 1 },
    // An extreme not known (never found, or a search over no samples) shows no number.
    { "DipWithoutAKnownExtreme", [] { return dip(68, 1, 20, -1); }, nullptr,
        { { 0, 1, "Dip" }, { 0, 2, "0m. 0s. 20ms. " } }, 1 },
    { "DipWithAnInfiniteExtreme",
        [] { return dip(68, 1, 20, std::numeric_limits<float>::infinity()); }, nullptr,
        { { 0, 1, "Dip" }, { 0, 2, "0m. 0s. 20ms. " } }, 1 },
    { "SwellWithAZeroExtreme", [] { return dip(80, 0, 20, 0); }, nullptr,
        { { 0, 1, "Swell" }, { 0, 2, "0m. 0s. 20ms. " } }, 1 },
    { "InterruptionOfDays",
        [] {
            RecordPtr r = MakeRecord(73);
            // A day and a half reads 1d.12h. The channel is left as MakeRecord sets it, and a zero
            // is expected under both the first phase and the neutral.
            static_cast<Interrupcion&>(*r).duration = 1.5;
            return r;
        },
        [](SheetLog& log) { log.instrument = Instrument::Recorder6250; },
        { { 0, 1, "Interruption" }, { 0, 2, "1d.12h.0m.0s." }, { 0, 3, "0" }, { 0, 12, "0" } }, 1 },
    // The recorder's second input, recorded as input 1, is the neutral to ground: its column.
    { "RecorderSecondInputsDip", [] { return dip(68, 1, 20, 0.5f); },
        [](SheetLog& log) { log.instrument = Instrument::Recorder6250; },
        { { 0, 1, "Dip" }, { 0, 2, "0m. 0s. 20ms. " }, { 0, 12, "0.5 V" } }, 1 },
    { "RecorderSecondInputsInterruption",
        [] {
            RecordPtr r = MakeRecord(73);
            // With channel 1 the zero stands under the neutral alone.
            static_cast<Interrupcion&>(*r).channel = 1;
            static_cast<Interrupcion&>(*r).duration = 1.5;
            return r;
        },
        [](SheetLog& log) { log.instrument = Instrument::Recorder6250; },
        { { 0, 1, "Interruption" }, { 0, 2, "1d.12h.0m.0s." }, { 0, 12, "0" } }, 1 },
    { "CrestFactorAbsentMark",
        [] {
            // 327.67 in all three values is this kind's mark for no value.
            return medidaRecord(74, 0x01, { { 327.67f, 327.67f, 327.67f } });
        },
        [](SheetLog& log) { log.instrument = Instrument::AnalyserLogStore; },
        { { 0, 1, "Crest Factor Voltage" }, { 0, 3, "--" }, { 0, 4, "--" }, { 0, 5, "--" } }, 1 },
    { "ClampMeterUnmeasuredVoltageAndSlotOneCurrent",
        [] {
            // A voltage of -666 throughout gives no row at all, so the current, in slot 1, takes
            // row 0.
            return medidaRecord(77, 0x11, { { -666, -666, -666 }, { 1, 2, 3 } });
        },
        [](SheetLog& log) { log.instrument = Instrument::ClampMeter582; },
        { { 0, 1, "Current" }, { 0, 3, "1 A" }, { 0, 4, "2 A" }, { 0, 5, "3 A" } }, 1 },
    { "ClampMeterCurrentWithoutSlotOneReadsItsOwn",
        [] {
            // Bit 4 is the lone channel here, so the current lies in slot 0. Code that took slot 1
            // for granted would miss it.
            return medidaRecord(77, 0x10, { { 1, 2, 3 } });
        },
        [](SheetLog& log) { log.instrument = Instrument::ClampMeter582; },
        { { 0, 1, "Current" }, { 0, 3, "1 A" }, { 0, 4, "2 A" }, { 0, 5, "3 A" } }, 1 },
    { "ThdOfRecorderShowsOnlyAverage",
        [] {
            // One value, the average, rounded to two decimals: 3.456 becomes 3.46.
            return medidaRecord(72, 0x01, { { 1, 3.456f, 5 } });
        },
        [](SheetLog& log) { log.instrument = Instrument::Recorder6250; },
        { { 0, 1, "THD V" }, { 0, 4, "3.46 %" } }, 1 },
    { "ActivePowerAverageOnlyDropsTwoPhases",
        [] {
            // The first two phases vanish altogether, while the third and the total keep all three
            // values.
            return medidaRecord(87, 0x0F, { { 1, 1, 1 }, { 2, 2, 2 }, { 3, 3, 3 }, { 4, 4, 4 } });
        },
        analyserAvgOnly,
        { { 0, 1, "Active Power" }, { 0, 9, "3 W" }, { 0, 10, "3 W" }, { 0, 11, "3 W" },
            { 0, 15, "4 W" }, { 0, 16, "4 W" }, { 0, 17, "4 W" } },
        1 },
    { "SingleValueUnbalance", [] { return singleRecord(117, 0.5f, 1.25f, 2.5f); }, nullptr,
        { { 0, 1, "Unbalance Vz" }, { 0, 15, "0.5 %" }, { 0, 16, "1.25 %" }, { 0, 17, "2.5 %" } },
        1 },
    { "OutputVoltageEveryChannel",
        [] {
            // Averages alone, for each channel in the mask: columns 4, 7 and 10.
            return medidaRecord(
                145, 0x07, { { 0, 230.1f, 0 }, { 0, 230.1f, 0 }, { 0, 230.1f, 0 } });
        },
        nullptr,
        { { 0, 1, "V Out" }, { 0, 4, "230.1 V" }, { 0, 7, "230.1 V" }, { 0, 10, "230.1 V" } }, 1 },
    { "CurrentOutputScaledByCurrentExponents",
        [] {
            return medidaRecord(147, 0x01, { { 0, 1500, 0 } });
        },
        [](SheetLog& log) {
            // The value is on channel 0, but its exponent is taken from index 4, where the
            // currents begin: 1500 becomes 1.5 kA.
            log.exponents[0] = { 0, 0, 0, 0, 3, 0, 0, 0 };
        },
        { { 0, 1, "A Out" }, { 0, 4, "1.5 kA" } }, 1 },
    { "MainsSignalingGappedMask",
        [] {
            // Slot 1 belongs to channel 3 and must land in columns 12 to 14, not in the second
            // phase's.
            return medidaRecord(78, 0x09, { { 1, 2, 3 }, { 4, 5, 6 } });
        },
        nullptr,
        { { 0, 1, "Mains Signaling 1%" }, { 0, 3, "1 %" }, { 0, 4, "2 %" }, { 0, 5, "3 %" },
            { 0, 12, "4 %" }, { 0, 13, "5 %" }, { 0, 14, "6 %" } },
        1 },
    { "KindWithoutWriter", [] { return MakeRecord(150); }, nullptr, {}, 0 },
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, KindRows, testing::ValuesIn(kindCases),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(KindRows, TransientNumbersOnlyForChartedChannels)
{
    SheetLog log = logOf(Instrument::Logger6280);
    // Of the two channels in the mask below, just channel 0 is flagged as charted. The number is
    // therefore expected in column 4 and column 16 stays empty.
    log.transientChartFlags[0][0] = 1;
    RecordPtr r = MakeRecord(84);
    r->channelMask = 0x11;
    static_cast<Transitorio&>(*r).extra1 = 5;
    std::vector<SheetRow> rows(2);
    RowCursor cursor { rows, 0, "t" };
    WriteKindRow(log, *r, 84, cursor);
    EXPECT_EQ(rows[0][1], "Transient");
    EXPECT_EQ(rows[0][4], "Transient No. 5");
    EXPECT_EQ(rows[0][16], "");
    EXPECT_EQ(cursor.counter, 1);
}

TEST(KindRows, TagsWithoutAClassWriteNothing)
{
    // One record serves for all the tags: a tag without a record kind must be turned down before
    // anything is read from the record.
    RecordPtr r = MakeRecord(0);
    std::vector<SheetRow> rows(2);
    RowCursor cursor { rows, 0, "t" };
    // An int, because a std::uint8_t would wrap at 255 and the loop would not end.
    for (int tag = 0; tag < 256; ++tag)
        if (!RecordKindExists(std::uint8_t(tag)))
            WriteKindRow(logOf(Instrument::Logger6280), *r, std::uint8_t(tag), cursor);
    EXPECT_EQ(cursor.counter, 0);
    EXPECT_EQ(rows[0][1], "");
}

TEST(TimeCell, RoundsMillisecondsAndFollowsTheRegionalFormats)
{
    SheetLog log = logOf(Instrument::Logger6280);
    // 10 December 2026 14:05:07.045, stored a hair below the millisecond.
    const double t = 46366.0 + (14 * 3600 + 5 * 60 + 7.045) / 86400.0 - 1e-12;
    // A double of this size steps by about 0.6 microseconds, so 45 ms isn't stored exactly;
    // cutting instead of rounding could read 44. The milliseconds have no leading zero.
    EXPECT_EQ(TimeCellText(t, log), "10/12/2026 14:05:07 45msec");
    // Just the date format is changed, and the time part must come out as before.
    log.formats.dateTime.shortDate = "dd.mm.yyyy";
    EXPECT_EQ(TimeCellText(t, log), "10.12.2026 14:05:07 45msec");
}

TEST(ValueText, DecimalCommaOfTheUser)
{
    SheetLog log = logOf(Instrument::Logger6280);
    // The separator is replaced after rounding and trimming: 230.4567 gives "230,457" and 1.5
    // gives "1,5".
    log.formats.decimalSeparator = ',';
    RecordPtr r = medidaRecord(0, 0x01, { { 1.5f, 230.4567f, 3 } });
    std::vector<SheetRow> rows(2);
    RowCursor cursor { rows, 0, "t" };
    WriteKindRow(log, *r, 0, cursor);
    EXPECT_EQ(rows[0][4], "230,457 V");
    EXPECT_EQ(rows[0][3], "1,5 V");
}

} // namespace
