#include "charts/EventMarks.h"
#include "charts/MaxMinMarks.h"

#include "BuilderTestLog.h"
#include "ProgramGerman.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "model/Interrupcion.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using namespace buildertest;
constexpr double kSecondDays = 1.0 / 86400.0;

// Pixels from a box to a point, nothing where the box holds it.
double distance(const QRectF& box, QPointF p)
{
    const double dx = std::max({ box.left() - p.x(), 0.0, p.x() - box.right() });
    const double dy = std::max({ box.top() - p.y(), 0.0, p.y() - box.bottom() });
    return std::hypot(dx, dy);
}

// Where each event's triangle stands, in pixels.
std::vector<QPointF> eventPoints(platform::Chart& chart, const std::vector<Dip>& events)
{
    std::vector<QPointF> points;
    for (const Dip& d : events)
        points.emplace_back(
            chart.bottomAxis().pixelOf(d.time), chart.leftAxis().pixelOf(d.extremeValue));
    return points;
}

// The series of the max and min values' dots.
std::vector<const platform::ChartSeries*> extremeMarks(const platform::Chart& chart)
{
    std::vector<const platform::ChartSeries*> out;
    for (int s = 0; s < chart.seriesCount(); ++s) {
        const platform::ChartSeries& mark = chart.series(s);
        if (mark.title() == platform::kTitleSuperior || mark.title() == platform::kTitleInferior)
            out.push_back(&mark);
    }
    return out;
}

// The boxes of the max and min values, each expected beside its dot.
std::vector<QRectF> extremeBoxesBesideTheirDots(platform::Chart& chart, const std::string& what)
{
    std::vector<QRectF> boxes;
    for (const platform::ChartSeries* mark : extremeMarks(chart)) {
        const std::optional<QRectF> box = mark->markBox(0);
        EXPECT_TRUE(box.has_value()) << what << ": " << mark->title().toStdString() << " has none";
        if (!box)
            continue;
        boxes.push_back(*box);
        const QPointF dot(
            chart.bottomAxis().pixelOf(mark->x(0)), chart.leftAxis().pixelOf(mark->y(0)));
        EXPECT_LE(distance(*box, dot), box->width() + 8)
            << what << ": " << mark->title().toStdString() << " far from its dot";
    }
    return boxes;
}

// The boxes of a drawing but those at the places of `named`: the dips' and swells' values
// beside the max and min values.
std::vector<QRectF> boxesBesides(const platform::Chart& chart, const std::vector<QRectF>& named)
{
    std::vector<QRectF> out;
    for (const QRectF& box : chart.markBoxes())
        if (std::none_of(named.begin(), named.end(), [&box](const QRectF& e) {
                return std::abs(e.left() - box.left()) < 0.5 && std::abs(e.top() - box.top()) < 0.5;
            }))
            out.push_back(box);
    return out;
}

TEST(EventMarks, DurationLabels)
{
    EXPECT_EQ(charts::durationLabel(30 * kSecondDays), QStringLiteral("0m:30s"));
    EXPECT_EQ(charts::durationLabel(3599 * kSecondDays), QStringLiteral("59m:59s"));
    EXPECT_EQ(charts::durationLabel(3600 * kSecondDays), QStringLiteral("1h.0m.0s"));
    EXPECT_EQ(charts::durationLabel(26.0 / 24.0), QStringLiteral("1d.2h.0m.0s"));
    const ProgramGerman german;
    EXPECT_EQ(charts::durationLabel(30 * kSecondDays), QStringLiteral("0 min 30 s"));
    EXPECT_EQ(charts::durationLabel(26.0 / 24.0), QStringLiteral("1 d 2 h 0 min 0 s"));
}

struct Owned {
    std::vector<RecordPtr> records;
    template<class T> T* keep(T* r)
    {
        records.emplace_back(r);
        return r;
    }
};

TEST(EventMarks, InterruptionBandsSpanTheAxisAndLabelsSitByDuration)
{
    Owned o;
    auto* shortOne = o.keep(event<Interrupcion>(73, at(1), 0));
    shortOne->duration = 3599 * kSecondDays;
    auto* longOne = o.keep(event<Interrupcion>(106, at(90), 0));
    longOne->duration = 1.0 / 24.0;

    platform::Chart chart;
    chart.leftAxis().setMinMax(0, 300);
    chart.rightAxis().setMinMax(0, 1);
    charts::MarcarInterrupciones(
        chart, { shortOne, longOne }, charts::InterruptionMode::LeftToRight);
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("Interr"));
    EXPECT_EQ(chart.series(0).color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(chart.series(1).title(), QStringLiteral("NoMeas"));
    EXPECT_EQ(chart.series(0).minY(), 0);
    EXPECT_EQ(chart.series(0).maxY(), 300);
    EXPECT_DOUBLE_EQ(chart.series(1).maxX(), at(90) + 1.0 / 24.0);
    const platform::ChartSeries& labels = chart.series(2);
    EXPECT_EQ(labels.title(), QStringLiteral("LabelDuracion"));
    EXPECT_FALSE(labels.showsInLegend());
    EXPECT_EQ(labels.verticalAxis(), platform::ChartAxisId::Right);
    ASSERT_EQ(labels.count(), 2u);
    EXPECT_EQ(labels.y(0), 285); // 5 % of the span below the top
    EXPECT_EQ(labels.label(0), QStringLiteral("59m:59s"));
    EXPECT_EQ(labels.y(1), 300);
    EXPECT_EQ(labels.label(1), QStringLiteral("1h.0m.0s"));
    EXPECT_EQ(chart.rightAxis().maximum(), 300); // the right axis took the left range
}

