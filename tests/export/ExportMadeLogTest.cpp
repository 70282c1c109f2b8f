// Exports of made logs of every instrument and wiring, every parameter ticked: each row has
// the header's cell count, in trend and events-only exports; one file is read back by
// Python's csv module as a spreadsheet program would read it.
#include "TestPaths.h"
#include "export/core/ExportParameter.h"
#include "export/core/ExportSurvey.h"
#include "export/core/ExportText.h"
#include "logfile/WzdReader.h"
#include "logview/RecordSurvey.h"
#include "model/Records.h"
#include "tests/support/MadeLogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace exportcore;

namespace {

class MadeLogSink : public ByteSink {
public:
    void write(const char* data, std::size_t n) override { bytes.append(data, n); }
    std::string bytes;
};

std::size_t cellsOf(std::string_view line, std::string_view separator)
{
    std::size_t n = 0;
    for (std::size_t at = 0; (at = line.find(separator, at)) != std::string_view::npos;
         at += separator.size())
        ++n;
    return n;
}

struct MadeLog {
    LogDocument log;
    ExportLogView view;
    explicit MadeLog(const madelogs::InstrumentWiring& iw, const std::filesystem::path& dir)
    {
        wzdgen::LogSpec spec;
        spec.instrument = iw.instrument;
        spec.wiring = iw.wiring;
        spec.count = 3;
        spec.kinds = wzdgen::RecordKindsOfWzd();
        // A log with waveform or inrush records exports those as a table instead.
        std::erase_if(spec.kinds, [](std::uint8_t kind) {
            return kind == Waveform::KindTag || kind == InrushCurrent::KindTag;
        });
        spec.identification = iw.instrument != '5';
        madelogs::ReadLog(spec, dir, log);
        view = LogViewOf(log.Records, log.Config);
        view.windowStart = -1e9;
        view.windowEnd = 1e9;
        for (auto& page : view.charts)
            page.fill(true);
        view.eventChannels.fill(true);
    }
};

class ExportMadeLogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
            ("lumarix_export_made_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

} // namespace

TEST_F(ExportMadeLogs, EveryRowHasTheHeaderCellCount)
{
    for (const auto& iw : madelogs::AllInstrumentWirings()) {
        SCOPED_TRACE(madelogs::NameOf(iw));
        MadeLog made(iw, dir);
        for (bool events : { false, true }) {
            ExportOptions options;
            options.params.set();
            options.status = true;
            options.onlyEvents = events;
            MadeLogSink sink;
            std::atomic<bool> cancel { false };
            ASSERT_TRUE(WriteTextExport(options, made.view, {}, cancel, sink));
            std::string_view text = sink.bytes;
            std::vector<std::string_view> lines;
            for (std::size_t at; (at = text.find("\r\n")) != std::string_view::npos;
                 text.remove_prefix(at + 2))
                lines.push_back(text.substr(0, at));
            if (!text.empty())
                lines.push_back(text);
            ASSERT_GE(lines.size(), events ? 1u : 2u);
            const std::size_t header = cellsOf(lines[0], "\t");
            for (std::size_t i = 1; i < lines.size(); ++i)
                ASSERT_EQ(cellsOf(lines[i], "\t"), header) << "line " << i << ": " << lines[i];
        }
    }
}

TEST_F(ExportMadeLogs, ASpreadsheetReadsTheCommaFile)
{
    MadeLog made({ 'F', 0 }, dir);
    ExportOptions options;
    for (Param p : { CBVoltage, CBCurrent, CBActPower, CBFrequency, CBTHDV, CBPst })
        options.params.set(p);
    options.separator = ",";
    options.grouping = "\"";
    options.decimalSeparator = ',';
    options.path = (dir / "export.csv").string();
    std::atomic<bool> cancel { false };
    ASSERT_TRUE(ExportText(options, made.view, {}, cancel));
    const std::string script = std::string(LUMARIX_EXPORT_TEST_DIR) + "/readback.py";
    const std::string command = "python3 '" + script + "' '" + options.path + "' , '\"' , > '" +
        (dir / "out").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// An analyser log carries its currents only in RMS current records: the dialog must offer
// the Current box, and the ticked box must bring the currents into the file.
TEST_F(ExportMadeLogs, AnAnalysersCurrentsAreOfferedAndExported)
{
    for (char instrument : { '4', '5' }) {
        SCOPED_TRACE(instrument);
        wzdgen::LogSpec spec;
        spec.instrument = instrument;
        spec.count = 3;
        spec.kinds = { RMSVoltPhN::KindTag, RMSCurrent::KindTag };
        spec.identification = instrument != '5';
        LogDocument log;
        madelogs::ReadLog(spec, dir, log);

        LogOffers offers = SurveyRecords(log.Records, false).offers;
        offers.instrument = instrument;
        const std::vector<Param> offered = OfferedParameters(offers, false);
        ASSERT_EQ(offered, (std::vector<Param> { CBVoltagePhN, CBCurrent }));

        ExportLogView view = LogViewOf(log.Records, log.Config);
        view.windowStart = -1e9;
        view.windowEnd = 1e9;
        for (auto& page : view.charts)
            page.fill(true);
        ExportOptions options;
        options.params.set(CBCurrent);
        MadeLogSink sink;
        std::atomic<bool> cancel { false };
        ASSERT_TRUE(WriteTextExport(options, view, {}, cancel, sink));
        const std::string& text = sink.bytes;
        const std::size_t firstRow = text.find("\r\n");
        ASSERT_NE(firstRow, std::string::npos);
        EXPECT_NE(text.substr(0, firstRow).find("Current"), std::string::npos) << text;
        // A data row holds digits past its date and time cells.
        const std::string row = text.substr(firstRow + 2, text.find("\r\n", firstRow + 2));
        std::size_t cells = 0, digitsAfterTime = 0;
        for (char c : row) {
            cells += c == '\t';
            digitsAfterTime += cells >= 2 && c >= '0' && c <= '9';
        }
        EXPECT_GT(digitsAfterTime, 0u) << row;
    }
}

// A recorder log of an older layout holds its THD after the harmonics it came from, an edited
// one of the current layout before them: as the log window prepares either, the THD V box is
// offered, and the ticked box brings the THD values of the voltage channels into the file.
TEST_F(ExportMadeLogs, ARecordersThdIsOfferedAndExported)
{
    for (const char* file : { "recorder_thd.wzd", "recorder_thd_first.wzd" }) {
        SCOPED_TRACE(file);
        LogDocument log;
        const char* data = std::getenv("LUMARIX_TEST_DATA");
        ASSERT_TRUE(
            logfile::LoadWzdFile(std::filesystem::path(data ? data : "") / "wzd" / file, log));
        ASSERT_GT(log.Records.CountOfKind(THD::KindTag), 0);
        const RecordSurvey prepared = ::SurveyRecords(log.Config, log.Records, log.Screens.size());
        ExportLogView view = LogViewOf(log.Records, log.Config);
        const LogOffers offers = OffersInView(SurveyRecords(log.Records, false).offers, view);
        const std::vector<Param> offered = OfferedParameters(offers, false);
        ASSERT_NE(std::find(offered.begin(), offered.end(), CBTHDV), offered.end());

        view.windowStart = -1e9;
        view.windowEnd = 1e9;
        for (std::size_t page = 0; page < view.charts.size(); ++page)
            for (std::size_t c = 0; c < 8; ++c)
                view.charts[page][c] = prepared.panels[11].created[c] != 0;
        ExportOptions options;
        options.params.set(CBTHDV);
        MadeLogSink sink;
        std::atomic<bool> cancel { false };
        ASSERT_TRUE(WriteTextExport(options, view, {}, cancel, sink));
        const std::string header = sink.bytes.substr(0, sink.bytes.find("\r\n"));
        EXPECT_NE(header.find("THD V"), std::string::npos) << sink.bytes;
    }
}
