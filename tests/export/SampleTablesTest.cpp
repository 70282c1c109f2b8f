// The sample tables of waveform, inrush, wave-event and transient logs: which table a log
// gets, the cells of the edge cases, one channel list for header and rows, the refusals.
#include "TestPaths.h"
#include "export/core/ExportSampleTables.h"
#include "export/core/ExportText.h"
#include "model/ChannelMask.h"
#include "model/EventoVelka.h"
#include "model/InrushCurrent.h"
#include "model/MedidaRecords.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Transitorio.h"

#include "tests/export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace exportcore;
using exporttest::MemorySink;
using exporttest::split;

namespace {

// A day number counted from 30 December 1899: 46000 is 9 December 2025, which the wave-event rows
// print as 09/12/2025.
constexpr double kTablesDay = 46000.0;

// The list belongs to owned, while records and view.records are plain pointers to it, so the three
// must change together. The helpers add a record and also set the view fields that select it, so a
// test that wants another selection must set it after calling them.
struct Tables : ::testing::Test {
    std::unique_ptr<qz::vector> owned = std::make_unique<qz::vector>();
    qz::vector* records = owned.get();
    ExportOptions options;
    ExportLogView view;
    ExportTexts texts;

    // Replaces the list and both pointers to it, but leaves view.samples alone. Indexes and counts
    // kept from the old list stay in force until the caller resets them.
    void fresh()
    {
        owned = std::make_unique<qz::vector>();
        view.records = records = owned.get();
    }
    Tables()
    {
        view.records = records;
        view.instrument = '5';
        options.separator.assign(1, ';');
    }
    // The list takes the record over. The returned pointer is only for further filling and must
    // not be used after fresh().
    template<class Record> Record* add(Record* record)
    {
        records->Add(RecordPtr(record));
        return record;
    }
    // Sample j of channel c is j * 45.254833 + c. The table divides by the same factor, so channel
    // 1 prints as its own sample number. Channels beyond the end of counts get no samples, and the
    // mask is set independently of the counts.
    Transitorio* transient(std::uint8_t mask, std::vector<std::uint32_t> counts)
    {
        auto* t = add(new Transitorio);
        t->channelMask = mask;
        for (std::size_t c = 0; c < 8; ++c) {
            t->samples[c].resize(c < counts.size() ? counts[c] : 0);
            for (std::uint32_t j = 0; j < t->samples[c].size(); ++j)
                t->samples[c][j] = float(j) * 45.254833f + float(c);
        }
        view.samples.currentTransient = int(records->Count()) - 1;
        return t;
    }
    // trace1 rises from 100 and feeds the Max column; trace2 falls from -0.5 and feeds Min. The
    // different ranges make swapped columns show up. The new record becomes the chosen capture and
    // the count goes back to 1, whatever was added before.
    InrushCurrent* inrush(int subType, int points)
    {
        auto* r = add(new InrushCurrent);
        r->extra2 = points;
        r->extra3 = subType;
        r->byte1 = r->byte2 = 1;
        r->trace1.resize(std::uint32_t(points));
        r->trace2.resize(std::uint32_t(points));
        for (int j = 0; j < points; ++j) {
            r->trace1[std::size_t(j)] = 100.0f + float(j);
            r->trace2[std::size_t(j)] = -0.5f - float(j);
        }
        view.samples.inrushCount = 1;
        view.samples.currentInrush = int(records->Count()) - 1;
        return r;
    }
    Waveform* waveform(std::uint8_t mask)
    {
        auto* w = static_cast<Waveform*>(MakeRecord(Waveform::KindTag).release());
        w->channelMask = mask;
        w->channelCount = std::popcount(mask);
        // The arrays get their size from the number of mask bits, so this must come before the
        // values are written. A value goes to its channel's slot, not to its channel number, and
        // is ten times that number: channel 5 holds 50.
        w->sizeArrays(w->channelCount);
        for (int c = 0; c < 8; ++c)
            if (TestChannelBit(unsigned(c), mask))
                w->maxValues[std::size_t(ChannelSlot(c, mask))] = 10.0f * float(c + 1);
        return add(w);
    }
    // Checks the table choice before writing, so a wrong choice is reported apart from wrong
    // cells. The expectations don't stop the test, and the bytes come back even after a failure.
    std::string run(SampleTable expected)
    {
        EXPECT_EQ(ChooseSampleTable(view), expected);
        std::atomic<bool> cancel { false };
        MemorySink sink;
        const ExportResult result = WriteTextExport(options, view, texts, cancel, sink);
        EXPECT_TRUE(result) << result.message;
        return sink.bytes;
    }
};

} // namespace

TEST_F(Tables, TransientTimesValuesAndOneChannelList)
{
    transient(0x0B, { 30, 25, 0, 12 }); // channels 1, 2, 4 present
    // Channel 3 is the opposite case to channel 2: its box is set but the mask lacks it, so it
    // gets no column either.
    view.samples.transientChannels = { true, false, true, true };
    view.samples.waveformOnly = true;
    view.samples.page = SamplePage::Transients;
    const auto lines = split(run(SampleTable::Transient), "\r\n");
    // Channel 2 is present but its box is clear: no header cell and no cells in the rows.
    EXPECT_EQ(lines[0], "Time;Channel 1;Channel 4;");
    ASSERT_EQ(lines.size(), 1u + 30u + 1u); // the rows end with a line break
    // Times have four decimals and no leading zero, so the row spacing of roughly .00016 shows
    // only as rounded values.
    const char* times[] = { ".0000", ".0002", ".0003", ".0005" };
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(split(lines[std::size_t(1 + j)], ";")[0], times[j]);
    EXPECT_EQ(lines[1 + 24], ".0038;24.0000;;"); // past channel 4's twelve samples: empty
    // Channel 4's second sample is 45.254833 + 3, and divided by 45.254833 that gives 1.0663.
    EXPECT_EQ(lines[2], ".0002;1.0000;1.0663;");
}

TEST_F(Tables, InrushTimeStepsAndTraces)
{
    inrush(2, 3);
    options.decimalSeparator = ',';
    const auto lines = split(run(SampleTable::Inrush), "\r\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Time;Min;Max");
    // A zero time prints as an empty cell, and -0.5 loses its leading zero just as the times do.
    EXPECT_EQ(lines[1], ";-,5000;100,0000;");
    EXPECT_EQ(lines[2], ",042;-1,5000;101,0000;");
    EXPECT_EQ(split(lines[3], ";")[0], ",084");

    // A file does not carry the decoders' point count: the traces give it. Without the
    // maximum trace neither header nor rows have its cell.
    auto* r = static_cast<InrushCurrent*>(records->Get(0));
    r->extra2 = 0;
    r->byte2 = 0;
    const auto again = split(run(SampleTable::Inrush), "\r\n");
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[0], "Time;Min");
    EXPECT_EQ(again[3], ",084;-2,5000;");
}

// The Time column of this table holds the record's index in the log's list, not a clock time. A
// record without one of the header's channels still writes that cell, empty, so the columns stay
// aligned.
TEST_F(Tables, WaveformRecordsByChannelSlot)
{
    waveform(0x15); // channels 1, 3, 5
    waveform(0x05); // channel 5 missing
    view.samples.waveformChannels = { true, false, true, false, true };
    EXPECT_EQ(run(SampleTable::Waveform),
        "Time;Channel 1;Channel 3;Channel 5;\r\n0;10.0000;30.0000;50.0000;\r\n"
        "1;10.0000;30.0000;;\r\n");

    // In application mode 18 the waveforms are not this table; with nothing else, the
    // transient table is chosen.
    view.appMode = 18;
    EXPECT_EQ(ChooseSampleTable(view), SampleTable::Transient);
}

// The page draws every Waveform record: other records before or between them (a log's
// identification, trend records) cost the table nothing.
TEST_F(Tables, WaveformTableTakesEveryWaveformRecordOfTheLog)
{
    // The full mask is a trap: if this record's channels were counted, the header would show eight
    // columns instead of two.
    auto* first = new Transitorio;
    first->channelMask = 0xFF;
    add(first);
    waveform(0x03);
    add(new Transitorio);
    waveform(0x01);
    view.samples.waveformChannels.fill(true);
    EXPECT_EQ(run(SampleTable::Waveform),
        "Time;Channel 1;Channel 2;\r\n1;10.0000;20.0000;\r\n3;10.0000;;\r\n");
}

// Nobody chose a capture on the Inrush page: the table is the first capture, the one the
// page shows first, not a header alone.
TEST_F(Tables, InrushWithoutAChosenCaptureTakesTheFirst)
{
    // Puts the first capture at index 1, so taking record 0 in place of a missing choice would
    // fail.
    add(new Transitorio);
    inrush(2, 2);
    inrush(0, 5);
    // Must follow the inrush() calls, since each of them sets the count to 1 and selects its own
    // record.
    view.samples.inrushCount = 2;
    view.samples.currentInrush = -1;
    const auto lines = split(run(SampleTable::Inrush), "\r\n");
    // Header, two rows and the empty piece after the last line break. The second capture has five
    // points and would give seven lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Time;Min;Max");
    EXPECT_EQ(lines[2], ".042;-1.5000;101.0000;");
}

TEST_F(Tables, WaveEventTitlesAndEightWaveforms)
{
    auto* e = add(new EventoVelka);
    e->timeAxis.resize(2);
    e->timeAxis[0] = kTablesDay + 0.5;
    // Times are fractions of a day: .5 is noon, and 0.020 / 86400 adds 20 milliseconds.
    e->timeAxis[1] = kTablesDay + 0.5 + 0.020 / 86400;
    e->waves.resize(3); // fewer than eight
    for (std::uint32_t w = 0; w < 3; ++w) {
        // The third waveform has one sample for two times, so its cell in the second row must be
        // empty.
        e->waves[w].samples.resize(w == 2 ? 1 : 2);
        for (std::uint32_t p = 0; p < e->waves[w].samples.size(); ++p)
            e->waves[w].samples[p] = 1.5 * double(w + 1) + double(p);
    }
    view.samples.waveEvents = { e };
    view.samples.currentWaveEvent = 0;
    view.samples.page = SamplePage::WaveEvent;
    view.samples.waveformOnly = true;
    // The header leaves out NoName, Bandera and Marca, then fills up to eight waveform cells with
    // empty ones.
    view.samples.waveEventSeries = { "V1", "NoName", "V2", "Bandera", "Marca", "A1" };
    const auto lines = split(run(SampleTable::WaveEvent), "\r\n");
    // A header and two rows: unlike the other tables tested here, this one has no line break after
    // its last row.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Date;Time;V1;V2;A1;;;;;;");
    EXPECT_EQ(lines[1], "09/12/2025;12:00:00.000;1.5000;3.0000;4.5000;;;;;;");
    EXPECT_EQ(lines[2], "09/12/2025;12:00:00.020;2.5000;4.0000;;;;;;;");
}

