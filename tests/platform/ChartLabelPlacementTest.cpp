// Where a mark's text box stands among the boxes and marks already on its chart.
#include "platform/chart/ChartLabelPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

using platform::MarkLayout;
using platform::placeLabel;

const QRectF kArea(0, 0, 200, 100);
const QSizeF kBox(40, 10);
const QPointF kPoint(100, 50);

// A symbol of 9 pixels centred on `at`.
QRectF symbol(QPointF at)
{
    return QRectF(at - QPointF(4.5, 4.5), QSizeF(9, 9));
}

struct Case {
    const char* what;
    QPointF point;
    int arrow;
    std::vector<QRectF> placed;
    std::optional<QRectF> box;
    std::vector<QPointF> marks = {}; // symbols other than the point's own
    bool namesPoint = true;
};

void check(const Case& c)
{
    MarkLayout layout;
    for (const QRectF& box : c.placed)
        layout.addBox(box, box.center());
    layout.addSymbol(c.point, symbol(c.point));
    for (const QPointF& mark : c.marks)
        layout.addSymbol(mark, symbol(mark));
    const std::size_t before = layout.boxes().size();
    const std::optional<QRectF> box =
        placeLabel(c.point, kBox, c.arrow, kArea, layout,
            c.namesPoint ? platform::LabelTie::Point : platform::LabelTie::Free);
    ASSERT_EQ(box.has_value(), c.box.has_value()) << c.what;
    if (!box) {
        EXPECT_EQ(layout.boxes().size(), before) << c.what;
        return;
    }
    EXPECT_EQ(*box, *c.box) << c.what;
    ASSERT_EQ(layout.boxes().size(), before + 1) << c.what;
    EXPECT_EQ(layout.boxes().back(), *box) << c.what;
    EXPECT_EQ(layout.namedPoints().back(), c.point) << c.what;
}

TEST(ChartLabelPlacement, TriesItsSideThenTheOtherThenRowsFurtherOut)
{
    const Case cases[] = {
        { "above a free point", kPoint, 4, {}, QRectF(80, 36, 40, 10) },
        { "below for a negative arrow", kPoint, -4, {}, QRectF(80, 54, 40, 10) },
        { "below where above is taken", kPoint, 4, { QRectF(90, 40, 5, 5) },
            QRectF(80, 54, 40, 10) },
        { "below where above leaves the area", { 100, 8 }, 4, {}, QRectF(80, 12, 40, 10) },
        { "a row further out where both sides are taken", kPoint, 4,
            { QRectF(90, 40, 5, 5), QRectF(90, 60, 5, 5) }, QRectF(80, 25, 40, 10) },
        { "inside the area at the left edge", { 3, 50 }, 4, {}, QRectF(0, 36, 40, 10) },
        { "inside the area at the right edge", { 199, 50 }, 4, {}, QRectF(160, 36, 40, 10) },
        { "none far outside the area", { -30, 50 }, 4, {}, std::nullopt },
        { "none where every row is taken", kPoint, 4, { QRectF(0, 0, 200, 100) }, std::nullopt },
    };
    for (const Case& c : cases)
        check(c);
}

// A label names its own mark: it covers no other mark and stands nearer its own than any other.
TEST(ChartLabelPlacement, KeepsOffOtherMarksAndNearerItsOwn)
{
    const Case cases[] = {
        { "above beside a mark out of its way", kPoint, 4, {}, QRectF(80, 36, 40, 10),
            { { 150, 50 } } },
        { "none where every place is as near marks of its row as its own", kPoint, 5, {},
            std::nullopt, { { 90, 50 }, { 110, 50 } } },
        { "below where above covers another mark", kPoint, 4, {}, QRectF(80, 54, 40, 10),
            { { 110, 40 } } },
        { "the far side a row out where the near side would stand nearer a mark", kPoint, 4,
            { QRectF(90, 40, 5, 5), QRectF(90, 60, 5, 5) }, QRectF(80, 65, 40, 10),
            { { 100, 20 } } },
        { "none where the free rows stand nearer other marks", kPoint, 4, {}, std::nullopt,
            { { 100, 35 }, { 100, 65 } } },
        { "a mark at its very point is its own", kPoint, 4, {}, QRectF(80, 36, 40, 10),
            { { 100.2, 50 } } },
        { "a box that names no point keeps off boxes only", kPoint, 4, {}, QRectF(80, 36, 40, 10),
            { { 110, 40 } }, false },
    };
    for (const Case& c : cases)
        check(c);
}

// A point near the top of a plot that holds no box beside it: over the plot's frame in the
// room above, in the nearest row only; taken or out of the room, none.
TEST(ChartLabelPlacement, OverTheEdgeOnlyTheNearestRow)
{
    const QRectF room(0, 0, 200, 70); // a plot from 15 to 56 with its margins
    const QPointF nearTop(100, 22);
    const std::pair<const char*, std::vector<QRectF>> placed[] = {
        { "free", {} },
        { "the row over it taken", { QRectF(90, 5, 5, 5) } },
        { "both nearest rows taken", { QRectF(0, 5, 200, 5), QRectF(0, 30, 200, 5) } },
    };
    const std::optional<QRectF> expected[] = { QRectF(80, 8, 40, 10), QRectF(80, 26, 40, 10),
        std::nullopt };
    for (std::size_t c = 0; c < std::size(placed); ++c) {
        MarkLayout layout;
        for (const QRectF& box : placed[c].second)
            layout.addBox(box, box.center());
        layout.addSymbol(nearTop, symbol(nearTop));
        EXPECT_EQ(platform::placeLabelOverEdge(nearTop, kBox, 4, room, layout), expected[c])
            << placed[c].first;
    }
    MarkLayout layout;
    EXPECT_EQ(platform::placeLabelOverEdge({ 100, 12 }, kBox, 4, QRectF(0, 3, 200, 20), layout),
        std::nullopt)
        << "no row inside the room";
}

// Where every centred place is taken, the same places slid sideways until the point stands
// 4 pixels inside one end of the box: to the right first, then to the left.
TEST(ChartLabelPlacement, SlidesSidewaysWhereEveryCentredPlaceIsTaken)
{
    const QRectF lowArea(0, 0, 200, 32);
    const Case cases[] = {
        { "to the left of a strip of boxes right of the point", kPoint, 4,
            { QRectF(105, 0, 20, 100) }, QRectF(64, 36, 40, 10) },
        { "to the right of a strip of boxes left of the point", kPoint, 4,
            { QRectF(75, 0, 20, 100) }, QRectF(96, 36, 40, 10) },
        { "none where both ends are taken too", kPoint, 4,
            { QRectF(60, 0, 20, 100), QRectF(105, 0, 20, 100) }, std::nullopt },
    };
    for (const Case& c : cases)
        check(c);

    // A maximum at the top of a low chart, a dip's triangle under the box centred below it.
    MarkLayout layout;
    const QPointF top(100, 8);
    layout.addSymbol(top, symbol(top));
    layout.addSymbol({ 88, 22 }, symbol({ 88, 22 }));
    EXPECT_EQ(placeLabel(top, kBox, 3, lowArea, layout), QRectF(96, 11, 40, 10));
}

} // namespace

namespace {

// A chart as low as one of eight at the default window: a box of 13 pixels beside three points
// 10 pixels apart is kept inside the plot, off its own point's row.
const QRectF kLowPlot(0, 15, 200, 32);
const QSizeF kValueBox(44, 13);

TEST(ChartLabelPlacement, BesideItsPointAtAnEdgeNamesTheRowNearerItsMiddle)
{
    struct Beside {
        const char* what;
        QPointF point;
        QPointF other;
        std::optional<QRectF> box;
    };
    const Beside cases[] = {
        { "a point near the top beside one as near but further from the middle", { 100, 16.9 },
            { 100, 27.6 }, QRectF(106, 15, 44, 13) },
        { "none where the other point lies nearer the middle", { 100, 16 }, { 100, 22 },
            std::nullopt },
        { "a point near the bottom, the other above it", { 100, 45 }, { 100, 35 },
            QRectF(106, 34, 44, 13) },
    };
    for (const Beside& c : cases) {
        MarkLayout layout;
        layout.addSymbol(c.point, symbol(c.point));
        layout.addSymbol(c.other, symbol(c.other));
        EXPECT_EQ(platform::placeLabelBeside(c.point, kValueBox, kLowPlot, layout), c.box) << c.what;
    }
}

// Eight values level with their points at the plot's left edge, closer together than a box is
// high: each stands beside its own point, within its box's height, whichever comes first.
TEST(ChartLabelPlacement, BesideARunOfPointsCloserThanABoxIsHighStandsAColumn)
{
    const QRectF area(0, 0, 200, 130);
    std::vector<QPointF> points;
    for (int i = 0; i < 8; ++i)
        points.emplace_back(0, 20 + 11.5 * i);
    const std::vector<std::vector<int>> orders { { 0, 1, 2, 3, 4, 5, 6, 7 },
        { 7, 6, 5, 4, 3, 2, 1, 0 }, { 3, 4, 2, 5, 1, 6, 0, 7 } };
    for (const std::vector<int>& order : orders) {
        MarkLayout layout;
        for (const QPointF& point : points)
            layout.addSymbol(point, symbol(point));
        std::vector<QRectF> placed;
        for (const int i : order) {
            const QPointF point = points[std::size_t(i)];
            const std::optional<QRectF> box =
                platform::placeLabelBeside(point, kValueBox, area, layout);
            ASSERT_TRUE(box) << "point " << i << " first " << order.front();
            EXPECT_EQ(box->left(), point.x() + 6) << "point " << i << " first " << order.front();
            EXPECT_LE(box->top(), point.y()) << "point " << i << " first " << order.front();
            EXPECT_GE(box->bottom(), point.y()) << "point " << i << " first " << order.front();
            for (const QRectF& other : placed)
                EXPECT_FALSE(other.intersects(*box)) << "point " << i << " first " << order.front();
            placed.push_back(*box);
        }
    }
}

// The last resort keeps the point in sight: where the area pushes the box over it, the other
// side, if that one keeps further off.
TEST(ChartLabelPlacement, BoxWithinTheAreaLeavesItsPointInSight)
{
    struct Within {
        const char* what;
        QPointF point;
        int arrow;
        QRectF area;
        QRectF box;
    };
    const Within cases[] = {
        { "above where there is room", { 100, 40 }, 3, kLowPlot, QRectF(78, 24, 44, 13) },
        { "below where above is pushed over the point", { 100, 20 }, 3, kLowPlot,
            QRectF(78, 23, 44, 13) },
        { "above where below is pushed over the point", { 100, 42 }, -5, kLowPlot,
            QRectF(78, 24, 44, 13) },
        { "the arrow's side where both are pushed over it", { 100, 21 }, 3,
            QRectF(0, 15, 200, 14), QRectF(78, 15, 44, 13) },
    };
    for (const Within& c : cases)
        EXPECT_EQ(platform::placeBoxWithin(c.point, kValueBox, c.arrow, c.area), c.box) << c.what;
}

// A read-out over a low plot with no free place left stands where it hides the fewest values,
// then the fewest marks, and of those nearest where it would have stood: it covered a dip's
// value and a duration beside a free stretch of the plot.
TEST(ChartLabelPlacement, ABoxWithNoFreePlaceCoversTheLeast)
{
    const QRectF plot(0, 0, 200, 30);
    const QSizeF readout(60, 20);
    const QPointF cursor(30, 25);
    struct Covering {
        const char* what;
        std::vector<QRectF> values;
        std::vector<QPointF> marks;
        int valuesCovered;
        int marksCovered;
    };
    const Covering cases[] = {
        { "the free stretch right of the values",
            { { 0, 0, 50, 12 }, { 0, 15, 50, 12 }, { 70, 5, 40, 12 } }, {}, 0, 0 },
        { "one value where every place covers one", { { 0, 0, 90, 30 }, { 100, 0, 100, 30 } }, {},
            1, 0 },
        { "off the marks where no place covers a value", { { 0, 0, 40, 30 } },
            { { 60, 10 }, { 95, 20 }, { 130, 10 }, { 165, 20 } }, 0, 1 },
    };
    for (const Covering& c : cases) {
        MarkLayout layout;
        for (const QRectF& value : c.values)
            layout.addBox(value, value.center());
        for (const QPointF& mark : c.marks)
            layout.addSymbol(mark, symbol(mark));
        const QRectF box = platform::placeBoxCoveringLeast(cursor, readout, 3, plot, layout);
        EXPECT_TRUE(plot.contains(box)) << c.what;
        EXPECT_EQ(box.size(), readout) << c.what;
        int values = 0;
        for (const QRectF& value : c.values)
            values += value.intersects(box);
        int marks = 0;
        for (const QPointF& mark : c.marks)
            marks += symbol(mark).intersects(box);
        EXPECT_EQ(values, c.valuesCovered) << c.what;
        EXPECT_EQ(marks, c.marksCovered) << c.what;
    }
    // Nearest where it would have stood, of the places that cover nothing.
    MarkLayout layout;
    layout.addBox({ 0, 0, 50, 30 }, { 25, 15 });
    const QRectF box = platform::placeBoxCoveringLeast(cursor, readout, 3, plot, layout);
    EXPECT_DOUBLE_EQ(box.left(), 50);
}

} // namespace

namespace {

// A duration names its band, which reaches down the plot from its point: under a triangle near
// the top it stands below the triangle, where a value would stand nearer it than its own point.
TEST(ChartLabelPlacement, ABandsTextMayStandNearerAnotherMarkButCoversNone)
{
    const QPointF top(100, 2);
    const QPointF dip(100, 14);
    for (const auto tie : { platform::LabelTie::Point, platform::LabelTie::Band }) {
        MarkLayout layout;
        layout.addSymbol(dip, symbol(dip));
        const std::optional<QRectF> box = placeLabel(top, kBox, -4, kArea, layout, tie);
        if (tie == platform::LabelTie::Point) {
            EXPECT_FALSE(box.has_value());
            continue;
        }
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(*box, QRectF(80, 28, 40, 10));
    }
}

// Where the rows and the first columns are taken, a value stands within a box's width of its
// point just past the box that took its place: never two columns out, where it would name the
// neighbour's mark. (Two columns out stood 70-80 pixels off.)
TEST(ChartLabelPlacement, BesideItsPointAtMostOneColumnOut)
{
    const QRectF low(0, 0, 200, 14);
    const QPointF point(100, 7);
    MarkLayout layout;
    layout.addSymbol(point, symbol(point));
    layout.addBox(QRectF(106, 0, 40, 14), point); // the first column right of the point
    layout.addBox(QRectF(40, 0, 54, 14), point); // and the left
    EXPECT_EQ(platform::labelReach(kBox, 4), 6 + 40 + 1);
    EXPECT_EQ(platform::placeLabelBeside(point, kBox, low, layout), QRectF(147, 2, 40, 10));
    EXPECT_EQ(platform::placeLabelBeside(point, kBox, low, layout), std::nullopt);
    EXPECT_EQ(platform::placeLabelNearby(point, kBox, 4, low, layout, platform::LabelTie::Point,
                  platform::labelReach(kBox, 4)),
        std::nullopt);

    // A narrower box in the first column: the value stands just past it, not a whole box's
    // width out where it stood off its point with a gap beside it.
    MarkLayout narrower;
    narrower.addSymbol(point, symbol(point));
    narrower.addBox(QRectF(106, 0, 20, 14), point);
    narrower.addBox(QRectF(40, 0, 54, 14), point);
    EXPECT_EQ(platform::placeLabelBeside(point, kBox, low, narrower), QRectF(127, 2, 40, 10));
}

} // namespace

