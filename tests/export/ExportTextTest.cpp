// The text export against small hand-made logs: exact bytes of the Parts' cases, the header
// and empty-cell rules, and the file's temporary-file behaviour.
#include "export/core/ExportText.h"
#include "export/core/ExportColumns.h"
#include "export/core/ThreeDecimals.h"
#include "model/ChannelMask.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "model/TimeWindow.h"

#include "tests/export/ExportTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace exportcore;
using exporttest::MemorySink;
using exporttest::split;

namespace {

constexpr double kDay = 46000.0; // 9 December 2025
// One minute as a part of a day; kMinute / 100 is therefore 0.6 seconds.
constexpr double kMinute = 1.0 / 1440.0;

// Returns a record the caller owns; the tests hand it to a RecordPtr at once. The cast is
// unchecked, so the tag must belong to a kind whose record is a Medida. Each channel gets its own
// values: base 231 gives channel 4 an average of 271, a minimum of 270.5 and a maximum of
// 271.0625.
Medida* measurement(
    std::uint8_t tag, double time, std::uint8_t mask, float base, std::uint32_t status = 0)
{
    auto* m = static_cast<Medida*>(MakeRecord(tag).release());
    m->time = time;
    m->channelMask = mask;
    // The arrays are packed, with one entry for each bit set in the mask and none for the others:
    // 0x11 has two bits, so two entries. The count must be set before the arrays are sized by it.
    m->channelCount = std::popcount(mask);
    m->sizeArrays(m->channelCount);
    for (int c = 0; c < 8; ++c) {
        if (!TestChannelBit(unsigned(c), mask))
            continue;
        // The channel number decides the value and the slot decides where it is stored. Using the
        // channel as the index would run past the end for channel 4 of mask 0x11, whose arrays
        // have two entries.
        const auto slot = std::size_t(ChannelSlot(c, mask));
        m->minValues[slot] = base + 10.0f * float(c) - 0.5f;
        m->avgValues[slot] = base + 10.0f * float(c);
        // 0.0625 is a power of two, so 231.0625 is held exactly as a float and lies exactly
        // halfway between 231.062 and 231.063. This makes the maximum a test of rounding too.
        m->maxValues[slot] = base + 10.0f * float(c) + 0.0625f;
        m->statusFlags[slot] = status;
    }
    return m;
}

// Makes a record that has one value per series and no channels. As with measurement, the caller
// owns the result, and the tag must be of a kind that can be used as an UnbalanceVn, as Frecuencia
// is here.
UnbalanceVn* single(std::uint8_t tag, double time, float min, float avg, float max)
{
    auto* u = static_cast<UnbalanceVn*>(MakeRecord(tag).release());
    u->time = time;
    u->minValue = min;
    u->avgValue = avg;
    u->maxValue = max;
    return u;
}

// A log, its view and the options of one export. The view points at the records member of the same
// object, so a Fixture must not be copied or moved: the new view would still read the old object's
// list.
struct Fixture {
    qz::vector records;
    ExportOptions options;
    ExportLogView view;
    ExportTexts texts;

    // The window is the one day from kDay, which takes in the usual record times of kDay + 0.5 and
    // a few minutes more. All chart channels start ticked, and a test narrows them where the
    // columns matter.
    Fixture()
    {
        view.records = &records;
        view.instrument = 'F';
        view.windowStart = kDay;
        view.windowEnd = kDay + 1;
        for (auto& page : view.charts)
            page.fill(true);
    }
    // Exports into memory and returns the bytes. A failed export is reported with its message but
    // does not stop the test, so the caller then compares whatever was written up to that point.
    std::string run()
    {
        std::atomic<bool> cancel { false };
        MemorySink sink;
        const ExportResult result = WriteTextExport(options, view, texts, cancel, sink);
        EXPECT_TRUE(result) << result.message;
        return sink.bytes;
    }
};

// Expected bytes written by golden.py beside this test.
std::string golden(const char* name)
{
    // With the variable unset the path is relative to the working directory. The file is opened in
    // binary so that its \r\n line ends and single-byte characters arrive unchanged.
    const char* data = std::getenv("LUMARIX_TEST_DATA");
    std::ifstream in(std::filesystem::path(data ? data : "") / "export" / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // A file that cannot be opened also reads as empty. Reporting that here keeps a missing golden
    // file from matching an export that wrote nothing.
    EXPECT_FALSE(bytes.str().empty()) << name;
    return bytes.str();
}

} // namespace

// ---- bytes of the basic cases ----------------------------------------------------------

TEST(ExportText, HeaderRowsAndNumbersWithTabs)
{
    Fixture f;
    // Channels 0 and 4 are the two that mask 0x11 puts into the records, so every ticked channel
    // has a value in both rows.
    f.view.charts[0] = { true, false, false, false, true, false, false, false };
    f.records.Add(RecordPtr(measurement(Medida::KindTag, kDay + 0.5, 0x11, 231.0f)));
    // With base 0.5 channel 0 gets 0, 0.5 and 0.5625, which makes the golden file fix how zero and
    // numbers below one are written as well.
    f.records.Add(RecordPtr(measurement(Medida::KindTag, kDay + 0.5 + kMinute, 0x11, 0.5f)));
    f.options.params.set(CBVoltage);
    f.options.params.set(CBCurrent);
    EXPECT_EQ(f.run(), golden("tab.txt"));
}

TEST(ExportText, SeparatorGroupingAndDecimalCommaFrameEveryCell)
{
    struct Case {
        const char* separator;
        const char* grouping;
        char decimal;
        const char* golden;
    };
    // In the second case the separator and the decimal mark are both a comma, so only the quotes
    // around a cell keep a number such as 50,013 from being read as two cells.
    const Case cases[] = {
        { ";", "'", '.', "semicolon_apostrophe.txt" },
        { ",", "\"", ',', "comma_decimal_comma.txt" },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5, 49.9f, 50.0125f, 50.1f)));
        f.options.params.set(CBFrequency);
        // Only the average is left, so each file holds a single number after the date and time.
        f.options.min = f.options.max = false;
        f.options.separator = c.separator;
        f.options.grouping = c.grouping;
        f.options.decimalSeparator = c.decimal;
        // This golden file also has dots in its dates, so the case covers the date separator along
        // with the decimal comma.
        if (c.decimal == ',')
            f.options.dateTime.dateSeparator = '.';
        EXPECT_EQ(f.run(), golden(c.golden)) << c.golden;
    }
}

