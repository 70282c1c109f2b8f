// One name per channel on logs the instruments' own decoding made: logger memory images of every
// wiring (trend and event recordings of one wiring in one log, with a transient), analyser log
// stores written by the analyser library's frame builder, and analyser logs whose 200 ms
// phase-to-neutral voltages stand beside their line voltages. Each opens as a user opens it;
// every view names a channel one way, and every channel box of the Voltage and Current page
// adds its own chart and takes away only its own.
#include "ChannelNameWords.h"
#include "OfferedExport.h"
#include "OpenLogMainWindowTest.h"

#include "charts/BuilderContext.h"
#include "charts/GraficosPanel.h"
#include "decoders/Decode6280Memory.h"
#include "export/core/ExportColumns.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "logview/PageTable.h"
#include "model/ChannelNames.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"
#include "sheet/SpreadsheetPage.h"
#include "stats/StatsPage.h"
#include "tests/decoders/LogStoreImage.h"
#include "MadeEventLog.h"
#include "tests/instruments/LoggerImageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace {

using namespace loggertest;

// ---- Logs ----

constexpr double kSecond = 1.0 / 86400.0;

// A logger recording of `mode` in `wiring`, decoded as a download decodes it: six trend records
// a second apart, or a dip of phase 1 and a swell of phase 2 with their profiles.
void DecodeLogger(LogDocument& log, int mode, int wiring, bool otherNaming)
{
    LoggerImageBuilder b;
    b.settings.applicationMode = static_cast<std::int16_t>(mode);
    b.settings.wiring = static_cast<std::int16_t>(wiring);
    b.settings.phaseNaming = otherNaming ? 1 : 0;
    if (mode <= 2) {
        for (int n = 0; n < 6; ++n)
            b.records.push_back(ThreePhaseTrendRecord(Time(9, 3, 4, 12, 0, n)));
    } else {
        const struct {
            int second, transition, phase;
            std::uint32_t piece;
        } transitions[] = { { 0, 0, 1, 0 }, { 2, 3, 1, 2 }, { 3, 1, 2, 3 }, { 5, 3, 2, 5 } };
        // A single-phase recording has no second phase.
        const int phases = 6 - mode;
        for (const auto& t : transitions)
            if (t.phase <= phases)
                b.records.push_back(EventRecord(
                    mode, Time(9, 3, 4, 12, 0, t.second), t.transition, t.phase, t.piece));
        for (int i = 0; i < 40; ++i)
            b.curvePieces.push_back(CurvePiece(mode, 2000, 2400));
    }
    log.Config.instrumentType = Instrument::Logger6280;
    const auto decoded = decoders::Decode6280Memory(
        log.Config, log.Records, b.Build(), log.Screens, { "6280", "S1", "1.0" });
    ASSERT_EQ(decoded.error, "");
}

// The trend recording of a logger mode with the event recording of the same wiring, and a
// transient on the trend's channels, in one log.
void LoggerLog(LogDocument& log, int mode, int wiring, bool otherNaming)
{
    DecodeLogger(log, mode, wiring, otherNaming);
    LogDocument events;
    DecodeLogger(events, mode + 3, wiring, otherNaming);
    for (std::uint32_t i = 0; i < events.Records.Count(); ++i)
        log.Records.Add(CopyRecord(*events.Records.Get(i)));
    madelogs::AddTransient(log.Records, log.Records.Get(0)->time + 0.5 * kSecond,
        log.Records.Get(0)->channelMask);
}

// An analyser log store of the raw wiring code: RMS voltages of phases 1-3 and their currents,
// a dip and a swell, written item by item with the analyser library's frame builder.
std::vector<std::uint8_t> LogStore(int rawWiring)
{
    using logstore_image::Store;
    std::vector<std::tuple<std::uint16_t, unsigned, float, float>> scales;
    for (unsigned p = 0; p < 3; ++p) {
        scales.emplace_back(266, p, 0.1f, 0.0f);
        scales.emplace_back(273, 4 + p, 0.01f, 0.0f);
    }
    Store store;
    store.Header(rawWiring, scales);
    for (int n = 0; n < 6; ++n) {
        std::vector<std::tuple<std::uint16_t, unsigned, std::uint16_t,
            std::array<std::uint16_t, 3>>>
            items;
        for (unsigned p = 0; p < 3; ++p) {
            items.push_back({ 266, p, 0, { 2180, 2200, 2190 } });
            items.push_back({ 273, 4 + p, 0, { 1000, 3000, 2000 } });
        }
        store.Trend(std::uint64_t(1000 * (n + 1)), items);
    }
    store.Event(261, 0, 2500, 150.0f, 300);
    store.Event(262, 1, 3500, 250.0f, 300);
    return store.bytes();
}

