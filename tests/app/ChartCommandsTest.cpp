/*
 * Triggers menu items, check boxes and file commands on an open log window and reads the result
 * back from the charts, the items and the files written. Most tests open a log, trigger an action
 * and then count chart series by reserved title, because max/min marks and cursor marks are drawn
 * as series beside the data. The items are toggles, so what a trigger does depends on the state
 * the steps before it left. Two tests need no log window: one checks the index arithmetic of event
 * navigation, the other the manual's path and the folders of a card.
 */
#include "OpenLogMainWindowTest.h"

#include "MadeEventLog.h"

#include "app/ChartCommands.h"
#include "app/PageFileCommands.h"
#include "charts/MaxMinMarks.h"
#include "logwindow/PageController.h"
#include "platform/chart/ChartReservedTitles.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPrinter>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Both helpers look at the active page alone, so a test has to bring a page to the front before it
// counts or reads there. Charts that are hidden or not created are passed over.
class ChartCommandsTest : public OpenLogMainWindowTest {
protected:
    // Series with `title` on the shown charts of the active page.
    int countTitled(TVen& log, const QString& title)
    {
        int n = 0;
        charts::GraficosPanel& panel = log.panelOf(log.IndiceHoja());
        for (int i = 0; i < charts::kChartsPerPanel; ++i)
            if (panel.Visible[i] && panel.Graficos[i])
                for (int s = 0; s < panel.Graficos[i]->seriesCount(); ++s)
                    n += panel.Graficos[i]->series(s).title() == title;
        return n;
    }
    // Throws when the page shows no chart, since a reference cannot stand for none; the exception
    // fails the running test. The chart still belongs to its panel.
    platform::Chart& firstChart(TVen& log)
    {
        charts::GraficosPanel& panel = log.panelOf(log.IndiceHoja());
        for (int i = 0; i < charts::kChartsPerPanel; ++i)
            if (panel.Visible[i] && panel.Graficos[i])
                return *panel.Graficos[i];
        throw std::runtime_error("no chart");
    }

    // Built after the inherited window and logs they are given, and destroyed before them.
    ChartCommands commands { window, logs };
    PageFileCommands files { window, logs };
};

TEST_F(ChartCommandsTest, MarksAndCursorsFollowTheirItems)
{
    // Without a log window nothing is marked and the cursors stay off.
    window.ViewCursors->trigger();
    EXPECT_FALSE(window.ViewCursors->isChecked());

    TVen* log = open();
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->IndiceHoja(), LogPage::VoltsAmps);
    // Several rounds, so that marks left over from one switching off, or a popup item fallen out
    // of step with its twin, show up in the next.
    for (int cycle = 0; cycle < 3; ++cycle) {
        window.ViewMaxMinValues->trigger();
        EXPECT_TRUE(window.PopupMaxMin->isChecked());
        EXPECT_GT(countTitled(*log, platform::kTitleSuperior), 0);
        window.ViewMaxMinValues->trigger();
        EXPECT_EQ(countTitled(*log, platform::kTitleSuperior), 0);
        EXPECT_EQ(countTitled(*log, platform::kTitleInferior), 0);
    }

    window.ViewCursors->trigger();
    platform::Chart& chart = firstChart(*log);
    EXPECT_TRUE(chart.cursor().isActive());
    ASSERT_GT(chart.seriesCount(), 0);
    // No mouse event comes first here, so the series index and the current chart, which are shared
    // state outside the panel, are set by hand before the snap handler is called. The x is that of
    // the first point, so it lies exactly on a record.
    charts::IndiceSerieCursor = 0;
    charts::GraficoActual = &chart;
    const double x = chart.series(0).x(0);
    log->panelOf(LogPage::VoltsAmps).CursorSnapChange(&chart, x);
    EXPECT_GT(countTitled(*log, platform::kTitleMarca), 0);
    // The cursor's mark is the series added last, hence the index seriesCount() - 1.
    EXPECT_TRUE(chart.series(chart.seriesCount() - 1).label(0).startsWith("Time: "));
    window.ViewCursors->trigger();
    EXPECT_FALSE(chart.cursor().isActive());
    EXPECT_EQ(countTitled(*log, platform::kTitleMarca), 0);
}