TEST(ExportText, StatusCellsHaveHeaderAndCarryMarksAsCp1252)
{
    Fixture f;
    f.view.instrument = '5';
    f.view.charts[0] = { true, false, false, false, false, false, false, false };
    // Both status bits are set on the one channel, so the golden bytes fix how a status word with
    // more than one bit is shown in its cell.
    f.records.Add(
        RecordPtr(measurement(RMSVoltPhN::KindTag, kDay + 0.5, 0x01, 230.0f, 0x04 | 0x08)));
    f.options.params.set(CBVoltagePhN);
    f.options.min = f.options.max = false;
    f.options.status = true;
    EXPECT_EQ(f.run(), golden("marks.txt"));
}

TEST(ExportText, RecorderSpecialExportSkipsUnalignedStampsAndFillsReplacements)
{
    Fixture f;
    f.view.instrument = '1';
    f.view.charts[0] = { true, false, false, false, false, false, false, false };
    // The stamps differ in what they hold: 12:00 has a half-cycle voltage and a frequency, 12:01 a
    // frequency alone, 12:02 a half-cycle voltage alone. The 12:01 stamp is the unaligned one, and
    // 12:02 is the row that needs a replacement for its frequency.
    f.records.Add(RecordPtr(measurement(MedidaHalfCycle::KindTag, kDay + 0.5, 0x01, 120.0f)));
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5, 60, 60, 60)));
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5 + kMinute, 61, 61, 61)));
    f.records.Add(
        RecordPtr(measurement(MedidaHalfCycle::KindTag, kDay + 0.5 + 2 * kMinute, 0x01, 121.0f)));
    f.options.params.set(CBHalfCycleV);
    f.options.params.set(CBFrequency);
    f.options.min = f.options.max = false;
    f.options.recorderSpecial = true;
    // The text has blanks on both sides, so the golden file also fixes what becomes of them in the
    // replaced cell.
    f.options.replaceMissing = "  N/A ";
    f.options.separator = ",";
    f.options.grouping = "\"";
    EXPECT_EQ(f.run(), golden("ks6250_na.txt"));
}

// Without half-cycle records in the time window the special export would write its header
// alone: it says there is nothing to export and leaves no file.
TEST(ExportText, RecorderSpecialExportWithoutHalfCycleRecordsExportsNothing)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
        ("lumarix_export_special_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Fixture f;
    f.view.instrument = '1';
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5, 60, 60, 60)));
    // Half-cycle records outside the time window do not count.
    f.records.Add(RecordPtr(measurement(MedidaHalfCycle::KindTag, kDay + 2, 0x01, 120.0f)));
    f.options.params.set(CBFrequency);
    f.options.recorderSpecial = true;
    f.options.path = (dir / "special.txt").string();
    std::atomic<bool> cancel { false };
    // This goes through ExportText and not through run(), because the test is about what is left
    // on disk and about an export that fails, which run() would report as an error.
    const ExportResult result = ExportText(f.options, f.view, f.texts, cancel);
    EXPECT_EQ(result.status, ExportResult::Failed);
    EXPECT_NE(result.message.find("nothing to export"), std::string::npos) << result.message;
    // An empty folder rules out both the target and a temporary file left beside it.
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    // The same log without the special export writes its rows.
    f.options.recorderSpecial = false;
    // The frequency record at noon is inside the window, so only the special export had nothing to
    // write.
    EXPECT_TRUE(ExportText(f.options, f.view, f.texts, cancel));
    std::filesystem::remove_all(dir);
}

TEST(ExportText, OnlyEventsHeaderFollowsRowOrder)
{
    Fixture f;
    f.view.eventChannels = { true, true, true, false, false, false, false, false };
    auto* dip = static_cast<Dip*>(MakeRecord(Dip::KindTag).release());
    dip->time = kDay + 0.5;
    // Durations of dips are in days like the times, so 0.120 seconds is divided by the 86400
    // seconds of a day.
    dip->duration = 0.120 / 86400.0;
    dip->channel = 1;
    dip->extremeValue = 180.25f;
    f.records.Add(RecordPtr(dip));
    auto* cut = static_cast<Interrupcion*>(MakeRecord(Interrupcion::KindTag).release());
    // The later event is on the lower channel, so the order of rows by time and the order of
    // channel columns do not coincide.
    cut->time = kDay + 0.6;
    cut->duration = 2.5;
    cut->channel = 0;
    f.records.Add(RecordPtr(cut));
    f.options.onlyEvents = true;
    f.options.separator = ";";
    EXPECT_EQ(f.run(), golden("only_events.txt"));
}

