#include "charts/MaxMinMarks.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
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
    EXPECT_EQ(arrows, (std::vector<int> { -5, 3, 3, -5 }));
}

double distance(const QRectF& box, QPointF p)
{
    const double dx = std::max({ box.left() - p.x(), 0.0, p.x() - box.right() });
    const double dy = std::max({ box.top() - p.y(), 0.0, p.y() - box.bottom() });
    return std::hypot(dx, dy);
}

// A chart as low as one of eight at the default window, with a plot about 32 pixels high:
// every mark shows its value next to its own point, on the screen and on paper, also where its
// box fits neither above nor below the point and where an event's triangle stands by it.
TEST(MaxMinMarks, EveryMarkShowsItsValueNextToItsPointOnALowChart)
{
    struct Case {
        const char* what;
        std::vector<double> max;
        std::vector<double> min;
        bool triangles = false;
    };
    const Case cases[] = {
        { "extremes at the axis ends", { 60, 70, 100 }, { 0, 30, 40 } },
        { "extremes mid-axis", { 40, 55, 50 }, { 45, 48, 47 } },
        { "a dip and a swell at the extremes' times", { 60, 70, 80 }, { 40, 50, 60 }, true },
    };
    for (const Case& c : cases)
        for (const auto use :
            { platform::Chart::PictureUse::Copy, platform::Chart::PictureUse::Paper }) {
            const std::string what =
                std::string(c.what) + (use == platform::Chart::PictureUse::Paper ? ", paper" : "");
            platform::Chart chart;
            chart.resize(880, 73);
            chart.leftAxis().setMinMax(0, 100);
            addLine(chart, "L1 Max", c.max, Qt::red);
            addLine(chart, "L1 Min", c.min, QColor(0, 128, 0));
            std::vector<QPointF> others;
            if (c.triangles)
                for (const auto& [pointer, y] :
                    { std::pair { platform::PointerStyle::Triangle, 94.0 },
                        std::pair { platform::PointerStyle::DownTriangle, 6.0 } }) {
                    platform::ChartSeries& event = chart.addSeries(platform::SeriesKind::Points);
                    event.setTitle(pointer == platform::PointerStyle::Triangle
                            ? QStringLiteral("Swell")
                            : QStringLiteral("Dip"));
                    event.setPointer(pointer);
                    for (const double x : { 100.0, 102.0 })
                        event.addPoint(x, y);
                }
            charts::markChart(chart, MarkRule::MaxElseMin, {}, false, '.');
            QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            chart.render(painter, chart.rect(), use);
            const auto pixel = [&chart](double x, double y) {
                return QPointF(chart.bottomAxis().pixelOf(x), chart.leftAxis().pixelOf(y));
            };
            if (c.triangles)
                for (const double x : { 100.0, 102.0 })
                    for (const double y : { 94.0, 6.0 })
                        others.push_back(pixel(x, y));
            std::vector<std::pair<QPointF, std::optional<QRectF>>> marks;
            for (int s = 0; s < chart.seriesCount(); ++s) {
                const platform::ChartSeries& mark = chart.series(s);
                if (mark.title() == platform::kTitleSuperior ||
                    mark.title() == platform::kTitleInferior)
                    marks.emplace_back(pixel(mark.x(0), mark.y(0)), mark.markBox(0));
            }
            ASSERT_EQ(marks.size(), 2u) << what;
            for (std::size_t m = 0; m < marks.size(); ++m) {
                const auto& [point, box] = marks[m];
                ASSERT_TRUE(box.has_value()) << what << ", mark " << m;
                EXPECT_TRUE(QRectF(chart.plotRect()).contains(*box)) << what << ", mark " << m;
                const double own = distance(*box, point);
                EXPECT_LE(own, 8) << what << ", mark " << m;
                std::vector<QPointF> rivals = others;
                rivals.push_back(marks[1 - m].first);
                for (const QPointF& rival : rivals)
                    EXPECT_GT(distance(*box, rival), own) << what << ", mark " << m;
            }
        }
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