// An analyser log of wiring 1 whose 200 ms records hold phase-to-neutral voltages of about
// 126 V and, with `lineVoltages`, the 219 V between the lines, each record with the channels its
// constructor gives it.
void AnalyserRmsLog(LogDocument& log, Instrument instrument, unsigned wiring, bool lineVoltages)
{
    log.Config.instrumentType = instrument;
    log.Config.Topol = std::int32_t(wiring);
    log.Config.NomFa = 'U';
    log.Config.VNom = 127;
    const auto fill = [](Medida& r, double time, float value) {
        r.time = time;
        for (int s = 0; s < r.channelCount; ++s)
            r.minValues[s] = r.avgValues[s] = r.maxValues[s] = value;
    };
    for (int n = 0; n < 6; ++n) {
        const double time = 45000.5 + n * kSecond;
        auto phase = log.Records.Arena().New<RMSVoltPhN>(Instrument::AnalyserQ56, wiring);
        fill(*phase, time, 126.0f);
        log.Records.Add(std::move(phase));
        if (lineVoltages) {
            auto line = log.Records.Arena().New<RMSVoltPhPh>(Instrument::AnalyserQ56, wiring);
            fill(*line, time, 219.0f);
            log.Records.Add(std::move(line));
        }
        auto current = log.Records.Arena().New<RMSCurrent>(Instrument::AnalyserQ56, wiring);
        fill(*current, time, 20.0f);
        log.Records.Add(std::move(current));
    }
}

// ---- Names ----

using channelwords::namesIn;
using channelwords::nameOf;

// What a name stands for: channel 0-7 of the log as its pages show it, or the phase-to-neutral
// (kPhase + c) or line voltage (kLine + c) of phase c where a log holds both.
constexpr int kPhase = 100;
constexpr int kLine = 200;

class DecodedLogNamingTest : public OpenLogMainWindowTest {
protected:
    struct Shown {
        int chart;
        QString title;
        QStringList series;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    // The visible charts of the Voltage and Current page with their series that hold points.
    static std::vector<Shown> shownOn(TVen& log)
    {
        std::vector<Shown> shown;
        const charts::GraficosPanel& panel = log.panelOf(LogPage::VoltsAmps);
        for (int c = 0; c < charts::kChartsPerPanel; ++c) {
            platform::Chart* chart = panel.Graficos[c].data();
            if (!chart || !panel.Visible[c])
                continue;
            Shown s { c, chart->leftAxis().title(), {} };
            for (int i = 0; i < chart->seriesCount(); ++i)
                if (chart->series(i).count() > 0)
                    s.series << chart->series(i).title();
            shown.push_back(s);
        }
        return shown;
    }

    // The boxes the channel bar shows, by box (Canal1-8, Canal12-31).
    std::map<int, QCheckBox*> shownBoxes() const
    {
        std::map<int, QCheckBox*> shown;
        const std::vector<QCheckBox*> boxes = window.ChannelBoxes();
        for (int b = 0; b < int(boxes.size()); ++b)
            for (QAction* item : window.ChannelsToolbar->actions())
                if (window.ChannelsToolbar->widgetForAction(item) == boxes[std::size_t(b)] &&
                    item->isVisible() && window.ChannelsToolbar->isVisibleTo(&window))
                    shown[b] = boxes[std::size_t(b)];
        return shown;
    }

    // Every view's names of the log's channels: the channel bar of each page, the charts of the
    // Voltage and Current and Event Profiles pages, the transient's legend, the statistics'
    // phases and the spreadsheet's column heads (its printout's too).
    void checkNames(TVen& log, const std::string& where)
    {
        const char naming = log.Config.NomFa;
        const bool delta = NamesVoltagesPhaseToPhase(log.Config);
        // Phase-to-neutral RMS voltages beside voltages taken between lines.
        const bool phaseAndLines = log.count(CountRMSVoltPhN) > 0 &&
            (log.count(CountRMSVoltPhPh) > 0 || (delta && log.count(CountMedidaV) > 0));
        // A delta log's channels are its line voltages, a wye log's its phase voltages; the
        // other kind is a quantity of its own. A box naming a delta log's phase voltages where
        // it holds none names its channel a second way.
        const auto phaseOf = [&](int c) { return phaseAndLines && delta ? kPhase + c : c; };
        const auto lineOf = [&](int c) { return delta ? c : kLine + c; };

        channelwords::NameBook names;
        const auto take = [&names](int key, const QString& name, const std::string& at) {
            names.take(key, name, at);
        };
        for (int page = 0; page < LogPage::Count; ++page) {
            if (!log.HojaPestanyas->isTabVisible(page))
                continue;
            log.HojaPestanyas->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const std::string at = where + ", " + log.HojaPestanyas->tabText(page).toStdString();
            // A box names its channel; on the Voltage and Current page the first three name
            // the phase-to-neutral voltages and those after the currents the line voltages.
            for (const auto& [b, box] : shownBoxes()) {
                const QString name = nameOf(box->text());
                if (page != LogPage::VoltsAmps)
                    take(b >= charts::Canal12 ? lineOf(b - charts::Canal12) : b, name, at);
                else if (b >= charts::Canal12)
                    take(lineOf(b - charts::Canal12), name, at);
                else if (b < 3)
                    take(phaseOf(b), name, at + " box");
                else
                    take(b, name, at);
            }
            if (page == LogPage::VoltsAmps)
                for (const Shown& s : shownOn(log)) {
                    const std::set<QString> title = namesIn(s.title, naming);
                    EXPECT_LE(title.size(), 1u) << at << ": " << s.title.toStdString();
                    const bool phaseVoltage = s.series.join(' ').contains(QStringLiteral("ph-n"));
                    const bool lineVoltage = s.series.join(' ').contains(QStringLiteral("ph-ph"));
                    for (const QString& name : title)
                        take(s.chart < 3 && phaseVoltage ? phaseOf(s.chart)
                                : s.chart < 3 && lineVoltage ? lineOf(s.chart)
                                                             : s.chart,
                            name, at + " chart");
                }
            if (page == LogPage::EventProf) {
                const charts::GraficosPanel& panel = log.panelOf(page);
                for (int c = 0; c < charts::kChartsPerPanel; ++c)
                    if (panel.Graficos[c] && panel.Visible[c])
                        for (const QString& name :
                            namesIn(panel.Graficos[c]->leftAxis().title(), naming))
                            take(c, name, at + " chart");
            }
            if (page == LogPage::Transients) {
                platform::Chart* chart = log.panelOf(page).Graficos[0].data();
                for (int s = 0; chart && s < chart->seriesCount(); ++s)
                    for (const QString& name : namesIn(chart->series(s).title(), naming)) {
                        const QString title = chart->series(s).title();
                        const bool current = title.endsWith(QStringLiteral("(A)"));
                        // The legend names channels in order; find which by the box names.
                        for (int c = current ? 4 : 0; c < (current ? 8 : 4); ++c)
                            if (names.has(c, name))
                                take(c, name, at + " legend");
                    }
            }
        }

        // The spreadsheet's phase columns: a log with both voltages of a phase in one column
        // names both there.
        const sheet::SpreadsheetPage& sheet = *log.Spreadsheet;
        const QCheckBox* groups[] = { sheet.CheckPhase1, sheet.CheckPhase2, sheet.CheckPhase3 };
        for (int g = 0; g < 3; ++g) {
            const QStringList parts = groups[g]->text().split(QStringLiteral(" / "));
            const std::set<QString> voltages = namesIn(parts.value(0), naming);
            const std::string at = where + ", spreadsheet";
            if (phaseAndLines) {
                EXPECT_EQ(voltages.size(), 2u) << at << ": " << groups[g]->text().toStdString();
                for (const QString& name : voltages) {
                    const bool phase = names.has(phaseOf(g), name);
                    take(phase ? phaseOf(g) : lineOf(g), name, at);
                }
            } else {
                for (const QString& name : voltages)
                    take(g, name, at);
            }
            for (const QString& name : namesIn(parts.value(1), naming))
                take(4 + g, name, at);
        }

        // The export's heads of the voltages and currents, a cell per series of each channel.
        {
            const OfferedExport offered = ExportOfEveryOffer(log);
            const exportcore::ExportOptions& options = offered.options;
            const exportcore::ColumnPlan plan =
                exportcore::PlanColumns(options, offered.view, exportcore::ExportTexts {});
            const std::string at = where + ", export";
            for (const exportcore::Column& column : plan.columns) {
                using namespace exportcore;
                if (column.param != CBVoltage && column.param != CBVoltagePhN &&
                    column.param != CBVoltagePhPh && column.param != CBCurrent)
                    continue;
                const QStringList cells = QString::fromStdString(column.header)
                                              .split(QString::fromStdString(options.separator),
                                                  Qt::SkipEmptyParts);
                const std::size_t perChannel = column.cells.size();
                for (std::size_t i = 0; i < column.channels.size(); ++i) {
                    const int c = column.channels[i];
                    const int key = c >= 3                    ? c
                        : column.param == CBVoltagePhN  ? phaseOf(c)
                        : column.param == CBVoltagePhPh ? lineOf(c)
                                                        : c;
                    for (std::size_t k = i * perChannel;
                         k < (i + 1) * perChannel && k < std::size_t(cells.size()); ++k)
                        for (const QString& name : namesIn(cells[int(k)], naming))
                            take(key, name, at + " " + cells[int(k)].toStdString());
                }
            }
        }

        // The statistics' phases: the phase-to-neutral and line voltages by their own names.
        log.HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        stats::StatsPage& statistics = *log.Statistics;
        for (int i = 1; i < statistics.CBParam->count(); ++i) {
            statistics.CBParam->setCurrentIndex(i);
            statistics.CBParamSelect(true);
            const QString param = statistics.CBParam->itemText(i);
            for (int p = 1; p < statistics.CBPhase->count(); ++p) {
                const int slot = p - 1;
                for (const QString& name : namesIn(statistics.CBPhase->itemText(p), naming)) {
                    const std::string at = where + ", statistics of " + param.toStdString();
                    if (param.contains(QStringLiteral("ph-n")) && slot < 3)
                        take(phaseOf(slot), name, at);
                    else if (param.contains(QStringLiteral("ph-ph")) && slot < 3)
                        take(lineOf(slot), name, at);
                }
            }
        }

        names.expectOneNameEach(where);
    }

    // On the Voltage and Current page, from the state the log opens in: ticking an enabled box
    // shows its chart, titled with the box's name, and no other chart comes; unticking it
    // takes that chart away and brings none.
    void checkBoxesAct(TVen& log, const std::string& where)
    {
        log.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        QCoreApplication::processEvents();
        const char naming = log.Config.NomFa;
        for (int round = 0; round < 2; ++round)
            for (const auto& [b, box] : shownBoxes()) {
                if (!box->isEnabled())
                    continue;
                const int chart = b >= charts::Canal12 ? b - charts::Canal12 : b;
                const std::string at = where + ": " + (box->isChecked() ? "unticking " : "ticking ") +
                    box->text().toStdString();
                const std::vector<Shown> before = shownOn(log);
                const bool ticking = !box->isChecked();
                box->click();
                QCoreApplication::processEvents();
                const std::vector<Shown> after = shownOn(log);
                EXPECT_EQ(box->isChecked(), ticking) << at;
                const auto find = [chart](const std::vector<Shown>& shown) {
                    return std::find_if(shown.begin(), shown.end(),
                        [chart](const Shown& s) { return s.chart == chart; });
                };
                for (const Shown& s : after) {
                    if (s.chart == chart)
                        continue;
                    EXPECT_NE(std::find(before.begin(), before.end(), s), before.end())
                        << at << " brings chart " << s.chart << " '" << s.title.toStdString()
                        << "'";
                }
                const auto mine = find(after);
                if (ticking) {
                    ASSERT_NE(mine, after.end()) << at << " shows no chart";
                    EXPECT_FALSE(mine->series.isEmpty()) << at << " draws nothing";
                    EXPECT_EQ(namesIn(mine->title, naming),
                        std::set<QString> { nameOf(box->text()) })
                        << at << " shows '" << mine->title.toStdString() << "'";
                    EXPECT_TRUE(find(before) == before.end() || !(*find(before) == *mine))
                        << at << " adds nothing";
                } else {
                    EXPECT_EQ(mine, after.end())
                        << at << " leaves chart '" << mine->title.toStdString() << "'";
                }
            }
    }