// A dip or swell whose extreme is not known leaves its channel's cell empty: no -1, infinity
// or 0 stands there as a voltage.
TEST(ExportText, EventWithoutAKnownExtremeLeavesItsCellEmpty)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Only the first pair names its type; the bare braces after it take the type from there. The
    // values tried are -1 and infinity for a dip and 0 for a swell.
    for (const auto& [tag, extreme] : { std::pair { Dip::KindTag, -1.0f },
             { Dip::KindTag, infinity }, { Swell::KindTag, 0.0f } }) {
        SCOPED_TRACE(std::to_string(extreme));
        Fixture f;
        f.view.eventChannels = { true, true, false, false, false, false, false, false };
        // A swell is filled through the same type as a dip, which the cast relies on.
        auto* dip = static_cast<Dip*>(MakeRecord(tag).release());
        dip->time = kDay + 0.5;
        dip->duration = 0.120 / 86400.0;
        dip->channel = 1;
        dip->extremeValue = extreme;
        f.records.Add(RecordPtr(dip));
        f.options.onlyEvents = true;
        const std::vector<std::string> lines = split(f.run(), "\r\n");
        ASSERT_GE(lines.size(), 2u);
        // Only one event is in the log, so at most an empty part may follow its row: the one that
        // split gives when the text ends in a line end.
        EXPECT_EQ(lines.size() > 2 ? lines[2] : "", "");
        const std::vector<std::string> cells = split(lines[1], "\t");
        const std::vector<std::string> header = split(lines[0], "\t");
        ASSERT_EQ(cells.size(), header.size());
        // The row ends with a separator, so the last part is empty and the cell of channel 1, the
        // last ticked one, is the part before it. The cell of channel 0, where the event did not
        // happen, holds "#" and shows that the right cell was left empty.
        EXPECT_EQ(cells[cells.size() - 2], "") << lines[1];
        EXPECT_EQ(cells[cells.size() - 3], "#") << lines[1];
    }
}

// The record lies inside the window, yet without a ticked parameter it gives no row, and the
// header stands without a line end after it.
TEST(ExportText, NothingTickedWritesDateAndTimeOnly)
{
    Fixture f;
    f.records.Add(RecordPtr(measurement(Medida::KindTag, kDay + 0.5, 0x11, 1.0f)));
    EXPECT_EQ(f.run(), "Date\tTime\t");
}

// ---- header and empty-cell rules ----------------------------------------------------

TEST(ExportText, EveryRowHasTheHeaderCellCount)
{
    // Sparse time stamps, status cells, harmonics and a record lacking a selected channel.
    Fixture f;
    f.options.status = true;
    f.options.params.set(CBVoltage);
    f.options.params.set(CBFrequency);
    f.options.params.set(CBVoltsHarmDonar);
    f.options.params.set(CBPst);
    f.records.Add(RecordPtr(measurement(Medida::KindTag, kDay + 0.5, 0xFF, 230.0f)));
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5 + kMinute, 50, 50, 50)));
    f.records.Add(RecordPtr(measurement(Medida::KindTag, kDay + 0.5 + 2 * kMinute, 0x01, 230.0f)));
    auto* harm = static_cast<VHarm*>(MakeRecord(VHarm::KindTag).release());
    harm->time = kDay + 0.5 + 3 * kMinute;
    // Orders 0 to 50 are given for every channel, more than the 25 orders that the header below
    // has columns for.
    for (auto& orders : harm->orders)
        orders.resize(51);
    f.records.Add(RecordPtr(harm));
    auto* pst = static_cast<Pst*>(MakeRecord(Pst::KindTag).release());
    pst->time = kDay + 0.5 + 4 * kMinute;
    // Two channels have values, while the header has Pst cells for four; the other two must still
    // be written, as empty cells.
    pst->channelMask = 0x03;
    pst->values.resize(2);
    f.records.Add(RecordPtr(pst));
    const std::vector<std::string> lines = split(f.run(), "\r\n");
    // Line ends stand between lines and not after the last one, so the header and five rows give
    // six parts.
    ASSERT_EQ(lines.size(), 6u);
    const std::size_t header = split(lines[0], "\t").size();
    // Date and time are 2. Voltage has 4 channels with Min, Avg, Max and status, 16. Frequency has
    // 4. The harmonics have 25 orders of 4 channels with 4 cells, 400. Pst has 4 channels with a
    // value and a status, 8. The empty part after the trailing tab makes 431.
    EXPECT_EQ(header, 2 + 4 * 4 + 4 + 25 * 4 * 4 + 4 * 2 + 1);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(split(lines[i], "\t").size(), header) << "row " << i;
    // Channel 1 is missing from the third row's record: its cells are empty.
    EXPECT_EQ(split(lines[3], "\t")[2 + 4], "");
}

// The first record of a stamp wins: 50 is written, and 60 neither replaces it nor gets a row of
// its own.
TEST(ExportText, SecondRecordOfATimeStampIsDropped)
{
    Fixture f;
    f.options.params.set(CBFrequency);
    f.options.min = f.options.max = false;
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5, 1, 50, 1)));
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5, 1, 60, 1)));
    EXPECT_EQ(f.run(), "Date\tTime\tFrequency Avg\t\r\n09/12/2025\t12:00:00.000\t50.000\t");
}

TEST(ExportText, LastRowIsKeptWhenAnEventFollowsTheWindow)
{
    Fixture f;
    f.options.params.set(CBFrequency);
    f.options.min = f.options.max = false;
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.5, 1, 50, 1)));
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.6, 1, 51, 1)));
    auto* dip = static_cast<Dip*>(MakeRecord(Dip::KindTag).release());
    dip->time = kDay + 0.7;
    f.records.Add(RecordPtr(dip));
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 0.8, 1, 52, 1)));
    // The window ends between the dip at 0.7 and the last frequency at 0.8. The dip is thus the
    // last record inside it and brings no frequency, and the row of 51 before it must still be
    // written while 52 must not.
    f.view.windowEnd = kDay + 0.75;
    const std::string out = f.run();
    EXPECT_NE(out.find("51.000"), std::string::npos);
    EXPECT_EQ(out.find("52.000"), std::string::npos);
}

TEST(ExportHeader, NamesFollowNamingWiringAndPowerMode)
{
    // The instrument comes last so that most cases can leave it at 'F'.
    struct Case {
        Param param;
        char naming;
        int wiring;
        int powerMode;
        const char* header;
        char instrument = 'F';
    };
    // The voltages are named as every other view names them: a fourth voltage, the neutral's
    // to ground, is no current's N, the delta high leg's voltages are taken between lines, and
    // the clamp meter's one voltage is a phase's.
    const Case cases[] = {
        { CBVoltage, 'U', 0, 1,
            "Voltage AN Avg\tVoltage BN Avg\tVoltage CN Avg\tVoltage NG Avg\t" },
        { CBVoltage, 'E', 1, 1, "Voltage L12 Avg\tVoltage L23 Avg\tVoltage L31 Avg\t" },
        { CBVoltage, 'E', 5, 1,
            "Voltage L12 Avg\tVoltage L23 Avg\tVoltage L31 Avg\tVoltage NG Avg\t" },
        { CBVoltage, 'U', 7, 1,
            "Voltage AB Avg\tVoltage BC Avg\tVoltage CA Avg\tVoltage NG Avg\t", '5' },
        { CBVoltage, 'E', 5, 1,
            "Voltage L1N Avg\tVoltage L2N Avg\tVoltage L3N Avg\tVoltage NG Avg\t", '3' },
        { CBUnbalPower, 'E', 0, 2, "Unbalance Power IEEE Total Avg\t" },
        { CBUnbalPower, 'E', 0, 1, "Unbalance Power Total Avg\t" },
        { CBActPower, 'E', 0, 1,
            "Active Power L1N Avg\tActive Power L2N Avg\tActive Power L3N Avg\tActive Power Total "
            "Avg\t" },
        { CBPst, 'E', 0, 1, "Pst  L1N\tPst  L2N\tPst  L3N\tPst  NG\t" },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.view.instrument = c.instrument;
        f.view.naming = c.naming;
        f.view.wiring = c.wiring;
        f.view.powerMode = c.powerMode;
        f.options.params.set(c.param);
        f.options.min = f.options.max = false;
        // No record is added to the log, so these headers come from the options and the view's
        // settings alone.
        const ColumnPlan plan = PlanColumns(f.options, f.view, f.texts);
        // One Column covers all channels of its parameter, so a header of four cells still counts
        // as one column here.
        ASSERT_EQ(plan.columns.size(), 1u);
        EXPECT_EQ(plan.columns[0].header, c.header) << ParamName(c.param);
    }
}

// The recorder's two inputs are its L1N and its NG (the second, kept as input 1 by its flicker
// and harmonics), named so whatever the parameter; each follows its box.
TEST(ExportHeader, RecorderChannelsFollowTheHalfCycleBoxes)
{
    const struct {
        Param param;
        bool first, second;
        const char* header;
    } cases[] = {
        { CBHalfCycleV, false, true, "Half Cycle Voltage V RMS NG Avg\t" },
        { CBHalfCycleV, true, false, "Half Cycle Voltage V RMS L1N Avg\t" },
        { CBPst, true, true, "Pst  L1N\tPst  NG\t" },
    };
    for (const auto& c : cases) {
        Fixture f;
        f.view.instrument = '1';
        // Channels 0 and 3 are ticked on every page, so when a header below lacks one of them, it
        // is the half-cycle box that removed it. With first false and second true, only NG
        // remains.
        for (auto& page : f.view.charts)
            page = { true, false, false, true, false, false, false, false };
        f.options.params.set(c.param);
        f.options.min = f.options.max = false;
        f.options.halfCycleCh1 = c.first;
        f.options.halfCycleCh2 = c.second;
        const ColumnPlan plan = PlanColumns(f.options, f.view, f.texts);
        ASSERT_EQ(plan.columns.size(), 1u);
        EXPECT_EQ(plan.columns[0].header, c.header) << ParamName(c.param);
    }
}

// ---- the file -------------------------------------------------------------------------

