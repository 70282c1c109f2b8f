#pragma once
// A main window in English or German (the test's parameter, true for German) with its chart
// commands, the max/min marks its log windows' pages show, and logs that fill the marked pages.
#include "LanguageFirst.h"
#include "OpenLogMainWindowTest.h"

#include "app/ChartCommands.h"
#include "logview/PageTable.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "tools/capturedemo/CaptureDemoLog.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

inline bool isMaxMinMark(const platform::ChartSeries& s)
{
    return s.title() == platform::kTitleSuperior || s.title() == platform::kTitleInferior;
}

class MarksWindowTest : public testing::WithParamInterface<bool>,
                        public LanguageFirst,
                        public OpenLogMainWindowTest {
protected:
    MarksWindowTest() : LanguageFirst(GetParam()) { }

    struct Mark {
        QString title;
        double x;
        double y;
        QString label;
        bool operator==(const Mark& other) const
        {
            return std::tie(title, x, y, label) ==
                std::tie(other.title, other.x, other.y, other.label);
        }
    };

    // The marks on the charts `page` shows, chart by chart.
    static std::vector<Mark> marksOn(TVen& log, int page)
    {
        std::vector<Mark> marks;
        if (Pages[std::size_t(page)].panel < 0)
            return marks;
        for (platform::Chart* chart : shownCharts(log, page))
            for (int s = 0; s < chart->seriesCount(); ++s)
                if (const platform::ChartSeries& series = chart->series(s); isMaxMinMark(series))
                    marks.push_back(
                        { series.title(), series.x(0), series.y(0), series.label(0) });
        return marks;
    }

    struct MarkedLog {
        const char* name;
        std::function<TVen*()> open;
        std::vector<int> pages;
    };

    // Logs that fill the thirteen marked pages between them.
    std::vector<MarkedLog> markedLogs()
    {
        using P = LogPage::Index;
        const auto document = [this](void (*make)(LogDocument&)) {
            return [this, make] {
                LogDocument log;
                make(log);
                return openDocument(log);
            };
        };
        return {
            { "logger demo", [this] { return openDemoLog(); },
                { P::VoltsAmps, P::EventProf, P::Transients, P::FreqUnbal, P::Power,
                    P::PowerUnbalance, P::Energy, P::EnergyLosses } },
            { "logger captures", document(&capturedemo::makeLoggerLog),
                { P::Flicker, P::MainsSign } },
            { "clamp meter waveform", document(&capturedemo::makeWaveformLog), { P::Waveform } },
            { "clamp meter inrush", document(&capturedemo::makeInrushLog), { P::Inrush } },
            { "analyser harmonics", [this] { return openAnalyserLog({ 77, 92 }, 6); },
                { P::NuevosArmonicos } },
        };
    }

    // Each log of `made` opened in turn with the marks on, on each of its pages.
    void forEachMarkedPage(const std::vector<MarkedLog>& made,
        const std::function<void(TVen&, int, const std::string&)>& visit)
    {
        for (const MarkedLog& one : made) {
            TVen* log = one.open();
            ASSERT_NE(log, nullptr) << one.name;
            if (!window.ViewMaxMinValues->isChecked())
                window.ViewMaxMinValues->trigger();
            for (const int page : one.pages) {
                const std::string where =
                    std::string(one.name) + " " + Pages[std::size_t(page)].sheetName;
                ASSERT_TRUE(log->HojaPestanyas->isTabVisible(page)) << where;
                log->HojaPestanyas->setCurrentIndex(page);
                // The page's charts are drawn at the turns after the switch.
                for (int turn = 0; turn < 3; ++turn)
                    QCoreApplication::processEvents();
                visit(*log, page, where);
            }
            closeLogs();
            QCoreApplication::processEvents();
        }
    }

    ChartCommands commands { window, logs };
};
