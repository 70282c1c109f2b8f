#include "charts/GraficosPanel.h"
#include "charts/PanelHost.h"
#include "charts/ReadoutBox.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartInteraction.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A log of 31 daily records shown on the Voltage and Current page.
class FakeHost : public charts::PanelHost {
public:
    int pageOfSheet(const QWidget*) const override { return 2; }
    std::span<std::uint32_t, charts::kColorTableSize> colorTable() override { return colors; }
    std::uint32_t defaultColor(int) const override { return 0; }
    QMenu* chartPopupMenu() const override { return nullptr; }
    void refreshActiveLog() override { }
    void switchCursorsOn() override { }
    bool cursorsOn() const override { return cursors; }
    int activePage() const override { return 2; }
    charts::GraficosPanel* activePanel() override { return panel; }
    bool zoomAllowed() const override { return true; }
    charts::ZoomContext zoomContext() const override { return { 1.0, 0.0, 30.0, 0, 0 }; }
    void applyTimeZoom(const charts::TimeZoom& zoom) override { zooms.push_back(zoom); }

    std::array<std::uint32_t, charts::kColorTableSize> colors {};
    bool cursors = false;
    charts::GraficosPanel* panel = nullptr;
    std::vector<charts::TimeZoom> zooms;
};

class ChartMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.panel = &panel;
        panel.Host = &host;
        panel.Creado[0] = panel.Visible[0] = true;
        panel.CrearGrafico(0, &sheet);
        chart = panel.Graficos[0];
        std::vector<double> x(31), y(31);
        for (int i = 0; i < 31; ++i) {
            x[std::size_t(i)] = i;
            y[std::size_t(i)] = 230 + i % 3;
        }
        platform::ChartSeries& s = chart->addSeries(platform::SeriesKind::Line);
        s.setTitle("L1 Max");
        s.setData(x, y);
        sheet.resize(640, 240);
        chart->setGeometry(0, 0, 640, 240);
        sheet.show();
        QApplication::processEvents();
        plot = chart->childAt(chart->plotRect().center());
        ASSERT_NE(plot, nullptr);
    }

    QPoint at(double day) const
    {
        return QPoint(int(chart->bottomAxis().pixelOf(day)), chart->plotRect().center().y());
    }

    FakeHost host;
    QWidget sheet;
    charts::GraficosPanel panel;
    platform::Chart* chart = nullptr;
    QWidget* plot = nullptr;
};

TEST_F(ChartMouse, BandBecomesTheTimeWindowAndEveryReleaseEndsIt)
{
    QTest::mouseMove(plot, at(5));
    QTest::mousePress(plot, Qt::LeftButton, {}, at(10));
    QTest::mouseMove(plot, at(17));
    platform::ChartBand& band = platform::ChartBand::of(*chart);
    EXPECT_TRUE(band.drawing());
    EXPECT_TRUE(band.isVisibleTo(chart));
    EXPECT_EQ(chart->QWidget::cursor().shape(), Qt::BitmapCursor) << "the magnifier";
    QTest::mouseRelease(plot, Qt::LeftButton, {}, at(17));
    EXPECT_FALSE(chart->testAttribute(Qt::WA_SetCursor));
    ASSERT_EQ(host.zooms.size(), 1u);
    EXPECT_NEAR(host.zooms[0].end - host.zooms[0].start, 7, 0.2);
    EXPECT_EQ(host.zooms[0].factor, 5);
    EXPECT_FALSE(band.armed() || band.isVisibleTo(chart));

    // A click without a move arms and ends: no zoom, nothing left behind.
    QTest::mousePress(plot, Qt::LeftButton, {}, at(12));
    EXPECT_TRUE(band.armed());
    QTest::mouseRelease(plot, Qt::LeftButton, {}, at(12));
    EXPECT_EQ(host.zooms.size(), 1u);
    EXPECT_FALSE(band.armed() || panel.ZoomArmado || panel.ZoomActivo);
}

TEST_F(ChartMouse, ArrowKeysStepTheCursorsByOnePointOfTheFollowedSeries)
{
    host.cursors = true;
    chart->cursor().setActive(true);
    QTest::mouseMove(plot, at(3));
    EXPECT_EQ(chart->cursor().followedSeries(), 0);
    chart->cursor().setXValue(3);
    QTest::keyClick(plot, Qt::Key_Right);
    EXPECT_EQ(chart->cursor().xValue(), 4);
    QTest::keyClick(plot, Qt::Key_Up);
    EXPECT_EQ(chart->cursor().xValue(), 4);
    chart->cursor().setXValue(0);
    QTest::keyClick(plot, Qt::Key_Left);
    EXPECT_EQ(chart->cursor().xValue(), 0);
    // The read-out follows the step.
    EXPECT_EQ(chart->series(chart->seriesCount() - 1).title(), "Marca");
}