TEST(ExportFile, CancelAndFailureLeaveTheEarlierFile)
{
    // Runs the file export through four outcomes in one folder: cancelled, no folder, disk full
    // and success. The target must keep its old text until the last of them.
    const auto dir = std::filesystem::temp_directory_path() /
        ("lumarix_export_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto target = dir / "out.txt";
    // The unnamed stream closes at the end of this statement, so the seven bytes are on disk
    // before the export starts.
    std::ofstream(target) << "earlier";
    Fixture f;
    f.options.params.set(CBFrequency);
    // The number of records matters: their rows must exceed the 4096 bytes allowed further down,
    // or the disk would not seem full. At 0.6 seconds apart they span under two hours and stay
    // inside the window.
    for (int i = 0; i < 10000; ++i)
        f.records.Add(
            RecordPtr(single(Frecuencia::KindTag, kDay + 0.5 + i * kMinute / 100, 1, 50, 1)));
    f.options.path = target.string();
    // Cancel is already set when the export starts.
    std::atomic<bool> cancel { true };
    EXPECT_EQ(ExportText(f.options, f.view, f.texts, cancel).status, ExportResult::Cancelled);
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "earlier");
    // The one entry is the target itself; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    f.options.path = (dir / "missing" / "out.txt").string();
    // The flag stays set until it is cleared, and the runs after this one must not end as
    // cancelled.
    cancel = false;
    const ExportResult failed = ExportText(f.options, f.view, f.texts, cancel);
    EXPECT_EQ(failed.status, ExportResult::Failed);
    EXPECT_EQ(failed.writeProblem, SaveProblem::NoFolder);

    // A full disk is said as one, for the dialog to tell in the user's words.
    f.options.path = target.string();
    {
        // The limit holds for this block only. The successful export further down writes more than
        // 10000 bytes and needs it gone.
        const testsupport::FileSizeLimit full(4096);
        const ExportResult unwritten = ExportText(f.options, f.view, f.texts, cancel);
        EXPECT_EQ(unwritten.status, ExportResult::Failed);
        EXPECT_EQ(unwritten.writeProblem, SaveProblem::DiskFull);
    }
    EXPECT_EQ(std::filesystem::file_size(target), 7u); // still "earlier"
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    f.options.path = target.string();
    // The same options that failed under the limit now succeed and replace the earlier text.
    EXPECT_TRUE(ExportText(f.options, f.view, f.texts, cancel));
    EXPECT_GT(std::filesystem::file_size(target), 10000u);
    std::filesystem::remove_all(dir);
}

// The progress counts the records of the time window, those outside it not, trend rows or event
// rows alike, and ends on their total; a Cancel given while the rows are written stops the run
// there.
TEST(ExportProgress, CountsTheWindowsRecordsAndACancelMidwayStops)
{
    // Reports what the progress said at each write; cancels once it has passed `cancelAfter`.
    struct WatchingSink : MemorySink {
        ExportProgress& progress;
        std::atomic<bool>& cancel;
        std::uint64_t cancelAfter;
        std::vector<std::uint64_t> seen;
        // Progress and flag are held by reference, so both must outlive the sink and must be the
        // same objects that are passed to WriteTextExport.
        WatchingSink(ExportProgress& p, std::atomic<bool>& c, std::uint64_t after)
            : progress(p), cancel(c), cancelAfter(after)
        {
        }
        void write(const char* data, std::size_t n) override
        {
            MemorySink::write(data, n);
            seen.push_back(progress.done.load());
            // Checked at every write and not just at the end, so the total has to be known before
            // the first bytes go out.
            EXPECT_LE(seen.back(), progress.total.load());
            // With cancelAfter equal to the total this does not come true, as done may reach the
            // total but not pass it. With 0 it cancels at the first write after a record has been
            // counted.
            if (seen.back() > cancelAfter)
                cancel = true;
        }
    };
    constexpr int kInWindow = 20000;
    Fixture f;
    f.options.params.set(CBFrequency);
    // One record a minute before the window and one a day after its end are in the list too. The
    // log holds 20002 records, and the progress must still end on 20000.
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay - kMinute, 1, 50, 1)));
    for (int i = 0; i < kInWindow; ++i)
        f.records.Add(
            RecordPtr(single(Frecuencia::KindTag, kDay + 0.5 + i * kMinute / 100, 1, 50, 1)));
    f.records.Add(RecordPtr(single(Frecuencia::KindTag, kDay + 2, 1, 50, 1)));
    // In the events run the frequency records give no rows, yet they are counted just the same.
    for (const bool onlyEvents : { false, true }) {
        SCOPED_TRACE(onlyEvents ? "events" : "trend");
        f.options.onlyEvents = onlyEvents;
        ExportProgress progress;
        std::atomic<bool> cancel { false };
        WatchingSink whole(progress, cancel, kInWindow);
        EXPECT_TRUE(WriteTextExport(f.options, f.view, f.texts, cancel, whole, &progress));
        EXPECT_EQ(progress.total.load(), std::uint64_t(kInWindow));
        EXPECT_EQ(progress.done.load(), std::uint64_t(kInWindow));
        // Sorted values mean that the progress did not step back between writes.
        EXPECT_TRUE(std::is_sorted(whole.seen.begin(), whole.seen.end()));
    }
    f.options.onlyEvents = false;
    ExportProgress progress;
    std::atomic<bool> cancel { false };
    WatchingSink stopped(progress, cancel, 0);
    EXPECT_EQ(WriteTextExport(f.options, f.view, f.texts, cancel, stopped, &progress).status,
        ExportResult::Cancelled);
    // An export that gathered everything for a single write at the end would already have counted
    // all 20000 records. Staying below that needs output in pieces and a look at the flag between
    // them.
    EXPECT_GT(progress.done.load(), 0u);
    EXPECT_LT(progress.done.load(), std::uint64_t(kInWindow));
}

