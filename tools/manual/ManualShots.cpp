#include "tools/manual/ManualShots.h"

#include "app/LogWindowBase.h"
#include "app/ProgramWindow.h"
#include "app/TCOMPortsSetup.h"
#include "logfile/WzdWriter.h"
#include "logwindow/TVen.h"
#include "model/LogDocument.h"
#include "print/TDlgReport.h"
#include "stats/StatsPage.h"
#include "tools/demolog/DemoLog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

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

// A generated three-phase logger's log of four days, saved where the window opens it from.
QString writeDemoLog(const QString& folder)
{
    LogDocument document;
    demolog::MakeDemoDocument(document, 50, 4);
    document.Config.location = "Substation 4, feeder B";
    document.Config.client = "Municipal utility";
    const QString path = folder + QStringLiteral("/demo.wzd");
    if (!logfile::SaveWzdFile(path.toStdString(), document))
        throw std::runtime_error("cannot write the generated log");
    return path;
}

} // namespace

std::map<QString, QImage> TakeManualShots(const QString& scratchFolder)
{
    std::map<QString, QImage> shots;
    ProgramWindow program;
    TVP& window = program.window;
    window.resize(1120, 760);
    window.show();
    settle();
    window.AcceptHandOver(writeDemoLog(scratchFolder));
    settle();
    TVen* log = program.logs.ActiveLog();
    if (!log || !window.ActiveLogWindow())
        throw std::runtime_error("the generated log did not open");
    if (QMdiSubWindow* frame = window.MdiArea->activeSubWindow())
        frame->showMaximized();

    LogWindowBase* shown = window.ActiveLogWindow();
    const auto page = [&](const char* name, int index) {
        shown->ShowPage(index);
        settle();
        shots[QString::fromLatin1(name)] = window.grab().toImage();
    };
    page("voltage.png", LogPage::VoltsAmps);
    window.ViewCursors->trigger();
    window.ViewMaxMinValues->trigger();
    settle();
    shots["cursors.png"] = window.grab().toImage();
    window.ViewMaxMinValues->trigger();
    window.ViewCursors->trigger();

    page("summary.png", LogPage::Summary);
    page("spreadsheet.png", LogPage::Spreadsheet);
    shown->ShowPage(LogPage::Statistics);
    if (stats::StatsPage* statistics = log->Statistics) {
        statistics->CBParam->setCurrentIndex(1);
        statistics->CBParamSelect(true);
        statistics->CBPhase->setCurrentIndex(1);
        statistics->CBPhaseSelect(true);
        statistics->BotonShowStatisticsClick();
    }
    page("statistics.png", LogPage::Statistics);
    page("dips.png", LogPage::DipsSwells);
    page("profiles.png", LogPage::EventProf);
    page("transients.png", LogPage::Transients);
    page("frequency.png", LogPage::FreqUnbal);
    page("power.png", LogPage::Power);
    page("powerunbalance.png", LogPage::PowerUnbalance);
    page("energy.png", LogPage::Energy);
    page("losses.png", LogPage::EnergyLosses);
    page("rvc.png", LogPage::RVC);

    shown->ShowPage(LogPage::VoltsAmps);
    settle();
    shots["colors.png"] = modalShot(window.EditColorPref);
    shots["export.png"] = modalShot(window.FileExport);
    shots["report.png"] = modalShot(window.FilePrintReport);
    shots["en50160.png"] = modalShot(window.FilePrintReport, [](QDialog& dialog) {
        if (auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("ReportTabs")))
            tabs->setCurrentIndex(1);
    });
    window.EditCommPref->trigger();
    settle();
    shots["ports.png"] = window.COMPortsSetup->grab().toImage();
    window.COMPortsSetup->hide();

    log->Modified = 0;
    window.MdiArea->closeAllSubWindows();
    return shots;
}