namespace {

using platform::LabelTie;
using platform::MarkText;

// A dip's value by its triangle at the plot's left edge, where a mark stands level with it six
// pixels off and boxes take the rows over and under them: the mark keeps the value from the free room
// beside the triangle only where a text of its own would read as near; a transient's diamond
// has none.
TEST(ChartLabelPlacement, AMarkWithoutATextIsOnlyKeptOffNotNamed)
{
    const QPointF dip(2, 50);
    const QPointF mark(8, 50);
    for (const auto& [text, shows] :
        { std::pair(MarkText::None, true), std::pair(MarkText::Value, false) }) {
        MarkLayout layout;
        layout.addSymbol(dip, symbol(dip));
        layout.addSymbol(mark, symbol(mark), text);
        // Free only a row level with them, past the mark.
        layout.addBox(QRectF(0, 0, 200, 45), QPointF(100, 20));
        layout.addBox(QRectF(0, 58, 12.5, 10), QPointF(100, 80));
        layout.addBox(QRectF(0, 68, 200, 32), QPointF(100, 80));
        const std::optional<QRectF> box = platform::placeLabelFurther(
            dip, kBox, 4, kArea, layout, LabelTie::Value);
        ASSERT_EQ(box.has_value(), shows) << int(text);
        if (box) {
            EXPECT_FALSE(box->intersects(symbol(mark))) << int(text);
            EXPECT_LE(box->left() - dip.x(), 15) << int(text);
        }
    }
}

// A max/min value whose dot a dip's triangle shares, in a plot with room for one box near
// them: it stands edge to edge beside the dip's value, the two read as one label, where alone it
// would stand nearer a neighbouring triangle than its own dot.
TEST(ChartLabelPlacement, AWordedValueStandsBesideTheValueItsPointShares)
{
    const QPointF dot(2, 40);
    const QPointF neighbour(45, 28);
    MarkLayout layout;
    layout.addSymbol(dot, symbol(dot), MarkText::Word);
    layout.addSymbol(dot, symbol(dot));
    layout.addSymbol(neighbour, symbol(neighbour));
    // The dip's value under the point; above them all is taken.
    const QRectF value(0, 44, 40, 10);
    layout.addBox(value, dot);
    layout.addBox(QRectF(0, 0, 200, 20), QPointF(100, 10));
    const QRectF area(0, 0, 200, 60);
    const std::optional<QRectF> box = platform::placeLabelNearby(
        dot, QSizeF(60, 10), 4, area, layout, LabelTie::Point, 120);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->adjusted(-1.5, -1.5, 1.5, 1.5).intersects(value))
        << box->left() << "," << box->top();
    EXPECT_FALSE(box->intersects(value));
    EXPECT_FALSE(box->intersects(symbol(neighbour)));
    // Without the dip's value beside it no such place names the dot.
    MarkLayout alone;
    alone.addSymbol(dot, symbol(dot), MarkText::Word);
    alone.addSymbol(neighbour, symbol(neighbour));
    alone.addBox(QRectF(0, 0, 200, 20), QPointF(100, 10));
    alone.addBox(QRectF(0, 44, 40, 10), QPointF(150, 90));
    const std::optional<QRectF> lone = platform::placeLabelNearby(
        dot, QSizeF(60, 10), 4, area, alone, LabelTie::Point, 120);
    EXPECT_FALSE(lone.has_value()) << lone->left() << "," << lone->top();
}

// The nearest free place that names its point, looked for among every place over, under and
// level with it, one by one: what placeLabelFurther finds in one pass over a crowd.
std::optional<QRectF> nearestNamingPlace(
    QPointF point, QSizeF size, int arrow, const QRectF& area, const MarkLayout& layout)
{
    const double step = std::max(1.0, size.height() / 8);
    std::optional<QRectF> best;
    const auto consider = [&](const QRectF& box) {
        if (area.contains(box) && layout.isFree(box, point, LabelTie::Value) &&
            (!best || platform::boxDistance(box, point) < platform::boxDistance(*best, point)))
            best = box;
    };
    const double centred = std::clamp(point.x() - size.width() / 2, area.left(),
        std::max(area.left(), area.right() - size.width()));
    for (const double left : { centred,
             std::clamp(point.x() - 4, area.left(), area.right() - size.width()),
             std::clamp(point.x() + 4 - size.width(), area.left(), area.right() - size.width()) }) {
        if (left > point.x() || left + size.width() < point.x())
            continue;
        for (double out = std::abs(arrow); out <= area.height(); out += step) {
            consider(QRectF(QPointF(left, point.y() - out - size.height()), size));
            consider(QRectF(QPointF(left, point.y() + out), size));
        }
    }
    std::vector<double> lefts { point.x() + 6, point.x() - 6 - size.width() };
    for (const QRectF& box : layout.boxes()) {
        lefts.push_back(box.right() + 1);
        lefts.push_back(box.left() - 1 - size.width());
    }
    for (const double left : lefts) {
        if (left <= point.x() && point.x() <= left + size.width())
            continue;
        for (double top = point.y() - size.height(); top < point.y(); top += step)
            consider(QRectF(QPointF(left, top), size));
        consider(QRectF(QPointF(left, point.y()), size));
    }
    return best;
}

// A band of triangles one a pixel column at scattered heights, some with their values placed,
// as a dense window draws them: each value left over finds the place the search one by one
// finds, however many places the crowd rules out unseen.
TEST(ChartLabelPlacement, FurtherOffFindsTheNearestPlaceAmongACrowd)
{
    const QRectF area(0, 0, 300, 80);
    const QSizeF size(30, 12);
    unsigned noise = 12345u;
    const auto next = [&noise](unsigned range) {
        noise = noise * 1103515245u + 12345u;
        return double((noise >> 16) % range);
    };
    int found = 0;
    for (int layoutNo = 0; layoutNo < 40; ++layoutNo) {
        MarkLayout layout;
        const int every = 1 + layoutNo % 8;
        std::vector<QPointF> points;
        for (int x = 0; x < 300; x += every) {
            const QPointF at(x + 0.5, 10 + next(60));
            layout.addSymbol(at, symbol(at), next(10) == 0 ? MarkText::None : MarkText::Value);
            points.push_back(at);
        }
        for (int b = 0; b < 6; ++b)
            layout.addBox(QRectF(next(270), next(68), size.width(), size.height()),
                QPointF(150, 40));
        for (int k = 0; k < 5; ++k) {
            const QPointF point = points[std::size_t(next(unsigned(points.size())))];
            const std::optional<QRectF> expected =
                nearestNamingPlace(point, size, 4, area, layout);
            MarkLayout searched = layout;
            const std::optional<QRectF> box =
                platform::placeLabelFurther(point, size, 4, area, searched, LabelTie::Value);
            ASSERT_EQ(box.has_value(), expected.has_value()) << layoutNo << " " << k;
            if (!box)
                continue;
            ++found;
            EXPECT_NEAR(platform::boxDistance(*box, point),
                platform::boxDistance(*expected, point), 1e-9)
                << layoutNo << " " << k;
            EXPECT_TRUE(layout.isFree(*box, point, LabelTie::Value)) << layoutNo << " " << k;
        }
    }
    // The crowds leave some values a place and others none.
    EXPECT_GT(found, 20);
    EXPECT_LT(found, 200);
}

} // namespace
