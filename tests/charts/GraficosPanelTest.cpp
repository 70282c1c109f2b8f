/*
 * Exercises the panel that holds up to eight stacked charts: creation, layout, deletion, copying
 * to the clipboard, mark dragging and lookup by pointer. Charts are widgets on a page sheet, while
 * the panel keeps a pointer and a created and a visible flag for each slot. Tests set the flags,
 * create the charts, usually run the layout, and then read geometry or state back. Several cover
 * lifetime, as a chart can disappear through the panel or together with its sheet.
 */
#include "charts/GraficosPanel.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using charts::GraficosPanel;

// Creates charts `shown` (visible) and `hidden` (created only) on one page sheet.
void createCharts(
    GraficosPanel& panel, QWidget& sheet, std::vector<int> shown, std::vector<int> hidden = {})
{
    // Both flags are raised before the chart is created; a hidden chart differs only in that its
    // Visible flag stays false. The sheet becomes the parent and deletes the charts still on it
    // when it goes.
    for (int i : shown) {
        panel.Creado[i] = panel.Visible[i] = true;
        panel.CrearGrafico(i, &sheet);
    }
    for (int i : hidden) {
        panel.Creado[i] = true;
        panel.CrearGrafico(i, &sheet);
    }
}

TEST(GraficosPanel, StartsWithoutChartsAndWithEmptyManualLimits)
{
    GraficosPanel panel;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(panel.Visible[i] || panel.Creado[i] || panel.ManualIzquierda[i]);
        EXPECT_EQ(panel.Graficos[i], nullptr);
        // The 32 limits are four blocks of eight, one entry per chart: lower, upper, lower, upper.
        // The values of minus and plus 1e100 lie so far out that they stand for no limit set.
        EXPECT_EQ(panel.LimitesManuales[i], -1e100);
        EXPECT_EQ(panel.LimitesManuales[8 + i], 1e100);
        EXPECT_EQ(panel.LimitesManuales[16 + i], -1e100);
        EXPECT_EQ(panel.LimitesManuales[24 + i], 1e100);
        EXPECT_EQ(panel.Exponentes[0][i], 0);
    }
}

// One layout run and its expected result. `height` and `top` go into AjustarTamanyo(), `tops`
// lists the y position of each shown chart in order, and `lastHeight` is the height of the lowest
// one, which absorbs the remainder.
struct LayoutCase {
    std::vector<int> shown;
    std::vector<int> hidden;
    int height;
    int top;
    bool bottomTitle;
    std::vector<int> tops;
    int lastHeight;
};

class PanelLayout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(PanelLayout, StacksVisibleChartsOverlappingByOnePixel)
{
    const LayoutCase& c = GetParam();
    QWidget sheet;
    GraficosPanel panel;
    createCharts(panel, sheet, c.shown, c.hidden);
    // The title goes to the first hidden chart if the case has one, otherwise to the lowest shown
    // chart.
    if (c.bottomTitle)
        panel.Graficos[c.hidden.empty() ? c.shown.back() : c.hidden.front()]->bottomAxis().setTitle(
            "t");
    panel.AjustarTamanyo(640, c.height, c.top);

    std::vector<int> tops;
    for (int i : c.shown) {
        tops.push_back(panel.Graficos[i]->y());
        EXPECT_EQ(panel.Graficos[i]->width(), 640);
        // isHidden() is used because the sheet itself is never shown: isVisible() would be false
        // for each chart here, whether laid out or not.
        EXPECT_FALSE(panel.Graficos[i]->isHidden());
        // Stacked charts share one time axis, so only the lowest shows its labels.
        EXPECT_EQ(panel.Graficos[i]->bottomAxis().labelsVisible(), i == c.shown.back()) << i;
    }
    EXPECT_EQ(tops, c.tops);
    EXPECT_EQ(panel.Graficos[c.shown.back()]->height(), c.lastHeight);
    for (int i : c.hidden)
        EXPECT_TRUE(panel.Graficos[i]->isHidden());
}

