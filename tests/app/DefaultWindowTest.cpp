// A logger's log in the main window at its default size, 1024 x 700, in English and German:
// every page within reach of its tab, every option caption whole.
#include "LanguageFirst.h"
#include "OpenLogMainWindowTest.h"
#include "TabBarClicks.h"

#include "app/Translation.h"
#include "charts/GraficosPanel.h"
#include "export/TDlgExport.h"
#include "logfile/WzdWriter.h"
#include "logview/PageTable.h"
#include "logwindow/DipsSwellsSheet.h"
#include "model/LogDocument.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "sheet/SpreadsheetPage.h"
#include "tests/support/MadeLogs.h"
#include "tools/demolog/DemoLog.h"
#include "tools/harmonicsdemo/HarmonicsDemoLog.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

namespace {

class DefaultWindowTest : public testing::WithParamInterface<bool>,
                          public LanguageFirst,
                          public OpenLogMainWindowTest {
protected:
    DefaultWindowTest() : LanguageFirst(GetParam()) { }

    // A day of the demonstration log: every trend page of a logger, and no transients,
    // inrush, screens or wave events, whose tabs stay hidden.
    TVen* openLoggerLog(bool placed = true) { return openDemoLog(placed); }
};

// The Qt tab bar scrolled as if hidden tabs were there: at 1024 px the pages after
// Voltage and Current were out of reach of the tabs and the arrows.
TEST_P(DefaultWindowTest, EveryShownPageIsReachedByItsTabAndTheArrows)
{
    TVen* log = openLoggerLog();
    ASSERT_NE(log, nullptr);
    QTabBar& bar = *log->HojaPestanyas->tabBar();
    std::vector<int> shown;
    for (int page = 0; page < LogPage::Count; ++page)
        if (log->HojaPestanyas->isTabVisible(page))
            shown.push_back(page);
    ASSERT_GT(shown.size(), 8u);
    ASSERT_LT(shown.size(), std::size_t(LogPage::Count) - 3);
    // Back to the first page last: the left arrow's way.
    shown.push_back(shown.front());
    for (const int page : shown) {
        const std::string name = log->HojaPestanyas->tabText(page).toStdString();
        const int tab = tabbar::TabOfPage(*log, page);
        ASSERT_GE(tab, 0) << name;
        EXPECT_TRUE(tabbar::ScrollIntoSight(bar, tab)) << name;
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(tab).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(log->HojaPestanyas->currentIndex(), page) << name;
    }
}

// Every control of every option bar, as a log of every kind shows them, at its full width
// inside its page and above the charts: at 1024 px the captions were cut ("Unba", "Hz To",
// "VA Unb"; German "Unsy", "Wirkungs", "In Intervallen zusam").
TEST_P(DefaultWindowTest, EveryOptionCaptionIsWholeAboveTheCharts)
{
    TVen* log = openLoggerLog();
    ASSERT_NE(log, nullptr);
    for (int page = 0; page < LogPage::Count; ++page) {
        QWidget* sheet = log->sheet(page);
        auto* bar = sheet->findChild<QWidget*>(
            QStringLiteral("Toolbar") + QLatin1String(Pages[std::size_t(page)].sheetName + 4));
        if (!bar)
            continue;
        log->HojaPestanyas->setCurrentIndex(page);
        const QList<QWidget*> controls = bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls)
            control->show();
        QCoreApplication::processEvents();
        int chartsTop = sheet->height();
        for (const platform::Chart* chart : sheet->findChildren<platform::Chart*>())
            if (chart->isVisible())
                chartsTop = std::min(chartsTop, chart->mapTo(sheet, QPoint()).y());
        for (const QWidget* control : controls) {
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            const std::string name = log->HojaPestanyas->tabText(page).toStdString() + ": " +
                (button ? button->text() : control->objectName()).toStdString();
            const QRect at(control->mapTo(sheet, QPoint()), control->size());
            EXPECT_GE(at.width(), control->sizeHint().boundedTo(control->maximumSize()).width())
                << name;
            EXPECT_GE(at.left(), 0) << name;
            EXPECT_LE(at.right(), sheet->width() - 1) << name;
            EXPECT_LE(at.bottom(), chartsTop) << name;
        }
    }
}