TEST(ExportNumbers, FastThreeDecimalsEqualTheFormatter)
{
    // Exact halves, values a hair from a half, signs, tiny and large values, then a sweep of
    // random bit patterns.
    std::vector<float> values = { 0.0f, -0.0f, 0.5f, -0.25f, 0.0005f, -0.0005f, 0.97f, 1234.5f,
        231.0625f, 2.0005f, 99999.99f, 100000.0f, 1e9f, -1e-9f, 0.0004999f, 50.0125f };
    // The seed is fixed, so each run tries the same values and a failure can be repeated. The
    // multiplication wraps modulo 2^32, as unsigned arithmetic does.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float f;
        // The mask keeps the sign and the 23 fraction bits, and the exponent field is set to 100
        // to 159. With the bias of 127 the sizes run from 2^-27 to just under 2^33, without
        // infinities, NaNs or denormals.
        const std::uint32_t bits = (seed & 0x807FFFFFu) | ((100u + (seed >> 8) % 60u) << 23);
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
    }
    for (char separator : { '.', ',' })
        for (bool leadingZero : { false, true }) {
            // The general formatter is the reference: the shortcut must give the same text for
            // both decimal marks, with and without a zero before the mark.
            const ThreeDecimals fast(leadingZero, separator);
            const platform::FloatFormat formatter(leadingZero ? "0.##0" : "#.##0", separator);
            for (float v : values) {
                std::string a, b;
                fast.append(a, v);
                formatter.append(b, v);
                ASSERT_EQ(a, b) << v;
            }
        }
}

TEST(ExportHeader, ColumnShapesOfEnergyCosPhiAndHarmonics)
{
    Fixture f;
    // Mask 0x0B has bits 0, 1 and 3 set, which are the channels expected for cos phi below.
    f.records.Add(RecordPtr(measurement(CosenoPhi::KindTag, kDay + 0.5, 0x0B, 0.9f)));
    f.records.Add(RecordPtr(measurement(Medida::KindTag, kDay + 0.6, 0xFF, 230.0f)));
    // Wh Forward is ticked before cos phi but planned after it: the columns do not follow the
    // order of ticking.
    f.options.params.set(CBWhForward);
    f.options.params.set(CBCosPhi);
    f.options.params.set(CBVoltsHarmDonar);
    f.options.params.set(CBPowerHarmDonar);
    const ColumnPlan plan = PlanColumns(f.options, f.view, f.texts);
    // Cos phi comes first: only the channels of the log's first cos-phi record.
    EXPECT_EQ(plan.columns[0].channels, (std::vector<int> { 0, 1, 3 }));
    // Forward energy: the average alone, whatever the series boxes say.
    EXPECT_EQ(plan.columns[1].header,
        "Wh Forward L1N Avg\tWh Forward L2N Avg\tWh Forward L3N Avg\tWh Forward Total Avg\t");
    // The logger's harmonic orders are 1 to 25; power harmonics start at 0, three phases.
    ASSERT_EQ(plan.byParam[CBVoltsHarmDonar].size(), 25u);
    // byParam holds indexes into columns, and its first entry is the lowest order. The 25
    // characters are exactly the first cell with its tab.
    EXPECT_EQ(
        plan.columns[std::size_t(plan.byParam[CBVoltsHarmDonar].front())].header.substr(0, 25),
        "Volts Harmonics1 L1N Min\t");
    ASSERT_EQ(plan.byParam[CBPowerHarmDonar].size(), 26u);
    EXPECT_EQ(plan.columns[std::size_t(plan.byParam[CBPowerHarmDonar].front())].channels,
        (std::vector<int> { 0, 1, 2 }));
}