// The usable height is the given height less 10. Each chart starts one pixel before the previous
// one ends, so with 60 pixels each the tops are 59 apart. The last reaches the usable bottom: 490
// - 413 = 77, and for the single chart 390 - 22 = 368.
INSTANTIATE_TEST_SUITE_P(Stacks, PanelLayout,
    ::testing::Values(
        // h = 490, each = 481 / 8 = 60; the last one takes the rest.
        LayoutCase { { 0, 1, 2, 3, 4, 5, 6, 7 }, {}, 500, 0, false,
            { 0, 59, 118, 177, 236, 295, 354, 413 }, 77 },
        LayoutCase { { 0 }, {}, 400, 22, false, { 22 }, 368 },
        // each = (490 - 9 - 22) / 3 = 153.
        LayoutCase { { 1, 4, 6 }, {}, 500, 22, false, { 22, 174, 326 }, 164 },
        // A hidden chart takes no room, but its bottom title still keeps 10 pixels back:
        // each = (490 - 9 - 10) / 2 = 235, against 240 without the title.
        LayoutCase { { 0, 2 }, { 1 }, 500, 0, true, { 0, 234 }, 256 },
        LayoutCase { { 0, 2 }, { 1 }, 500, 0, false, { 0, 239 }, 251 }));

TEST(GraficosPanel, LayoutWithoutVisibleChartsMovesNothing)
{
    QWidget sheet;
    GraficosPanel panel;
    createCharts(panel, sheet, {}, { 3 });
    // An arbitrary geometry that no layout would produce, so any move or resize would be noticed.
    panel.Graficos[3]->setGeometry(5, 6, 70, 80);
    panel.AjustarTamanyo(640, 500, 0);
    EXPECT_EQ(panel.Graficos[3]->geometry(), QRect(5, 6, 70, 80));
}

TEST(GraficosPanel, LayoutClearsBottomTitlesOfAllButTheLastChart)
{
    QWidget sheet;
    GraficosPanel panel;
    createCharts(panel, sheet, { 0, 1 });
    panel.Graficos[0]->bottomAxis().setTitle("Time");
    panel.Graficos[1]->bottomAxis().setTitle("Time");
    panel.AjustarTamanyo(640, 500, 0);
    // Only the lowest chart may keep its title, since the next chart follows directly below the
    // others.
    EXPECT_EQ(panel.Graficos[0]->bottomAxis().title(), "");
    EXPECT_EQ(panel.Graficos[1]->bottomAxis().title(), "Time");
}

TEST(GraficosPanel, DeletingChartsClearsFlagsEvenForMissingOnes)
{
    QWidget sheet;
    GraficosPanel panel;
    createCharts(panel, sheet, { 2 });
    panel.BorrarGrafico(2);
    EXPECT_EQ(panel.Graficos[2], nullptr);
    EXPECT_FALSE(panel.Creado[2] || panel.Visible[2]);
    // Slot 5 is flagged but never got a chart, so deletion has to reset the flags without relying
    // on a pointer.
    panel.Creado[5] = panel.Visible[5] = true;
    panel.BorrarGrafico(5);
    EXPECT_FALSE(panel.Creado[5] || panel.Visible[5]);
}

TEST(GraficosPanel, ChartsGoneWithTheirSheetReadAsNull)
{
    GraficosPanel panel;
    {
        // The inner block destroys the sheet, and the chart as its child, while the panel lives
        // on.
        QWidget sheet;
        createCharts(panel, sheet, { 0 });
    }
    EXPECT_EQ(panel.Graficos[0], nullptr);
    // Visible[0] is still true here, so the layout meets a slot that is marked visible but has no
    // chart.
    panel.AjustarTamanyo(640, 500, 0); // must not touch the deleted chart
}

TEST(GraficosPanel, DestructorClearsTheSharedState)
{
    QWidget sheet;
    auto panel = std::make_unique<GraficosPanel>();
    createCharts(*panel, sheet, { 0 });
    charts::GraficoActual = panel->Graficos[0];
    // The QPointer turns null when the band is destroyed. The sheet outlives the panel in this
    // test, so it is the panel's destructor that has to remove the band and reset the global
    // pointer.
    QPointer<platform::ChartBand> band = &platform::ChartBand::of(*panel->Graficos[0]);
    band->arm(1);
    panel.reset();
    EXPECT_EQ(charts::GraficoActual, nullptr);
    EXPECT_EQ(band, nullptr);
}