// The assistant for an analyser's log, the log with the most parameters: it was 1585 px wide in
// German (1252 in English), wider than the main window, and opened against the screen's left
// edge.
TEST_P(DefaultWindowTest, ExportAssistantFitsTheScreenCentredOnTheMainWindow)
{
    const QRect screen = window.screen()->availableGeometry();
    // Where a window manager puts the main window: against the screen's top left corner.
    window.resize(1024, 700);
    window.move(screen.topLeft());
    window.show();
    wzdgen::LogSpec spec;
    spec.instrument = 'F';
    spec.kinds = wzdgen::RecordKindsOfWzd();
    spec.count = 2;
    const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "every_kind");
    window.OpenFromCommandLine(QString::fromStdString(path.string()));
    ASSERT_EQ(logs.logWindows().size(), 1);
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TDlgExport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspected = true;
        const QRect at = dialog->frameGeometry();
        EXPECT_TRUE(screen.contains(at))
            << at.x() << ", " << at.y() << ", " << at.width() << " x " << at.height();
        // Centred on the main window, as far as the screen's edge lets a taller dialog be.
        const QRect main = window.frameGeometry();
        EXPECT_LE(at.width(), main.width());
        EXPECT_LE(std::abs(at.center().x() - main.center().x()), 1);
        EXPECT_TRUE(std::abs(at.center().y() - main.center().y()) <= 1 || at.top() == screen.top())
            << at.y();
        const QListWidget& list = *dialog->CLBParams;
        EXPECT_GT(list.count(), 30);
        EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
        for (int i = 0; i < list.count(); ++i)
            EXPECT_TRUE(list.viewport()->rect().contains(list.visualItemRect(list.item(i))))
                << list.item(i)->text().toStdString();
        dialog->reject();
    });
    window.FileExport->trigger();
    EXPECT_TRUE(inspected);
}

// Every log window's frame within the area's viewport, where its time scroll bar can be reached.
std::string framesOutside(const QMdiArea& area)
{
    std::string outside;
    const QRect room = area.viewport()->rect();
    for (const QMdiSubWindow* frame : area.subWindowList()) {
        const QRect at = frame->frameGeometry();
        if (frame->isVisible() && !room.contains(at))
            outside += frame->windowTitle().toStdString() + ": " + std::to_string(at.x()) + ", " +
                std::to_string(at.y()) + ", " + std::to_string(at.width()) + " x " +
                std::to_string(at.height()) + " in " + std::to_string(room.width()) + " x " +
                std::to_string(room.height()) + "\n";
    }
    return outside;
}

// The log window kept the height of the area before the log's tool bars took their rows: at
// 1024 x 700 it was 614 px tall in a 586 px area, its time scroll bar below the main window's
// edge until the main window was resized.
TEST_P(DefaultWindowTest, LogWindowsFitTheAreaTheyOpenIn)
{
    TVen* log = openLoggerLog();
    ASSERT_NE(log, nullptr);
    const QMdiArea& area = *window.MdiArea;
    EXPECT_EQ(framesOutside(area), "");
    const QRect bar(
        log->BarraDesplGrafico->mapTo(area.viewport(), QPoint()), log->BarraDesplGrafico->size());
    EXPECT_TRUE(log->BarraDesplGrafico->isVisible());
    EXPECT_TRUE(area.viewport()->rect().contains(bar));
    // Bigger and back, as a user resizes the main window.
    for (const QSize size : { QSize(1280, 900), QSize(1024, 700) }) {
        window.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(framesOutside(area), "") << size.width();
    }
    // A second log, then the windows cascaded.
    window.OpenFromCommandLine(TempPath() + QStringLiteral("/logger.wzd"));
    QCoreApplication::processEvents();
    ASSERT_EQ(logs.logWindows().size(), 2);
    EXPECT_EQ(framesOutside(area), "");
    window.WindowsCascade->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(framesOutside(area), "");
}

