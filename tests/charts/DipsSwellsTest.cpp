/*
 * Checks how dips, swells and interruptions are sorted into classes and shown on their page. The
 * first cases call the classifying and scaling functions directly. The page cases fill a log with
 * events, call prepare for the curves, axes and grids, then draw to plot and count the events of a
 * time span. Both steps fetch a fresh context, so events added beforehand are seen, while switches
 * set on the context between them are kept.
 */
#include "charts/DipsSwells.h"
#include "charts/DipSwellTable.h"

#include "BuilderTestLog.h"
#include "logview/PageTable.h"
#include "platform/chart/Chart.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace buildertest;

constexpr double kMs = 1.0 / 86'400'000.0; // days

// ---- classes ----

TEST(DipSwellClasses, EventsFallIntoTheirCellByDurationAndDepth)
{
    // The cell is a position in a flat table, row times columns plus column, with seven duration
    // columns for dips and five for swells. A dip at 2 * 7 + 1 is in row 2, column 1.
    struct Case {
        long long ms;
        double percent;
        bool swell;
        int cell; // -1: not counted
    };
    // The first duration limit belongs to the column above it, so 9 ms is in column 0 and 10 ms in
    // column 1. The later limits belong to the column below: 200 ms is still in column 1 and 201
    // ms is in column 2. A dip counts below 90 % and a swell above 110 %; exactly 90 or 110, a
    // negative value and NaN count nowhere.
    const Case cases[] = {
        { 9, 85, false, 0 * 7 + 0 },
        { 10, 85, false, 1 },
        { 200, 85, false, 1 },
        { 201, 85, false, 2 },
        { 500, 85, false, 2 },
        { 1000, 85, false, 3 },
        { 5000, 85, false, 4 },
        { 60000, 85, false, 5 },
        { 60001, 85, false, 6 },
        { 100, 90, false, -1 },
        { 100, 80, false, 0 * 7 + 1 },
        { 100, 79.9, false, 1 * 7 + 1 },
        { 100, 40, false, 2 * 7 + 1 },
        { 100, 5, false, 3 * 7 + 1 },
        { 100, 4.9, false, 4 * 7 + 1 },
        { 100, 0, false, 4 * 7 + 1 },
        { 100, -1, false, -1 },
        { 100, NAN, false, -1 },
        { 100, 110, true, -1 },
        { 100, 110.1, true, 1 * 5 + 1 },
        { 100, 120, true, 0 * 5 + 1 },
        { 500, 130, true, 1 },
        { 501, 130, true, 2 },
        { 5000, 130, true, 2 },
        { 60000, 130, true, 3 },
        { 60001, 130, true, 4 },
        { 9, 130, true, 0 },
        { 25LL * 3'600'000, 130, true, 4 },
    };
    for (const Case& c : cases) {
        charts::TablaDips dips {};
        charts::TablaSwells swells {};
        if (c.swell)
            charts::ClasificarSwell(swells, c.ms, c.percent);
        else
            charts::ClasificarDip(dips, c.ms, c.percent);
        // Both tables are scanned, so an event counted in the wrong one is noticed. A total of 1
        // also proves that the position found is the only one.
        int total = 0, at = -1;
        const auto scan = [&](const auto& table) {
            for (std::size_t i = 0; i < table.size(); ++i)
                if (table[i]) {
                    total += table[i];
                    at = int(i);
                }
        };
        scan(dips);
        scan(swells);
        SCOPED_TRACE(testing::Message() << c.ms << " ms " << c.percent << " %");
        EXPECT_EQ(total, c.cell < 0 ? 0 : 1);
        EXPECT_EQ(at, c.cell);
    }
}