TEST_F(Tables, RefusedBeforeAnyFileIsWritten)
{
    // mkdtemp writes the generated name into this buffer, so it has to be a writable array.
    char pattern[] = "/tmp/samplesXXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    options.path = (dir / "out.txt").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first export.
    std::ofstream(options.path) << "earlier";
    view.samples.waveformOnly = true;
    view.samples.page = SamplePage::Transients;
    const struct {
        const char* name;
        std::function<void()> make;
        SampleRefusal refusal;
    } cases[] = {
        { "no transient", [] {}, SampleRefusal::NoTransient },
        { "transient index on another kind",
            [this] {
                // Index 0 exists but holds a Waveform. Mode 18 keeps the waveform table from being
                // chosen, so the transient table meets a record of the wrong kind.
                waveform(0x01);
                view.appMode = 18;
                view.samples.currentTransient = 0;
            },
            SampleRefusal::NoTransient },
        { "no inrush", [this] { view.samples.inrushCount = 1; }, SampleRefusal::NoInrush },
        { "inrush sub-type 6", [this] { inrush(6, 3); }, SampleRefusal::InrushTimeBase },
        { "inrush sub-type -1", [this] { inrush(-1, 3); }, SampleRefusal::InrushTimeBase },
        { "no wave event",
            [this] {
                view.samples.page = SamplePage::WaveEvent;
                view.samples.currentWaveEvent = 0;
            },
            SampleRefusal::NoWaveEvent },
    };
    for (const auto& c : cases) {
        fresh();
        view.appMode = 0;
        // Clears indexes and event pointers that belonged to the previous case's list. The common
        // settings follow, and make() comes last so that it can override them.
        view.samples = {};
        view.samples.waveformOnly = true;
        view.samples.page = SamplePage::Transients;
        c.make();
        const SampleTable table = ChooseSampleTable(view);
        EXPECT_EQ(RefuseSampleTable(table, view), c.refusal) << c.name;
        std::atomic<bool> cancel { false };
        const ExportResult result = ExportText(options, view, texts, cancel);
        EXPECT_EQ(result.status, ExportResult::Failed) << c.name;
        EXPECT_EQ(result.message, SampleRefusalText(c.refusal));
        std::ifstream in(options.path);
        std::string kept;
        in >> kept;
        // The old content shows that the refusal came before the output file was opened for
        // writing, which would have emptied it.
        EXPECT_EQ(kept, "earlier") << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Tables, EveryRowHasTheHeaderCellsForASpreadsheet)
{
    char pattern[] = "/tmp/samplesXXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    // Separator and decimal sign are both commas, so 1,0000 would count as two cells if it were
    // not quoted.
    options.separator = ",";
    options.grouping = "\"";
    options.decimalSeparator = ',';
    view.samples.transientChannels.fill(true);
    view.samples.waveformOnly = true;
    view.samples.page = SamplePage::Transients;
    // The inrush header's last cell has no separator: its rows alone are compared, and the
    // header's cells stand over all but their closing empty one.
    const struct {
        const char* name;
        std::function<void()> make;
        int firstCompared = 1;
    } cases[] = {
        { "transient",
            [this] {
                // Uneven lengths, with one channel empty, make most rows depend on empty cells to
                // keep their width.
                transient(0xFF, { 5, 9, 1, 0, 3, 4, 2, 7 });
            } },
        { "inrush", [this] { inrush(5, 240); }, 2 },
        { "waveform",
            [this] {
                waveform(0xFF);
                waveform(0x0F);
                view.samples.waveformChannels.fill(true);
            } },
    };
    for (const auto& c : cases) {
        fresh();
        // Otherwise the count left by the inrush case would make the waveform case choose the
        // inrush table.
        view.samples.inrushCount = 0;
        c.make();
        options.path = (dir / (std::string(c.name) + ".csv")).string();
        std::atomic<bool> cancel { false };
        ASSERT_TRUE(ExportText(options, view, texts, cancel)) << c.name;
        const std::string command = "python3 '" + std::string(LUMARIX_EXPORT_TEST_DIR) +
            "/kelmarind.py' width '" + options.path + "' , " + std::to_string(c.firstCompared) +
            " '\"' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << c.name;
    }
    std::filesystem::remove_all(dir);
}