// The log windows' frames, as the area holds them.
QMdiSubWindow* frameOf(const TVen& log)
{
    for (QWidget* w = log.parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame;
    return nullptr;
}

// The shown charts of a log's Voltage and Current page whose plot is too short for two value
// labels of the charts' 7-pt type, or, when asked, for its axis title whole; whose title shows
// without its unit; or that lie where no scrolling brings them into sight.
std::string squeezedCharts(TVen& log, bool wholeTitles)
{
    std::string squeezed;
    log.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    QCoreApplication::processEvents();
    const charts::GraficosPanel& panel = log.panel(Pages[LogPage::VoltsAmps].panel);
    int shown = 0;
    for (int c = 0; c < charts::kChartsPerPanel; ++c) {
        platform::Chart* chart = panel.Graficos[c].data();
        if (!chart || !panel.Visible[c])
            continue;
        ++shown;
        const std::string name = chart->leftAxis().title().toStdString();
        QWidget* view = log.sheet(LogPage::VoltsAmps);
        for (QWidget* w = chart->parentWidget(); w && w != view; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(chart, 0, 0);
                view = area->viewport();
            }
        QCoreApplication::processEvents();
        const QRect at(chart->mapTo(view, QPoint()), chart->size());
        if (!view->rect().contains(at))
            squeezed += name + ": out of sight\n";
        QFont type = chart->font();
        type.setPointSize(7);
        const QFontMetrics metrics(type);
        int needed = 2 * metrics.height();
        if (wholeTitles)
            needed = std::max(needed, metrics.horizontalAdvance(chart->leftAxis().title()));
        const int plot = chart->plotRect().height();
        if (plot < needed)
            squeezed += name + ": " + std::to_string(plot) + " px\n";
        const QString title = chart->leftAxis().title();
        const QString shownTitle = chart->leftAxis().shownTitle();
        if (const qsizetype unit = title.lastIndexOf(QLatin1Char('('));
            unit >= 0 && !shownTitle.endsWith(title.mid(unit)))
            squeezed += name + ": shown as " + shownTitle.toStdString() + "\n";
    }
    if (shown < 7)
        squeezed += std::to_string(shown) + " charts shown\n";
    return squeezed;
}

// Harmonic charts as short as seven of them are at the default window (under 30 px): their
// titles must be shortened, and each keeps the channel that tells it from the others ("%H..."
// on every chart did not).
TEST_P(DefaultWindowTest, ShortenedHarmonicTitlesKeepTheirChannel)
{
    LogDocument document;
    document.Config.instrumentType = Instrument::Logger6280;
    document.Config.interval = harmonicsdemo::kInterval;
    harmonicsdemo::makeLog(document.Records, true, 144);
    TVen* log = openDocument(document);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->HojaPestanyas->isTabVisible(LogPage::NuevosArmonicos));
    window.resize(1024, 560); // six charts of the height seven get at 1024x700
    log->HojaPestanyas->setCurrentIndex(LogPage::NuevosArmonicos);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    charts::GraficosPanel& panel = log->panelOf(LogPage::NuevosArmonicos);
    std::set<QString> shown;
    int charts = 0;
    for (int c = 0; c < charts::kChartsPerPanel; ++c) {
        platform::Chart* chart = panel.Graficos[c].data();
        if (!chart || !panel.Visible[c])
            continue;
        ++charts;
        const QString title = chart->leftAxis().shownTitle();
        EXPECT_TRUE(shown.insert(title).second) << title.toStdString();
    }
    EXPECT_EQ(charts, 6); // three voltages, three currents
}

// Cascaded, each log window took the height Qt's cascade asks of it, 292 px in a 586 px area:
// seven charts in 25 px each, their titles and values over each other.
TEST_P(DefaultWindowTest, CascadedLogsShowEveryChartWithItsTitleAndValues)
{
    ASSERT_NE(openLoggerLog(), nullptr);
    window.OpenFromCommandLine(TempPath() + QStringLiteral("/logger.wzd"));
    ASSERT_EQ(logs.logWindows().size(), 2);
    window.WindowsCascade->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(framesOutside(*window.MdiArea), "");
    for (TVen* log : logs.logWindows())
        EXPECT_EQ(squeezedCharts(*log, true), "") << log->windowTitle().toStdString();
}

// Tiled, each log window has a third of the area's height: its charts keep room for their
// values, and those below the window's edge are scrolled to.
TEST_P(DefaultWindowTest, ChartsOfAShortLogWindowScrollInsteadOfSqueezing)
{
    ASSERT_NE(openLoggerLog(), nullptr);
    for (int more = 0; more < 2; ++more)
        window.OpenFromCommandLine(TempPath() + QStringLiteral("/logger.wzd"));
    ASSERT_EQ(logs.logWindows().size(), 3);
    window.WindowsTileHoriz->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(framesOutside(*window.MdiArea), "");
    for (TVen* log : logs.logWindows())
        EXPECT_EQ(squeezedCharts(*log, false), "") << log->windowTitle().toStdString();
}

// Close all kept the log whose close was refused (its changes not given up), and the next log
// was cascaded with it at the height the cascade asked, 292 px of a 586 px area: its seven
// charts squeezed, their titles over each other.
TEST_P(DefaultWindowTest, ALogOpenedAfterCloseAllFillsTheAreaBesideTheWindowThatStayed)
{
    TVen* kept = openLoggerLog();
    ASSERT_NE(kept, nullptr);
    kept->Modified = 1;
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Cancel)->click();
    });
    window.FileCloseAll->trigger();
    ASSERT_EQ(logs.logWindows().size(), 1);
    TVen* log = logs.opening().OpenChosenFile(TempPath() + QStringLiteral("/logger.wzd"));
    ASSERT_NE(log, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(framesOutside(*window.MdiArea), "");
    const QMdiSubWindow* frame = frameOf(*log);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry().bottomRight(), window.MdiArea->viewport()->rect().bottomRight());
    EXPECT_EQ(squeezedCharts(*log, true), "");
    kept->Modified = 0;
}

