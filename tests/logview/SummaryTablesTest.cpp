/*
 * Checks the text tables of the summary page cell by cell, along with the helpers for versions,
 * firmware numbers, times and intervals. The fixture replaces the language lookups with functions
 * that return the name asked for, so an expected cell shows which text was chosen and not its
 * wording. BuildSummary reads the configuration and counts through pointers, so a test can change
 * the fixture and build again.
 */
#include "logview/SummaryTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace summary;

// The inputs point at this object's own config and counts, so a copied Fixture would still read
// those of the original.
struct Fixture {
    Configuration config;
    RecordCountArray counts {};
    SummaryInputs in;
    Fixture()
    {
        in.config = &config;
        in.counts = &counts;
        in.firstTime = 41000.25 + 250 / 86'400'000.0; // 250 ms past 06:00
        in.lastTime = 41001.5;
        in.text = [](std::string_view name) {
            return name == "CadenaNA"  ? std::string("N/A")
                : name == "CadenaMsec" ? std::string("msec")
                                       : std::string(name);
        };
        in.line = [](std::string_view list, int i) {
            return std::string(list) + ":" + std::to_string(i);
        };
        // Drops the fraction of the day, so the milliseconds in a cell such as "T41000 250msec"
        // can only come from the code under test.
        in.dateTime = [](double t) { return "T" + std::to_string(int(t)); };
    }
    SummaryTables build() const { return BuildSummary(in); }
    std::string cell(GridIndex g, int row) const
    {
        // Builds the whole summary anew on each call and so sees the latest changes to the
        // fixture. Column 0 is the title and column 1 the value; the row is not checked against
        // the grid's size.
        return build().grids[std::size_t(g)][std::size_t(row)][1];
    }
};

TEST(SummaryTables, InstrumentCellsShowPlaceholdersAsNotAvailable)
{
    struct Case {
        const char* model;
        Instrument type;
        const char* serial;
        const char* firmware;
        const char* modelCell;
        const char* serialCell;
        const char* firmwareCell;
    };
    // An empty model is replaced by a name for the instrument type, or N/A if the type is unknown.
    // "X" is a placeholder in serial and firmware but stands as a model. An empty serial stays
    // empty, while an empty firmware becomes N/A.
    const Case cases[] = {
        { "", Instrument::Logger6280, "12345", "1.0", "DREXO 6280", "12345", "1.0" },
        { "X", Instrument::Logger6280, "X", "X", "X", "N/A", "N/A" },
        { "", Instrument::Unknown, "read failed", "0", "N/A", "N/A", "N/A" },
        { "", Instrument::AnalyserQ56, "          1", "           2", "DREXO Q56-II", "N/A",
            "N/A" },
        { "", Instrument::ClampMeter582, "--------", "(null)", "DREXO 582", "N/A", "N/A" },
        { "", Instrument::TorvanH, "", "", "", "", "N/A" },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.config.model = c.model;
        f.config.instrumentType = c.type;
        f.config.serialNumber = c.serial;
        f.config.firmware = c.firmware;
        // Copied, because build() returns a temporary that is gone after this statement.
        const Grid g = f.build().grids[InstInfo];
        EXPECT_EQ(g[0][1], c.modelCell) << c.serial;
        EXPECT_EQ(g[1][1], c.serialCell) << c.serial;
        EXPECT_EQ(g[2][1], c.firmwareCell) << c.serial;
    }
}

