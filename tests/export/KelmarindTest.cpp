// The Kelmarind trend and events files: bytes against an independent writer (kelmarind.py),
// the row times and names of the edge cases, and what the files hold when a part fails.
#include "TestPaths.h"
#include "export/core/KelmarindEvents.h"
#include "export/core/KelmarindExport.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include "tests/export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace exportcore;
using exporttest::MemorySink;
using exporttest::split;

namespace {

constexpr double kKelmarindDay = 46000.0;
constexpr double kKelmarindMinute = 1.0 / 1440.0;

// Gives the shortest decimal that reads back as the same double, so the Python writer works from
// exactly the values held in the records. A float argument is widened first and printed as that
// double. to_chars writes no terminating zero, hence the string built from the start and end
// pointers.
std::string text(double v)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// Binary mode keeps \r\n as it is, which the byte comparisons need. A file that can't be opened
// reads as an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// Python run started next sees all of it.
void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the script through the shell and returns the raw status, where 0 means success. Callers put
// their own single quotes around paths in the arguments. Only standard output is discarded, so
// Python's error text still reaches the test log.
int python(const std::string& arguments)
{
    const std::string command = "python3 '" + std::string(LUMARIX_EXPORT_TEST_DIR) +
        "/kelmarind.py' " + arguments + " > /dev/null";
    return std::system(command.c_str());
}

// A log and its description for the independent writer, built side by side.
struct Log {
    qz::vector records;
    std::ostringstream described;
    int wiring = 0;

    explicit Log(int w) : wiring(w) { described << "wiring " << w << '\n'; }

    // Adds a multi-channel record. The tag must belong to a kind derived from Medida, because the
    // cast isn't checked. Channel i gets base + 1.1i as average, base - 0.37i as minimum and base
    // + 2.05i as maximum, so beyond channel 0 a mixed-up column or channel shows in the output.
    void medida(std::uint8_t tag, double t, int n, float base, std::uint32_t lastStatus = 0)
    {
        auto* m = static_cast<Medida*>(MakeRecord(tag).release());
        m->time = t;
        // Sets the lowest n bits: n = 3 gives 7 and n = 8 gives 255, the most a uint8_t holds.
        m->channelMask = std::uint8_t((1u << n) - 1);
        m->channelCount = n;
        // Must come before the loop below, which writes into the arrays by index.
        m->sizeArrays(n);
        described << "med " << char(tag) << ' ' << text(t) << ' ' << n;
        for (int i = 0; i < n; ++i) {
            m->avgValues[std::size_t(i)] = base + 1.1f * float(i);
            m->minValues[std::size_t(i)] = base - 0.37f * float(i);
            m->maxValues[std::size_t(i)] = base + 2.05f * float(i);
            // Only the last channel carries the status under test. The others get 6, which has
            // both the 4 and the 2 bit set, so a writer that looked at the wrong channel would
            // report flagged and unstable in rows that expect 00.
            m->statusFlags[std::size_t(i)] = i == n - 1 ? lastStatus : 6;
        }
        // The text is grouped by array, not by channel: all averages, then all minima, then all
        // maxima, with the status words last.
        for (const auto* set : { &m->avgValues, &m->minValues, &m->maxValues })
            for (int i = 0; i < n; ++i)
                described << ' ' << text((*set)[std::size_t(i)]);
        for (int i = 0; i < n; ++i)
            described << ' ' << m->statusFlags[std::size_t(i)];
        described << '\n';
        records.Add(RecordPtr(m));
    }
    // Also used for Frecuencia, whose record is filled through the same UnbalanceVn fields. The
    // arguments run min, avg, max, whereas the trend file puts the frequency average last.
    void single(std::uint8_t tag, double t, float min, float avg, float max)
    {
        auto* u = static_cast<UnbalanceVn*>(MakeRecord(tag).release());
        u->time = t;
        u->minValue = min;
        u->avgValue = avg;
        u->maxValue = max;
        described << "uv " << char(tag) << ' ' << text(t) << ' ' << text(min) << ' ' << text(avg)
                  << ' ' << text(max) << '\n';
        records.Add(RecordPtr(u));
    }
    // Fills three channels with the same number of entries, and repeats that number before each
    // channel's values in the text. Entry k of channel c is base + 0.013k + c, so base 0.5,
    // channel 1, entry 2 gives 1.526. Indices start at 0: a count of 10 leaves entry 10 and above
    // absent.
    void harmonics(double t, std::uint32_t orders, float base)
    {
        auto* h = static_cast<VHarm*>(MakeRecord(VHarm::KindTag).release());
        h->time = t;
        described << "harm " << text(t);
        for (std::size_t c = 0; c < 3; ++c) {
            h->orders[c].resize(orders);
            described << ' ' << orders;
            for (std::uint32_t k = 0; k < orders; ++k) {
                h->orders[c][k].average.magnitude = base + 0.013f * float(k) + float(c);
                described << ' ' << text(h->orders[c][k].average.magnitude);
            }
        }
        described << '\n';
        records.Add(RecordPtr(h));
    }
    void flicker(double t, int n, float base)
    {
        auto* p = static_cast<Plt*>(MakeRecord(Plt::KindTag).release());
        p->time = t;
        p->values.resize(std::uint32_t(n));
        described << "plt " << text(t) << ' ' << n;
        for (int i = 0; i < n; ++i) {
            p->values[std::size_t(i)] = base + 0.25f * float(i);
            described << ' ' << text(p->values[std::size_t(i)]);
        }
        described << '\n';
        records.Add(RecordPtr(p));
    }
    // The nine kinds at one time stamp.
    void interval(double t, float base, std::uint32_t status = 0, bool withRms = true)
    {
        if (withRms)
            medida(Medida::KindTag, t, wiring == 0 ? 8 : 7, 230.1f + base, status);
        if (withRms)
            medida(THD::KindTag, t, 3, 2.5f + base);
        harmonics(t, 51, 0.5f + base);
        medida(MedidaHalfCycle::KindTag, t, wiring == 0 ? 8 : 6, 229.9f - base);
        single(Frecuencia::KindTag, t, 49.95f, 50.0f + base / 100, 50.05f);
        single(UnbalanceVn::KindTag, t, 0.1f, 0.5f + base, 0.9f);
        flicker(t, 3, 0.3f + base);
        medida(Mains1V3s::KindTag, t, wiring == 0 ? 4 : 3, 1.25f + base);
        medida(Mains2V3s::KindTag, t, wiring == 0 ? 4 : 3, -1.25f - base);
    }