// Side by side, the dips and swells tables were 1190 px wide: at 1024 px the swells table was
// cut after its third column.
TEST_P(DefaultWindowTest, DipsAndSwellsTablesLieWholeInThePage)
{
    TVen* log = openLoggerLog();
    ASSERT_NE(log, nullptr);
    log->HojaPestanyas->setCurrentIndex(LogPage::DipsSwells);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const DipsSwellsSheet& page = *log->DipsSwells;
    QWidget* sheet = log->sheet(LogPage::DipsSwells);
    for (QTableWidget* grid : { page.RejillaDips, page.RejillaSwells }) {
        const std::string name = grid->objectName().toStdString();
        const QRect inBox(
            grid->mapTo(page.ScrollBoxDipsSwells->viewport(), QPoint()), grid->size());
        EXPECT_TRUE(page.ScrollBoxDipsSwells->viewport()->rect().contains(inBox)) << name;
        const QRect inSheet(grid->mapTo(sheet, QPoint()), grid->size());
        EXPECT_TRUE(sheet->rect().contains(inSheet)) << name;
        int columns = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            columns += grid->columnWidth(c);
        EXPECT_GE(grid->columnCount(), 3) << name;
        EXPECT_LE(columns, grid->viewport()->width()) << name;
    }
    // The chart above keeps most of the page.
    EXPECT_GT(page.GrDipsSwells->height(), sheet->height() / 2);
}

// The head of the selected cell's column is drawn bold; fitted to the plain type, it was cut
// (".1N(V) / L1(A) Mi").
TEST_P(DefaultWindowTest, SpreadsheetHeadsStayWholeWhenTheirColumnIsSelected)
{
    TVen* log = openLoggerLog();
    ASSERT_NE(log, nullptr);
    log->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
    QCoreApplication::processEvents();
    QTableView& grid = *log->Spreadsheet->Rejilla;
    const QHeaderView& header = *grid.horizontalHeader();
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    int checked = 0;
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        grid.setCurrentIndex(grid.model()->index(0, c));
        QCoreApplication::processEvents();
        const QString head = grid.model()->headerData(c, Qt::Horizontal).toString();
        QFont bold = header.font();
        bold.setBold(true);
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(head) + margins, header.sectionSize(c))
            << head.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

// Every command of the tool bars stands whole on its bar at the default window, on every page:
// Qt hid what a bar had no room for behind its extension button, which showed it only while the
// pointer stayed on the bar (the three zoom commands in English, Zoom out and Restore zoom in
// German).
TEST_P(DefaultWindowTest, EveryToolBarCommandStandsOnItsBarOnEveryPage)
{
    TVen* log = openEveryPageLog("every");
    ASSERT_NE(log, nullptr);
    int pages = 0;
    for (int page = 0; page < LogPage::Count; ++page) {
        if (!log->HojaPestanyas->isTabVisible(page))
            continue;
        ++pages;
        log->HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const std::string name = log->HojaPestanyas->tabText(page).toStdString();
        for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            const std::string where = name + " " + bar->objectName().toStdString();
            EXPECT_LE(bar->geometry().right(), window.rect().right()) << where;
            for (QAction* command : bar->actions()) {
                if (!command->isVisible() || command->isSeparator())
                    continue;
                const QWidget* shown = bar->widgetForAction(command);
                ASSERT_NE(shown, nullptr) << where;
                EXPECT_TRUE(shown->isVisible() && bar->rect().contains(shown->geometry()))
                    << where << " " << command->objectName().toStdString() << " "
                    << command->text().toStdString();
            }
        }
    }
    EXPECT_GE(pages, 17);

    // The filed commands trigger from their buttons.
    log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    QCoreApplication::processEvents();
    for (QAction* command :
        { window.BotonZoomMas, window.BotonZoomMenos, window.BotonRestoreZoom }) {
        ASSERT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        QSignalSpy triggered(command, &QAction::triggered);
        QTest::mouseClick(window.TimeIntZoomToolbar->widgetForAction(command), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(triggered.count(), 1) << command->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultWindowTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace
