// usage: lumarix_harmonicsdemo OUTPUT_PREFIX
// Writes PREFIX-<log>-<page>-<view>.png for an analyser log and a 26-order logger log.
#include "HarmonicsDemoLog.h"
#include "logview/PageTable.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>

namespace {

// Fills a log window with generated records, presses its buttons by object name and saves the
// window as a picture after chosen steps. One window serves all pictures of a log, so earlier
// clicks and the page selected carry over, and their order decides what each file shows.
void save(TVen& w, const QString& path)
{
    // Handling one event can queue another, such as a repaint after a layout change, so one round
    // may not be enough before the grab.
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    w.grab().save(path);
}

void click(TVen& w, const char* name)
{
    if (auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->click();
    w.PageControl->RedibujarPagina();
}

void showLog(const QString& prefix, bool logger)
{
    LogWindowHost host;
    TVen w(host);
    w.Config.instrumentType = logger ? Instrument::Logger6280 : Instrument::AnalyserQ56;
    w.Config.interval = harmonicsdemo::kInterval;
    // 144 records times ten minutes make one day; the interval set above is the step makeLog uses.
    harmonicsdemo::makeLog(w.Records, logger, 144);
    w.PrepararVistas();
    w.resize(1400, 900);
    w.show();
    w.HojaPestanyas->setCurrentIndex(LogPage::NuevosArmonicos);
    click(w, "CheckKFactorA");
    click(w, "ArmTDD");
    save(w, prefix + "-harmonics-histogram.png");
    click(w, "ArmRest");
    save(w, prefix + "-harmonics-histogram-rest.png");
    click(w, "ArmRest");
    click(w, "ArmTimeEvol");
    save(w, prefix + "-harmonics-timeevol.png");
    // makeLog gives a logger log no power harmonics, so the power page is left out.
    if (!logger) {
        click(w, "ArmPhaseAngle");
        save(w, prefix + "-harmonics-phase.png");
        w.HojaPestanyas->setCurrentIndex(LogPage::PowerHarm);
        click(w, "CheckKFactorW");
        save(w, prefix + "-power-histogram.png");
        click(w, "ArmWTimeEvol");
        save(w, prefix + "-power-timeevol.png");
        click(w, "ArmWPhaseAngle");
        save(w, prefix + "-power-phase.png");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes its own options out of argv here, so the arguments are counted afterwards.
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    showLog(prefix + "-analyser", false);
    showLog(prefix + "-logger", true);
    return 0;
}