TEST(EventMarks, SmallSpanPutsShortLabelsAtTheTopAndModeOneMovesTheLeftAxis)
{
    Owned o;
    auto* r = o.keep(event<Interrupcion>(73, at(1), 0));
    r->duration = 60 * kSecondDays;
    platform::Chart chart;
    chart.leftAxis().setMinMax(0, 1);
    chart.rightAxis().setMinMax(230, 245);
    charts::MarcarInterrupciones(chart, { r }, charts::InterruptionMode::RightToLeft);
    EXPECT_EQ(chart.series(1).y(0), 245);
    EXPECT_EQ(chart.series(1).verticalAxis(), platform::ChartAxisId::Left);
    EXPECT_EQ(chart.leftAxis().minimum(), 230);
    EXPECT_EQ(chart.leftAxis().maximum(), 245);
}

// Every label of a chart in one placement: the duration of an interruption beside the value of
// a dip under it, and of one that began before the window at the plot's left edge. None covers
// another, none leaves the plot. The duration over the dip would cover its triangle wherever it
// stood near its interruption, so it is left out.
TEST(EventMarks, DurationAndValueLabelsShareThePlotWithoutOverlap)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    Owned o;
    auto* early = o.keep(event<Interrupcion>(73, at(0) - 30 * kSecondDays, 0));
    early->duration = 52 * kSecondDays;
    auto* beside = o.keep(event<Interrupcion>(73, at(5), 0));
    beside->duration = 23 * kSecondDays;
    std::vector<Dip> dips(2);
    dips[0].kindTag = 68;
    dips[0].time = at(5) + 11 * kSecondDays;
    dips[0].extremeValue = 280;
    dips[1].kindTag = 80;
    dips[1].time = at(8);
    dips[1].extremeValue = 260;

    platform::Chart chart;
    chart.resize(700, 300);
    chart.bottomAxis().setMinMax(at(0), at(10));
    chart.leftAxis().setMinMax(0, 300);
    chart.rightAxis().setMinMax(0, 300);
    charts::MarcarInterrupciones(chart, { early, beside }, charts::InterruptionMode::LeftAxis);
    const std::int32_t colors[2] = { charts::kDipColor, charts::kSwellColor };
    charts::MarcarDipsSwells(chart, ctx, colors, dips, true);
    chart.toImage(chart.size());

    const std::vector<QRectF>& boxes = chart.markBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    const QRectF plot(chart.plotRect());
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        EXPECT_TRUE(plot.contains(boxes[a])) << a;
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " " << b;
    }
}

// A duration label stands inside the plot whichever axis sizes the bands, also when the two
// vertical axes keep ranges apart (frequency on the left, unbalance in per cent on the right).
TEST(EventMarks, DurationLabelsStayInsideThePlotOfEveryMode)
{
    Owned o;
    auto* cut = o.keep(event<Interrupcion>(73, at(5), 0));
    cut->duration = 86 * kSecondDays;
    for (const auto mode : { charts::InterruptionMode::LeftAxis,
             charts::InterruptionMode::RightToLeft, charts::InterruptionMode::LeftToRight }) {
        platform::Chart chart;
        chart.resize(700, 240);
        chart.bottomAxis().setMinMax(at(0), at(10));
        chart.leftAxis().setMinMax(45, 70);
        chart.rightAxis().setMinMax(-2, 27);
        charts::MarcarInterrupciones(chart, { cut }, mode);
        chart.toImage(chart.size());
        const std::vector<QRectF>& boxes = chart.markBoxes();
        ASSERT_EQ(boxes.size(), 1u) << int(mode);
        EXPECT_TRUE(QRectF(chart.plotRect()).contains(boxes[0])) << int(mode);
    }
}

// Every value label names its own mark: it covers no other mark and stands nearer its own than
// any other. A dip beside a swell, a dip amid a cluster and a run of equal dips too dense for
// that: their labels move to the free side or are left out.
TEST(EventMarks, ValueLabelsNameTheirOwnMarkOrAreLeftOut)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    std::vector<Dip> events;
    const auto add = [&events](std::uint8_t tag, double time, float value) {
        Dip& d = events.emplace_back();
        d.kindTag = tag;
        d.time = time;
        d.extremeValue = value;
    };
    add(68, at(2), 200); // its label above would cover the swell's triangle
    add(80, at(2.1), 210);
    for (int i = 0; i < 3; ++i) // a cluster: the middle one has no side of its own
        add(68, at(5 + 0.05 * i), 150.0f + 10.0f * float(i));
    constexpr double kRunStart = 7;
    constexpr double kRunEnd = 9;
    for (int i = 0; i < 300; ++i)
        add(68, at(kRunStart + (kRunEnd - kRunStart) * i / 299.0), 180.5f);

    platform::Chart chart;
    chart.resize(700, 300);
    chart.bottomAxis().setMinMax(at(0), at(10));
    chart.leftAxis().setMinMax(0, 300);
    const std::int32_t colors[2] = { charts::kDipColor, charts::kSwellColor };
    charts::MarcarDipsSwells(chart, ctx, colors, events, true);
    chart.toImage(chart.size());

    const std::vector<QPointF> marks = eventPoints(chart, events);
    const std::vector<QRectF>& boxes = chart.markBoxes();
    ASSERT_GE(boxes.size(), 4u); // the dip, the swell and the cluster's ends
    for (const QRectF& box : boxes) {
        // Its own mark: the nearest, which it stands centred above or below, or level beside.
        const QPointF own = *std::min_element(marks.begin(), marks.end(),
            [&](QPointF a, QPointF b) { return distance(box, a) < distance(box, b); });
        EXPECT_TRUE(std::abs(own.x() - box.center().x()) < 0.1 ||
            (box.top() <= own.y() && own.y() <= box.bottom()))
            << "a box at x " << box.center().x() << " neither over nor beside its mark";
        for (const QPointF& m : marks) {
            if (m == own)
                continue;
            // The middle of a triangle, well inside its outline.
            EXPECT_FALSE(box.intersects(QRectF(m - QPointF(3, 3), QSizeF(6, 6))))
                << "box at " << box.center().x() << " covers the mark at " << m.x();
            EXPECT_GT(distance(box, m), distance(box, own))
                << "box at " << box.center().x() << " as near the mark at " << m.x();
        }
    }
    // Over the dense run no label at all, rather than rows of them over the plot.
    const double runLeft = chart.bottomAxis().pixelOf(at(kRunStart));
    const double runRight = chart.bottomAxis().pixelOf(at(kRunEnd));
    for (const QRectF& box : boxes)
        EXPECT_FALSE(box.right() > runLeft && box.left() < runRight) << box.center().x();
}

// With the max/min values on, a dip or swell whose triangle stood near the Max or Min dot lost
// its value, and a Max or Min value stood far from its dot, as near another mark as its own:
// every value shows, beside its own triangle, and the Max and Min values beside their dots, on
// charts as low and narrow as those of tiled and cascaded windows and on a tall one, alone and
// among other events, on the screen and on paper.
TEST(EventMarks, ValuesNearTheMaxAndMinDotsShowBesideTheirOwnMarks)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    struct Case {
        const char* what;
        double dx; // points from the extreme's time
        double dv; // volts from the extreme's value
    };
    const Case cases[] = {
        { "on the dot", 0, 0 },
        { "a pixel later", 0.03, 0 },
        { "two pixels before", -0.06, 0 },
        { "a little later", 0.2, 0 },
        { "a little before and beyond", -0.2, 1.5 },
        { "a point later, inside", 1, -2 },
        { "beyond", 0.3, 6 },
        { "before, beyond", -0.5, 3 },
    };
    // Plots of 20 to 55 pixels, as the charts of the default window and of tiled and cascaded
    // ones give them, a narrower one (alone: among others, too narrow to name them all), and a
    // tall one.
    const QSize sizes[] = { { 700, 73 }, { 700, 300 }, { 877, 73 }, { 855, 62 }, { 849, 66 },
        { 877, 95 }, { 480, 62 } };
    constexpr double kMaxAt = 110;
    constexpr double kMinAt = 104;
    enum class Neighbours { None, Apart, Close };
    for (const Case& c : cases)
        for (const QSize size : sizes)
            for (const Neighbours neighbours :
                { Neighbours::None, Neighbours::Apart, Neighbours::Close })
                for (const auto use :
                    { platform::Chart::PictureUse::Copy, platform::Chart::PictureUse::Paper }) {
                    if (neighbours != Neighbours::None && size.width() < 700)
                        continue;
                    // Close others leave room for the values of a pair at one place only.
                    if (neighbours == Neighbours::Close && (c.dx != 0 || c.dv != 0))
                        continue;
                    const std::string what = std::string(c.what) + ", " +
                        std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                        (neighbours == Neighbours::Apart       ? ", among others"
                                : neighbours == Neighbours::Close ? ", among close others"
                                                                  : "") +
                        (use == platform::Chart::PictureUse::Paper ? ", paper" : "");
                    platform::Chart chart;
                    chart.resize(size);
                    for (const bool max : { true, false }) {
                        std::vector<double> x, y;
                        for (int i = 0; i < 20; ++i) {
                            x.push_back(100 + i);
                            y.push_back(max ? (i + 100 == kMaxAt ? 240 : 225)
                                            : (i + 100 == kMinAt ? 200 : 215));
                        }
                        platform::ChartSeries& line =
                            chart.addSeries(platform::SeriesKind::Line);
                        line.setData(std::move(x), std::move(y));
                        line.setTitle(max ? QStringLiteral("L1N Max") : QStringLiteral("L1N Min"));
                        line.setRole({ max ? platform::SeriesValues::Maximum
                                           : platform::SeriesValues::Minimum });
                    }
                    std::vector<Dip> events;
                    const auto add = [&events](std::uint8_t tag, double time, double value) {
                        Dip& d = events.emplace_back();
                        d.kindTag = tag;
                        d.time = time;
                        d.extremeValue = float(value);
                    };
                    add(80, kMaxAt + c.dx, 240 + c.dv); // a swell at the Max
                    add(68, kMinAt + c.dx, 200 - c.dv); // a dip at the Min
                    // Shallower dips and lower swells a few points off, as in a log with many,
                    // or a point or two.
                    if (neighbours == Neighbours::Apart) {
                        for (const double dt : { -4.0, -2.5, 3.0 })
                            add(68, kMinAt + dt, 207 - dt);
                        for (const double dt : { 4.0, 7.5 })
                            add(80, kMaxAt + dt, 234 - dt);
                    } else if (neighbours == Neighbours::Close) {
                        for (const double dt : { -4.0, -1.5, 1.0, 3.0, 7.0 })
                            add(68, kMinAt + dt, 207 - dt);
                        for (const double dt : { -3.0, -1.0, 1.5, 4.0 })
                            add(80, kMaxAt + dt, 234 + dt);
                    }
                    const std::int32_t colors[2] = { charts::kDipColor, charts::kSwellColor };
                    charts::MarcarDipsSwells(chart, ctx, colors, events, true);
                    charts::markChart(chart, charts::MarkRule::MaxElseMin, {}, false, '.');
                    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
                    QPainter painter(&image);
                    chart.render(painter, chart.rect(), use);

                    const std::vector<QRectF> extremes = extremeBoxesBesideTheirDots(chart, what);
                    ASSERT_EQ(extremes.size(), 2u) << what;
                    std::vector<QRectF> values = boxesBesides(chart, extremes);
                    const std::vector<QPointF> marks = eventPoints(chart, events);
                    // A triangle a pixel past the plot's edge is not drawn, nor its value.
                    const QRectF sight = QRectF(chart.plotRect()).adjusted(0, -1, 0, 0);
                    EXPECT_EQ(values.size(),
                        std::size_t(std::count_if(marks.begin(), marks.end(),
                            [&sight](QPointF m) { return sight.contains(m); })))
                        << what;
                    for (std::size_t m = 0; m < marks.size(); ++m) {
                        if (!sight.contains(marks[m]))
                            continue;
                        // One box each, over, under or level beside its own triangle, at most a
                        // column out where the max or min value's box takes the nearest places.
                        const auto nearest = [&](const QRectF& b) {
                            return std::none_of(marks.begin(), marks.end(), [&](QPointF other) {
                                return other != marks[m] &&
                                    distance(b, other) <= distance(b, marks[m]);
                            });
                        };
                        const auto own = std::find_if(values.begin(), values.end(),
                            [&](const QRectF& b) {
                                return nearest(b) && distance(b, marks[m]) <= b.width() + 8;
                            });
                        ASSERT_NE(own, values.end()) << what << ", event " << m;
                        for (const QPointF& other : marks)
                            if (other != marks[m]) {
                                EXPECT_FALSE(
                                    own->intersects(QRectF(other - QPointF(3, 3), QSizeF(6, 6))))
                                    << what << ", event " << m;
                            }
                        for (const QRectF& e : extremes)
                            EXPECT_FALSE(own->intersects(e)) << what << ", event " << m;
                    }
                }
}

