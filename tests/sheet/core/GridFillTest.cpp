/*
 * Checks how records become rows of the grid, which kinds of record are shown, and how the scroll
 * bar's range and position follow from the shown rows. The tests put records into a list, let a
 * Grid fill its rows for a given number of visible ones and read back single cells. The filter map
 * decides which records give rows, the number of those rows sets the scroll range, and the scroll
 * position picks the record the next fill starts with.
 */
#include "SheetTestLog.h"

#include "model/MedidaRecords.h"
#include "sheet/core/GridFill.h"

#include <gtest/gtest.h>

#include <bit>

using namespace sheet;
using namespace sheettest;

namespace {

constexpr double T1 = 46000.5;
constexpr double Second = 1.0 / 86400.0;

// Minimum, average and maximum get the same value. A mask of zero goes with an empty value list,
// as there is one set of values for each channel in the mask.
void addVoltage(qz::vector& list, double time, unsigned char mask = 0x01, float avg = 230)
{
    list.Add(medidaRecord(0, mask,
        mask ? std::vector<SlotValues> { { avg, avg, avg } } : std::vector<SlotValues> {}, time));
}

void addKind(qz::vector& list, std::uint8_t kind, double time)
{
    // Kind 77 needs a channel with values to fill its rows; the other kinds are added as
    // MakeRecord gives them, with only the time set.
    RecordPtr r = kind == 77 ? medidaRecord(77, 0x01, { { 1, 2, 3 } }, time) : MakeRecord(kind);
    r->time = time;
    list.Add(std::move(r));
}

// The state works on the map of this same object, so the map is declared before it, and a test can
// change the map directly. The row accessors don't check their index, so a row must exist before
// it is read.
struct Grid {
    FilterMap map;
    GridState state { map, Instrument::Logger6280, 0 };
    SheetLog log = logOf(Instrument::Logger6280);
    std::vector<SheetRow> rows;