TEST(GraficosPanel, PictureSpansTheStackWithItsLabels)
{
    QWidget sheet;
    GraficosPanel one;
    createCharts(one, sheet, { 3 });
    one.Graficos[3]->setGeometry(0, 22, 500, 200);
    // The 22 pixels above the chart are not part of the picture.
    EXPECT_EQ(one.pictureSize(), QSize(500, 200));

    GraficosPanel eight;
    createCharts(eight, sheet, { 0, 1, 2, 3, 4, 5, 6, 7 });
    eight.AjustarTamanyo(700, 500, 0);
    // The height of 490 is where the last of the eight charts ends, 413 + 77. A panel without
    // charts yields the invalid default size, not 0 by 0.
    EXPECT_EQ(eight.pictureSize(), QSize(700, 490));
    EXPECT_EQ(GraficosPanel().pictureSize(), QSize());
}

TEST(GraficosPanel, CopyPutsSvgAndBitmapOnTheClipboard)
{
    QWidget sheet;
    GraficosPanel panel;
    createCharts(panel, sheet, { 0, 1 });
    panel.Graficos[0]->addSeries(platform::SeriesKind::Line).setData({ 1, 2, 3 }, { 4, 5, 4 });
    // A colour chosen to be recognisable: finding #123456 in the SVG below shows that the series
    // itself was drawn, not just an empty frame.
    panel.Graficos[0]->series(0).setColor(QColor(0x12, 0x34, 0x56));
    panel.AjustarTamanyo(600, 400, 0);
    panel.CopiarPortapapeles();

    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(image.size(), panel.pictureSize());
    const QByteArray svg = mime->data("image/svg+xml");
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("#123456"));
}

TEST(GraficosPanel, DraggingAMarkRaisesAndClearsTheDragFlag)
{
    QWidget sheet;
    GraficosPanel panel;
    createCharts(panel, sheet, { 0 });
    platform::Chart& chart = *panel.Graficos[0];
    chart.resize(400, 200);
    chart.bottomAxis().setMinMax(0, 10);
    chart.leftAxis().setMinMax(0, 10);
    auto& marks = chart.addSeries(platform::SeriesKind::Points);
    marks.setTitle("Superior");
    marks.setMarksVisible(true);
    marks.addPoint(5, 5);
    // The picture is thrown away; the chart is drawn once before axis positions are asked for and
    // mouse events are sent.
    chart.toImage(chart.size());
    auto* plot = chart.findChild<QWidget*>();
    ASSERT_NE(plot, nullptr);
    // Delivers the event straight to the plot widget, so no visible window or real pointer is
    // needed. `held` is the button state during the event and is therefore empty on release.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, plot->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &e);
    };
    // The value box stands a few pixels above its point.
    const QPointF box(chart.bottomAxis().pixelOf(5), chart.leftAxis().pixelOf(5) - 14);
    // The flag follows the movement: it stays down on the press, rises with the first move of 30
    // by 10 pixels and falls on release.
    send(QEvent::MouseButtonPress, box, Qt::LeftButton);
    EXPECT_FALSE(panel.ArrastrandoMarcas) << "a press alone drags nothing";
    send(QEvent::MouseMove, box + QPointF(30, 10), Qt::LeftButton);
    EXPECT_TRUE(panel.ArrastrandoMarcas);
    send(QEvent::MouseButtonRelease, box + QPointF(30, 10), Qt::NoButton);
    EXPECT_FALSE(panel.ArrastrandoMarcas);

    // A press beside every mark starts no drag.
    send(QEvent::MouseButtonPress, box + QPointF(-100, 50), Qt::LeftButton);
    send(QEvent::MouseMove, box + QPointF(-90, 40), Qt::LeftButton);
    EXPECT_FALSE(panel.ArrastrandoMarcas);
    send(QEvent::MouseButtonRelease, box + QPointF(-90, 40), Qt::NoButton);
}

TEST(GraficosPanel, FindsItsChartsByPointer)
{
    QWidget sheet;
    GraficosPanel panel;
    createCharts(panel, sheet, { 4 });
    platform::Chart other;
    EXPECT_EQ(charts::indexOfChart(panel, panel.Graficos[4]), 4);
    EXPECT_EQ(charts::indexOfChart(panel, &other), -1);
    // Seven slots are themselves null, so a bare pointer comparison would report slot 0 for a null
    // chart; the expected answer is -1.
    EXPECT_EQ(charts::indexOfChart(panel, nullptr), -1);
}

} // namespace
