#include "charts/MaxMinMarks.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using charts::MarkRule;

platform::ChartSeries& addLine(
    platform::Chart& chart, const QString& title, std::vector<double> y, QColor color = Qt::blue)
{
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
    std::vector<double> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 100.0 + double(i);
    s.setData(std::move(x), std::move(y));
    s.setTitle(title);
    s.setColor(color);
    return s;
}

struct Mark {
    QString title;
    double x, y;
    QString label;
    QColor color;
    int pointerSize;
};

std::vector<Mark> marksOf(const platform::Chart& chart)
{
    std::vector<Mark> out;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const platform::ChartSeries& s = chart.series(i);
        if (s.title() == platform::kTitleSuperior || s.title() == platform::kTitleInferior)
            out.push_back({ s.title(), s.x(0), s.y(0), s.label(0), s.color(), s.pointerSize() });
    }
    return out;
}

struct TitleCase {
    MarkRule rule;
    const char* title;
    bool superior;
    bool inferior;
};

TEST(MaxMinMarks, TitleRulesOfThePages)
{
    const charts::MarkTexts texts;
    const TitleCase cases[] = {
        { MarkRule::MaxElseMin, "L1 Max", true, false },
        { MarkRule::MaxElseMin, "L1 Min", false, true },
        { MarkRule::MaxElseMin, "Max Min", true, false }, // both texts: Superior only
        { MarkRule::MaxElseMin, "L1 Avg", false, false },
        { MarkRule::BothOnEnergy, "Active Energy", true, true },
        { MarkRule::BothOnEnergy, "Max", false, false },
        { MarkRule::Flicker, "Pst", true, true },
        { MarkRule::Flicker, "Pst L1 Max", true, false },
        { MarkRule::Flicker, "Pst L1 Min", false, true },
        { MarkRule::Flicker, "pst", false, false },
        { MarkRule::BothOnLosses, "Neutral losses", true, true },
        { MarkRule::BothOnChannel, "Channel 2", true, true },
    };
    for (const TitleCase& c : cases) {
        const charts::MarkRequest r = charts::marksForTitle(c.rule, c.title, texts);
        EXPECT_EQ(r.superior, c.superior) << c.title;
        EXPECT_EQ(r.inferior, c.inferior) << c.title;
    }
    EXPECT_EQ(charts::markRuleOfPage(12), MarkRule::Flicker);
    EXPECT_FALSE(charts::markRuleOfPage(15)); // Power Harmonics has none
    EXPECT_FALSE(charts::markRuleOfPage(20));
}

TEST(MaxMinMarks, TextHasAtMostThreeDecimalsInTheDesktopsSeparator)
{
    EXPECT_EQ(charts::markText("Max", float(230.45678), '.'), "Max 230.457");
    EXPECT_EQ(charts::markText("Max", 12, '.'), "Max 12");
    EXPECT_EQ(charts::markText("Min", 0.5, ','), "Min 0,5");
}

TEST(MaxMinMarks, EarliestExtremeAndNoMarkWithoutAFiniteValue)
{
    platform::Chart chart;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    addLine(chart, "V Max", { 1, 7, 3, 7, nan });
    addLine(chart, "V Min", { nan, nan });
    // Values beyond the old start values are found: the search starts from infinity.
    addLine(chart, "A Max", { -200000, -150000 });
    charts::markChart(chart, MarkRule::MaxElseMin, {}, false, '.');
    const std::vector<Mark> marks = marksOf(chart);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].x, 101); // the first of the two sevens
    EXPECT_EQ(marks[0].label, "Max 7");
    EXPECT_EQ(marks[1].label, "Max -150000");
}

TEST(MaxMinMarks, EnergyGivesBothMarksAndHiddenSeriesNone)
{
    platform::Chart chart;
    addLine(chart, "Active Energy", { 5, 2, 9 });
    addLine(chart, "Reactive Energy", { 1, 2, 3 }).setActive(false);
    charts::markChart(chart, MarkRule::BothOnEnergy, {}, false, '.');
    const std::vector<Mark> marks = marksOf(chart);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].label, "Max 9");
    EXPECT_EQ(marks[1].label, "Min 2");
    for (const Mark& mark : marks)
        EXPECT_EQ(mark.pointerSize, 3) << mark.title.toStdString(); // 7 pixels across
}

TEST(MaxMinMarks, HarmonicsMarksAreRedAndGreen)
{
    platform::Chart chart;
    addLine(chart, "H3 Max", { 1, 2 }, Qt::blue);
    addLine(chart, "H3 Min", { 1, 2 }, Qt::blue);
    charts::markChart(chart, MarkRule::MaxElseMin, {}, true, '.');
    const std::vector<Mark> marks = marksOf(chart);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].color, QColor(255, 0, 0));
    EXPECT_EQ(marks[1].color, QColor(0, 128, 0));
    charts::markChart(chart, MarkRule::MaxElseMin, {}, false, '.');
    EXPECT_EQ(marksOf(chart)[0].color, QColor(Qt::blue));
}

TEST(MaxMinMarks, BoxesFlipNearTheAxisEnds)
{
    platform::Chart chart;
    chart.leftAxis().setMinMax(0, 100);
    addLine(chart, "A Max", { 10, 95 });
    addLine(chart, "B Max", { 10, 50 });
    addLine(chart, "A Min", { 5, 50 });
    addLine(chart, "B Min", { 30, 50 });
    charts::markChart(chart, MarkRule::MaxElseMin, {}, false, '.');
    std::vector<int> arrows;
    for (int i = 4; i < chart.seriesCount(); ++i)
        arrows.push_back(chart.series(i).marksArrowLength());
    EXPECT_EQ(arrows, (std::vector<int> { -18, 3, 3, -18 }));
}

TEST(MaxMinMarks, OnOffCyclesLeaveOneSetOrNone)
{
    platform::Chart chart;
    addLine(chart, "V Max", { 1, 2 });
    addLine(chart, "V Min", { 1, 2 });
    addLine(chart, "Superior sample", { 1 }); // only exact titles are marks
    for (int cycle = 0; cycle < 5; ++cycle) {
        charts::markChart(chart, MarkRule::MaxElseMin, {}, false, '.');
        EXPECT_EQ(marksOf(chart).size(), 2u);
    }
    charts::removeMaxMinMarks(chart);
    EXPECT_TRUE(marksOf(chart).empty());
    EXPECT_EQ(chart.seriesCount(), 3);
}

} // namespace