TEST_F(ChartCommandsTest, PageRedrawMarksItsNewSeriesOnce)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    // A redraw with the option off must not bring marks of its own.
    log->PageControl->RedibujarPagina();
    EXPECT_EQ(countTitled(*log, platform::kTitleSuperior), 0);

    window.ViewMaxMinValues->trigger();
    // These counts are the measure for the redraws below: if 3 marks were drawn and a redraw added
    // its own without dropping the old, 6 would be found.
    const int superior = countTitled(*log, platform::kTitleSuperior);
    const int inferior = countTitled(*log, platform::kTitleInferior);
    ASSERT_GT(superior, 0);
    // A bare redraw, and one inside a command that switches the marks off around it.
    log->PageControl->RedibujarPagina();
    EXPECT_EQ(countTitled(*log, platform::kTitleSuperior), superior);
    EXPECT_EQ(countTitled(*log, platform::kTitleInferior), inferior);
    // The second click puts the box back, so the counts are compared over the same choice of
    // series.
    window.MaximumGraph->click();
    window.MaximumGraph->click();
    EXPECT_EQ(countTitled(*log, platform::kTitleSuperior), superior);
    EXPECT_EQ(countTitled(*log, platform::kTitleInferior), inferior);
    // Each mark sits on a point of a series drawn by the last redraw.
    platform::Chart& chart = firstChart(*log);
    for (int s = 0; s < chart.seriesCount(); ++s)
        if (chart.series(s).title() == platform::kTitleSuperior) {
            const double x = chart.series(s).x(0);
            bool onSource = false;
            // Looks for a point equal to the mark in both x and y. The doubles are compared
            // exactly, as a mark is expected to carry the point's own values, and t != s keeps the
            // mark from matching itself.
            for (int t = 0; t < chart.seriesCount() && !onSource; ++t)
                for (std::size_t j = 0; j < chart.series(t).count() && !onSource; ++j)
                    onSource = t != s && chart.series(t).x(j) == x &&
                        chart.series(t).y(j) == chart.series(s).y(0);
            EXPECT_TRUE(onSource);
        }
}

// Max/min values switched on stay on from page to page: a page shows the marks that turning
// the option off and on again there would give.
TEST_F(ChartCommandsTest, MaxMinValuesFollowThePageShown)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    window.ViewMaxMinValues->trigger();
    ASSERT_GT(countTitled(*log, platform::kTitleSuperior), 0);
    int marked = 0;
    for (const int page : charts::markedPages()) {
        if (!log->HojaPestanyas->isTabVisible(page))
            continue;
        log->HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        // Counted before the option is touched, so these are the marks the page change alone
        // produced.
        const int superior = countTitled(*log, platform::kTitleSuperior);
        const int inferior = countTitled(*log, platform::kTitleInferior);
        // Off and on again: the item ends as it began, and the marks are now freshly made ones to
        // compare with.
        window.ViewMaxMinValues->trigger();
        window.ViewMaxMinValues->trigger();
        EXPECT_EQ(superior, countTitled(*log, platform::kTitleSuperior))
            << Pages[std::size_t(page)].sheetName;
        EXPECT_EQ(inferior, countTitled(*log, platform::kTitleInferior))
            << Pages[std::size_t(page)].sheetName;
        marked += superior > 0;
    }
    // A page without marks passes the comparison as 0 against 0, so a minimum of marked pages
    // keeps the test from passing on empty ones.
    EXPECT_GE(marked, 3);
}