// A dip or swell a few pixels beside the Min or Max dot at an edge of the plot, on charts as low
// as those of tiled windows and taller: every place that named the triangle stood as near the
// dot, and the value was left out. "Min 190" names its dot; the value next to both names the
// triangle.
TEST(EventMarks, ValuesBesideTheDotsAtThePlotsEdgesShow)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    struct Case {
        const char* what;
        double eventAt; // points of 30 from the window's start
        double extremeAt;
        bool swell;
    };
    const Case cases[] = {
        { "a dip beside the Min dot at the right edge", 29.95, 29.5, false },
        { "a dip on the Min dot at the right edge", 30, 30, false },
        { "a swell beside the Max dot at the left edge", 0.5, 0, true },
        { "a dip beside the Min dot at the left edge", 0.05, 0.5, false },
    };
    // A chart of a tiled window's stack, without time labels, one with them, and a tall one.
    for (const Case& c : cases)
        for (const QSize size : { QSize(920, 46), QSize(920, 73), QSize(1000, 240) }) {
            const std::string what = std::string(c.what) + ", " + std::to_string(size.width()) +
                "x" + std::to_string(size.height());
            platform::Chart chart;
            chart.resize(size);
            chart.bottomAxis().setMinMax(0, 30);
            chart.bottomAxis().setLabelsVisible(size.height() > 46);
            for (const bool max : { true, false }) {
                std::vector<double> x, y;
                for (int i = 0; i <= 60; ++i) {
                    x.push_back(i * 0.5);
                    const bool extreme = max == c.swell && std::abs(i * 0.5 - c.extremeAt) < 0.01;
                    y.push_back(max ? (extreme ? 255 : 233) : (extreme ? 190 : 227));
                }
                platform::ChartSeries& line = chart.addSeries(platform::SeriesKind::Line);
                line.setData(std::move(x), std::move(y));
                line.setTitle(max ? QStringLiteral("L1N Max") : QStringLiteral("L1N Min"));
                line.setRole(
                    { max ? platform::SeriesValues::Maximum : platform::SeriesValues::Minimum });
            }
            std::vector<Dip> events(1);
            events[0].kindTag = c.swell ? Swell::KindTag : Dip::KindTag;
            events[0].time = c.eventAt;
            events[0].extremeValue = c.swell ? 255 : 190;
            const std::int32_t colors[2] = { charts::kDipColor, charts::kSwellColor };
            charts::MarcarDipsSwells(chart, ctx, colors, events, true);
            charts::markChart(chart, charts::MarkRule::MaxElseMin, {}, false, '.');
            chart.toImage(chart.size());

            const std::vector<QRectF> extremes = extremeBoxesBesideTheirDots(chart, what);
            ASSERT_EQ(extremes.size(), 2u) << what;
            const std::vector<QRectF> values = boxesBesides(chart, extremes);
            ASSERT_EQ(values.size(), 1u) << what << ": the value is left out";
            const QPointF triangle = eventPoints(chart, events).front();
            // In the corner of a plot of 15 pixels, between the dots, no place near the
            // triangle covers neither: the value stands further along its row.
            if (size.height() > 46 || c.eventAt > 0.1) {
                EXPECT_LE(distance(values[0], triangle), values[0].width() + 8) << what;
            }
            for (const QRectF& e : extremes)
                EXPECT_FALSE(values[0].intersects(e)) << what;
        }
}