// Every cell of every parameter: the caption of its title, an order for the harmonic rows, one
// blank, the phase label and, for series rows, one blank and the series word.
TEST(ExportHeader, EveryCellIsTitleLabelAndSeriesSeparatedByBlanks)
{
    // The title is the text up to the blank that separates it from the label. Titles such as "Pst
    // " end in a blank of their own, so their headers show two.
    struct Case {
        Param param;
        const char* title;
        bool series;
        bool orders;
    };
    const Case cases[] = {
        { CBFrequency10s, "Frequency 10s", true, false },
        { CBVoltage, "Voltage", true, false },
        { CBVoltagePhN, "Vrms ph-n", true, false },
        { CBVoltagePhPh, "Vrms ph-ph", true, false },
        { CBHalfCycleV, "Half Cycle Voltage V RMS", true, false },
        { CBPeakV, "Peak Voltage", true, false },
        { CBDCV, "Voltage DC", true, false },
        { CBFundamentalV, "Voltage Fundamental", true, false },
        { CBVoltagePhi, "Voltage Phi", true, false },
        { CBCrestFactorV, "Voltage Crest Factor", true, false },
        { CBCurrent, "Current", true, false },
        { CBHalfCycleA, "Half Cycle Current A RMS", true, false },
        { CBPeakA, "Peak Current", true, false },
        { CBDCA, "Current DC", true, false },
        { CBFundamentalA, "Current Fundamental", true, false },
        { CBCurrentPhi, "Current Phi", true, false },
        { CBCrestFactorA, "Current Crest Factor", true, false },
        { CBFrequency, "Frequency", true, false },
        { CBUnbalVn, "Unbalance Vn", true, false },
        { CBUnbalAzero, "Unbalance Azero", true, false },
        { CBActPower, "Active Power", true, false },
        { CBWFund, "W Fund", true, false },
        { CBAppPower, "Apparent Power", true, false },
        { CBVAFund, "VA Fund", true, false },
        { CBReactPower, "Reactive Power", true, false },
        { CBPF, "Power Factor", true, false },
        { CBDPF, "DPF", true, false },
        { CBCosPhi, "Cos Phi", true, false },
        { CBPFPos, "DPF", true, false },
        { CBDistPower, "Distortion Power", true, false },
        { CBHarmDistortion, "Harmonic Power", true, false },
        { CBUnbalPower, "Unbalance Power Total", true, false },
        { CBEffFactor, "Efficiency Factor", true, false },
        { CBHarmPollution, "Harmonic Pollution", true, false },
        { CBActLoadUnbal, "Active Load Unbalance", true, false },
        { CBCapLoadUnbalAngle, "Capacitive Load Unbalance Angle", true, false },
        { CBTotLoadUnbalAngle, "Total Load Unbalance Angle", true, false },
        { CBActEnergy, "Active Energy", true, false },
        { CBWhForward, "Wh Forward", true, false },
        { CBLossAct, "Loss Active", true, false },
        { CBLossTotal, "Loss Total", true, false },
        { CBActualCostTotal, "Actual Cost Total", true, false },
        { CBEnergyLossTotal, "Energy Loss Total", true, false },
        { CBCurrencyTotalCost, "Accumulated Costs Total", true, false },
        { CBTHDV, "THD V", true, false },
        { CBVoltsHarmDonar, "Volts Harmonics", true, true },
        { CBVoltsHarmPhaseAngle, "Voltage Harmonic Phase Angle", false, true },
        { CBVoltsInterharm, "Volts Interharmonics", true, true },
        { CBTHDA, "THD A", true, false },
        { CBKFactorA, "K-Factor A", true, false },
        { CBAmpsHarmDonar, "Amps Harmonics", true, true },
        { CBAmpsHarmPhaseAngle, "Current Harmonic Phase Angle", false, true },
        { CBAmpsInterharm, "Amps Interharmonics", true, true },
        { CBTHDW, "THD W", true, false },
        { CBKFactorW, "K-Factor W", true, false },
        { CBPowerHarmDonar, "Power Harmonics", true, true },
        { CBPowerHarmPhaseAngle, "Power Harmonic Phase Angle", false, true },
        { CBPst, "Pst ", false, false },
        { CBPInst, "PInst ", false, false },
        { CBDVV, "DV/V ", true, false },
        { CBMains1V3s, "Mains Signaling 1V3s", true, false },
        { CBMains2, "Mains Signaling 2%", true, false },
        { CBVoltTol, "V tol%", true, false },
        { CBVoltImbal, "V imb%", true, false },
        { CBVoltMod, "V mod", true, false },
        { CBAmpImbal, "A imb%", true, false },
        { CBHzModPerc, "Hz mod%", true, false },
        { CBVin, "V in", true, false },
        { CBVout, "V Out", false, false },
        { CBAin, "A in", true, false },
        { CBAout, "A Out", false, false },
        { CBWin, "W In", true, false },
        { CBWout, "W Out", true, false },
    };
    // Labels for phases, lines and currents are accepted alike; this test checks the form of a
    // cell, not whether its label suits the parameter.
    const std::set<std::string> labels = { "L1N", "L2N", "L3N", "NG", "Total", "L1", "L2", "L3",
        "N", "L12", "L23", "L31" };
    const std::set<std::string> seriesWords = { "Min", "Avg", "Max" };
    Fixture f;
    f.view.instrument = '4';
    f.view.powerMode = 0;
    // Both tags are given as std::uint8_t because the list needs one type. The records carry mask
    // 0x0F, channels 0 to 3, and no values are set, as only the columns are planned.
    for (std::uint8_t tag : { std::uint8_t(20), CosenoPhi::KindTag }) {
        RecordPtr r = MakeRecord(tag);
        r->time = kDay + 0.5;
        r->channelMask = 0x0F;
        f.records.Add(std::move(r));
    }
    for (const Case& c : cases)
        f.options.params.set(c.param);
    const ColumnPlan plan = PlanColumns(f.options, f.view, f.texts);
    for (const Case& c : cases) {
        SCOPED_TRACE(ParamName(c.param));
        ASSERT_FALSE(plan.byParam[c.param].empty());
        const std::string_view title = c.title;
        for (int index : plan.byParam[c.param]) {
            const Column& column = plan.columns[std::size_t(index)];
            // The header ends with a tab, so the last part is empty and is skipped.
            for (const std::string& cell : split(column.header, "\t")) {
                if (cell.empty())
                    continue;
                SCOPED_TRACE(cell);
                ASSERT_EQ(std::string_view(cell).substr(0, title.size()), title);
                // From "Volts Harmonics1 L1N Min" the title leaves "1 L1N Min" and the order
                // leaves " L1N Min". Split at blanks this is an empty word, "L1N" and "Min"; the
                // empty word proves the blank after the title.
                std::string rest = cell.substr(title.size());
                if (c.orders) {
                    const std::string order = std::to_string(column.order);
                    ASSERT_EQ(rest.substr(0, order.size()), order);
                    rest.erase(0, order.size());
                }
                std::vector<std::string> words = split(rest, " ");
                ASSERT_FALSE(words.empty());
                EXPECT_EQ(words.front(), "") << "no blank after the title";
                words.erase(words.begin());
                // A channel list of just -1 marks a parameter without phases, as in "Frequency
                // Avg", whose cells have no label.
                const bool single = column.channels == std::vector<int> { -1 };
                const std::size_t expected = (single ? 0 : 1) + (c.series ? 1 : 0);
                // The exact count also catches a doubled blank, which would add an empty word.
                ASSERT_EQ(words.size(), expected);
                if (!single) {
                    EXPECT_TRUE(labels.count(words.front()));
                }
                if (c.series) {
                    EXPECT_TRUE(seriesWords.count(words.back()));
                }
            }
        }
    }
    // Power harmonics and their phase angles both run from order 0.
    EXPECT_EQ(plan.columns[std::size_t(plan.byParam[CBPowerHarmPhaseAngle].front())].order, 0);
}

TEST(ExportText, PowerHarmonicPhaseAngleOfOrderZeroIsWritten)
{
    Fixture f;
    f.view.instrument = '4';
    auto* h = static_cast<WHarm*>(MakeRecord(WHarm::KindTag).release());
    h->time = kDay + 0.5;
    h->channelMask = 0x01;
    // Only channel 0 is in the mask, so only its orders need room before orders 0 and 1 are set.
    h->orders[0].resize(VHarm::OrderCount);
    h->orders[0][0].average.phase = 12.5f;
    h->orders[0][1].average.phase = 30.25f;
    f.records.Add(RecordPtr(h));
    f.view.charts[std::size_t(ChartPage::PowerHarm)] = { true, false, false, false, false, false,
        false, false };
    f.options.params.set(CBPowerHarmPhaseAngle);
    const std::vector<std::string> lines = split(f.run(), "\r\n");
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> head = split(lines[0], "\t");
    const std::vector<std::string> row = split(lines[1], "\t");
    ASSERT_EQ(head.size(), row.size());
    // Date and time take cells 0 and 1. One channel and no series words give one cell for each
    // order, so cell 2 is order 0 and cell 3 is order 1.
    EXPECT_EQ(head[2], "Power Harmonic Phase Angle0 L1N");
    EXPECT_EQ(row[2], "12.500");
    EXPECT_EQ(row[3], "30.250");
}

// Records ten minutes apart with their times summed from the interval, as a recorder's memory
// gives them, a rounding step past their second: a window given at whole seconds exports
// exactly the records whose millisecond lies within it, its end's record too.
TEST(ExportText, AWindowExportsTheRecordsWhoseMillisecondLiesWithinIt)
{
    // Milliseconds since day 0 are about 3.9 million million here, far beyond 32 bits, hence long
    // long throughout.
    constexpr long long msPerDay = 86'400'000;
    const long long eightAm = 45370 * msPerDay + 8 * 3'600'000;
    struct Case {
        const char* name;
        int fromMinute;
        int toMinute;
        std::vector<int> rows; // the 10-minute steps exported
    };
    // Record n stands at 08:00 plus n times ten minutes. From 08:25 to 08:50 this takes in 3 at
    // 08:30, 4 at 08:40 and 5 at 08:50, the last one right on the window's end.
    const Case cases[] = {
        { "08:20 to 08:40", 20, 40, { 2, 3, 4 } },
        { "one instant at 08:20", 20, 20, { 2 } },
        { "08:25 to 08:50", 25, 50, { 3, 4, 5 } },
        { "08:30 to 08:35", 30, 35, { 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.options.params.set(CBFrequency);
        f.options.min = f.options.max = false;
        double t = DateTimeFromMs(eightAm);
        // The time is summed step by step on purpose: 10.0 / 1440 has no exact binary form, so the
        // errors build up. Working out each time from n would lose the case under test.
        for (int n = 0; n < 8; ++n, t += 10.0 / 1440)
            f.records.Add(RecordPtr(single(Frecuencia::KindTag, t, 1, float(40 + n), 1)));
        // The bounds come from whole milliseconds, so they can differ in the last bits from the
        // summed time of the same instant. Comparing the doubles directly could then lose a record
        // on the edge.
        f.view.windowStart = DateTimeFromMs(eightAm + c.fromMinute * 60'000LL);
        f.view.windowEnd = DateTimeFromMs(eightAm + c.toMinute * 60'000LL);
        const std::string out = f.run();
        for (int n = 0; n < 8; ++n) {
            const bool exported = std::count(c.rows.begin(), c.rows.end(), n) > 0;
            // The value 40 + n identifies the record, as 42.000 does for 08:20. All eight are
            // looked up, so a record too many fails as well as a missing one.
            EXPECT_EQ(out.find(std::to_string(40 + n) + ".000") != std::string::npos, exported)
                << "record " << n;
        }
    }
}