    // Exports the log into memory with a cancel flag that stays false. A status other than Done is
    // reported as a test failure, but the bytes are still returned and the calling test carries
    // on.
    std::string trend(double end, ExportProgress* progress = nullptr)
    {
        std::atomic<bool> cancel { false };
        MemorySink sink;
        const ExportResult result =
            WriteKelmarindTrend(records, wiring, end, cancel, sink, progress);
        EXPECT_EQ(result.status, ExportResult::Done) << result.message;
        return sink.bytes;
    }
};

// The lines a terminator ends (the text after the last one is no line).
std::vector<std::string> lines(const std::string& bytes, const std::string& end)
{
    std::vector<std::string> out = split(bytes, end);
    // Drops the piece behind the final terminator. A last row written without its terminator is
    // dropped too and shows up as a wrong row count.
    out.pop_back();
    return out;
}

// Splits at commas without regard to quotes. An empty line gives no cells.
std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        out.push_back(cell);
    // getline yields nothing for an empty field at the very end, so "a,b," would count as two
    // cells. Adding the empty one gives three, which the column count checks rely on.
    if (!line.empty() && line.back() == ',')
        out.emplace_back();
    return out;
}

// Gives each test its own new folder and removes it with its contents in the destructor, which
// also runs when an ASSERT ends the test early.
struct KelmarindFiles : ::testing::Test {
    std::filesystem::path dir;
    KelmarindFiles()
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kelmarindXXXXXX";
        dir = mkdtemp(pattern);
    }
    ~KelmarindFiles() override { std::filesystem::remove_all(dir); }
};

} // namespace

// A name containing "trend" in upper, lower or mixed case is kept for the trend file, and the word
// becomes "event" for the other. A name without it gets _trend and _event added, plus .csv in the
// case shown.
TEST(KelmarindNames, DerivedFromTheFileName)
{
    const struct {
        const char* chosen;
        const char* trend;
        const char* events;
    } cases[] = {
        { "/x/site", "/x/site_trend.csv", "/x/site_event.csv" },
        { "/x/Trend-May.csv", "/x/Trend-May.csv", "/x/event-May.csv" },
        { "/x/TREND.csv", "/x/TREND.csv", "/x/event.csv" },
        { "/x/a_trend.csv", "/x/a_trend.csv", "/x/a_event.csv" },
        // The folder is no part of the name.
        { "/trend/site", "/trend/site_trend.csv", "/trend/site_event.csv" },
    };
    for (const auto& c : cases) {
        const KelmarindNames names = KelmarindFileNames(c.chosen);
        EXPECT_EQ(names.trend, c.trend) << c.chosen;
        EXPECT_EQ(names.events, c.events) << c.chosen;
        // Equal names would make one output overwrite the other.
        EXPECT_NE(names.trend, names.events);
    }
}