// A dip on the Min dot at the plot's left edge, a pixel beside a second dip, on plots 27-36
// pixels high as three logs side by side leave them: every place that would name the dip is
// taken by "Min 284.515", the other dip's value and "Max 450", or stands nearer another
// triangle. The Min value says the dip's number at its point, so it is the dip's value too;
// where it says another figure the dip's value is left out, never read in it. The same for a
// swell on the Max dot (the chart upside down), and on a tall chart each has a box of its own.
TEST(EventMarks, AValueWithNoPlaceIsReadInTheMaxOrMinValueOfItsPoint)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    // The events of one channel as minutes and volts, the dip beside the Min dot first.
    struct Event {
        double minute;
        float value;
        bool swell;
    };
    const Event channel[] = { { 0.55, 284.515f, false }, { 2.4, 300.2f, false },
        { 100.5, 320.0f, false }, { 101.0, 330.0f, false }, { 180.2, 340.0f, false },
        { 181.6, 341.0f, false }, { 100.7, 450.0f, true }, { 181.0, 440.0f, true } };
    for (const bool upsideDown : { false, true })
        for (const QSize size : { QSize(240, 57), QSize(258, 59), QSize(275, 61), QSize(250, 66),
                 QSize(258, 240) })
            for (const bool sameFigure : { true, false }) {
                // Upside down, mirrored about 355 V: the dip a swell on the Max dot.
                const auto volts = [upsideDown](double v) { return upsideDown ? 710 - v : v; };
                const std::string what = std::string(upsideDown ? "a swell" : "a dip") + ", " +
                    std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                    (sameFigure ? "" : ", the dot's figure another");
                platform::Chart chart;
                chart.resize(size);
                chart.bottomAxis().setLabelsVisible(false);
                chart.bottomAxis().setMinMax(0, 299);
                chart.leftAxis().setMinMax(240, 470);
                chart.leftAxis().setTitle(QStringLiteral("L2N (V)"));
                for (const bool max : { true, false }) {
                    std::vector<double> x, y;
                    for (int i = 0; i < 300; ++i) {
                        x.push_back(i);
                        const double average = 401 + 3 * std::sin(i * 2 * M_PI / 180);
                        y.push_back(max ? average + 2 : average - 2);
                    }
                    // The record of each event's minute holds its extreme; the first dip's
                    // record, where told, a figure its pixel does not tell apart.
                    for (const Event& e : channel)
                        if (e.swell == max)
                            y[std::size_t(e.minute)] = e.value;
                    if (!max && !sameFigure)
                        y[0] = 284.52;
                    for (double& v : y)
                        v = volts(v);
                    platform::ChartSeries& line = chart.addSeries(platform::SeriesKind::Line);
                    line.setData(std::move(x), std::move(y));
                    const bool upper = max != upsideDown;
                    line.setTitle(upper ? QStringLiteral("L2N Max") : QStringLiteral("L2N Min"));
                    line.setRole({ upper ? platform::SeriesValues::Maximum
                                         : platform::SeriesValues::Minimum });
                }
                std::vector<Dip> events;
                for (const Event& e : channel) {
                    Dip& d = events.emplace_back();
                    d.kindTag = e.swell != upsideDown ? Swell::KindTag : Dip::KindTag;
                    d.time = e.minute;
                    d.extremeValue = float(volts(e.value));
                }
                const std::int32_t colors[2] = { charts::kDipColor, charts::kSwellColor };
                charts::MarcarDipsSwells(chart, ctx, colors, events, true);
                charts::markChart(chart, charts::MarkRule::MaxElseMin, {}, false, '.');
                chart.toImage(chart.size());

                const QString title =
                    upsideDown ? platform::kTitleSuperior : platform::kTitleInferior;
                const platform::ChartSeries* values = nullptr;
                const platform::ChartSeries* dot = nullptr;
                for (int s = 0; s < chart.seriesCount(); ++s) {
                    const platform::ChartSeries& series = chart.series(s);
                    if (series.title() ==
                        (upsideDown ? QStringLiteral("Swell") : QStringLiteral("Dip")))
                        values = &series;
                    if (series.title() == title)
                        dot = &series;
                }
                ASSERT_TRUE(values && dot) << what;
                ASSERT_NEAR(values->y(0), volts(284.515f), 1e-3) << what;
                const std::optional<QRectF> own = values->markBox(0);
                const std::optional<QRectF> dotBox = dot->markBox(0);
                ASSERT_TRUE(dotBox.has_value()) << what;
                const bool low = size.height() < 100;
                if (sameFigure || !low) {
                    ASSERT_TRUE(own.has_value()) << what << ": no value";
                    EXPECT_EQ(*own == *dotBox, low) << what;
                    if (sameFigure) {
                        EXPECT_TRUE(dot->label(0).endsWith(
                            QStringLiteral(" ") + QString::number(volts(284.515f), 'f', 3)))
                            << what;
                    }
                    const std::vector<QPointF> marks = eventPoints(chart, events);
                    for (std::size_t e = 1; e < marks.size(); ++e)
                        EXPECT_LT(distance(*own, marks[0]), distance(*own, marks[e])) << what;
                } else {
                    EXPECT_FALSE(own && *own == *dotBox) << what << ": read in another figure";
                }
            }
}

// The eight charts of Voltage and Current at the default window: about 40 pixels of plot each,
// stacked with empty margins between them, the line near the plot's top on an axis from zero.
// Dips 4 pixels under the line beside the Max and Min dots lost their values: the only row
// under the line took the Max and Min values, and the row over it leaves the plot. Every value
// shows at its own mark wherever the dips fall against the dots, on the screen and on paper,
// over the plot's frame where the plot has no room, never over the value axis' labels.
TEST(EventMarks, ValuesOnTheLowChartsOfAStackShowAtTheirOwnMarks)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    constexpr double kMaxAt = 55;
    constexpr double kMinAt = 165;
    constexpr double kDipEvery = 58;
    // Besides the dips: swells at the axis' top; or a voltage-change cross at the nominal
    // voltage beside each dot, whose symbol keeps the dot's value from its nearest rows.
    enum class Extra { None, Swells, Crosses };
    for (double phase = 0; phase < kDipEvery; phase += 7.25)
        for (const Extra extra : { Extra::None, Extra::Swells, Extra::Crosses })
            for (const auto& [width, use] :
                { std::pair { 1020, platform::Chart::PictureUse::Copy },
                    std::pair { 1020, platform::Chart::PictureUse::Paper },
                    std::pair { 700, platform::Chart::PictureUse::Paper } }) {
                const bool swells = extra == Extra::Swells;
                const std::string what = "dips from " + std::to_string(22 + phase) +
                    (swells ? ", swells" : "") + (extra == Extra::Crosses ? ", crosses" : "") +
                    (use == platform::Chart::PictureUse::Paper ? ", paper " : ", ") +
                    std::to_string(width) + " px";
                platform::Chart chart;
                chart.resize(width, 71);
                chart.bottomAxis().setLabelsVisible(false);
                chart.bottomAxis().setMinMax(0, 880);
                chart.leftAxis().setMinMax(0, 300);
                for (const bool max : { true, false }) {
                    std::vector<double> x, y;
                    // The extreme's dot between the line's points.
                    const double extremeAt = max ? kMaxAt : kMinAt;
                    for (int i = 0; i <= 88; ++i) {
                        x.push_back(10 * i);
                        y.push_back(max ? 232 : 228);
                        if (10 * i < extremeAt && extremeAt < 10 * i + 10) {
                            x.push_back(extremeAt);
                            y.push_back(max ? 235 : 225);
                        }
                    }
                    platform::ChartSeries& line = chart.addSeries(platform::SeriesKind::Line);
                    line.setData(std::move(x), std::move(y));
                    line.setTitle(max ? QStringLiteral("L1N Max") : QStringLiteral("L1N Min"));
                    line.setRole({ max ? platform::SeriesValues::Maximum
                                       : platform::SeriesValues::Minimum });
                }
                std::vector<Dip> events;
                for (double t = 22 + phase; t < 400; t += kDipEvery) {
                    Dip& d = events.emplace_back();
                    d.kindTag = 68;
                    d.time = t;
                    d.extremeValue = 195.5f;
                }
                // Swells at the axis' top, midway between the dips past the dots.
                for (double t = 51 + phase; swells && t < 400; t += kDipEvery) {
                    if (t < kMinAt + 30)
                        continue;
                    Dip& d = events.emplace_back();
                    d.kindTag = 80;
                    d.time = t;
                    d.extremeValue = 287.5f;
                }
                const std::int32_t colors[2] = { charts::kDipColor, charts::kSwellColor };
                charts::MarcarDipsSwells(chart, ctx, colors, events, true);
                Owned crosses;
                if (extra == Extra::Crosses) {
                    const std::int32_t crossColors[2] = { 0x0000FF, 0 };
                    charts::MarcarVRT(chart, ctx, crossColors,
                        { crosses.keep(event<VRT>(83, kMaxAt - 3, 0)),
                            crosses.keep(event<VRT>(83, kMinAt + 3, 0)) });
                }
                charts::markChart(chart, charts::MarkRule::MaxElseMin, {}, false, '.');
                QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&image);
                chart.render(painter, chart.rect(), use);

                const QRectF plot(chart.plotRect());
                ASSERT_LT(plot.height(), 45) << what;
                const std::vector<QRectF> extremes = extremeBoxesBesideTheirDots(chart, what);
                ASSERT_EQ(extremes.size(), 2u) << what;
                std::vector<QRectF> values = boxesBesides(chart, extremes);
                const std::vector<QPointF> marks = eventPoints(chart, events);
                ASSERT_EQ(values.size(), events.size()) << what;
                std::vector<QRectF> boxes = values;
                boxes.insert(boxes.end(), extremes.begin(), extremes.end());
                for (std::size_t a = 0; a < boxes.size(); ++a) {
                    EXPECT_TRUE(QRectF(chart.rect()).contains(boxes[a])) << what << ", box " << a;
                    EXPECT_GE(boxes[a].left(), plot.left()) << what << ", box " << a;
                    EXPECT_LE(boxes[a].right(), plot.right()) << what << ", box " << a;
                    for (std::size_t b = a + 1; b < boxes.size(); ++b)
                        EXPECT_FALSE(boxes[a].intersects(boxes[b])) << what << ", " << a << " " << b;
                }
                for (const QRectF& box : values) {
                    const auto own = std::min_element(marks.begin(), marks.end(),
                        [&](QPointF p, QPointF q) { return distance(box, p) < distance(box, q); });
                    EXPECT_LE(distance(box, *own), box.width() + 8) << what;
                    for (const QPointF& m : marks) {
                        if (m != *own) {
                            EXPECT_FALSE(box.intersects(QRectF(m - QPointF(3, 3), QSizeF(6, 6))))
                                << what << ": the box at " << box.left() << " covers the mark at "
                                << m.x();
                        }
                    }
                }
                // Each mark its own box: no two boxes nearest the same mark.
                std::vector<int> named(marks.size());
                for (const QRectF& box : values)
                    ++named[std::size_t(std::min_element(marks.begin(), marks.end(),
                                            [&](QPointF p, QPointF q) {
                                                return distance(box, p) < distance(box, q);
                                            }) -
                        marks.begin())];
                EXPECT_TRUE(std::all_of(named.begin(), named.end(), [](int n) { return n == 1; }))
                    << what;
            }
}

