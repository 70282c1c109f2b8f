// The cursor read-out of a log with eight charts in the main window at its default size,
// 1024 x 700, in English and German: every chart shows its box, inside the window.
#include "LanguageFirst.h"
#include "OpenLogMainWindowTest.h"

#include "app/ChartCommands.h"
#include "logview/PageTable.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "tests/support/MadeLogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <optional>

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
    window.resize(1024, 700);
    window.show();
    wzdgen::LogSpec spec;
    spec.instrument = '4';
    spec.wiring = 0;
    spec.kinds = { 0, 2, 74 };
    spec.count = 24;
    const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "analyser");
    window.OpenFromCommandLine(QString::fromStdString(path.string()));
    QCoreApplication::processEvents();
    ASSERT_EQ(logs.logWindows().size(), 1);
    TVen& log = *logs.logWindows().front();
    ASSERT_EQ(log.IndiceHoja(), LogPage::VoltsAmps);
    window.ViewCursors->trigger();
    ASSERT_TRUE(window.ViewCursors->isChecked());

    const charts::GraficosPanel& panel = log.panelOf(LogPage::VoltsAmps);
    std::vector<platform::Chart*> shown;
    for (int i = 0; i < charts::kChartsPerPanel; ++i)
        if (panel.Visible[i] && panel.Graficos[i])
            shown.push_back(panel.Graficos[i]);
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

INSTANTIATE_TEST_SUITE_P(Languages, ReadoutWindowTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace
