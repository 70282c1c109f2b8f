// One name per channel: made logs of every instrument, star and delta, opened as a user opens
// them; on every page the channel bar has no two boxes alike, and each channel reads the same
// on the boxes, the chart titles, the legends, the spreadsheet's columns and printout heads,
// the statistics' phase choice and the EN50160 report's columns.
#include "ChannelNameWords.h"
#include "OpenLogMainWindowTest.h"

#include "charts/GraficosPanel.h"
#include "logview/PageTable.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/PageController.h"
#include "logwindow/pages/StatisticsPage.h"
#include "model/ChannelNames.h"
#include "model/Dip.h"
#include "model/MedidaRecords.h"
#include "model/PerfilRMS.h"
#include "model/Transitorio.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"
#include "print/core/En50160Report.h"
#include "sheet/SpreadsheetPage.h"
#include "stats/StatsPage.h"
#include "tests/support/MadeLogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using channelwords::namesIn;
using channelwords::nameOf;

// Where the names of the phase-to-neutral voltages of a delta log are kept apart.
constexpr int kPhaseToNeutral = 100;

// Pages whose chart k shows channel k, and whether their fourth channel is a system total.
struct ChannelPage {
    int page;
    bool totals;
};
constexpr ChannelPage kChannelPages[] = { { LogPage::VoltsAmps, false },
    { LogPage::EventProf, false }, { LogPage::Power, true }, { LogPage::Energy, true },
    { LogPage::Flicker, false }, { LogPage::MainsSign, false }, { LogPage::PowerHarm, true },
    { LogPage::NuevosArmonicos, false } };

class ChannelNamingTest : public OpenLogMainWindowTest {
protected:
    // The captions of the boxes the channel bar shows, by box (Canal1-8, Canal12-31).
    std::map<int, QString> shownBoxes() const
    {
        std::map<int, QString> shown;
        const std::vector<QCheckBox*> boxes = window.ChannelBoxes();
        for (int b = 0; b < int(boxes.size()); ++b)
            for (QAction* item : window.ChannelsToolbar->actions())
                if (window.ChannelsToolbar->widgetForAction(item) == boxes[std::size_t(b)] &&
                    item->isVisible())
                    shown[b] = boxes[std::size_t(b)]->text();
        return shown;
    }

    // What a page shows: the series with points of each visible chart, by the chart's title.
    static QStringList shownOn(TVen& log, int page)
    {
        QStringList shown;
        const auto add = [&shown](int c, platform::Chart* chart) {
            for (int s = 0; s < chart->seriesCount(); ++s)
                if (chart->series(s).count() > 0)
                    shown << QString::number(c) + QLatin1Char(' ') + chart->leftAxis().title() +
                            QLatin1Char(':') + chart->series(s).title();
        };
        if (Pages[page].panel >= 0) {
            const charts::GraficosPanel& panel = log.panelOf(page);
            for (int c = 0; c < charts::kChartsPerPanel; ++c)
                if (panel.Graficos[c] && panel.Visible[c])
                    add(c, panel.Graficos[c].data());
        }
        if (page == LogPage::DipsSwells)
            add(0, log.DipsSwells->GrDipsSwells);
        return shown;
    }

    // Every enabled box of the page's bar changes what the page shows when it is ticked.
    void checkBoxesAct(TVen& log, int page, const std::string& at)
    {
        if (!window.ChannelsToolbar->isVisibleTo(&window))
            return;
        const std::vector<QCheckBox*> boxes = window.ChannelBoxes();
        for (const auto& [b, caption] : shownBoxes()) {
            QCheckBox* box = boxes[std::size_t(b)];
            if (!box->isEnabled() || box->isChecked())
                continue;
            const QStringList before = shownOn(log, page);
            box->click();
            QCoreApplication::processEvents();
            const QStringList after = shownOn(log, page);
            EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                [&before](const QString& s) { return !before.contains(s); }))
                << before.join(QStringLiteral(", ")).toStdString() << "\n"
                << after.join(QStringLiteral(", ")).toStdString() << "\n"
                << at << ": ticking " << caption.toStdString() << " shows nothing new";
        }
    }

    // Checks the log's pages; `where` names the log in failures.
    void checkLog(TVen& log, const std::string& where)
    {
        const bool lineVoltages = log.count(CountRMSVoltPhPh) > 0 || log.count(CountMedidaV) > 0;
        channelwords::NameBook names;
        const auto take = [&names](int channel, const QString& name, const std::string& at) {
            names.take(channel, name, at);
        };

        for (int page = 0; page < LogPage::Count; ++page) {
            if (!log.HojaPestanyas->isTabVisible(page))
                continue;
            log.HojaPestanyas->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const std::string at = where + ", " + log.HojaPestanyas->tabText(page).toStdString();
            const std::map<int, QString> boxes = shownBoxes();

            std::set<QString> captions;
            std::set<QString> boxNames;
            for (const auto& [box, caption] : boxes) {
                EXPECT_TRUE(captions.insert(caption).second)
                    << at << ": two boxes read " << caption.toStdString();
                boxNames.insert(nameOf(caption));
            }

            // Every name a chart or a legend of the page shows is a box's.
            const auto checkChart = [&](platform::Chart* chart) {
                if (!chart)
                    return;
                QStringList texts { chart->leftAxis().title(), chart->rightAxis().title() };
                for (int s = 0; s < chart->seriesCount(); ++s)
                    texts << chart->series(s).title();
                for (const QString& text : texts)
                    for (const QString& name : namesIn(text, log.Config.NomFa))
                        EXPECT_TRUE(boxNames.count(name))
                            << at << ": '" << text.toStdString() << "' names no box";
            };
            if (Pages[page].panel >= 0)
                for (const auto& chart : log.panelOf(page).Graficos)
                    checkChart(chart.data());
            if (page == LogPage::DipsSwells)
                checkChart(log.DipsSwells->GrDipsSwells);

            const auto channelPage = std::find_if(std::begin(kChannelPages),
                std::end(kChannelPages), [page](const ChannelPage& p) { return p.page == page; });
            if (channelPage == std::end(kChannelPages))
                continue;
            // Chart k names channel k as one of the boxes standing for it does.
            const charts::GraficosPanel& panel = log.panelOf(page);
            const bool split = boxes.count(charts::Canal12) &&
                (!boxes.count(charts::Canal1) ||
                    nameOf(boxes.at(charts::Canal12)) != nameOf(boxes.at(charts::Canal1)));
            for (int c = 0; c < charts::kChartsPerPanel; ++c) {
                platform::Chart* chart = panel.Graficos[c].data();
                if (c == 3 && channelPage->totals)
                    continue;
                if (chart && panel.Visible[c]) {
                    const std::set<QString> title =
                        namesIn(chart->leftAxis().title(), log.Config.NomFa);
                    EXPECT_LE(title.size(), 1u)
                        << at << ": " << chart->leftAxis().title().toStdString();
                    for (const QString& name : title) {
                        std::set<QString> standing;
                        for (int box : { c, c < 3 ? charts::Canal12 + c : c })
                            if (boxes.count(box))
                                standing.insert(nameOf(boxes.at(box)));
                        EXPECT_TRUE(standing.count(name))
                            << at << ": chart " << c << " reads " << name.toStdString();
                        // A delta log's phase-to-neutral RMS voltages beside its line voltages
                        // are a quantity of their own, on boxes of their own.
                        const bool phaseToNeutral = split && c < 3 && lineVoltages &&
                            NamesVoltagesPhaseToPhase(log.Config) && boxes.count(c) &&
                            nameOf(boxes.at(c)) == name;
                        take(phaseToNeutral ? kPhaseToNeutral + c : c, name, at);
                    }
                }
                if (!split && boxes.count(c))
                    take(c, nameOf(boxes.at(c)), at);
            }
        }

        // The spreadsheet's channel groups, whose captions head its columns on paper too.
        const sheet::SpreadsheetPage& sheet = *log.Spreadsheet;
        const QCheckBox* groups[] = { sheet.CheckPhase1, sheet.CheckPhase2, sheet.CheckPhase3 };
        for (int g = 0; g < 3; ++g) {
            if (!groups[g]->isEnabled())
                continue;
            const QStringList parts = groups[g]->text().split(QStringLiteral(" / "));
            take(g, nameOf(parts.value(0)), where + ", spreadsheet");
            if (parts.size() > 1)
                take(4 + g, nameOf(parts.value(1)), where + ", spreadsheet");
        }
        // The EN50160 report's columns.
        const en50160::ReportHeader report = en50160::HeaderOf(log.Records, log.Config);
        for (int p = 0; p < 3; ++p)
            take(p, QString::fromStdString(report.phases[std::size_t(p)]),
                where + ", EN50160 report");

        // The statistics' phases of every parameter: names of the log's channels; those of the
        // RMS voltages and currents, the channel's own.
        const std::set<QString> all = names.all();
        log.HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        stats::StatsPage& statistics = *log.Statistics;
        const auto& statisticsPage =
            static_cast<const pages::StatisticsPage&>(log.PageControl->page(LogPage::Statistics));
        for (int i = 1; i < statistics.CBParam->count(); ++i) {
            statistics.CBParam->setCurrentIndex(i);
            statistics.CBParamSelect(true);
            const std::string at =
                where + ", statistics of " + statistics.CBParam->itemText(i).toStdString();
            const std::uint8_t kind = statisticsPage.kind();
            for (int p = 1; p < statistics.CBPhase->count(); ++p) {
                statistics.CBPhase->setCurrentIndex(p);
                const int slot = statistics.IndiceFaseEstadisticas();
                const bool phaseToNeutral = kind == RMSVoltPhN::KindTag && slot < 3 &&
                    lineVoltages && NamesVoltagesPhaseToPhase(log.Config);
                for (const QString& name :
                    namesIn(statistics.CBPhase->itemText(p), log.Config.NomFa)) {
                    EXPECT_TRUE(all.count(name)) << at << ": " << name.toStdString();
                    if (kind == RMSVoltPhN::KindTag || kind == RMSCurrent::KindTag)
                        take(phaseToNeutral ? kPhaseToNeutral + slot : slot, name, at);
                }
            }
        }

        names.expectOneNameEach(where);
    }
};

TEST_F(ChannelNamingTest, EveryPageNamesEachChannelOnceAndAlike)
{
    // Every kind a wzd file holds but the analysers' phase-to-neutral and phase-to-phase RMS
    // voltages: the voltages of each log are of one kind, as a logger's are.
    std::vector<std::uint8_t> kinds;
    for (std::uint8_t kind : wzdgen::RecordKindsOfWzd())
        if (kind != RMSVoltPhN::KindTag && kind != RMSVoltPhPh::KindTag)
            kinds.push_back(kind);
    for (const madelogs::InstrumentWiring& iw : madelogs::AllInstrumentWirings())
        for (const bool otherNames : { false, true }) {
            wzdgen::LogSpec spec;
            spec.instrument = iw.instrument;
            spec.wiring = iw.wiring;
            spec.kinds = kinds;
            spec.count = 2;
            // A log with all its settings given names its phases A, B, C.
            spec.everySetting = otherNames;
            const std::string name = madelogs::NameOf(iw) + (otherNames ? " A/B/C" : "");
            const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "made");
            TVen* log = logs.opening().OpenChosenFile(QString::fromStdString(path.string()));
            ASSERT_NE(log, nullptr) << name;
            checkLog(*log, name);
            closeLogs();
        }
}

// An analyser's delta logs with phase-to-neutral RMS voltages: beside line voltages they are a
// quantity of their own, on boxes of their own; alone they are the log's voltages, named as
// every other page names them, and no phase-to-phase box stands there showing nothing.
TEST_F(ChannelNamingTest, AnalyserDeltaLogsNameTheirRmsVoltagesOnce)
{
    for (const unsigned wiring : { 1u, 7u })
        for (const bool lineVoltages : { true, false })
            for (const bool otherNames : { false, true }) {
                wzdgen::LogSpec spec;
                spec.instrument = '5';
                spec.wiring = wiring;
                spec.everySetting = otherNames; // A, B, C
                // Alone: the voltages and currents with the events that name channels.
                spec.kinds = lineVoltages
                    ? wzdgen::RecordKindsOfWzd()
                    : std::vector<std::uint8_t> { RMSVoltPhN::KindTag, RMSCurrent::KindTag,
                          Dip::KindTag, Swell::KindTag, PerfilRMS::KindTag, Transitorio::KindTag };
                spec.count = 2;
                const std::string name = madelogs::NameOf({ '5', wiring }) +
                    (lineVoltages ? " with line voltages" : " phase to neutral only") +
                    (otherNames ? " A/B/C" : "");
                const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "made");
                TVen* log = logs.opening().OpenChosenFile(QString::fromStdString(path.string()));
                ASSERT_NE(log, nullptr) << name;
                checkLog(*log, name);
                log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
                QCoreApplication::processEvents();
                checkBoxesAct(*log, LogPage::VoltsAmps, name);
                closeLogs();
            }
}

} // namespace
