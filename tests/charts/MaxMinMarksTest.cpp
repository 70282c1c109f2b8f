/*
 * Checks the marks that label the highest and lowest values of chart series. A page has a rule,
 * and the rule together with a series' role decides whether the series gets an upper mark, a lower
 * mark, both or none. markChart adds the marks to the chart as further series with reserved
 * titles, and the tests find them again by those titles. The later tests look at where the value
 * boxes are placed, also on a very low rendered chart, and at marking the same chart repeatedly.
 */
#include "charts/MaxMinMarks.h"
#include "platform/chart/Chart.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/Transitorio.h"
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
using V = platform::SeriesValues;

// x starts at 100 and grows by 1 per value, so the x of a mark tells which sample it took: 101 is
// the second. The role carries no record kind; a test that needs one sets the role again.
platform::ChartSeries& addLine(platform::Chart& chart, platform::SeriesValues values,
    std::vector<double> y, QColor color = Qt::blue)
{
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
    // The size is taken from y here, before y is moved into the series.
    std::vector<double> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 100.0 + double(i);
    s.setData(std::move(x), std::move(y));
    s.setTitle(QStringLiteral("L1"));
    s.setRole({ values });
    s.setColor(color);
    return s;
}

// Holds copies of a mark's data, so it stays usable after the chart has dropped or replaced its
// mark series.
struct Mark {
    QString title;
    double x, y;
    QString label;
    QColor color;
    int pointerSize;
};

// Marks come back in series order, which follows the order of the lines they belong to. A line
// with both marks gives the upper one first.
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

// One combination of rule and role with the marks expected for it. A kind of -1 goes with series
// that show no record values.
struct RoleCase {
    MarkRule rule;
    platform::SeriesValues values;
    int kind;
    bool superior;
    bool inferior;
};

// What a series shows chooses its marks, whatever its title reads in the user's language.
TEST(MaxMinMarks, RulesOfThePagesReadWhatASeriesShows)
{
    using V = platform::SeriesValues;
    const int activeEnergy = EActiva::KindTag;
    // MaxElseMin gives a maximum series the upper mark, a minimum series the lower one and an
    // average none. BothOnEnergy looks at the record kind as well: EActiva, EReactiva and
    // EAparente get both marks, EForward and EReverse neither. Flicker treats Pst samples with
    // both marks and kind 151 like MaxElseMin.
    const RoleCase cases[] = {
        { MarkRule::MaxElseMin, V::Maximum, 77, true, false },
        { MarkRule::MaxElseMin, V::Minimum, 77, false, true },
        { MarkRule::MaxElseMin, V::Average, 77, false, false },
        { MarkRule::MaxElseMin, V::Other, -1, false, false },
        { MarkRule::BothOnSamples, V::Samples, Transitorio::KindTag, true, true },
        { MarkRule::BothOnSamples, V::Other, -1, false, false },
        { MarkRule::BothOnEnergy, V::Maximum, activeEnergy, true, true },
        { MarkRule::BothOnEnergy, V::Average, EReactiva::KindTag, true, true },
        { MarkRule::BothOnEnergy, V::Average, EAparente::KindTag, true, true },
        { MarkRule::BothOnEnergy, V::Maximum, EForward::KindTag, false, false },
        { MarkRule::BothOnEnergy, V::Maximum, EReverse::KindTag, false, false },
        { MarkRule::BothOnEnergy, V::Other, activeEnergy, false, false },
        { MarkRule::BothOnValues, V::Average, 22, true, true },
        { MarkRule::BothOnValues, V::Other, -1, false, false },
        { MarkRule::Flicker, V::Samples, Pst::KindTag, true, true },
        { MarkRule::Flicker, V::Maximum, 151, true, false },
        { MarkRule::Flicker, V::Minimum, 151, false, true },
        { MarkRule::Flicker, V::Average, 151, false, false },
    };
    for (const RoleCase& c : cases) {
        const charts::MarkRequest r = charts::marksForRole(c.rule, { c.values, c.kind });
        EXPECT_EQ(r.superior, c.superior) << int(c.rule) << ' ' << int(c.values) << ' ' << c.kind;
        EXPECT_EQ(r.inferior, c.inferior) << int(c.rule) << ' ' << int(c.values) << ' ' << c.kind;
    }
}