    void fill(const qz::vector& list, int visible) { state.fill(list, log, visible, rows); }
    std::string caption(int row) const { return rows[std::size_t(row)][CaptionColumn]; }
    bool hasTime(int row) const { return !rows[std::size_t(row)][TimeColumn].empty(); }
    std::string avg(int row) const { return rows[std::size_t(row)][ValueColumn(0, 1)]; }
};

TEST(GridFill, BlankRowBetweenTimeStamps)
{
    qz::vector list;
    for (int i = 0; i < 5; ++i)
        addVoltage(list, T1, 0x01, float(i));
    // The new time leaves row 5 blank and puts this record in row 6.
    addVoltage(list, T1 + Second, 0x01, 9);
    Grid g;
    g.fill(list, 40);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(g.avg(r), std::to_string(r) + " V");
    EXPECT_FALSE(g.hasTime(5));
    EXPECT_EQ(g.avg(6), "9 V");
}

// The record without channels writes no values, and the next one at the same time takes over row 0
// instead of following in row 1.
TEST(GridFill, RecordWithoutChannelsLeavesItsRowToTheNext)
{
    qz::vector list;
    addVoltage(list, T1, 0x00);
    addVoltage(list, T1, 0x01, 7);
    Grid g;
    g.fill(list, 40);
    EXPECT_EQ(g.avg(0), "7 V");
    EXPECT_FALSE(g.hasTime(1));
}

// Row 1 is the blank between the first two times and row 2 has the bare time of kind 150. The
// voltage record follows directly in row 3, with no further blank row.
TEST(GridFill, KindWithoutWriterKeepsOnlyItsTime)
{
    qz::vector list;
    addVoltage(list, T1);
    addKind(list, 150, T1 + Second);
    addVoltage(list, T1 + 2 * Second);
    Grid g;
    g.fill(list, 40);
    EXPECT_EQ(g.caption(0), "Vrms ph-n");
    EXPECT_FALSE(g.hasTime(1));
    EXPECT_TRUE(g.hasTime(2));
    EXPECT_EQ(g.caption(2), "");
    EXPECT_EQ(g.caption(3), "Vrms ph-n");
}

TEST(GridFill, ScrollBarRangeFromTheShownRows)
{
    struct Case {
        int records;
        bool enabled;
        std::int64_t page, maximum;
    };
    // Thirty rows plus 20 make a maximum of 50, more than the 40 visible, so the bar is on
    // although the records alone would fit. Ten rows plus 20 fit, and the bar is off with page 0
    // and maximum 100.
    for (const Case& c : { Case { 30, true, 40, 50 }, Case { 10, false, 0, 100 } }) {
        qz::vector list;
        for (int i = 0; i < c.records; ++i)
            addVoltage(list, T1);
        Grid g;
        g.fill(list, 40);
        EXPECT_EQ(g.state.scroll().enabled, c.enabled) << c.records;
        EXPECT_EQ(g.state.scroll().page, c.page) << c.records;
        EXPECT_EQ(g.state.scroll().maximum, c.maximum) << c.records;
    }
}

// Alternating one-row (kind 0) and two-row (kind 77) records, all at one time.
TEST(GridFill, PositionCountsRowsOfShownRecords)
{
    qz::vector list;
    for (int i = 0; i < 6; ++i) {
        addVoltage(list, T1, 0x01, float(i));
        addKind(list, 77, T1);
    }
    struct Case {
        bool twoRowShown;
        std::int64_t position;
        const char* firstAvg;
    };
    // With kind 77 hidden, position 3 is the fourth voltage record, "3 V". With it shown, the
    // first voltage record takes position 0 and the first 77 positions 1 and 2, so position 3 is
    // "1 V".
    for (const Case& c : { Case { false, 3, "3 V" }, Case { true, 3, "1 V" } }) {
        Grid g;
        g.map = { { { 0 }, true }, { { 77 }, c.twoRowShown } };
        // The position counts only while the bar is enabled.
        g.state.scroll().enabled = true;
        g.state.scroll().position = c.position;
        g.fill(list, 10);
        EXPECT_EQ(g.avg(0), c.firstAvg) << c.twoRowShown;
        g.state.scroll().position = 1000;
        g.fill(list, 10);
        EXPECT_FALSE(g.hasTime(0)) << "past the end";
    }
}

TEST(GridFill, DisabledBarFillsFromTheTop)
{
    qz::vector list;
    for (int i = 0; i < 3; ++i)
        addVoltage(list, T1, 0x01, float(i));
    Grid g;
    g.state.scroll().position = 100; // End on a bar that was never enabled
    g.fill(list, 40);
    EXPECT_FALSE(g.state.scroll().enabled);
    EXPECT_EQ(g.avg(0), "0 V");
}

TEST(GridFill, LastRecordMayWriteItsCurrentRowBelowTheScreen)
{
    qz::vector list;
    addVoltage(list, T1);
    list.Add(medidaRecord(77, 0x11, { { 1, 2, 3 }, { 4, 5, 6 } }, T1 + Second));
    Grid g;
    g.fill(list, 2); // the blank row and the voltage row fill the screen
    // Row 0 is the voltage record, row 1 the blank, and rows 2 and 3 belong to kind 77. The rows
    // therefore reach two past the visible ones, and the size is asserted before row 3 is read.
    ASSERT_EQ(g.rows.size(), 4u);
    EXPECT_EQ(g.caption(3), "Current");
}

TEST(GridFill, SynchronisedPositionStartsAtTheWindowsRecord)
{
    qz::vector list;
    for (int i = 0; i < 30; ++i) {
        addKind(list, 77, T1 + i * Second);
        addVoltage(list, T1 + i * Second, 0x01, float(i));
    }
    Grid g;
    g.map = { { { 0 }, true }, { { 77 }, false } };
    const int first = list.FirstIndexFrom(T1 + 10 * Second);
    g.state.scroll().enabled = true;
    // The first record at this time is a hidden 77. Ten shown voltage records come before it, so
    // the position is 10 and the grid starts with "10 V".
    g.state.scroll().position = g.state.positionOfRecord(list, std::uint32_t(first));
    g.fill(list, 5);
    EXPECT_EQ(g.avg(0), "10 V");
}

TEST(KindFilter, FixedRuleByInstrumentAndPowerMode)
{
    struct Case {
        std::uint8_t kind;
        Instrument instrument;
        int powerMode;
        bool hidden;
    };
    // Kind 9 on the analyser depends on the power mode, hidden in 1 and shown in 2, while 86 is
    // hidden there in both and shown on the logger.
    const Case cases[] = {
        { 86, Instrument::AnalyserQ56, 1, true },
        { 9, Instrument::AnalyserQ56, 1, true },
        { 9, Instrument::AnalyserQ56, 2, false },
        { 86, Instrument::AnalyserQ56, 2, true },
        { 86, Instrument::Logger6280, 0, false },
        { 9, Instrument::Logger6280, 0, true },
        { 48, Instrument::Logger6280, 0, true },
        { 108, Instrument::Logger6280, 0, true },
        { 99, Instrument::Logger6280, 0, false },
        { 0, Instrument::AnalyserQ56, 2, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HiddenByRule(c.kind, c.instrument, c.powerMode), c.hidden) << int(c.kind);
}

TEST(KindFilter, BuiltOnceFromTheLogAndCountingTwoRowKindsTwice)
{
    qz::vector list;
    addVoltage(list, T1);
    addKind(list, 77, T1);
    addKind(list, 77, T1);
    addKind(list, 108, T1);
    FilterMap map;
    const KindFilter filter(map, Instrument::Logger6280, 0);
    // Kind 108 is hidden by rule on the logger and so gets no entry in the map.
    filter.buildOnce(list);
    EXPECT_EQ(map, (FilterMap { { { 0 }, true }, { { 77 }, true } }));
    // One row for the voltage record and two for each 77 make 5, even though these 77 records have
    // values for one channel only.
    EXPECT_EQ(filter.rowTotal(list), 5);
    map[{ 77 }] = false;
    filter.buildOnce(list);
    EXPECT_EQ(map.at({ 77 }), false) << "a built map is the user's";
    EXPECT_EQ(filter.rowTotal(list), 1);
    EXPECT_TRUE(filter.TipoOculto(5, true)) << "a kind without entry counts as unchecked";
}

// A THD record's rows, "THD V" and "THD A", are listed apart, each where some record fills it,
// and unticking one leaves the other's rows.
TEST(KindFilter, ThdRowsAreEntriesOfTheirOwn)
{
    const auto thd = [](qz::vector& list, unsigned char mask, double time) {
        // One set of values per bit of the mask, so 0x11 gets two.
        list.Add(medidaRecord(THD::KindTag, mask,
            std::vector<SlotValues>(std::size_t(std::popcount(mask)), { 1, 2, 3 }), time));
    };
    qz::vector voltageOnly;
    thd(voltageOnly, 0x01, T1);
    FilterMap built;
    KindFilter(built, Instrument::Logger6280, 0).buildOnce(voltageOnly);
    EXPECT_EQ(built, (FilterMap { { { THD::KindTag, FilterRows::Voltage }, true } }));

    qz::vector list;
    for (int i = 0; i < 3; ++i)
        thd(list, 0x11, T1 + i * Second);
    struct Case {
        bool voltage, current;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        { true, true, { "THD V", "THD A", "", "THD V", "THD A", "", "THD V", "THD A" } },
        { true, false, { "THD V", "", "THD V", "", "THD V" } },
        { false, true, { "THD A", "", "THD A", "", "THD A" } },
    };
    for (const Case& c : cases) {
        Grid g;
        // The map is built before it is changed, so that both entries exist and the fill doesn't
        // build it anew.
        g.state.filter().buildOnce(list);
        ASSERT_EQ(g.map.size(), 2u);
        g.map[{ THD::KindTag, FilterRows::Voltage }] = c.voltage;
        g.map[{ THD::KindTag, FilterRows::Current }] = c.current;
        // The map was edited from outside, so the state has to be told before the next fill.
        g.state.filterChanged();
        g.fill(list, 20);
        std::vector<std::string> captions;
        for (std::size_t r = 0; r < c.captions.size(); ++r)
            captions.push_back(g.caption(int(r)));
        EXPECT_EQ(captions, c.captions) << c.voltage << c.current;
        EXPECT_EQ(g.caption(int(c.captions.size())), "");
        // The total counts record rows only: with both shown it is 6, while the grid uses 8 with
        // its two blanks.
        EXPECT_EQ(g.state.filter().rowTotal(list), 3 * (int(c.voltage) + int(c.current)));
    }
}

TEST(SheetScroll, StepsStopAtTheLastPage)
{
    SheetScroll bar;
    bar.enabled = true;
    bar.page = 40;
    bar.maximum = 120;
    struct Case {
        std::int64_t from;
        ScrollStep step;
        std::int64_t to;
    };
    // The last position is 120 - 40 + 1 = 81. Steps that would pass it stop there, steps above the
    // top stop at 0, and a tracked position of 500 is held to 81 too.
    const Case cases[] = {
        { 0, ScrollStep::Bottom, 81 },
        { 60, ScrollStep::PageDown, 81 },
        { 10, ScrollStep::PageUp, 0 },
        { 0, ScrollStep::LineUp, 0 },
        { 81, ScrollStep::LineDown, 81 },
        { 50, ScrollStep::Top, 0 },
    };
    for (const Case& c : cases) {
        bar.position = c.from;
        EXPECT_EQ(ScrollTarget(bar, c.step), c.to) << c.from;
    }
    EXPECT_EQ(ScrollTarget(bar, ScrollStep::Track, 500), 81);
}

} // namespace