TEST(SummaryTables, SoftwareVersionsFollowTheCodeTableAndItsRanges)
{
    struct Case {
        std::int64_t code;
        std::array<std::string, 3> texts;
    };
    // In codes such as 3001 and 3010 the last two digits give the beta number, 1 and 10.
    // Five-digit codes use the last three and keep their zeros: 31012 gives "beta 012", and 31000
    // gives plain 3.10. The second text is often the date passed in, but 2910 has its own and 2800
    // has none.
    const Case cases[] = {
        { 3500, { "N/A", "11.20.2006", "1.8.0.0" } },
        { 2800, { "N/A", "N/A", "N/A" } },
        { 0, { "N/A", "N/A", "N/A" } },
        { 2910, { "2.9.1b", "07.22.2010", "1.7.0.0" } },
        { 3010, { "3.0 beta 10", "11.20.2006", "1.8.0.0" } },
        { 3001, { "3.0 beta 1", "11.20.2006", "1.7.0.0" } },
        { 3211, { "3.2 (RC5)", "11.20.2006", "1.8.0.0" } },
        { 4015, { "4.0 pre RC1 ", "11.20.2006", "1.8.0.0" } },
        { 4100, { "N/A", "11.20.2006", "1.0.0.10" } },
        { 4217, { "4.3", "11.20.2006", "1.0.0.34" } },
        { 4600, { "Classic 4.6", "11.20.2006", "1.1.0.12" } },
        { 31012, { "3.1 beta 012", "N/A", "N/A" } },
        { 31000, { "3.10", "N/A", "N/A" } },
        // Too short for the older numbering.
        { 310, { "N/A", "N/A", "N/A" } },
        { 7, { "N/A", "N/A", "N/A" } },
        { -31012, { "N/A", "N/A", "N/A" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoftwareVersions(c.code, "N/A", "11.20.2006"), c.texts) << c.code;
}

TEST(SummaryTables, RecorderFirmwareChoosesTheLayout)
{
    EXPECT_EQ(RecorderFirmwareNumber("1.25"), 125);
    EXPECT_EQ(RecorderFirmwareNumber("1.2"), 0);
    EXPECT_EQ(RecorderFirmwareNumber("a.bc"), 0);
    // From firmware number 125 on, the layout has one more row and the grid is 14 higher: 223
    // against 209.
    for (const auto& [firmware, rows, height] :
        { std::tuple { "1.24", 12, 209 }, std::tuple { "1.25", 13, 223 } }) {
        Fixture f;
        f.config.instrumentType = Instrument::Recorder6250;
        f.config.firmware = firmware;
        f.config.interval = 10.0 / 1440;
        f.config.secondInterval = 1.5 / 86400;
        f.config.transientThreshold[0] = 300;
        f.config.dipThreshold[0] = 207;
        const SummaryTables t = f.build();
        const Grid& m = t.grids[MeasSummary];
        ASSERT_EQ(int(m.size()), rows) << firmware;
        EXPECT_EQ(t.measGridHeight, height);
        EXPECT_EQ(m[0][1], "MemoTopologias:3");
        EXPECT_EQ(m[4][1], "0h 10m 0s 0msec");
        // With the threshold of 300 set above, the last row says disabled and has no value. The
        // titles test below sets no threshold and gets CadenaTransientsSensit in the same row.
        EXPECT_EQ(m[rows - 1][0], "CadenaTransientsDisabled");
        EXPECT_EQ(m[rows - 1][1], "");
        // Counted from the end because the extra row is inserted higher up: the dip threshold is
        // row 9 of 12 or row 10 of 13.
        EXPECT_EQ(m[rows - 3][1], "207 V");
        if (rows == 13) {
            EXPECT_EQ(m[4][0], "CabecerasSummary:48");
            EXPECT_EQ(m[5][1], "0h 0m 1s 500msec");
        }
    }
}

// Times and intervals take their form from the language's patterns: a German summary writes
// each unit apart from its number.
TEST(SummaryTables, TimesAndIntervalsFollowTheLanguagesForm)
{
    constexpr double day = 86'400'000;
    struct Case {
        double value;
        const char* pattern;
        // Chooses the function under test: IntervalText splits the whole value into units, while
        // TimeWithMilliseconds puts the given "T" at %1 and works out only the milliseconds.
        bool interval;
        const char* text;
    };
    for (const Case& c : {
             Case { 10.0 / 1440, "%1h %2m %3s %4msec", true, "0h 10m 0s 0msec" },
             Case { 10.0 / 1440, "%1 h %2 min %3 s %4 ms", true, "0 h 10 min 0 s 0 ms" },
             Case { 1.5 / 86400, "%1 h %2 min %3 s %4 ms", true, "0 h 0 min 1 s 500 ms" },
             // Hours beyond the day's are not shown.
             Case { 25.0 / 24 + 7 / day, "%1 h %2 min %3 s %4 ms", true, "1 h 0 min 0 s 7 ms" },
             Case { 41000.25, "%1 %2msec", false, "T 0msec" },
             Case { 41000.25 + 5 / day, "%1 %2 ms", false, "T 5 ms" },
             Case { 41000.25 + 250 / day, "%1 %2 ms", false, "T 250 ms" },
         })
        EXPECT_EQ(c.interval ? IntervalText(c.value, c.pattern)
                             : TimeWithMilliseconds(c.value, "T", c.pattern),
            c.text)
            << c.pattern;
}

TEST(SummaryTables, RecorderRowTitlesMoveDownUnderTheTwoIntervals)
{
    const auto line = [](int i) { return "CabecerasSummary:" + std::to_string(i); };
    struct Case {
        const char* firmware;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        { "1.24",
            { line(0), line(1), line(2), line(3), line(4), line(5), line(6), line(7), line(8),
                "CadenaDipThreshold", "CadenaSwellThreshold", "CadenaTransientsSensit" } },
        { "1.25",
            { line(0), line(1), line(2), line(3), line(48), line(49), line(5), line(6), line(7),
                line(8), "CadenaDipThreshold", "CadenaSwellThreshold", "CadenaTransientsSensit" } },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.config.instrumentType = Instrument::Recorder6250;
        f.config.firmware = c.firmware;
        const Grid m = f.build().grids[MeasSummary];
        ASSERT_EQ(m.size(), c.titles.size()) << c.firmware;
        for (std::size_t row = 0; row < m.size(); ++row)
            EXPECT_EQ(m[row][0], c.titles[row]) << c.firmware << " row " << row;
    }
}

TEST(SummaryTables, MeasurementValuesAndTimes)
{
    Fixture f;
    f.config.instrumentType = Instrument::AnalyserQ56;
    f.config.Topol = 4;
    f.config.VNom = 230.0f;
    f.config.CNom = -1.0f;
    f.config.FNom = 59.96f;
    const Grid m = f.build().grids[MeasSummary];
    ASSERT_EQ(m.size(), 9u);
    EXPECT_EQ(m[0][1], "MemoTopologias:2");
    EXPECT_EQ(m[1][1], "N/A");
    EXPECT_EQ(m[2][1], "T41000 250msec");
    EXPECT_EQ(m[5][1], "230 V");
    EXPECT_EQ(m[6][1], "N/A");
    EXPECT_EQ(m[7][1], "59.9599990844727 Hz");
    // The float nearest 59.96, widened to double and written with 15 significant digits; rounding
    // it first would change this text.
    EXPECT_EQ(m[8][1], " ");

    // A German desktop reads its own decimal comma.
    f.in.decimalSeparator = ',';
    // 230.5 is exact as a float, so this cell shows only the change of separator.
    f.config.VNom = 230.5f;
    const Grid comma = f.build().grids[MeasSummary];
    EXPECT_EQ(comma[5][1], "230,5 V");
    EXPECT_EQ(comma[7][1], "59,9599990844727 Hz");
    f.in.decimalSeparator = '.';

    // Without records both times read N/A, but the interval is left empty.
    f.in.noRecords = true;
    const Grid empty = f.build().grids[MeasSummary];
    EXPECT_EQ(empty[2][1], "N/A");
    EXPECT_EQ(empty[3][1], "N/A");
    EXPECT_EQ(empty[4][1], "");

    f.in.noRecords = false;
    f.in.identityWithScreens = true;
    EXPECT_EQ(f.cell(MeasSummary, 3), "N/A");
    f.in.identityWithScreens = false;
    // A zero start time gives an empty cell, not the N/A used for a log without records.
    f.in.firstTime = 0;
    EXPECT_EQ(f.cell(MeasSummary, 2), "");

    f.config.instrumentType = Instrument::ClampMeter582;
    f.config.appMode = 4;
    // VNom is still 230.5 here, so the N/A comes from the instrument and its mode, not from a
    // lacking value.
    EXPECT_EQ(f.cell(MeasSummary, 5), "N/A");
    EXPECT_EQ(f.cell(MeasSummary, 1), "MemoAppMode582:4");
}

TEST(SummaryTables, LoggerWithoutModeTakesItFromItsTabs)
{
    Fixture f;
    f.config.instrumentType = Instrument::Logger6280;
    // No mode is set in the configuration; the harmonics tab alone makes it 1, and the mode cell
    // must show that derived value.
    f.in.harmonicsTab = true;
    const SummaryTables t = f.build();
    EXPECT_EQ(t.derivedAppMode, 1);
    EXPECT_EQ(t.grids[MeasSummary][1][1], "MemoAppMode6280:1");
}

TEST(SummaryTables, CountsPickTheFirstKindPresent)
{
    Fixture f;
    f.counts[CountRMSCurrent] = 4;
    f.counts[CountMedidaDCA] = 3;
    f.counts[CountFrecuencia10s] = 2;
    f.counts[CountPActiva] = 5;
    f.counts[CountWin] = 6;
    f.in.waveformRecords = 599;
    f.in.inrushRecords = 2;
    const SummaryTables t = f.build();
    const Grid& rec = t.grids[RecSummary];
    EXPECT_EQ(rec[0][1], "4");
    EXPECT_EQ(rec[1][1], "3");
    EXPECT_EQ(rec[2][1], "2");
    EXPECT_EQ(rec[4][1], "0");
    // A sum, not a first choice: 5 from CountPActiva and 6 from CountWin.
    EXPECT_EQ(rec[6][1], "11");
    EXPECT_EQ(rec[7][0], "CabecerasSummary:31");
    const Grid& ev = t.grids[EventsSummary];
    // 599 waveform records show as 1, and the 299 further down show as 0: the cell counts whole
    // groups, not records.
    EXPECT_EQ(ev[7][1], "1");
    EXPECT_EQ(ev[9][1], "2");
    f.in.waveformRecords = 299;
    f.config.appMode = 17;
    f.counts[CountRMSCurrent] = 0;
    f.counts[CountVin] = 9;
    EXPECT_EQ(f.cell(EventsSummary, 7), "0");
    // With CountRMSCurrent back at 0 and mode 17 set, the row turns to CountVin.
    EXPECT_EQ(f.cell(RecSummary, 0), "9");
}

} // namespace