// Each page's rule follows its row, wherever a page added before it moves it in tab order.
TEST(MaxMinMarks, EachMarkedPageHasItsOwnRule)
{
    using P = LogPage::Index;
    // The order counts: the pages collected from this table must equal markedPages() element by
    // element, so a newly marked page has to be entered in the same place in both.
    const std::pair<int, MarkRule> marked[] = {
        { P::VoltsAmps, MarkRule::MaxElseMin },
        { P::EventProf, MarkRule::MaxElseMin },
        { P::Transients, MarkRule::BothOnSamples },
        { P::FreqUnbal, MarkRule::MaxElseMin },
        { P::Power, MarkRule::MaxElseMin },
        { P::PowerUnbalance, MarkRule::MaxElseMin },
        { P::Energy, MarkRule::BothOnEnergy },
        { P::EnergyLosses, MarkRule::BothOnValues },
        { P::Flicker, MarkRule::Flicker },
        { P::MainsSign, MarkRule::MaxElseMin },
        { P::Waveform, MarkRule::BothOnSamples },
        { P::Inrush, MarkRule::MaxElseMin },
        { P::NuevosArmonicos, MarkRule::MaxElseMin },
    };
    std::vector<int> pages;
    for (const auto& [page, rule] : marked) {
        EXPECT_EQ(charts::markRuleOfPage(page), rule) << Pages[std::size_t(page)].sheetName;
        pages.push_back(page);
    }
    const std::span<const int> listed = charts::markedPages();
    EXPECT_EQ(std::vector<int>(listed.begin(), listed.end()), pages);
    // Pages without marks give an empty result, and so do the indexes outside the table, -1 and
    // Count.
    for (const int page : { int(P::Summary), int(P::DipsSwells), int(P::PowerHarm),
             int(P::Screens), int(P::WaveEvent), -1, int(P::Count) })
        EXPECT_FALSE(charts::markRuleOfPage(page)) << page;
}

TEST(MaxMinMarks, TextHasAtMostThreeDecimalsInTheDesktopsSeparator)
{
    // Values are rounded to three decimals and trailing zeros are dropped, so 12 is written
    // without a separator.
    EXPECT_EQ(charts::markText("Max", float(230.45678), '.'), "Max 230.457");
    EXPECT_EQ(charts::markText("Max", 12, '.'), "Max 12");
    EXPECT_EQ(charts::markText("Min", 0.5, ','), "Min 0,5");
}

TEST(MaxMinMarks, EarliestExtremeAndNoMarkWithoutAFiniteValue)
{
    platform::Chart chart;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN must neither become an extreme nor stop the search. The first line still finds its 7,
    // while the second has no finite value and gets no mark, so three lines give two marks.
    addLine(chart, V::Maximum, { 1, 7, 3, 7, nan });
    addLine(chart, V::Minimum, { nan, nan });
    // Values beyond the old start values are found: the search starts from infinity.
    addLine(chart, V::Maximum, { -200000, -150000 });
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
    // Replaces the role set by addLine, because BothOnEnergy also needs the record kind.
    addLine(chart, V::Average, { 5, 2, 9 }).setRole({ V::Average, EActiva::KindTag });
    addLine(chart, V::Average, { 1, 2, 3 }).setActive(false);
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
    addLine(chart, V::Maximum, { 1, 2 }, Qt::blue);
    addLine(chart, V::Minimum, { 1, 2 }, Qt::blue);
    // The fourth argument asks for the fixed red and green. With false a mark takes the colour of
    // its line, and as the second call replaces the first marks, index 0 is then blue.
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
    // The range is fixed because the side of a box depends on how near the extreme lies to an end
    // of the axis.
    chart.leftAxis().setMinMax(0, 100);
    addLine(chart, V::Maximum, { 10, 95 });
    addLine(chart, V::Maximum, { 10, 50 });
    addLine(chart, V::Minimum, { 5, 50 });
    addLine(chart, V::Minimum, { 30, 50 });
    charts::markChart(chart, MarkRule::MaxElseMin, {}, false, '.');
    std::vector<int> arrows;
    // The marks are appended after the four lines, hence the start at 4. An upper mark normally
    // has an arrow of 3 and a lower one of -5. The maximum 95 and the minimum 5 lie near the axis
    // ends and take the other value, while 50 and 30 keep the normal one.
    for (int i = 4; i < chart.seriesCount(); ++i)
        arrows.push_back(chart.series(i).marksArrowLength());
    EXPECT_EQ(arrows, (std::vector<int> { -5, 3, 3, -5 }));
}