// Every text a chart names a point or band with, on charts as low as the eight of Voltage and
// Current at the default window and taller, on the screen and on paper: a dip and a swell at
// the plot's left edge under an interruption that began before the window, a window of one
// record (a lone value on the average's stair line, the max and min values on the other two,
// whose own values they are), a single point whose max and min both name it. Each text shows,
// stands within a box's width of its own mark (a duration over its band) and covers no other
// text.
TEST(EventMarks, EveryTextShowsBesideItsOwnMarkWithoutCoveringAnother)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    enum class Scene { EdgeEvents, OneRecord, SinglePoint };
    struct Case {
        const char* what;
        Scene scene;
        double at; // points from the window's start, of 20
    };
    const Case cases[] = {
        { "events at the left edge", Scene::EdgeEvents, 0 },
        { "events a point in", Scene::EdgeEvents, 0.3 },
        { "events at the right edge", Scene::EdgeEvents, 19.7 },
        { "one record at the left edge", Scene::OneRecord, 0 },
        { "one record in the middle", Scene::OneRecord, 10 },
        { "a single point at the left edge", Scene::SinglePoint, 0 },
        { "a single point in the middle", Scene::SinglePoint, 10 },
    };
    for (const Case& c : cases)
        for (const int height : { 70, 73, 120, 300 })
            for (const auto use :
                { platform::Chart::PictureUse::Copy, platform::Chart::PictureUse::Paper }) {
                const bool crowded = c.scene != Scene::EdgeEvents && c.at == 0;
                const std::string what = std::string(c.what) + ", " + std::to_string(height) +
                    (use == platform::Chart::PictureUse::Paper ? " px, paper" : " px");
                platform::Chart chart;
                chart.resize(700, height);
                chart.bottomAxis().setMinMax(100, 120);
                // What each text names: its point, and for a duration the band's middle.
                struct Named {
                    QPointF point;
                    bool band = false;
                };
                std::vector<std::pair<const platform::ChartSeries*, std::size_t>> texts;
                std::vector<Dip> events;
                if (c.scene == Scene::EdgeEvents) {
                    for (const bool max : { true, false }) {
                        std::vector<double> x, y;
                        for (int i = 0; i <= 20; ++i) {
                            x.push_back(100 + i);
                            // Extremes in the middle, away from the events.
                            const double d = std::abs(i - 10) * 0.1;
                            y.push_back(max ? 240 - d : 228 + d);
                        }
                        platform::ChartSeries& line = chart.addSeries(platform::SeriesKind::Line);
                        line.setData(std::move(x), std::move(y));
                        line.setTitle(max ? QStringLiteral("L1N Max") : QStringLiteral("L1N Min"));
                        line.setRole({ max ? platform::SeriesValues::Maximum
                                           : platform::SeriesValues::Minimum });
                    }
                    chart.leftAxis().setMinMax(180, 261);
                    Owned o;
                    auto* cut = o.keep(event<Interrupcion>(73, 100 + c.at - 0.2, 0));
                    cut->duration = 0.5; // from before the window on
                    charts::MarcarInterrupciones(chart, { cut },
                        charts::InterruptionMode::LeftToRight, 100, 120);
                    events.resize(2);
                    events[0].kindTag = 68;
                    events[0].time = 100 + c.at;
                    events[0].extremeValue = 180.5f;
                    events[1].kindTag = 80;
                    events[1].time = 100 + c.at;
                    events[1].extremeValue = 260.5f;
                    const std::int32_t colors[2] = { charts::kDipColor, charts::kSwellColor };
                    charts::MarcarDipsSwells(chart, ctx, colors, events, true);
                    charts::markChart(chart, charts::MarkRule::MaxElseMin, {}, false, ',');
                } else {
                    const char* titles[] = { "L1 Max", "L1 Avg", "L1 Min" };
                    const platform::SeriesValues shown[] = { platform::SeriesValues::Maximum,
                        platform::SeriesValues::Average, platform::SeriesValues::Minimum };
                    const double values[] = { 126996, 126500, 126000 };
                    const int lines = c.scene == Scene::OneRecord ? 3 : 1;
                    for (int k = 0; k < lines; ++k) {
                        platform::ChartSeries& line = chart.addSeries(platform::SeriesKind::Line);
                        line.setStairs(platform::StairStyle::InvertedStairs);
                        line.setData({ 100 + c.at }, { values[k] });
                        line.setTitle(c.scene == Scene::OneRecord
                                ? QString::fromLatin1(titles[k])
                                : QStringLiteral("Active Losses"));
                        line.setRole({ c.scene == Scene::OneRecord
                                ? shown[k]
                                : platform::SeriesValues::Average });
                        // A max or min value names its line's lone point in the line's colour.
                        if (c.scene == Scene::OneRecord &&
                            shown[k] == platform::SeriesValues::Average)
                            texts.emplace_back(&line, 0);
                    }
                    charts::markChart(chart,
                        c.scene == Scene::OneRecord ? charts::MarkRule::MaxElseMin
                                                    : charts::MarkRule::BothOnValues,
                        {}, false, ',');
                }
                for (int s = 0; s < chart.seriesCount(); ++s) {
                    const platform::ChartSeries& series = chart.series(s);
                    if (series.title() == platform::kTitleSuperior ||
                        series.title() == platform::kTitleInferior ||
                        series.title() == QStringLiteral("LabelDuracion"))
                        texts.emplace_back(&series, 0);
                }
                QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&image);
                chart.render(painter, chart.rect(), use);

                std::vector<std::pair<QRectF, Named>> shown;
                for (const auto& [series, i] : texts) {
                    const QPointF point(chart.axis(series->horizontalAxis()).pixelOf(series->x(i)),
                        chart.axis(series->verticalAxis()).pixelOf(series->y(i)));
                    const std::optional<QRectF> box = series->markBox(i);
                    ASSERT_TRUE(box.has_value()) << what << ": " << series->title().toStdString();
                    shown.push_back(
                        { *box, { point, series->title() == QStringLiteral("LabelDuracion") } });
                }
                // The dips' and swells' values: the boxes of the drawing not named above.
                std::vector<QRectF> named;
                for (const auto& s : shown)
                    named.push_back(s.first);
                std::vector<QRectF> values = boxesBesides(chart, named);
                ASSERT_EQ(values.size(), events.size()) << what;
                // Each value to the mark it names: of the two ways to pair them, the nearer.
                const std::vector<QPointF> marks = eventPoints(chart, events);
                if (marks.size() == 2 &&
                    distance(values[0], marks[1]) + distance(values[1], marks[0]) <
                        distance(values[0], marks[0]) + distance(values[1], marks[1]))
                    std::swap(values[0], values[1]);
                for (std::size_t m = 0; m < marks.size(); ++m)
                    shown.push_back({ values[m], { marks[m] } });
                for (std::size_t a = 0; a < shown.size(); ++a) {
                    const auto& [box, named] = shown[a];
                    // A duration at any height along its band.
                    const QPointF point = named.band
                        ? QPointF(named.point.x(), std::clamp(named.point.y(), box.top(), box.bottom()))
                        : named.point;
                    // Four or five texts of one point at the left edge of a low plot have not
                    // the room beside it: the last stand clear further off rather than cover.
                    if (!(crowded && height < 100)) {
                        EXPECT_LE(distance(box, point), box.width() + 8)
                            << what << ": text " << a << " far from its mark";
                    }
                    for (std::size_t b = a + 1; b < shown.size(); ++b)
                        EXPECT_FALSE(box.intersects(shown[b].first))
                            << what << ": texts " << a << " and " << b << " overlap";
                }
            }
}

