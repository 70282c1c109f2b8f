// The cursor read-out of a log with eight charts in the main window at its default size,
// 1024 x 700, in English and German: every chart shows its box, inside the window, over the
// axes also in a narrow tiled window.
#include "LanguageFirst.h"
#include "OpenLogMainWindowTest.h"

#include "app/ChartCommands.h"
#include "logview/PageTable.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

class ReadoutWindowTest : public testing::WithParamInterface<bool>,
                          public LanguageFirst,
                          public OpenLogMainWindowTest {
protected:
    ReadoutWindowTest() : LanguageFirst(GetParam()) { }

    ChartCommands commands { window, logs };
};

// An analyser's log of wiring 0: four voltages and four currents, eight charts. Only the
// lowest chart showed its box: the others were too low for a box of its lines above the foot of
// their plot. Read with the RMS values alone, then with the crest factors beside them.
TEST_P(ReadoutWindowTest, EveryChartOfEightShowsItsBoxInsideTheWindow)
{
    ASSERT_NE(openAnalyserLog({ 0, 2, 74 }, 24), nullptr);
    ASSERT_EQ(logs.logWindows().size(), 1);
    TVen& log = *logs.logWindows().front();
    ASSERT_EQ(log.IndiceHoja(), LogPage::VoltsAmps);
    window.ViewCursors->trigger();
    ASSERT_TRUE(window.ViewCursors->isChecked());

    const std::vector<platform::Chart*> shown = shownCharts(log, LogPage::VoltsAmps);
    ASSERT_EQ(shown.size(), 8u);
    auto* crestFactor =
        log.sheet(LogPage::VoltsAmps)->findChild<QCheckBox*>(QStringLiteral("CBCrestFactor"));
    ASSERT_NE(crestFactor, nullptr);
    for (const bool crest : { false, true }) {
        if (crestFactor->isChecked() != crest)
            crestFactor->click();
        QCoreApplication::processEvents();
        for (platform::Chart* over : shown) {
            // The mouse over the chart, as a user reads it: its cursor snaps and every chart
            // shows its read-out.
            QWidget* plot = over->childAt(over->plotRect().center());
            ASSERT_NE(plot, nullptr);
            for (const double share : { 0.3, 0.7 }) {
                const QRect rect = over->plotRect();
                const QPoint at(rect.left() + int(rect.width() * share), rect.center().y());
                QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(plot, &move);
                QCoreApplication::processEvents();
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    const platform::Chart& chart = *shown[i];
                    const std::string where =
                        "chart " + std::to_string(i) + (crest ? " with crest factors" : "");
                    const int last = chart.seriesCount() - 1;
                    ASSERT_GE(last, 0) << where;
                    const platform::ChartSeries& box = chart.series(last);
                    ASSERT_EQ(box.title(), platform::kTitleMarca) << where;
                    const std::optional<QRectF> inChart = box.markBox(0);
                    ASSERT_TRUE(inChart.has_value()) << where;
                    EXPECT_TRUE(chart.rect().contains(inChart->toRect())) << where;
                    const QRect inWindow(chart.mapTo(&window, inChart->topLeft().toPoint()),
                        inChart->size().toSize());
                    EXPECT_TRUE(window.rect().contains(inWindow)) << where;
                }
            }
        }
    }
}

// Three logs tiled side by side, each window about 340 pixels wide: every chart of the active
// window shows its box inside the chart, between the plot's sides (it stood over the axes'
// titles), and no value of an axis is drawn over it (the values are drawn blue here to tell
// them from the box's text).
TEST_P(ReadoutWindowTest, BoxesOfTiledWindowsStandOverTheAxes)
{
    for (const char* stem : { "first", "second", "third" })
        ASSERT_NE(openAnalyserLog({ 0, 2 }, 24, stem), nullptr);
    window.WindowsTileVert->trigger();
    QCoreApplication::processEvents();
    TVen* log = logs.ActiveLog();
    ASSERT_NE(log, nullptr);
    ASSERT_LE(log->width(), 360);
    window.ViewCursors->trigger();
    ASSERT_TRUE(window.ViewCursors->isChecked());

    const std::vector<platform::Chart*> shown = shownCharts(*log, LogPage::VoltsAmps);
    ASSERT_EQ(shown.size(), 8u);
    for (platform::Chart* chart : shown)
        for (const platform::ChartAxisId id : { platform::ChartAxisId::Left,
                 platform::ChartAxisId::Right, platform::ChartAxisId::Bottom })
            chart->axis(id).setLabelColor(Qt::blue);
    platform::Chart& over = *shown.front();
    QWidget* plot = over.childAt(over.plotRect().center());
    ASSERT_NE(plot, nullptr);
    const QRect rect = over.plotRect();
    for (const double share : { 0.2, 0.8 }) {
        const QPoint at(rect.left() + int(rect.width() * share), rect.center().y());
        QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        // The boxes are drawn at the turns after the move.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        for (std::size_t c = 0; c < shown.size(); ++c) {
            platform::Chart& chart = *shown[c];
            const std::string where = "chart " + std::to_string(c) + " at " + std::to_string(share);
            const platform::ChartSeries& box = chart.series(chart.seriesCount() - 1);
            ASSERT_EQ(box.title(), platform::kTitleMarca) << where;
            const std::optional<QRectF> placed = box.markBox(0);
            ASSERT_TRUE(placed.has_value()) << where;
            EXPECT_TRUE(QRectF(chart.rect()).contains(*placed)) << where;
            // Between the plot's sides: the axes' titles stay in sight.
            EXPECT_GE(placed->left(), chart.plotRect().left()) << where;
            EXPECT_LE(placed->right(), QRectF(chart.plotRect()).right()) << where;
            const QImage image = chart.grab().toImage();
            int blue = 0;
            const QRect inside = placed->toAlignedRect().adjusted(1, 1, -1, -1) & image.rect();
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    blue += p.blue() - std::max(p.red(), p.green()) > 40;
                }
            EXPECT_EQ(blue, 0) << where << ": an axis' value over the box";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReadoutWindowTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace
