// One name per channel on delta analyser logs, read against the values under it: every delta
// wiring at 50 and 60 Hz, in both namings, holding its line voltages alone or with
// phase-to-neutral RMS voltages beside them, made record by record as the analyser's records
// come (each with the channels its constructor gives it) and opened from a wzdx file as a user
// opens it. Each quantity has magnitudes of its own (phase to neutral about 120 V, between lines
// about 210 V, the neutral to ground 3 V, currents about 20 A), so a name read over a value that
// is not its channel's shows: on every page's channel boxes, chart titles and legends, the
// statistics' phases, the spreadsheet's column heads and the export's heads.
#include "ChannelValueViews.h"
#include "MadeEventLog.h"

#include "charts/GraficosPanel.h"
#include "logfile/WzdxFile.h"
#include "logview/PageTable.h"
#include "model/ChannelMask.h"
#include "model/Dip.h"
#include "model/MedidaRecords.h"
#include "model/PerfilRMS.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"
#include "print/core/En50160Report.h"
#include "stats/StatsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kStart = 45000.5;

// ---- The channels and their values ----

// Channels 0-2 of a quantity are the phases (or the pairs of lines), 3 the neutral.
float phaseToNeutral(int c)
{
    return c < 3 ? 120.0f + float(c) : 3.0f;
}
float betweenLines(int c)
{
    return c < 3 ? 210.0f + float(c) : 3.0f;
}
float current(int c)
{
    return 20.0f + float(c - 4);
}

// What a name stands for: the value every record of its channel holds.
std::optional<float> valueOfName(const QString& name)
{
    static const std::map<QString, float> values = [] {
        std::map<QString, float> v;
        const char* phases[2][3] = { { "L1N", "L2N", "L3N" }, { "AN", "BN", "CN" } };
        const char* lines[2][3] = { { "L12", "L23", "L31" }, { "AB", "BC", "CA" } };
        const char* currents[2][4] = { { "L1", "L2", "L3", "N" }, { "A", "B", "C", "N" } };
        for (int naming = 0; naming < 2; ++naming) {
            for (int c = 0; c < 3; ++c) {
                v[phases[naming][c]] = phaseToNeutral(c);
                v[lines[naming][c]] = betweenLines(c);
            }
            for (int c = 4; c < 8; ++c)
                v[currents[naming][c - 4]] = current(c);
        }
        v["NG"] = v["LNG"] = 3.0f;
        return v;
    }();
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional<float>(found->second);
}

struct DeltaLog {
    unsigned wiring;
    float frequency;
    bool phaseToNeutral; // RMS phase-to-neutral records beside the line voltages
    char naming;

    std::string name() const
    {
        return "wiring " + std::to_string(wiring) + ", " + std::to_string(int(frequency)) +
            " Hz, " + (naming == 'E' ? "L1/L2/L3" : "A/B/C") +
            (phaseToNeutral ? ", phase to neutral beside line voltages" : ", line voltages");
    }
};

// Every set of the record's channels holds the value of its channel.
void fill(Medida& r, double time, float (*voltage)(int))
{
    r.time = time;
    int slot = 0;
    for (int c = 0; c < 8; ++c)
        if (TestChannelBit(unsigned(c), r.channelMask)) {
            const float v = c < 4 ? voltage(c) : current(c);
            r.minValues[std::size_t(slot)] = r.avgValues[std::size_t(slot)] =
                r.maxValues[std::size_t(slot)] = v;
            ++slot;
        }
}

// Six seconds of 200 ms and RMS records, a dip of phase 1 with its profile and a transient of
// every channel, on the log's voltages, which a delta log takes between its lines.
void MakeDeltaLog(LogDocument& log, const DeltaLog& d)
{
    constexpr Instrument kAnalyser = Instrument::AnalyserQ56;
    log.Config.instrumentType = kAnalyser;
    log.Config.Topol = std::int32_t(d.wiring);
    log.Config.NomFa = d.naming;
    log.Config.FNom = d.frequency;
    log.Config.VNom = 120;
    RecordArena& arena = log.Records.Arena();
    std::uint8_t voltages = 0;
    for (int n = 0; n < 6; ++n) {
        const double time = kStart + n * kSecond;
        auto period = arena.New<Medida>(kAnalyser, d.wiring, true, true);
        fill(*period, time, betweenLines);
        voltages = period->channelMask & 0x0F;
        log.Records.Add(std::move(period));
        auto lines = arena.New<RMSVoltPhPh>(kAnalyser, d.wiring);
        fill(*lines, time, betweenLines);
        log.Records.Add(std::move(lines));
        if (d.phaseToNeutral) {
            auto phases = arena.New<RMSVoltPhN>(kAnalyser, d.wiring);
            fill(*phases, time, phaseToNeutral);
            log.Records.Add(std::move(phases));
        }
        auto currents = arena.New<RMSCurrent>(kAnalyser, d.wiring);
        fill(*currents, time, phaseToNeutral);
        log.Records.Add(std::move(currents));
    }
    const double eventTime = kStart + 2.5 * kSecond;
    auto dip = arena.New<Dip>();
    dip->time = eventTime;
    dip->duration = 0.1 * kSecond;
    dip->channel = 0;
    dip->extremeValue = 150;
    log.Records.Add(std::move(dip));
    auto profile = arena.New<PerfilRMS>();
    profile->time = eventTime;
    profile->profileMask = voltages & 0x07;
    profile->hasValues = profile->hasAverages = profile->hasMinima = 1;
    for (int c = 0; c < 3; ++c)
        if (TestChannelBit(unsigned(c), profile->profileMask))
            for (auto* values : { &profile->maxima, &profile->averages, &profile->minima })
                (*values)[std::size_t(c)].assign(4, betweenLines(c));
    log.Records.Add(std::move(profile));
    madelogs::AddTransient(
        log.Records, eventTime + 0.5 * kSecond, log.Records.Get(0)->channelMask);
}

class DeltaAnalyserNamesTest : public ChannelValueViewsTest {
protected:
    std::optional<std::set<float>> valuesOfName(const QString& name) const override
    {
        const std::optional<float> own = valueOfName(name);
        return own ? std::optional<std::set<float>>({ *own }) : std::nullopt;
    }

    // Each page: its boxes, the names its charts and legends give, and on the pages of
    // magnitudes (Voltage and Current, Event Profiles) the values each chart draws under its
    // title's name.
    void checkPages(TVen& log, const std::string& where)
    {
        for (int page = 0; page < LogPage::Count; ++page) {
            if (!log.HojaPestanyas->isTabVisible(page) || Pages[page].panel < 0)
                continue;
            log.HojaPestanyas->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const std::string at = where + ", " + log.HojaPestanyas->tabText(page).toStdString();
            const std::set<QString> boxes = shownBoxNames(at);
            const bool magnitudes = page == LogPage::VoltsAmps || page == LogPage::EventProf;
            const charts::GraficosPanel& panel = log.panelOf(page);
            for (int c = 0; c < charts::kChartsPerPanel; ++c) {
                platform::Chart* chart = panel.Graficos[c].data();
                if (!chart || !panel.Visible[c])
                    continue;
                const std::string atChart = at + ", chart " + std::to_string(c);
                const std::set<QString> title = names(chart->leftAxis().title(), atChart);
                EXPECT_LE(title.size(), 1u) << atChart;
                for (const QString& name : title)
                    EXPECT_TRUE(boxes.count(name))
                        << atChart << ": '" << name.toStdString() << "' names no box";
                for (int s = 0; s < chart->seriesCount(); ++s) {
                    const platform::ChartSeries& series = chart->series(s);
                    for (const QString& name : names(series.title(), atChart + " legend"))
                        EXPECT_TRUE(boxes.count(name))
                            << atChart << ": legend '" << name.toStdString() << "' names no box";
                    if (!magnitudes || title.empty() ||
                        series.role().values == platform::SeriesValues::Other)
                        continue;
                    for (std::size_t i = 0; i < series.count(); ++i)
                        expectValueOf(*title.begin(), float(series.y(i)),
                            atChart + " " + series.title().toStdString());
                }
            }
        }
    }

    // The EN50160 report's columns, which evaluate the 200 ms voltages: between the lines.
    void checkReport(TVen& log, const std::string& where)
    {
        const en50160::ReportHeader report = en50160::HeaderOf(log.Records, log.Config);
        for (int c = 0; c < 3; ++c)
            for (const QString& name : names(
                     QString::fromStdString(report.phases[std::size_t(c)]), where + ", report"))
                expectValueOf(name, betweenLines(c), where + ", EN50160 report");
    }
};

TEST_F(DeltaAnalyserNamesTest, EveryViewNamesAChannelOverItsOwnValues)
{
    window.resize(1024, 700);
    window.show();
    for (const unsigned wiring : { 1u, 4u, 5u, 6u, 7u, 8u })
        for (const float frequency : { 50.0f, 60.0f })
            for (const bool phaseToNeutral : { false, true })
                for (const char naming : { 'E', 'U' }) {
                    const DeltaLog d { wiring, frequency, phaseToNeutral, naming };
                    naming_ = naming;
                    LogDocument document;
                    MakeDeltaLog(document, d);
                    const QString path = TempPath() + QStringLiteral("/delta.wzdx");
                    ASSERT_TRUE(SaveWzdx(document, path.toStdString())) << d.name();
                    TVen* log = logs.opening().OpenChosenFile(path);
                    ASSERT_NE(log, nullptr) << d.name();
                    QCoreApplication::processEvents();
                    checkPages(*log, d.name());
                    checkStatistics(*log, d.name());
                    checkSpreadsheet(*log, d.name());
                    checkExport(*log, d.name());
                    checkReport(*log, d.name());
                    closeLogs();
                }
}

} // namespace