// Shortest distance from a point to a box, which is 0 for a point inside it.
double distance(const QRectF& box, QPointF p)
{
    // At most one of the two gaps is positive. For a box from 10 to 20 and a point at 25 they are
    // -15 and 5, so dx is 5; for a point at 15 both are negative and 0 wins.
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
    // In the third case the extremes, 80 at x = 102 and 40 at x = 100, share their times with the
    // triangles drawn at 94 and 6, so other points stand close to each box.
    const Case cases[] = {
        { "extremes at the axis ends", { 60, 70, 100 }, { 0, 30, 40 } },
        { "extremes mid-axis", { 40, 55, 50 }, { 45, 48, 47 } },
        { "a dip and a swell at the extremes' times", { 60, 70, 80 }, { 40, 50, 60 }, true },
    };
    // Every case is drawn on a fresh chart for each use, six charts in all.
    for (const Case& c : cases)
        for (const auto use :
            { platform::Chart::PictureUse::Copy, platform::Chart::PictureUse::Paper }) {
            const std::string what =
                std::string(c.what) + (use == platform::Chart::PictureUse::Paper ? ", paper" : "");
            platform::Chart chart;
            chart.resize(880, 73);
            chart.leftAxis().setMinMax(0, 100);
            addLine(chart, V::Maximum, c.max, Qt::red);
            addLine(chart, V::Minimum, c.min, QColor(0, 128, 0));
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
            // Only the geometry is checked and the pixels are not read, so the image needs no
            // background. The painter is declared after the image and so is destroyed before it,
            // as Qt requires.
            QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            // The pixel positions and mark boxes read below belong to this rendering, so it has to
            // come first.
            chart.render(painter, chart.rect(), use);
            const auto pixel = [&chart](double x, double y) {
                return QPointF(chart.bottomAxis().pixelOf(x), chart.leftAxis().pixelOf(y));
            };
            // The triangles' positions are collected as rivals, which a box must not come as near
            // to as to its own point.
            if (c.triangles)
                for (const double x : { 100.0, 102.0 })
                    for (const double y : { 94.0, 6.0 })
                        others.push_back(pixel(x, y));
            // Pairs the pixel position of each extreme with its value box; an empty box means that
            // no value was shown.
            std::vector<std::pair<QPointF, std::optional<QRectF>>> marks;
            for (int s = 0; s < chart.seriesCount(); ++s) {
                const platform::ChartSeries& mark = chart.series(s);
                if (mark.title() == platform::kTitleSuperior ||
                    mark.title() == platform::kTitleInferior)
                    marks.emplace_back(pixel(mark.x(0), mark.y(0)), mark.markBox(0));
            }
            // Needed for the loop below, where 1 - m picks the other mark.
            ASSERT_EQ(marks.size(), 2u) << what;
            for (std::size_t m = 0; m < marks.size(); ++m) {
                const auto& [point, box] = marks[m];
                ASSERT_TRUE(box.has_value()) << what << ", mark " << m;
                EXPECT_TRUE(QRectF(chart.plotRect()).contains(*box)) << what << ", mark " << m;
                // Distances are in pixels. A box must lie within 8 of its own point and be
                // strictly nearer to it than to the other extreme or to a triangle, or a reader
                // could match the value to the wrong point.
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
    addLine(chart, V::Maximum, { 1, 2 });
    addLine(chart, V::Minimum, { 1, 2 });
    // Only exact titles are marks.
    addLine(chart, V::Other, { 1 }).setTitle(QStringLiteral("Superior sample"));
    // Marking again must replace the earlier marks. If it only added, the count would grow to 4 on
    // the second pass and 6 on the third.
    for (int cycle = 0; cycle < 5; ++cycle) {
        charts::markChart(chart, MarkRule::MaxElseMin, {}, false, '.');
        EXPECT_EQ(marksOf(chart).size(), 2u);
    }
    charts::removeMaxMinMarks(chart);
    EXPECT_TRUE(marksOf(chart).empty());
    // The two lines and the series with the similar title remain, so removal takes nothing but the
    // marks.
    EXPECT_EQ(chart.seriesCount(), 3);
}

} // namespace
