// The main window's chart-panel host gives a newly opened log's charts the colour table, with
// every unset slot resolved to its default.
#include "OpenLogMainWindowTest.h"

#include "app/LogOpeningMainWindow.h"
#include "app/LogWindowBase.h"
#include "app/PanelHostMainWindow.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "logview/PageTable.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartTypes.h"
#include "prefs/ColorTable.h"

#include <QFile>
#include <QMdiArea>

#include <memory>
#include <set>

namespace {

using PanelHostMainWindowTest = OpenLogMainWindowTest;

TEST_F(PanelHostMainWindowTest, NewLogsVoltageAndCurrentSeriesTakeTheDefaultColours)
{
    // An unset maximum voltage: the first chart resolves it and writes the default back.
    window.ColorTable[0] = charts::kColorNeverSet;
    window.ColorTable[3] = 0x00123456u;
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(window.ColorTable[0], prefs::kRed);

    const charts::GraficosPanel& panel = log->panel(Pages[LogPage::VoltsAmps].panel);
    for (int entry = 0; entry < 15; ++entry)
        EXPECT_EQ(std::uint32_t(panel.Colores[entry]), window.ColorTable[std::size_t(entry)])
            << entry;
    EXPECT_EQ(panel.Colores[3], 0x00123456);

    window.ActiveLogWindow()->ShowPage(LogPage::VoltsAmps);
    const platform::Chart* chart = panel.Graficos[0];
    ASSERT_NE(chart, nullptr);
    std::set<QRgb> colors;
    for (int i = 0; i < chart->seriesCount(); ++i)
        colors.insert(chart->series(i).color().rgb());
    EXPECT_TRUE(colors.count(platform::colorFromBgr(std::int32_t(prefs::kRed)).rgb()));
    EXPECT_TRUE(colors.count(platform::colorFromBgr(std::int32_t(prefs::kGreen)).rgb()));
}

TEST_F(PanelHostMainWindowTest, SheetsOfAnyOpenLogHaveTheirPageAndOthersNone)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(host.pageOfSheet(log->sheet(LogPage::VoltsAmps)), LogPage::VoltsAmps);
    EXPECT_EQ(host.pageOfSheet(log->sheet(LogPage::Count - 1)), LogPage::Count - 1);
    EXPECT_EQ(host.pageOfSheet(log), -1);
    EXPECT_EQ(host.pageOfSheet(&window), -1);
    EXPECT_EQ(host.pageOfSheet(nullptr), -1);
    EXPECT_EQ(log->panel(0).Host, &host);
}

TEST_F(PanelHostMainWindowTest, OpenLogsForgetAHostThatEnds)
{
    auto other = std::make_unique<PanelHostMainWindow>(window, logs);
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->panelOf(LogPage::VoltsAmps).Host, other.get());
    other.reset();
    EXPECT_EQ(logs.panelHost(), nullptr);
    for (const charts::GraficosPanel& panel : log->Panels)
        EXPECT_EQ(panel.Host, nullptr);
    // A redraw without a host leaves the page without refreshes, and does not fail.
    log->PageControl->RedibujarPagina();
}

} // namespace