    void check(const std::string& name)
    {
        TVen* log = logs.ActiveLog();
        ASSERT_NE(log, nullptr) << name;
        checkNames(*log, name);
        checkBoxesAct(*log, name);
        closeLogs();
    }

    TVen* openFile(const QString& path)
    {
        window.resize(1024, 700);
        window.show();
        TVen* log = logs.opening().OpenChosenFile(path);
        QCoreApplication::processEvents();
        return log;
    }
};

// The logger's wirings with the trend mode of each: wye, two-element delta, three-element
// delta (mode 0), split phase (mode 1), single phase (mode 2).
TEST_F(DecodedLogNamingTest, LoggerLogsOfEveryWiringNameEachChannelOnce)
{
    const struct {
        int mode, wiring;
    } recordings[] = { { 0, 0 }, { 0, 1 }, { 0, 4 }, { 1, 3 }, { 2, 2 } };
    for (const auto& r : recordings)
        for (const bool otherNaming : { true, false }) {
            const std::string name = "logger mode " + std::to_string(r.mode) + " wiring " +
                std::to_string(r.wiring) + (otherNaming ? " A/B/C" : "");
            LogDocument document;
            LoggerLog(document, r.mode, r.wiring, otherNaming);
            ASSERT_NE(openDocument(document), nullptr) << name;
            check(name);
        }
}

// Log stores of a wye (raw code 4), a two-element delta (12) and a three-element delta (5).
TEST_F(DecodedLogNamingTest, AnalyserLogStoresNameEachChannelOnce)
{
    for (const int raw : { 4, 12, 5 }) {
        const std::vector<std::uint8_t> bytes = LogStore(raw);
        const QString path = TempPath() + QStringLiteral("/Data1.DAT");
        std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_NE(openFile(path), nullptr) << raw;
        check("log store of raw wiring " + std::to_string(raw));
    }
}

// Analyser logs of wiring 1 (and a wye) whose phase-to-neutral RMS voltages stand beside
// their line voltages or alone, in the files each analyser's logs come in.
TEST_F(DecodedLogNamingTest, AnalyserRmsVoltagesBesideLineVoltagesNameEachChannelOnce)
{
    for (const Instrument instrument : { Instrument::AnalyserLogStore, Instrument::AnalyserQ56 })
        for (const unsigned wiring : { 1u, 0u })
            for (const bool lineVoltages : { true, false }) {
                const std::string name = std::string(1, InstrumentCode(instrument)) +
                    " wiring " + std::to_string(wiring) +
                    (lineVoltages ? " with line voltages" : " phase to neutral only");
                LogDocument document;
                AnalyserRmsLog(document, instrument, wiring, lineVoltages);
                const bool q56 = instrument == Instrument::AnalyserQ56;
                const QString path = TempPath() + (q56 ? QStringLiteral("/q56.wzdx") : QStringLiteral("/q57.wzd"));
                ASSERT_TRUE(q56 ? bool(SaveWzdx(document, path.toStdString()))
                                : bool(logfile::SaveWzdFile(path.toStdString(), document)))
                    << name;
                ASSERT_NE(openFile(path), nullptr) << name;
                check(name);
            }
}

} // namespace