TEST_F(ChartCommandsTest, GraphBoxesKeepOneOfMaximumAverageMinimum)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    // Each box is read when its turn comes, not beforehand, so a box that got ticked by an earlier
    // click is clicked too. Average comes last: even after its own click it has to remain ticked,
    // as one of the three must stay chosen.
    for (QCheckBox* box : { window.MaximumGraph, window.MinimumGraph, window.AverageGraph })
        if (box->isChecked())
            box->click();
    EXPECT_TRUE(window.AverageGraph->isChecked());
    EXPECT_FALSE(window.MaximumGraph->isChecked() || window.MinimumGraph->isChecked());
}

TEST(EventNavigation, StepsStayOnTheItems)
{
    // The arguments are the step, the current index and the number of items. Step 0 goes from
    // index 3 to the first item and step 3 from index 1 to the last, 4. Steps 1 and 2 are held at
    // the ends, 0 and 4. With no items the result is -1, which a caller must not use as an index.
    EXPECT_EQ(EventNavigationIndex(0, 3, 5), 0);
    EXPECT_EQ(EventNavigationIndex(1, 0, 5), 0);
    EXPECT_EQ(EventNavigationIndex(2, 4, 5), 4);
    EXPECT_EQ(EventNavigationIndex(3, 1, 5), 4);
    EXPECT_EQ(EventNavigationIndex(2, 1, 0), -1);
}

TEST_F(ChartCommandsTest, SavedChartIsSvgAndAnUnwritableFolderIsReported)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    QStringList errors;
    // Collects the messages, so the test can count them.
    files.ShowError = [&](const QString& text) { errors << text; };
    const QString good = TempPath() + "/chart.svg";
    ASSERT_TRUE(files.SaveChartSvg(good));
    QFile svg(good);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));

    QDir(TempPath()).mkdir("locked");
    const QString locked = TempPath() + "/locked";
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions do not bind the root account, which could still write here; the refusal is then
    // not tested on this folder.
    const bool root = QFileInfo(locked).isWritable();
    if (!root) {
        EXPECT_FALSE(files.SaveChartSvg(locked + "/chart.svg"));
        EXPECT_EQ(errors.size(), 1);
        // Hidden files are listed too, so a partly written temporary file left behind would be
        // found.
        EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // A folder that cannot be made under /proc even by root, so a failing save is tried under
    // either account.
    EXPECT_FALSE(files.SaveChartSvg("/proc/no/such/folder/chart.svg"));
    EXPECT_FALSE(errors.isEmpty());
}

TEST_F(ChartCommandsTest, ScreensSaveAsPngOrAsTheStoredBytes)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    auto screen = madelogs::BitmapScreen(16, 8, Qt::blue);
    // Copied before the screen is moved into the log, as the pointer is empty afterwards.
    const QByteArray bmp(
        reinterpret_cast<const char*>(screen->bytes.begin()), qsizetype(screen->bytes.size()));
    log->Screens.push_back(std::move(screen));
    log->CurrentScreen = int(log->Screens.size()) - 1;

    // With the .bmp name the stored bytes must come out unchanged, so the whole file is compared.
    // The .png is encoded anew and is compared by its size and a pixel, which a lossless format
    // keeps exactly.
    ASSERT_TRUE(files.SaveScreen(TempPath() + "/screen.bmp"));
    QFile copy(TempPath() + "/screen.bmp");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bmp);
    ASSERT_TRUE(files.SaveScreen(TempPath() + "/screen.png"));
    const QImage png(TempPath() + "/screen.png", "PNG");
    EXPECT_EQ(png.size(), QSize(16, 8));
    EXPECT_EQ(png.pixelColor(3, 3), QColor(Qt::blue));
}

TEST_F(ChartCommandsTest, LegendPopupItemsAreTwinsOfTheViewItem)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    const auto legendShown = [&] { return firstChart(*log).legend().isVisible(); };
    for (QAction* item : { window.ViewLegend, window.PopupLegend, window.TransientsLegend })
        for (bool on : { true, false }) {
            // Triggering flips the item, so it is done only when the state differs from the one
            // wanted. Each item ends its turn switched off, which leaves the next one a known
            // start.
            if (item->isChecked() != on)
                item->trigger();
            SCOPED_TRACE(item->objectName().toStdString());
            EXPECT_EQ(window.ViewLegend->isChecked(), on);
            EXPECT_EQ(window.PopupLegend->isChecked(), on);
            EXPECT_EQ(window.TransientsLegend->isChecked(), on);
            EXPECT_EQ(legendShown(), on);
        }
}

// Switched on one page, the legend shows on every chart page of the window, also on a page
// drawn before for the same time window; switched off, it goes from all of them.
TEST_F(ChartCommandsTest, LegendSwitchReachesEveryPanelOfTheWindow)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    // Starts from off, so that the single trigger in each pass below gives on first and then off,
    // in step with the loop's value.
    if (window.ViewLegend->isChecked())
        window.ViewLegend->trigger();
    const int pages[] = { LogPage::VoltsAmps, LogPage::FreqUnbal, LogPage::Power,
        LogPage::Transients };
    for (const bool on : { true, false }) {
        // Every page drawn once for this window before the switch on the Transients page.
        for (const int page : pages)
            log->HojaPestanyas->setCurrentIndex(page);
        window.ViewLegend->trigger();
        ASSERT_EQ(window.ViewLegend->isChecked(), on);
        for (const int page : pages) {
            log->HojaPestanyas->setCurrentIndex(page);
            const charts::GraficosPanel& panel = log->panelOf(page);
            int shown = 0;
            for (int i = 0; i < charts::kChartsPerPanel; ++i)
                if (panel.Visible[i] && panel.Graficos[i]) {
                    // Counted so that a page with no visible chart fails instead of passing
                    // unchecked.
                    ++shown;
                    EXPECT_EQ(panel.Graficos[i]->legend().isVisible(), on)
                        << "page " << page << " chart " << i;
                }
            EXPECT_GT(shown, 0) << "page " << page;
        }
    }
}

TEST_F(ChartCommandsTest, PrintedPageLeavesTheLegendsAsTheyWere)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    for (bool legend : { false, true }) {
        window.ViewLegend->setChecked(legend);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = TempPath() + QStringLiteral("/page%1.pdf").arg(legend);
        printer.setOutputFileName(pdf);
        bool legendWhilePrinting = false;
        // Stands in for the real page printing and notes the legend item's state at the moment of
        // printing. The legend must be on then in both passes, and afterwards return to what the
        // user had, off in the first pass and on in the second.
        files.PrintPage = [&](TVen&, int, QPrinter&, QString&, const PagePrintSteps&) {
            legendWhilePrinting = window.ViewLegend->isChecked();
            return true;
        };
        EXPECT_TRUE(files.PrintCurrentPage(printer, false));
        EXPECT_TRUE(legendWhilePrinting);
        EXPECT_EQ(window.ViewLegend->isChecked(), legend);
        EXPECT_FALSE(window.PrintingPage);
    }
}

TEST(ManualAndCard, ManualFallsBackAndCardRootNeedsAllFourFolders)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("manuals");
    QFile de(dir.path() + "/manuals/Lumarix-de.pdf");
    ASSERT_TRUE(de.open(QIODevice::WriteOnly));
    de.close();
    EXPECT_EQ(
        PageFileCommands::ManualPath(dir.path(), "de-DE"), dir.path() + "/manuals/Lumarix-de.pdf");
    // No English manual was created in this folder: the fallback path is returned without the file
    // having to exist.
    EXPECT_EQ(
        PageFileCommands::ManualPath(dir.path(), "fr-FR"), dir.path() + "/manuals/Lumarix-en.pdf");

    // Three of the four folders are not enough; DATA, added below, completes the set.
    for (const char* sub : { "SCREENS", "LIMITS", "TASKS" })
        QDir(dir.path()).mkdir(sub);
    EXPECT_FALSE(IsSdCardRoot(dir.path()));
    QDir(dir.path()).mkdir("DATA");
    EXPECT_TRUE(IsSdCardRoot(dir.path()));
}

TEST_F(ChartCommandsTest, ActivatedWindowGetsTheCursorsAndMarksTheMenusShow)
{
    // Activation needs a window on the screen.
    window.show();
    TVen* first = open();
    ASSERT_NE(first, nullptr);
    // A copy under a path of its own, to be opened as a second log window beside the first.
    const QString path = TempPath() + QStringLiteral("/second.wzd");
    QFile::copy(WzdFixture("families_v42.wzd"), path);
    window.AcceptHandOver(path);
    ASSERT_EQ(logs.logWindows().size(), 2);
    TVen* second = logs.logWindows().back();
    ASSERT_EQ(second->IndiceHoja(), LogPage::VoltsAmps);

    logs.activateLogWindow(*first);
    window.ViewMaxMinValues->trigger();
    window.ViewCursors->trigger();
    ASSERT_GT(countTitled(*first, platform::kTitleSuperior), 0);
    ASSERT_TRUE(firstChart(*first).cursor().isActive());
    // The commands reach the active window alone, so the other one must still be bare before it is
    // activated.
    EXPECT_EQ(countTitled(*second, platform::kTitleSuperior), 0);
    EXPECT_FALSE(firstChart(*second).cursor().isActive());

    logs.activateLogWindow(*second);
    ASSERT_EQ(logs.ActiveLog(), second);
    // The items are shared by all log windows, so activation has to bring the charts in line with
    // them; otherwise a ticked item would stand over a window without marks or cursors.
    EXPECT_GT(countTitled(*second, platform::kTitleSuperior), 0);
    EXPECT_TRUE(firstChart(*second).cursor().isActive());
    EXPECT_TRUE(window.ViewMaxMinValues->isChecked() && window.PopupMaxMin->isChecked());
    EXPECT_TRUE(window.ViewCursors->isChecked() && window.PopupCursors->isChecked());
}

// A log opens with the focus on its tab bar: with the cursors on, the arrow keys there went to
// the next page and the cursors moved only after a click on a chart.
TEST_F(ChartCommandsTest, ArrowKeysOnTheTabsStepTheCursorsWhileTheyAreOn)
{
    TVen* log = openDemoLog();
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->IndiceHoja(), LogPage::VoltsAmps);
    QTabBar* tabs = log->HojaPestanyas->tabBar();
    // Sends the key straight to the tab bar, so the test does not depend on which widget has the
    // focus.
    const auto press = [tabs](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(tabs, &event);
        QCoreApplication::processEvents();
    };
    window.ViewCursors->trigger();
    ASSERT_TRUE(window.ViewCursors->isChecked());
    const std::vector<platform::Chart*> shown = shownCharts(*log, LogPage::VoltsAmps);
    ASSERT_FALSE(shown.empty());
    const platform::ChartSeries& values = shown.front()->series(0);
    // The steps below reach the point with index 2, which takes at least three records.
    ASSERT_GT(values.count(), 2u);

    // Each step goes one record along, from the first one.
    for (const auto& [key, point] : { std::pair { Qt::Key_Right, 0 }, { Qt::Key_Right, 1 },
             { Qt::Key_Right, 2 }, { Qt::Key_Left, 1 } }) {
        // The first Right lands on point 0 rather than moving past it, the next two reach 1 and 2,
        // and Left returns to 1. The page must stay the same throughout, and the mark must be the
        // last series on all the shown charts, not just the first.
        press(key);
        EXPECT_EQ(log->IndiceHoja(), LogPage::VoltsAmps);
        EXPECT_DOUBLE_EQ(shown.front()->cursor().xValue(), values.x(std::size_t(point)));
        for (platform::Chart* chart : shown)
            EXPECT_EQ(chart->series(chart->seriesCount() - 1).title(), platform::kTitleMarca);
    }

    // With the cursors off the tabs step through the pages again.
    window.ViewCursors->trigger();
    // The same key that moved the cursor above must now change the page.
    press(Qt::Key_Right);
    EXPECT_NE(log->IndiceHoja(), LogPage::VoltsAmps);
}

} // namespace
