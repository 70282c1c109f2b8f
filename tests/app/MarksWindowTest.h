#pragma once
// A main window in English or German (the test's parameter, true for German) with its chart
// commands, and the max/min marks its log windows' pages show.
#include "LanguageFirst.h"
#include "OpenLogMainWindowTest.h"

#include "app/ChartCommands.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <gtest/gtest.h>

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

    ChartCommands commands { window, logs };
};