TEST(DipSwellClasses, PercentOfNominalRefusesWhatHasNoPercentage)
{
    // The second argument multiplies the nominal voltage: 11500 against 100 * 230 = 23000 is 50 %.
    // A zero ratio, a nominal voltage of zero or less, and a negative or NaN measurement give no
    // result instead of a number.
    EXPECT_DOUBLE_EQ(*charts::percentOfNominal(115, 1, 230), 50);
    EXPECT_DOUBLE_EQ(*charts::percentOfNominal(11500, 100, 230), 50);
    EXPECT_FALSE(charts::percentOfNominal(100, 1, 0));
    EXPECT_FALSE(charts::percentOfNominal(100, 0, 230));
    EXPECT_FALSE(charts::percentOfNominal(100, 1, -230));
    EXPECT_FALSE(charts::percentOfNominal(-1, 1, 230));
    EXPECT_FALSE(charts::percentOfNominal(NAN, 1, 230));
}

TEST(DipSwellClasses, TopAxisCoversTheCyclesOfEveryFrequency)
{
    // The axis runs from a thousandth of a cycle to a thousand cycles, in whole microseconds with
    // the fraction cut off. At 60 Hz a cycle is 16666.67 µs, which gives 16 and 16'666'666. A
    // frequency of zero or below is treated as 50 Hz.
    const struct {
        double hz, minimum, maximum;
    } cases[] = { { 0, 20, 20'000'000 }, { 50, 20, 20'000'000 }, { 60, 16, 16'666'666 },
        { 400, 2, 2'500'000 }, { -5, 20, 20'000'000 } };
    for (const auto& c : cases) {
        const charts::MicrosecondRange r = charts::topAxisRange(c.hz);
        EXPECT_EQ(r.minimum, c.minimum) << c.hz;
        EXPECT_EQ(r.maximum, c.maximum) << c.hz;
    }
}

// ---- page ----

// The y of a line series at x, straight between points on a logarithmic axis.
double curveAt(const platform::ChartSeries& s, double x)
{
    // The upper end is excluded, so where two points share an x the value after the step is
    // returned, and a segment of no width is never divided by.
    for (std::size_t i = 0; i + 1 < s.count(); ++i)
        if (s.x(i) <= x && x < s.x(i + 1)) {
            // The fraction is taken between logarithms: x = 100 between 10 and 1000 lies halfway,
            // so f is 0.5.
            const double f = (std::log10(x) - std::log10(s.x(i))) /
                (std::log10(s.x(i + 1)) - std::log10(s.x(i)));
            return s.y(i) + f * (s.y(i + 1) - s.y(i));
        }
    // Any x outside the points gets the last y, so the series must have at least one point.
    return s.y(s.count() - 1);
}

class DipsSwellsPage : public ::testing::Test {
protected:
    DipsSwellsPage()
    {
        // With 230 V and a ratio of 1, the voltages in the cases turn into percentages directly:
        // 172.5 V is 75 % and 276 V is 120 %.
        log.config.VNom = 230;
        log.config.PT = 1;
        log.config.FNom = 50;
    }
    // Used for swells too, with their own tag. The log takes ownership of the record, and the
    // returned pointer is good only as long as the log holds it.
    Dip* dip(std::uint8_t tag, double minute, int channel, double ms, float volts)
    {
        auto* d = event<Dip>(tag, at(minute), channel);
        // Records keep their duration in days, while the cases give it in milliseconds.
        d->duration = ms * kMs;
        d->extremeValue = volts;
        log.add(d);
        return d;
    }
    // An interruption gets no voltage here; the page draws it at 0 %.
    void cut(double minute, int channel, double ms)
    {
        auto* i = event<Interrupcion>(Interrupcion::KindTag, at(minute), channel);
        i->duration = ms * kMs;
        log.add(i);
    }
    // Each call builds a new cache over the records present and resets the measurement channels.
    // It leaves eventChannels, pageSeries and texts alone, so a test may change those and then
    // draw.
    charts::BuilderContext& context() { return log.context(); }
    void prepare() { charts::PrepararDipsSwells(form, context()); }
    void draw(double from = at(0), double to = at(100))
    {
        charts::GraficarDipsSwells(form, context(), from, to, true);
    }
    // An absent title throws with its name as the message, which fails the test there instead of
    // letting it read a series that does not exist.
    const platform::ChartSeries& titled(const char* title) const
    {
        for (int i = 0; i < chart.seriesCount(); ++i)
            if (chart.series(i).title() == QLatin1String(title))
                return chart.series(i);
        throw std::runtime_error(title);
    }
    // Takes the row and column of a class. The grid has two heading rows and one heading column
    // before the first count, hence the offsets.
    int count(QTableWidget& grid, int column, int row)
    {
        return grid.item(row + 2, column + 1)->text().toInt();
    }

