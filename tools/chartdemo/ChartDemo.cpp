// usage: lumarix_chartdemo LOG.wzd SCREENS.wzd FOLDER
// Opens LOG.wzd in the main window as a user would, drives marks, cursors, a transient flag,
// the scale dialog and a zoom band with the mouse, and saves the whole screen at each step
// (dialogs included); then prints the Screens page of SCREENS.wzd to FOLDER/screens-page.pdf.
#include "app/ProgramWindow.h"
#include "app/Utilities.h"
#include "logview/PageTable.h"
#include "logwindow/TVen.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QString folder;

void settle(int ms = 400)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void shot(const char* name)
{
    // A slow (sanitised) build needs this long before the screen shows the last change.
    settle(1000);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".png");
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s%s\n", qPrintable(path), ok ? "" : ": not written");
}

// The shown charts of the active page, top to bottom.
QList<platform::Chart*> shownCharts(TVen& log)
{
    QList<platform::Chart*> out;
    charts::GraficosPanel& panel = log.panelOf(log.IndiceHoja());
    for (int i = 0; i < charts::kChartsPerPanel; ++i)
        if (panel.Visible[i] && panel.Graficos[i])
            out << panel.Graficos[i];
    return out;
}

QWidget* plotOf(platform::Chart& chart)
{
    return chart.childAt(chart.plotRect().center());
}

QPoint across(platform::Chart& chart, double share)
{
    const QRect plot = chart.plotRect();
    return { plot.left() + int(share * plot.width()), plot.center().y() };
}

// A pixel on the first transient mark drawn inside a shown chart's plot; the chart through
// `on`.
bool transientMark(TVen& log, platform::Chart*& on, QPoint& at)
{
    for (platform::Chart* chart : shownCharts(log))
        for (int s = 0; s < chart->seriesCount(); ++s) {
            const platform::ChartSeries& series = chart->series(s);
            if (series.title() != QLatin1String("Trans"))
                continue;
            for (std::size_t i = 0; i < series.count(); ++i) {
                const QPoint pixel(int(chart->bottomAxis().pixelOf(series.x(i))),
                    int(chart->axis(series.verticalAxis()).pixelOf(series.y(i))));
                if (chart->plotRect().contains(pixel)) {
                    on = chart;
                    at = pixel;
                    return true;
                }
            }
        }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: lumarix_chartdemo LOG.wzd SCREENS.wzd FOLDER\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[3]);
    SetBatchMessages(true);
    ProgramWindow program;
    TVP& window = program.window;
    LogOpeningMainWindow& logs = program.logs;
    window.resize(1560, 960);
    window.move(10, 10);
    window.show();
    settle();

    window.AcceptHandOver(QString::fromLocal8Bit(argv[1]));
    if (logs.logWindows().isEmpty()) {
        std::fprintf(stderr, "%s: not opened\n", argv[1]);
        return 1;
    }
    TVen& log = *logs.ActiveLog();
    if (auto* sub = window.MdiArea->activeSubWindow())
        sub->showMaximized();
    shot("00-voltage-current");

    window.ViewMaxMinValues->trigger();
    shot("01-marks");
    window.ViewMaxMinValues->trigger();

    QList<platform::Chart*> charts = shownCharts(log);
    if (charts.isEmpty())
        return 1;
    window.ViewCursors->trigger();
    // Positions are taken from the charts as laid out now, after the page settled.
    settle();
    QTest::mouseMove(plotOf(*charts[0]), across(*charts[0], 0.3));
    shot("02-cursors-left");
    QTest::mouseMove(plotOf(*charts[0]), across(*charts[0], 0.8));
    shot("02-cursors-right");
    window.ViewCursors->trigger();

    if (!window.EventsGraph->isChecked())
        window.EventsGraph->click();
    settle();
    platform::Chart* flagged = nullptr;
    QPoint mark;
    if (transientMark(log, flagged, mark)) {
        QTest::mouseMove(plotOf(*flagged), mark);
        shot("03-transient-flag");
    } else {
        std::printf("no transient mark shown\n");
    }

    charts = shownCharts(log);
    settle();
    // The dialog is modal: looked at and cancelled from inside its own loop.
    QTimer::singleShot(800, [] {
        shot("04-scale-dialog");
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    Q_EMIT charts[0]->axisClicked(platform::ChartAxisId::Left, Qt::LeftButton, QPoint());

    settle();
    QWidget* plot = plotOf(*charts[0]);
    QTest::mouseMove(plot, across(*charts[0], 0.2));
    QTest::mousePress(plot, Qt::LeftButton, {}, across(*charts[0], 0.3));
    QTest::mouseMove(plot, across(*charts[0], 0.5));
    shot("05-band-dragging");
    QTest::mouseRelease(plot, Qt::LeftButton, {}, across(*charts[0], 0.5));
    shot("05-band-after");

    window.AcceptHandOver(QString::fromLocal8Bit(argv[2]));
    if (logs.logWindows().size() < 2) {
        std::fprintf(stderr, "%s: not opened\n", argv[2]);
        return 1;
    }
    TVen& screens = *logs.ActiveLog();
    screens.HojaPestanyas->setCurrentIndex(LogPage::Screens);
    shot("06-screens-page");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder + QStringLiteral("/screens-page.pdf"));
    const bool printed = program.pageCommands.PrintCurrentPage(printer, false);
    std::printf("screens-page.pdf%s\n", printed ? "" : ": not printed");

    for (TVen* w : logs.logWindows())
        w->Modified = 0;
    window.MdiArea->closeAllSubWindows();
    return 0;
}