TEST(EventMarks, FiltersKeepOneChannelAndScaleOnlyDipCopies)
{
    Owned o;
    auto* dip = o.keep(event<Dip>(68, at(1), 1));
    dip->extremeValue = 11000;
    auto* other = o.keep(event<Dip>(80, at(2), 0));
    std::int32_t exponents[8] {};
    exponents[1] = 3;
    const std::vector<Dip> cached { *dip, *other };
    const std::vector<Dip> copies = charts::FiltrarDips(cached, 1, exponents);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].extremeValue, 11.0f);
    EXPECT_EQ(cached[0].extremeValue, 11000.0f);

    auto* t = o.keep(static_cast<Transitorio*>(MakeRecord(84).release()));
    t->channelMask = 0x12;
    EXPECT_EQ(charts::FiltrarTransitorios(std::span<const Transitorio>(t, 1), 4).size(), 1u);
    EXPECT_TRUE(charts::FiltrarTransitorios(std::span<const Transitorio>(t, 1), 0).empty());
    auto* v = o.keep(event<VRT>(83, at(1), 2));
    EXPECT_TRUE(charts::FiltrarVRT(std::span<const VRT>(v, 1), 1).empty());
    EXPECT_EQ(charts::FiltrarInterrupciones({}, 0).size(), 0u);
}

TEST(EventMarks, PointMarksFollowTheirFlagsAndSitWhereTheyBelong)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    ctx.pageSeries[2].events = false;
    ctx.eventsGraph = true;
    Owned o;
    platform::Chart chart;
    chart.addSeries(platform::SeriesKind::Line).setData({ at(0), at(1) }, { 225, 231 });

    std::vector<Dip> dips(2);
    dips[0].kindTag = 68;
    dips[0].time = at(1);
    dips[0].extremeValue = 180;
    dips[1].kindTag = 80;
    dips[1].time = at(2);
    dips[1].extremeValue = 260;
    const std::int32_t dipColors[2] = { charts::kDipColor, charts::kSwellColor };
    charts::MarcarDipsSwells(chart, ctx, dipColors, dips, true);
    auto* v = o.keep(event<VRT>(83, at(3), 0));
    const std::int32_t vrtColors[2] = { 0x0000FF, 0 };
    charts::MarcarVRT(chart, ctx, vrtColors, { v });
    auto* t = o.keep(static_cast<Transitorio*>(MakeRecord(84).release()));
    t->time = at(4);
    t->extra1 = 7;
    charts::MarcarTransitorios(chart, ctx, { t });

    ASSERT_EQ(chart.seriesCount(), 6);
    const platform::ChartSeries& dip = chart.series(1);
    EXPECT_EQ(dip.title(), QStringLiteral("Dip"));
    EXPECT_EQ(dip.color(), QColor(0, 0x80, 0));
    EXPECT_EQ(dip.y(0), 180);
    EXPECT_FALSE(dip.isActive()); // the Voltage and Current page's Events flag
    EXPECT_TRUE(dip.marksVisible());
    EXPECT_EQ(chart.series(2).title(), QStringLiteral("Swell"));
    EXPECT_EQ(chart.series(2).y(0), 260);
    EXPECT_EQ(chart.series(3).title(), QStringLiteral("VRT_Cross"));
    EXPECT_EQ(chart.series(3).y(0), 230);
    EXPECT_EQ(chart.series(4).count(), 0u);
    const platform::ChartSeries& trans = chart.series(5);
    EXPECT_EQ(trans.title(), QStringLiteral("Trans"));
    EXPECT_TRUE(trans.isActive()); // the main window's Events box
    EXPECT_EQ(trans.y(0), 180); // the lowest value already drawn
    EXPECT_EQ(trans.label(0), QStringLiteral("7"));

    platform::Chart empty;
    charts::MarcarTransitorios(empty, ctx, { t });
    EXPECT_EQ(empty.series(0).y(0), 0.0); // no line: at 0, out of the scaling

    // A scale set by hand above the deepest dip: the diamonds stand at its foot, not below it.
    platform::Chart scaled;
    scaled.addSeries(platform::SeriesKind::Line).setData({ at(0), at(1) }, { 225, 231 });
    scaled.leftAxis().setMinMax(200, 240);
    charts::MarcarDipsSwells(scaled, ctx, dipColors, dips, true);
    charts::MarcarTransitorios(scaled, ctx, { t });
    const platform::ChartSeries& kept = scaled.series(scaled.seriesCount() - 1);
    EXPECT_EQ(kept.y(0), 200);
}

// Transients whose diamonds would cover each other share one: the first of them, which a click
// names; those apart keep theirs.
TEST(EventMarks, TransientsCloserThanAPixelShareTheFirstOnesMark)
{
    TestLog log;
    charts::BuilderContext& ctx = log.context();
    Owned o;
    std::vector<const Transitorio*> transients;
    const auto add = [&](double time) {
        auto* t = o.keep(static_cast<Transitorio*>(MakeRecord(84).release()));
        t->time = time;
        t->extra1 = std::int32_t(transients.size() + 1);
        transients.push_back(t);
    };
    // A day, and 20,000 transients a hundredth of a second apart at its start.
    add(at(0));
    for (int i = 1; i < 20'000; ++i)
        add(at(0) + i * 0.01 * kSecondDays);
    add(at(0) + 0.5);
    add(at(0) + 1);
    platform::Chart chart;
    charts::MarcarTransitorios(chart, ctx, transients);
    const platform::ChartSeries& marks = chart.series(0);
    // 200 s of a day reach 5 of its 2048 stretches of 42.1875 s.
    ASSERT_EQ(marks.count(), 7u);
    EXPECT_EQ(marks.label(0), QStringLiteral("1"));
    EXPECT_EQ(marks.label(1), QString::number(1 + 4219)); // the first at 42.19 s
    EXPECT_EQ(marks.x(5), at(0) + 0.5);
    EXPECT_EQ(marks.label(6), QStringLiteral("20002"));
}

} // namespace