TEST(KelmarindTrend, BytesMatchTheIndependentWriter)
{
    for (int wiring : { 0, 4 }) {
        SCOPED_TRACE(wiring);
        Log log(wiring);
        const double t0 = kKelmarindDay + 600 * kKelmarindMinute; // 10:00
        // This record at 09:55 doesn't move the start of the rows: the first is still 10:00, and
        // the record lies in its interval from 09:50 to 10:00.
        log.medida(Medida::KindTag, t0 - 5 * kKelmarindMinute, wiring == 0 ? 8 : 7, 228.0f);
        log.interval(t0, 0.0f);
        log.interval(t0 + 4 * kKelmarindMinute, 1.0f, 4); // inside the second row's interval
        // Records on a boundary lie in two rows' intervals. Without RMS and THD records at
        // 10:10 the row of 10:20 has a gap in both.
        log.interval(t0 + 10 * kKelmarindMinute, 2.0f, 0, false);
        // The last row's RMS record has fewer channels and is unstable.
        log.medida(Medida::KindTag, t0 + 25 * kKelmarindMinute, wiring == 0 ? 6 : 4, 231.5f, 2);
        log.harmonics(t0 + 25 * kKelmarindMinute, 10, 0.75f); // orders 10 to 25 missing
        log.interval(t0 + 29 * kKelmarindMinute + 55.0 / 86400, 3.0f, 0, false);
        // The same expression as the time of the last records, so both are the identical double
        // and those records sit exactly on the end.
        const double end = t0 + 29 * kKelmarindMinute + 55.0 / 86400;
        log.described << "end " << text(end) << '\n';

        const std::string ours = log.trend(end);
        char pattern[] = "/tmp/kelmarindXXXXXX";
        const std::filesystem::path dir = mkdtemp(pattern);
        writeFile(dir / "log.txt", log.described.str());
        writeFile(dir / "ours.csv", ours);
        // Stops here when the script fails, since there would be no valid file to compare with.
        ASSERT_EQ(python("trend '" + (dir / "log.txt").string() + "' '" +
                      (dir / "theirs.csv").string() + "'"),
            0);
        EXPECT_EQ(ours, readFile(dir / "theirs.csv"));
        // A spreadsheet reader sees the header's width on every line.
        EXPECT_EQ(python("width '" + (dir / "ours.csv").string() + "' , 1"), 0);
        std::filesystem::remove_all(dir);

        const auto rows = lines(ours, "\r\n");
        // Two header lines, then the rows for 10:00, 10:10, 10:20 and 10:29:55.
        ASSERT_EQ(rows.size(), 2u + 4u);
        for (const std::string& row : rows)
            EXPECT_EQ(cells(row).size(), std::size_t(KelmarindColumnCount(wiring)));
        EXPECT_EQ(KelmarindColumnCount(wiring), wiring == 0 ? 125 : 115);
        EXPECT_EQ(rows[0].substr(0, 14), "TIME,UNSTABLE,");
        // The second header line starts with the time one interval before the first row: 10:00
        // less ten minutes.
        EXPECT_EQ(cells(rows[1])[0], "2025.12.09 09:50:00");
        EXPECT_EQ(cells(rows[5])[0], "2025.12.09 10:29:55");
        // The last channel's status word: 4 flags, 2 marks unstable.
        EXPECT_EQ(cells(rows[2])[1] + cells(rows[2])[2], "00");
        // The record with status 4 at 10:04 falls between 10:00 and 10:10, so it marks the 10:10
        // row. In the same way status 2 at 10:25 marks the last row.
        EXPECT_EQ(cells(rows[3])[1] + cells(rows[3])[2], "01");
        EXPECT_EQ(cells(rows[4])[1] + cells(rows[4])[2], "00");
        EXPECT_EQ(cells(rows[5])[1] + cells(rows[5])[2], "10");
    }
}