    TestLog log;
    platform::Chart chart;
    QTableWidget dips, swells;
    // Declared after the chart and the grids because members are initialised in this order and the
    // form is built from them.
    charts::DipsSwellsForm form { chart, dips, swells };
};

TEST_F(DipsSwellsPage, CurvesHaveTheirCornersWhereThePublishedCurvesDo)
{
    prepare();
    // Nothing has been drawn yet, so these four series are the curves alone: an upper and a lower
    // line for each of two. Only the upper ITIC line stands in the legend, which keeps its name
    // from appearing twice.
    ASSERT_EQ(chart.seriesCount(), 4);
    const platform::ChartSeries& upper = chart.series(0);
    const platform::ChartSeries& lower = chart.series(1);
    EXPECT_EQ(upper.title(), QStringLiteral("ITIC"));
    EXPECT_TRUE(upper.showsInLegend());
    EXPECT_FALSE(lower.showsInLegend());
    EXPECT_EQ(upper.horizontalAxis(), platform::ChartAxisId::Top);
    EXPECT_EQ(chart.series(2).horizontalAxis(), platform::ChartAxisId::Bottom);
    // The curves change in steps, so one microsecond before a corner still has the old value and
    // the corner itself has the new one.
    EXPECT_EQ(curveAt(upper, 499'999), 120);
    EXPECT_EQ(curveAt(upper, 500'000), 110);
    EXPECT_EQ(curveAt(lower, 499'999), 70);
    EXPECT_EQ(curveAt(lower, 500'000), 80);
    EXPECT_EQ(curveAt(lower, 9'999'999), 80);
    EXPECT_EQ(curveAt(lower, 10'000'000), 90);
    EXPECT_GT(75, curveAt(lower, 300'000)); // a 75 % dip of 0.3 s lies above the curve
    EXPECT_LT(75, curveAt(lower, 750'000)); // one of 0.75 s below it
    EXPECT_EQ(chart.topAxis().minimum(), 20);
    EXPECT_EQ(chart.topAxis().maximum(), 20'000'000);
    EXPECT_DOUBLE_EQ(chart.rightAxis().maximum(), 230 * 3.5);
    EXPECT_EQ(dips.columnCount(), 8);
    EXPECT_EQ(dips.item(1, 1)->text(), QStringLiteral("t < 10"));
    EXPECT_EQ(dips.item(6, 0)->text(), QStringLiteral("5 > u"));
    EXPECT_EQ(swells.item(1, 5)->text(), QStringLiteral("60000 < t"));
}

TEST_F(DipsSwellsPage, EventsArePlottedAtDurationAndDepthAndCounted)
{
    dip(Dip::KindTag, 1, 0, 300, 172.5); // 75 %, row 1, column 2
    dip(Dip::KindTag, 2, 1, 100, 218.5); // 95 %: a point, no count
    dip(Swell::KindTag, 3, 2, 5000, 276); // 120 %, row 0, column 2
    cut(4, 0, 25 * 3'600'000.0); // 25 h: row 4, last column
    dip(Dip::KindTag, 5, 3, 100, -1); // never measured
    dip(Dip::KindTag, 6, 5, 100, 100); // channel switched off below
    prepare();
    // Set after prepare and still in force in draw, because fetching the context again does not
    // touch the event channels.
    log.ctx.eventChannels[5] = false;
    draw();

    const platform::ChartSeries& d = titled("Dips");
    // Of the four dips that were added, the one without a measured voltage and the one on the
    // switched-off channel get no point. The 95 % dip has a point although it is too shallow to be
    // counted.
    ASSERT_EQ(d.count(), 2u);
    EXPECT_EQ(d.x(0), 300'000);
    EXPECT_DOUBLE_EQ(d.y(0), 75);
    EXPECT_DOUBLE_EQ(d.y(1), 95);
    EXPECT_EQ(d.horizontalAxis(), platform::ChartAxisId::Top);
    EXPECT_EQ(titled("Swells").x(0), 5'000'000);
    const platform::ChartSeries& i = titled("Intr");
    ASSERT_EQ(i.count(), 1u);
    // 25 hours are 90'000 seconds, far beyond the 20 seconds of the top axis. The point keeps its
    // true duration and is not moved to the edge.
    EXPECT_EQ(i.x(0), 90'000'000'000.0);
    EXPECT_EQ(i.y(0), 0);

    EXPECT_EQ(count(dips, 2, 1), 1);
    EXPECT_EQ(count(dips, 6, 4), 1);
    EXPECT_EQ(count(swells, 2, 0), 1);
    int total = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            total += count(dips, c, r);
    // The two counted here are the 75 % dip and the interruption; the loop covers the five depth
    // classes and no further row.
    EXPECT_EQ(total, 2);
}

TEST_F(DipsSwellsPage, RedrawReplacesEventsAndCountsButKeepsTheCurves)
{
    dip(Dip::KindTag, 1, 0, 300, 172.5);
    dip(Dip::KindTag, 50, 0, 300, 172.5);
    prepare();
    draw();
    EXPECT_EQ(count(dips, 2, 1), 2);
    log.ctx.pageSeries[LogPage::VoltsAmps].events = false;
    draw(at(0), at(10));
    // Four curves and the three event series Dips, Swells and Intr. The second draw replaces the
    // event series, so the number does not grow.
    EXPECT_EQ(chart.seriesCount(), 7);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("ITIC"));
    EXPECT_EQ(titled("Dips").count(), 1u);
    EXPECT_FALSE(titled("Dips").isActive());
    EXPECT_EQ(count(dips, 2, 1), 1); // counts stay when the Events box hides the points
}

TEST_F(DipsSwellsPage, NoPercentageWithoutANominalVoltage)
{
    dip(Dip::KindTag, 1, 0, 300, 172.5);
    log.config.VNom = 0;
    prepare();
    draw();
    // The record is in the span, but with a nominal voltage of 0 it has no percentage and so
    // neither a point nor a depth class.
    EXPECT_EQ(titled("Dips").count(), 0u);
    EXPECT_EQ(count(dips, 2, 1), 0);
}

// An event whose extreme voltage is not known (never found, or what a search over no samples
// gives) has no point but is counted by its duration in a row of its own, which stands in the
// grid only while the span has such events.
TEST_F(DipsSwellsPage, EventsWithoutAKnownVoltageAreCountedByDuration)
{
    const float infinity = std::numeric_limits<float>::infinity();
    dip(Dip::KindTag, 1, 0, 300, -1); // column 2
    dip(Dip::KindTag, 2, 0, 300, infinity);
    dip(Dip::KindTag, 3, 1, 5, std::numeric_limits<float>::quiet_NaN()); // column 0
    dip(Swell::KindTag, 4, 2, 5000, 0); // column 2
    dip(Swell::KindTag, 5, 2, 5000, -1);
    dip(Dip::KindTag, 50, 0, 300, 172.5);
    prepare();
    draw();
    EXPECT_EQ(titled("Dips").count(), 1u);
    EXPECT_EQ(titled("Swells").count(), 0u);
    // Two heading rows, five depth classes and the extra row make 8; for swells it is two, two and
    // one. The extra row is therefore class row 5 for dips and 2 for swells.
    ASSERT_EQ(dips.rowCount(), 8);
    ASSERT_EQ(swells.rowCount(), 5);
    EXPECT_EQ(dips.item(7, 0)->text(), QStringLiteral("u not known"));
    EXPECT_EQ(swells.item(4, 0)->text(), QStringLiteral("u not known"));
    const std::vector<int> dipRow = { 1, 0, 2, 0, 0, 0, 0 };
    const std::vector<int> swellRow = { 0, 0, 2, 0, 0 };
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(count(dips, c, 5), dipRow[std::size_t(c)]) << c;
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(count(swells, c, 2), swellRow[std::size_t(c)]) << c;
    EXPECT_EQ(count(dips, 2, 1), 1);

    // The span now starts after the unknown events of minutes 1 to 5, so the extra row goes from
    // both grids. The dip at minute 50 is still counted in its class.
    draw(at(10), at(100));
    EXPECT_EQ(dips.rowCount(), 7);
    EXPECT_EQ(swells.rowCount(), 4);
    EXPECT_EQ(count(dips, 2, 1), 1);
}

TEST_F(DipsSwellsPage, LongEventsKeepTheirLength)
{
    cut(1, 0, 900.0 * 3'600'000); // 900 h, past what 32-bit milliseconds hold
    prepare();
    draw();
    // 900 hours are 3'240'000'000 ms, above the signed 32-bit limit of 2'147'483'647. The exact
    // comparison shows that the length passes through unchanged to the microseconds of the axis.
    EXPECT_EQ(titled("Intr").x(0), 900.0 * 3'600'000'000);
    EXPECT_EQ(count(dips, 6, 4), 1);
}

TEST_F(DipsSwellsPage, TopAxisFollowsTheNominalFrequency)
{
    for (const auto& [hz, maximum] : { std::pair { 60.0, 16'666'666.0 }, { 400.0, 2'500'000.0 } }) {
        // The context points to this configuration, so the new frequency takes effect at the next
        // prepare.
        log.config.FNom = float(hz);
        prepare();
        EXPECT_EQ(chart.topAxis().maximum(), maximum) << hz;
    }
}

// Translated captions longer than the columns were made for, as a German desktop has them.
class LongCaptions : public charts::BuilderTexts {
public:
    // Replaces three captions and leaves every other one in English, so only the columns that hold
    // these three have a reason to grow.
    QString text(std::string_view name) const override
    {
        if (name == "CadenaSwellVoltage" || name == "CadenaResidualVoltage")
            return QStringLiteral("Überhöhungsspannung u[%] mit Zusatz");
        if (name == "CadenaDuration")
            return QStringLiteral("Dauer der Ereignisse t[ms]");
        return charts::englishBuilderTexts().text(name);
    }
    QString line(std::string_view list, int index) const override
    {
        return charts::englishBuilderTexts().line(list, index);
    }
};

TEST_F(DipsSwellsPage, LongerCaptionsWidenTheirColumnInsteadOfBeingCut)
{
    const LongCaptions texts;
    // The context keeps only a pointer, so the texts object must live as long as the context may
    // use it. It is replaced by the English texts further down, before the page is prepared again.
    context().texts = &texts;
    charts::PrepararDipsSwells(form, log.ctx);
    for (QTableWidget* grid : { &dips, &swells }) {
        int total = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            total += grid->columnWidth(c);
            for (int r = 0; r < grid->rowCount(); ++r) {
                if (const QTableWidgetItem* item = grid->item(r, c)) {
                    // The text must be strictly narrower than its column, measured with the grid's
                    // own font. Cells without an item are passed over.
                    EXPECT_LT(
                        grid->fontMetrics().horizontalAdvance(item->text()), grid->columnWidth(c))
                        << item->text().toStdString();
                }
            }
        }
        // The grid is as wide as its columns together plus one pixel for each, so widening a
        // column has to widen the grid as well.
        EXPECT_EQ(grid->width(), total + grid->columnCount());
    }
    // No column gets narrower than it was made.
    log.ctx.texts = &charts::englishBuilderTexts();
    prepare();
    // These are lower limits and not exact widths, since a caption in a wide font may still need
    // more room.
    const int made[] = { 120, 40, 85, 85, 90, 95, 100, 55 };
    for (int c = 0; c < dips.columnCount(); ++c)
        EXPECT_GE(dips.columnWidth(c), made[c]) << c;
}

} // namespace
