// Where a mark's text box stands among the boxes already on its chart.
#include "platform/chart/ChartLabelPlacement.h"

#include <gtest/gtest.h>

namespace {

using platform::placeLabel;

const QRectF kArea(0, 0, 200, 100);
const QSizeF kBox(40, 10);

TEST(ChartLabelPlacement, TriesItsSideThenTheOtherThenRowsFurtherOut)
{
    struct Case {
        const char* what;
        QPointF point;
        int arrow;
        std::vector<QRectF> placed;
        std::optional<QRectF> box;
    } cases[] = {
        { "above a free point", { 100, 50 }, 4, {}, QRectF(80, 36, 40, 10) },
        { "below for a negative arrow", { 100, 50 }, -4, {}, QRectF(80, 54, 40, 10) },
        { "below where above is taken", { 100, 50 }, 4, { QRectF(90, 40, 5, 5) },
            QRectF(80, 54, 40, 10) },
        { "below where above leaves the area", { 100, 8 }, 4, {}, QRectF(80, 12, 40, 10) },
        { "a row further out where both sides are taken", { 100, 50 }, 4,
            { QRectF(90, 40, 5, 5), QRectF(90, 60, 5, 5) }, QRectF(80, 25, 40, 10) },
        { "inside the area at the left edge", { 3, 50 }, 4, {}, QRectF(0, 36, 40, 10) },
        { "inside the area at the right edge", { 199, 50 }, 4, {}, QRectF(160, 36, 40, 10) },
        { "none far outside the area", { -30, 50 }, 4, {}, std::nullopt },
        { "none where every row is taken", { 100, 50 }, 4, { QRectF(0, 0, 200, 100) },
            std::nullopt },
    };
    for (Case& c : cases) {
        const std::size_t before = c.placed.size();
        const std::optional<QRectF> box = placeLabel(c.point, kBox, c.arrow, kArea, c.placed);
        ASSERT_EQ(box.has_value(), c.box.has_value()) << c.what;
        if (!box) {
            EXPECT_EQ(c.placed.size(), before) << c.what;
            continue;
        }
        EXPECT_EQ(*box, *c.box) << c.what;
        ASSERT_EQ(c.placed.size(), before + 1) << c.what;
        EXPECT_EQ(c.placed.back(), *box) << c.what;
    }
}

} // namespace