// Rows step by ten minutes from 10:00. An end at 10:25 adds no row of its own, while an end at
// 10:29:55, five seconds short of the next step, gets one stamped with the end itself.
TEST(KelmarindTrend, RowTimesAndNumbers)
{
    const struct {
        double endMinutes;
        std::vector<std::string> times;
    } cases[] = {
        { 25, { "10:00:00", "10:10:00", "10:20:00" } },
        { 29 + 55.0 / 60, { "10:00:00", "10:10:00", "10:20:00", "10:29:55" } },
        { 30, { "10:00:00", "10:10:00", "10:20:00", "10:30:00" } },
    };
    for (const auto& c : cases) {
        Log log(0);
        const double t0 = kKelmarindDay + 600 * kKelmarindMinute;
        log.single(UnbalanceVn::KindTag, t0, 0, 0.5f, 0);
        // Minimum, average and maximum are far apart and out of their natural order, so swapped
        // columns can't pass unnoticed.
        log.single(Frecuencia::KindTag, t0, -1.25f, 50, 230.1f);
        ExportProgress progress;
        const std::string bytes = log.trend(t0 + c.endMinutes * kKelmarindMinute, &progress);
        const auto rows = lines(bytes, "\r\n");
        ASSERT_EQ(rows.size(), 2 + c.times.size()) << c.endMinutes;
        // The progress counts the rows, the one snapped on the end too.
        EXPECT_EQ(progress.total.load(), c.times.size()) << c.endMinutes;
        EXPECT_EQ(progress.done.load(), c.times.size()) << c.endMinutes;
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(cells(rows[2 + i])[0], "2025.12.09 " + c.times[i]);
        // Frequency min, max, avg, then unbalance; no Medida: both status cells 0.
        const auto first = cells(rows[2]);
        EXPECT_EQ(first[1] + first[2], "00");
        // A missing RMS value is an empty cell, not a zero.
        EXPECT_EQ(first[3], "");
        // Numbers carry four decimals, and a value below one loses its leading zero: 0.5 becomes
        // .5000. The offset 110 holds for the wiring 0 layout.
        EXPECT_EQ(std::vector<std::string>(first.begin() + 110, first.begin() + 114),
            (std::vector<std::string> { "-1.2500", "230.1000", "50.0000", ".5000" }));
    }
}

// RMS data alone yields no rows. The export still counts as Done, and the message is what tells
// the user why the file is empty.
TEST(KelmarindTrend, NoUnbalanceRecordGivesTheHeaderAndAMessage)
{
    Log log(4);
    log.medida(Medida::KindTag, kKelmarindDay, 7, 230);
    std::atomic<bool> cancel { false };
    MemorySink sink;
    const ExportResult result = WriteKelmarindTrend(log.records, 4, kKelmarindDay, cancel, sink);
    EXPECT_EQ(result.status, ExportResult::Done);
    EXPECT_NE(result.message.find("header only"), std::string::npos);
    const auto rows = lines(sink.bytes, "\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(cells(rows[1]).size(), 115u);
    // With no first row there is no time to derive for the second header line, so its first cell
    // stays empty.
    EXPECT_EQ(cells(rows[1])[0], "");
}

// Input lines end in \r and output lines in \n. The first line gives only its time, so ",x,y" is
// dropped. In an event line the unit is cut from the value: 210.2V becomes 210.2 and V. A dip's
// 1.5 goes to the sixth cell, while UP or DOWN goes to the fifth.
TEST(KelmarindEvents, BytesMatchTheIndependentWriter)
{
    const std::string stamp = "20120304050607";
    const struct {
        const char* name;
        std::string input;
        std::string expected; // after the header; empty: compared with the writer only
    } cases[] = {
        { "dip", stamp + ",x,y\r20120304050700,L1,DIP,1.5,210.2V\r",
            "2012.03.04 05:06:07\n2012.03.04 05:07:00,L1,DIP,,,1.5,210.2,V\n" },
        { "up", stamp + "\r" + stamp + ",L2,SWELL,UP,5.0%\r",
            "2012.03.04 05:06:07\n2012.03.04 05:06:07,L2,SWELL,,UP,,5.0,%\n" },
        { "unknown time and empty value", stamp + "\r------------.--,L3,DIP,DOWN,\r",
            "2012.03.04 05:06:07\n----.--.-- --:--:--,L3,DIP,,DOWN,,\n" },
        { "harmonics and flicker",
            stamp + "\r" + stamp + ",L1,HARMONICS,H5,4.5%\r" + stamp + ",L1,PLT,1.2\r", "" },
        { "short lines",
            stamp + "\r2012\r" + stamp + ",L1\r" + stamp + ",L1,PLT\r" + stamp +
                ",L1,HARMONICS,,3V\r201203",
            "" },
        { "CRLF", stamp + "\r\n" + stamp + ",L1,DIP,1.5,210.2V\r\n", "" },
        { "time line only", stamp + "\r", "2012.03.04 05:06:07\n" },
    };
    char pattern[] = "/tmp/kelmarindXXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    std::string arguments = "events";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto in = dir / ("events" + std::to_string(i) + ".dat");
        writeFile(in, cases[i].input);
        arguments += " '" + in.string() + "' '" + in.string() + ".csv'";
    }
    // One Python run converts all the cases, taking the paths as pairs of input and output.
    ASSERT_EQ(python(arguments), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string ours = ConvertEvents(c.input);
        EXPECT_EQ(ours, readFile(dir / ("events" + std::to_string(i) + ".dat.csv"))) << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(ours, std::string(KelmarindEventsHeader) + c.expected) << c.name;
        }
    }
    // Event rows under the eight header cells.
    writeFile(dir / "events.csv", ConvertEvents(cases[0].input + cases[1].input.substr(15)));
    // The joined input has a single time line: substr(15) skips the 14-digit stamp and the \r that
    // open the second case.
    EXPECT_EQ(python("width '" + (dir / "events.csv").string() + "' , 3"), 0);
    std::filesystem::remove_all(dir);
    // A stamp that is too short keeps its separators and leaves the missing digits out.
    EXPECT_EQ(FormatEventTime("2012"), "2012.. ::");
}