// The cursor moved on a chart that has only event marks stands at an event's time; every other
// chart puts its cursor, and its read-out, on the record whose values that read-out shows.
TEST_F(ChartMouse, EachReadOutNamesTheTimeOfTheRecordItShows)
{
    host.cursors = true;
    panel.Creado[1] = panel.Visible[1] = true;
    panel.CrearGrafico(1, &sheet);
    platform::Chart& marks = *panel.Graficos[1];
    marks.addSeries(platform::SeriesKind::Points).setTitle("Dip");
    marks.series(0).addPoint(3.4, 180);
    for (platform::Chart* c : { chart, &marks })
        c->cursor().setActive(true);

    panel.CursorSnapChange(&marks, 3.4);
    EXPECT_EQ(marks.cursor().xValue(), 3.4);
    EXPECT_EQ(chart->cursor().xValue(), 3.0);
    const platform::ChartSeries& box = chart->series(chart->seriesCount() - 1);
    ASSERT_EQ(box.title(), "Marca");
    charts::ReadoutContext context = host.readoutContext(2);
    context.x = 3.0;
    context.chart = 0;
    context.exponents = panel.Exponentes;
    EXPECT_EQ(box.label(0).toStdString(),
        charts::composeReadout(context, charts::readoutSeriesAt(*chart, 3.0)).toStdString());
}

// A read-out box stands whole inside its chart on every chart of a stack, the low charts of
// eight or twelve to a page included, whatever the number of its lines: over the plot where
// no place beside its point is free, on one line where its lines are taller than the chart.
struct StackCase {
    int chartHeight; // pixels, as a page of eight or twelve charts gives each
    int valueSeries; // lines of the box besides its time line
};

class ReadoutStack : public ::testing::TestWithParam<StackCase> { };

TEST_P(ReadoutStack, EveryChartShowsItsBoxWholeInsideIt)
{
    const StackCase c = GetParam();
    FakeHost host;
    QWidget sheet;
    charts::GraficosPanel panel;
    host.panel = &panel;
    host.cursors = true;
    panel.Host = &host;
    const char* kinds[] = { "Max", "Avg", "Min" };
    for (int i = 0; i < charts::kChartsPerPanel; ++i) {
        panel.Creado[i] = panel.Visible[i] = true;
        panel.CrearGrafico(i, &sheet);
        platform::Chart& chart = *panel.Graficos[i];
        for (int s = 0; s < c.valueSeries; ++s) {
            platform::ChartSeries& series = chart.addSeries(platform::SeriesKind::Line);
            series.setTitle(QStringLiteral("Quantity%1 %2").arg(s / 3).arg(kinds[s % 3]));
            series.setData({ 0, 1, 2, 3 }, { 230.0 + s, 231.0 + s, 229.0 + s, 230.5 + s });
        }
        chart.cursor().setActive(true);
    }
    const int top = 22;
    const int height = top + 9 + c.chartHeight * charts::kChartsPerPanel + 10;
    sheet.resize(1000, height);
    panel.AjustarTamanyo(1000, height, top);
    sheet.show();
    QApplication::processEvents();
    for (const double x : { 0.0, 3.0 }) {
        panel.CursorSnapChange(panel.Graficos[0], x);
        QApplication::processEvents();
        for (int i = 0; i < charts::kChartsPerPanel; ++i) {
            const platform::Chart& chart = *panel.Graficos[i];
            const platform::ChartSeries& box = chart.series(chart.seriesCount() - 1);
            ASSERT_EQ(box.title(), "Marca");
            const std::optional<QRectF> shown = box.markBox(0);
            ASSERT_TRUE(shown.has_value()) << "chart " << i << " at " << x;
            EXPECT_TRUE(QRectF(chart.rect()).contains(*shown))
                << "chart " << i << " at " << x << ": " << shown->x() << "," << shown->y() << " "
                << shown->width() << "x" << shown->height() << " in " << chart.width() << "x"
                << chart.height();
            // In the half of the plot away from the cursor.
            const double cursor = chart.axis(platform::ChartAxisId::Bottom).pixelOf(x);
            EXPECT_FALSE(shown->left() < cursor && cursor < shown->right())
                << "chart " << i << " at " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, ReadoutStack,
    ::testing::Values(StackCase { 60, 3 }, StackCase { 60, 9 }, StackCase { 40, 3 },
        StackCase { 40, 9 }, StackCase { 150, 9 }));

} // namespace
