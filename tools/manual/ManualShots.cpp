#include "tools/manual/ManualShots.h"

#include "app/LogWindowBase.h"
#include "app/ProgramWindow.h"
#include "app/TCOMPortsSetup.h"
#include "app/Utilities.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "logwindow/TVen.h"
#include "model/LogDocument.h"
#include "stats/StatsPage.h"
#include "tools/capturedemo/CaptureDemoLog.h"
#include "tools/demolog/DemoLog.h"
#include "tools/harmonicsdemo/HarmonicsDemoLog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <stdexcept>

namespace {

void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
}

// The picture of the modal dialog that `command` opens, which is then closed unanswered;
// `prepare` may change the dialog before the picture.
QImage modalShot(QAction* command, const std::function<void(QDialog&)>& prepare = {})
{
    QImage shot;
    QTimer::singleShot(0, [&shot, &prepare] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (prepare)
            prepare(*dialog);
        settle();
        shot = dialog->grab().toImage();
        dialog->reject();
    });
    command->trigger();
    return shot;
}

// Writes `document` into `folder` as the program saves it: wzdx for the second-generation
// analysers, whose logs wzd files do not hold, wzd for the others.
QString saveLog(LogDocument& document, const QString& folder, const QString& stem)
{
    const bool analyser = document.Config.instrumentType == Instrument::AnalyserQ56;
    const QString path = folder + QLatin1Char('/') + stem +
        (analyser ? QStringLiteral(".wzdx") : QStringLiteral(".wzd"));
    const bool saved = analyser ? bool(SaveWzdx(document, path.toStdString()))
                                : bool(logfile::SaveWzdFile(path.toStdString(), document));
    if (!saved)
        throw std::runtime_error("cannot write the generated log " + stem.toStdString());
    return path;
}

// A generated analyser's log of voltage, current and power harmonics.
void makeHarmonicsLog(LogDocument& document)
{
    document.Config.instrumentType = Instrument::AnalyserQ56;
    document.Config.interval = harmonicsdemo::kInterval;
    harmonicsdemo::makeLog(document.Records, false, 144);
}

class Camera {
public:
    Camera(ProgramWindow& program, const QString& folder) : program_(program), folder_(folder) { }

    // Opens the log `make` fills as a file dropped on the window, maximised in the main
    // window.
    void open(const QString& stem, const std::function<void(LogDocument&)>& make)
    {
        LogDocument document;
        make(document);
        QMimeData drop;
        drop.setUrls({ QUrl::fromLocalFile(saveLog(document, folder_, stem)) });
        program_.logs.DropFilesMessage(drop);
        // Some logs are read on a worker thread while the window waits.
        const QDeadlineTimer deadline(60000);
        while (!(program_.logs.ActiveLog() && program_.logs.ActiveLog()->ViewsReady)) {
            if (deadline.hasExpired())
                throw std::runtime_error("the generated log " + stem.toStdString() + " did not open");
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        settle();
        if (QMdiSubWindow* frame = program_.window.MdiArea->activeSubWindow())
            frame->showMaximized();
    }
    void closeAll()
    {
        for (TVen* log : program_.logs.logWindows())
            log->Modified = 0;
        program_.window.MdiArea->closeAllSubWindows();
        settle();
    }
    TVen& log() const { return *program_.logs.ActiveLog(); }
    void show(int page)
    {
        program_.window.ActiveLogWindow()->ShowPage(page);
        settle();
    }
    void click(const char* name)
    {
        if (auto* box = log().findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            box->click();
            settle();
        }
    }
    void take(const char* name, int page = -1)
    {
        if (page >= 0)
            show(page);
        shots[QString::fromLatin1(name)] = program_.window.grab().toImage();
    }

    std::map<QString, QImage> shots;

private:
    ProgramWindow& program_;
    QString folder_;
};

} // namespace

std::map<QString, QImage> TakeManualShots(const QString& scratchFolder)
{
    // Whatever the program would ask or report in a box goes to standard error: nobody is
    // there to answer it during a build.
    SetBatchMessages(true);
    ProgramWindow program;
    TVP& window = program.window;
    window.resize(1120, 760);
    window.show();
    settle();
    Camera camera(program, scratchFolder);

    camera.open(QStringLiteral("demo"), [](LogDocument& document) {
        demolog::MakeDemoDocument(document, 50, 4);
        document.Config.location = "Substation 4, feeder B";
        document.Config.client = "Municipal utility";
    });
    camera.take("voltage.png", LogPage::VoltsAmps);
    window.ViewCursors->trigger();
    window.ViewMaxMinValues->trigger();
    settle();
    camera.take("cursors.png");
    window.ViewMaxMinValues->trigger();
    window.ViewCursors->trigger();

    camera.take("summary.png", LogPage::Summary);
    camera.take("spreadsheet.png", LogPage::Spreadsheet);
    camera.show(LogPage::Statistics);
    if (stats::StatsPage* statistics = camera.log().Statistics) {
        statistics->CBParam->setCurrentIndex(1);
        statistics->CBParamSelect(true);
        statistics->CBPhase->setCurrentIndex(1);
        statistics->CBPhaseSelect(true);
        statistics->BotonShowStatisticsClick();
    }
    camera.take("statistics.png", LogPage::Statistics);
    camera.take("dips.png", LogPage::DipsSwells);
    camera.take("profiles.png", LogPage::EventProf);
    camera.take("transients.png", LogPage::Transients);
    camera.take("frequency.png", LogPage::FreqUnbal);
    camera.take("power.png", LogPage::Power);
    camera.take("powerunbalance.png", LogPage::PowerUnbalance);
    camera.take("energy.png", LogPage::Energy);
    camera.take("losses.png", LogPage::EnergyLosses);
    camera.take("rvc.png", LogPage::RVC);

    camera.show(LogPage::VoltsAmps);
    camera.shots["colors.png"] = modalShot(window.EditColorPref);
    camera.shots["export.png"] = modalShot(window.FileExport);
    camera.shots["report.png"] = modalShot(window.FilePrintReport);
    camera.shots["en50160.png"] = modalShot(window.FilePrintReport, [](QDialog& dialog) {
        if (auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("ReportTabs")))
            tabs->setCurrentIndex(1);
    });
    window.EditCommPref->trigger();
    settle();
    camera.shots["ports.png"] = window.COMPortsSetup->grab().toImage();
    window.COMPortsSetup->hide();
    camera.closeAll();

    // The pages of the logs that hold other records, each log in a window of its own.
    camera.open(QStringLiteral("supply"), capturedemo::makeLoggerLog);
    camera.take("flicker.png", LogPage::Flicker);
    camera.show(LogPage::MainsSign);
    camera.click("CheckMains1");
    camera.take("mains.png");
    camera.closeAll();
    camera.open(QStringLiteral("harmonics"), makeHarmonicsLog);
    camera.take("harmonics.png", LogPage::NuevosArmonicos);
    camera.take("powerharmonics.png", LogPage::PowerHarm);
    camera.closeAll();
    camera.open(QStringLiteral("waveform"), capturedemo::makeWaveformLog);
    camera.take("waveform.png", LogPage::Waveform);
    camera.closeAll();
    camera.open(QStringLiteral("inrush"), capturedemo::makeInrushLog);
    camera.take("inrush.png", LogPage::Inrush);
    camera.closeAll();
    camera.open(QStringLiteral("screens"), capturedemo::makeScreensLog);
    camera.take("screens.png", LogPage::Screens);
    camera.closeAll();
    camera.open(QStringLiteral("waveevent"),
        [](LogDocument& document) { capturedemo::makeWaveEventLog(document, 50); });
    camera.take("waveevent.png", LogPage::WaveEvent);
    camera.closeAll();
    return camera.shots;
}