TEST_F(KelmarindFiles, EventListOnlyForTheDownloadedLog)
{
    Log log(0);
    log.interval(kKelmarindDay, 0);
    writeFile(dir / "events.dat", "20120304050607\r20120304050700,L1,DIP,1.5,210.2V\r");
    KelmarindJob job;
    job.names = KelmarindFileNames((dir / "site").string());
    // The job holds a pointer to the records, so the log has to outlive the export calls.
    job.records = &log.records;
    job.endTime = kKelmarindDay;
    std::atomic<bool> cancel { false };

    // events.dat already lies in the folder, but the job doesn't name it, so the events file must
    // hold the header alone.
    ExportResult result = ExportKelmarind(job, cancel);
    EXPECT_EQ(result.status, ExportResult::Done);
    EXPECT_NE(result.message.find("header only"), std::string::npos);
    EXPECT_EQ(readFile(dir / "site_event.csv"), KelmarindEventsHeader);
    // Two header lines and one row, as the log starts and ends at the same time.
    EXPECT_EQ(lines(readFile(dir / "site_trend.csv"), "\r\n").size(), 3u);

    job.eventListPath = (dir / "events.dat").string();
    result = ExportKelmarind(job, cancel);
    EXPECT_TRUE(result.message.empty()) << result.message;
    // The header, the time line and one event.
    EXPECT_EQ(lines(readFile(dir / "site_event.csv"), "\n").size(), 3u);

    job.eventListPath = (dir / "missing.dat").string();
    result = ExportKelmarind(job, cancel);
    EXPECT_NE(result.message.find("no analyser event list"), std::string::npos);
    // The events from the run before must be gone, or they would pass for events of this log.
    EXPECT_EQ(readFile(dir / "site_event.csv"), KelmarindEventsHeader);
}

TEST_F(KelmarindFiles, FailuresAndCancelLeaveNoHalfFiles)
{
    Log log(0);
    log.interval(kKelmarindDay, 0);
    KelmarindJob job;
    job.records = &log.records;
    job.endTime = kKelmarindDay;
    std::atomic<bool> cancel { true };
    job.names = KelmarindFileNames((dir / "site").string());
    // The flag is set before the export starts, and neither file may appear.
    EXPECT_EQ(ExportKelmarind(job, cancel).status, ExportResult::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dir / "site_trend.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "site_event.csv"));

    // The events file's folder is missing: the trend stands and the user is told.
    cancel = false;
    // Nothing creates the folder "none", so opening a file in it fails.
    job.names.events = (dir / "none" / "site_event.csv").string();
    const ExportResult result = ExportKelmarind(job, cancel);
    EXPECT_EQ(result.status, ExportResult::Done);
    EXPECT_NE(result.message.find("events file was not"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "site_trend.csv"));

    job.names.trend = (dir / "none" / "site_trend.csv").string();
    EXPECT_EQ(ExportKelmarind(job, cancel).status, ExportResult::Failed);
    // The one entry left is site_trend.csv from the run before. A temporary or partial file from
    // the failed run would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}
