#include "charts/RapidVoltageChanges.h"

#include "BuilderTestLog.h"
#include "platform/chart/Chart.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace buildertest;
using charts::ChangeClass;


TEST(RapidVoltageChangeClasses, BoundsBelongToTheSmallClass)
{
    const std::pair<double, ChangeClass> cases[] = { { 11.51, ChangeClass::Large },
        { 11.5, ChangeClass::Small }, { 6.875, ChangeClass::Small }, { 6.87, ChangeClass::Ignored },
        { NAN, ChangeClass::Ignored }, { -20, ChangeClass::Ignored } };
    for (const auto& [volts, expected] : cases)
        EXPECT_EQ(charts::classifyChange(volts), expected) << volts;
}

class RapidVoltageChangesPage : public ::testing::Test {
protected:
    void change(double hours, float volts)
    {
        auto* v = event<VRT>(VRT::KindTag, kStart + hours * kHour, 0);
        v->value = volts;
        log.add(v);
    }
    void draw()
    {
        charts::GraficarRVC(chart, log.context(kStart - 1, kStart + 5), kStart, kStart + 4);
    }
    std::vector<std::pair<double, double>> points(int series) const
    {
        std::vector<std::pair<double, double>> out;
        const platform::ChartSeries& s = chart.series(series);
        for (std::size_t i = 0; i < s.count(); ++i)
            out.emplace_back(std::round((s.x(i) - kStart) / kHour * 1e6) / 1e6, s.y(i));
        return out;
    }

    TestLog log;
    platform::Chart chart;
};

TEST_F(RapidVoltageChangesPage, CountsOfTheLastDayStepUpAndExpire)
{
    change(0, 12); // large
    change(23, 20); // large
    change(24.5, 8); // small: the first large one has left the red count
    change(25, 13); // large
    change(26, 5); // ignored
    draw();
    ASSERT_EQ(chart.seriesCount(), 4);
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(points(1), (P { { 0, 1 }, { 23, 2 }, { 24, 1 }, { 24.5, 1 }, { 25, 2 } }));
    EXPECT_EQ(points(0), (P { { 0, 1 }, { 23, 2 }, { 24, 1 }, { 24.5, 2 }, { 25, 3 } }));
    EXPECT_EQ(points(2), (P { { 24.5, 1 } }));
    EXPECT_EQ(points(3), (P { { 0, 1 }, { 23, 1 }, { 25, 1 } }));
    EXPECT_EQ(chart.series(3).color(), QColor(Qt::red));
    EXPECT_EQ(chart.bottomAxis().minimum(), kStart);
    EXPECT_EQ(chart.leftAxis().minimum(), 0); // the bars show
    EXPECT_EQ(chart.leftAxis().maximum(), 3);
}

TEST_F(RapidVoltageChangesPage, CountsStartInsideTheCachedWindow)
{
    change(0, 12);
    change(30, 8);
    charts::GraficarRVC(chart, log.context(kStart + 1, kStart + 2), kStart + 1, kStart + 2);
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(points(0), (P { { 30, 1 } }));
    EXPECT_EQ(points(1), (P { { 30, 0 } }));
}

TEST_F(RapidVoltageChangesPage, NoChangesLeaveFourEmptySeries)
{
    log.add(measurement(77, at(0), 0x01, 230));
    draw();
    ASSERT_EQ(chart.seriesCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chart.series(i).count(), 0u);
}

// A bar marks a change at its moment, a few pixels wide: alone in the window, beside a bar of
// its class half an hour away, and with a change of the other class minutes after it, which
// stays in sight.
TEST(RapidVoltageChangeBars, AreAFewPixelsWideAndHideNoOtherClass)
{
    struct Change {
        double minutes;
        float volts;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        { "one large change", { { 10, 12 } } },
        { "two large changes", { { 10, 12 }, { 40, 13 } } },
        { "a small change after a large one", { { 10, 12 }, { 14, 8 } } },
        { "one small change", { { 10, 8 } } },
    };
    const QColor green = platform::colorFromBgr(0x008000);
    for (const Case& c : cases) {
        TestLog log;
        for (const Change& change : c.changes) {
            auto* v = event<VRT>(VRT::KindTag, at(change.minutes), 0);
            v->value = change.volts;
            log.add(v);
        }
        platform::Chart chart;
        chart.resize(900, 300);
        // A window of 50 minutes, as a user zooms into a morning's changes.
        charts::GraficarRVC(chart, log.context(), kStart, at(50));
        const QImage image = chart.toImage(chart.size());
        // The count lines of a lone change name no value in a box: the axis tells the count.
        EXPECT_TRUE(chart.markBoxes().empty()) << c.what;
        const int row = int(std::lround(chart.leftAxis().pixelOf(0.5)));
        for (const Change& change : c.changes) {
            const bool large = charts::classifyChange(change.volts) == ChangeClass::Large;
            const QColor fill = large ? QColor(Qt::red) : green;
            const int middle = int(std::lround(chart.bottomAxis().pixelOf(at(change.minutes))));
            // The bar's pixels across its middle: its colour or its darker outline.
            int width = 0;
            for (int x = middle - 60; x <= middle + 60; ++x) {
                const QColor p = image.pixelColor(x, row);
                width += p == fill || p == fill.darker(130);
            }
            EXPECT_GE(width, 1) << c.what << " at minute " << change.minutes;
            EXPECT_LE(width, 5) << c.what << " at minute " << change.minutes;
        }
    }
}

} // namespace
