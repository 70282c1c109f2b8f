#include "tools/manual/ManualShots.h"

#include "app/LogWindowBase.h"
#include "app/PortSelector.h"
#include "app/ProgramWindow.h"
#include "app/TCOMPortsSetup.h"
#include "app/TDialDescarga.h"
#include "app/TSettings6250.h"
#include "app/Utilities.h"
#include "instruments/InstrumentTable.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "logwindow/TVen.h"
#include "model/LogDocument.h"
#include "platform/chart/Chart.h"
#include "print/TDlgReport.h"
#include "sheet/SpreadsheetPage.h"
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
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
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
        fail("cannot write the generated log " + stem.toStdString());
    return path;
}

// A generated analyser's log of voltage, current and power harmonics.
void makeHarmonicsLog(LogDocument& document)
{
    document.Config.instrumentType = Instrument::AnalyserQ56;
    document.Config.interval = harmonicsdemo::kInterval;
    harmonicsdemo::makeLog(document.Records, false, 144);
}

// The ports of a user with the instruments' own cables plugged in and a USB serial adapter;
// the logger's cable first, as the logger's log is the one shown. Device paths are never
// opened here.
void listDemoPorts(QStringList& texts, QStringList& devices)
{
    texts.clear();
    devices.clear();
    const auto* logger = instruments::InstrumentRowOf(Instrument::Logger6280);
    if (!logger)
        fail("no port entry of the logger");
    texts.append(QString::fromLatin1(logger->port.display));
    for (const auto& entry : instruments::InstrumentPortEntries())
        if (QString::fromLatin1(entry.display) != texts.front())
            texts.append(QString::fromLatin1(entry.display));
    texts.append(QStringLiteral("ttyUSB0"));
    for (qsizetype i = 0; i < texts.size(); ++i)
        devices.append(QStringLiteral("/dev/manual-port-%1").arg(i));
}

class Camera {
public:
    Camera(ProgramWindow& program, ShownTexts& shown, const QString& folder, const DemoTexts& texts)
        : program_(program), shown_(shown), folder_(folder), texts_(texts)
    {
    }

    // Opens the log `make` fills, with the free texts of the manual's language, as a file
    // dropped on the window, in its log window as the program opens it, and notes the texts of
    // every page it offers.
    void open(const QString& stem, const std::function<void(LogDocument&)>& make)
    {
        LogDocument document;
        make(document);
        document.Config.location = texts_.location;
        document.Config.client = texts_.client;
        QMimeData drop;
        drop.setUrls({ QUrl::fromLocalFile(saveLog(document, folder_, stem)) });
        program_.logs.DropFilesMessage(drop);
        // Some logs are read on a worker thread while the window waits.
        const QDeadlineTimer deadline(60000);
        while (!(program_.logs.ActiveLog() && program_.logs.ActiveLog()->ViewsReady)) {
            if (deadline.hasExpired())
                fail("the generated log " + stem.toStdString() + " did not open");
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        settle();
        const int first = frame().ActivePage();
        for (int page = 0; page < LogPage::Count; ++page)
            if (frame().IsPageVisible(page))
                show(page);
        show(first);
    }
    void closeAll()
    {
        for (TVen* log : program_.logs.logWindows())
            log->Modified = 0;
        program_.window.MdiArea->closeAllSubWindows();
        settle();
    }
    TVen& log() const { return *program_.logs.ActiveLog(); }
    LogWindowBase& frame() const
    {
        LogWindowBase* frame = program_.window.ActiveLogWindow();
        if (!frame)
            fail("no log window is active");
        return *frame;
    }
    // Makes `page` the active one, as its tab does, and notes what the window shows then.
    void show(int page)
    {
        frame().ShowPage(page);
        settle();
        if (frame().ActivePage() != page || !frame().IsPageVisible(page))
            fail("page " + std::to_string(page) + " is not shown");
        note(page);
    }
    void click(const char* name)
    {
        auto* box = log().findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (!box || !box->isVisible() || !box->isEnabled())
            fail(std::string("no control ") + name + " to click");
        box->click();
        settle();
        note(frame().ActivePage());
    }
    void take(const char* name, int page = -1)
    {
        if (page >= 0)
            show(page);
        keep(name, program_.window.grab().toImage());
    }
    // The picture of the modal dialog that `open` opens, which is then closed unanswered;
    // `prepare` may change the dialog before the picture and throws when it cannot.
    QImage modal(const std::string& what, const std::function<void()>& open,
        const std::function<void(QDialog&)>& prepare = {})
    {
        QImage shot;
        std::string failure = "no dialog opened";
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            try {
                if (prepare)
                    prepare(*dialog);
                settle();
                shown_.addWindow(*dialog);
                shot = dialog->grab().toImage();
                failure.clear();
            } catch (const std::exception& e) {
                failure = e.what();
            }
            dialog->reject();
        });
        open();
        if (!failure.empty())
            fail(what + ": " + failure);
        return shot;
    }
    void takeModal(
        const char* name, QAction* command, const std::function<void(QDialog&)>& prepare = {})
    {
        keep(name,
            modal(
                name, [command] { command->trigger(); }, prepare));
    }
    // The mouse resting on `chart` at the fractions `x`, `y` of its size.
    void hover(QWidget& chart, double x, double y)
    {
        const QPoint point(int(chart.width() * x), int(chart.height() * y));
        // The widget under the mouse gets the move, as from the window system.
        QWidget* under = chart.childAt(point);
        QWidget& target = under ? *under : chart;
        const QPointF at = target.mapFrom(&chart, point);
        QMouseEvent move(QEvent::MouseMove, at, target.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
        settle();
    }
    void keep(const char* name, const QImage& shot)
    {
        if (shot.isNull())
            fail(std::string("no picture ") + name);
        shots[QString::fromLatin1(name)] = shot;
    }

    std::map<QString, QImage> shots;

    // Notes what the main window shows now, with the pop-up menu of the active page.
    void look() { note(frame().ActivePage()); }

private:
    void note(int page)
    {
        TVP& window = program_.window;
        shown_.addWindow(window);
        shown_.addMenuBar(*window.menuBar());
        if (QMenu* popup = program_.logs.pagePopupMenu(page))
            shown_.addPopup(*popup);
        else if (Pages[std::size_t(page)].panel >= 0)
            shown_.addPopup(*window.PopupMenuChart);
        const std::pair<const QToolBar*, const QAction*> bars[] = {
            { window.CommToolbar, window.ToolbarsComm },
            { window.MainToolbar, window.ToolbarsMain },
            { window.TimeIntZoomToolbar, window.ToolbarsTimeIntZoom },
            { window.GraphControlToolbar, window.ToolbarsGraphControl },
            { window.EventsToolbar, window.ToolbarsEvents },
            { window.ChannelsToolbar, window.ToolbarsChannels },
        };
        for (const auto& [bar, item] : bars)
            if (bar->isVisible())
                shown_.addCaptionOf(*item);
    }

    ProgramWindow& program_;
    ShownTexts& shown_;
    QString folder_;
    const DemoTexts& texts_;
};

// The report dialog's EN50160 tab: the one holding its delivery choices.
void showEn50160Tab(print::TDlgReport& report, QDialog& dialog)
{
    if (&dialog != &report)
        fail("the report command opened another dialog");
    for (int i = 0; i < report.ReportTabs->count(); ++i) {
        if (report.ReportTabs->widget(i)->isAncestorOf(report.RBOpenReport)) {
            report.ReportTabs->setCurrentIndex(i);
            if (report.RBOpenReport->isVisible())
                return;
        }
    }
    fail("the report dialog shows no EN50160 tab");
}

} // namespace

ManualTour TakeManualTour(const QString& scratchFolder, const DemoTexts& texts)
{
    // Whatever the program would ask or report in a box goes to standard error: nobody is
    // there to answer it during a build.
    SetBatchMessages(true);
    ManualTour tour;
    ProgramWindow program;
    TVP& window = program.window;
    window.ListPorts = listDemoPorts;
    window.RefreshPortSelector();
    window.SelectorPserie->setCurrentIndex(0);
    window.UpdateRecorderCommands();
    // At the size the program opens with.
    window.show();
    settle();
    Camera camera(program, tour.shown, scratchFolder, texts);

    camera.open(QStringLiteral("demo"),
        [](LogDocument& document) { demolog::MakeDemoDocument(document, 50, 4); });
    camera.take("voltage.png", LogPage::VoltsAmps);
    // Zoomed in, for the commands that lead back out.
    window.ToolsZoomIn->trigger();
    settle();
    camera.look();
    window.ToolsRestoreZoom->trigger();
    settle();
    window.ViewCursors->trigger();
    window.ViewMaxMinValues->trigger();
    settle();
    platform::Chart* chart = camera.log().panelOf(LogPage::VoltsAmps).Graficos[1];
    if (!chart)
        fail("no chart on the voltage page");
    camera.hover(*chart, 0.42, 0.5);
    camera.take("cursors.png");
    window.ViewMaxMinValues->trigger();
    window.ViewCursors->trigger();

    camera.take("summary.png", LogPage::Summary);
    camera.take("spreadsheet.png", LogPage::Spreadsheet);
    camera.modal(
        "the spreadsheet filter", [&camera] { camera.log().Spreadsheet->BtnFilter->click(); });
    camera.show(LogPage::Statistics);
    // As the user chooses them: each choice shows the statistics at once.
    stats::StatsPage* statistics = camera.log().Statistics;
    if (!statistics)
        fail("no statistics page");
    statistics->CBParam->setCurrentIndex(1);
    statistics->CBParamSelect(true);
    statistics->CBPhase->setCurrentIndex(1);
    statistics->CBPhaseSelect(true);
    if (statistics->GrStatistics->seriesCount() == 0)
        fail("the statistics show no histogram");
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
    camera.takeModal("colors.png", window.EditColorPref);
    camera.takeModal("export.png", window.FileExport);
    print::TDlgReport& report = program.reportCommand.Dialog();
    camera.takeModal("report.png", window.FilePrintReport, [&report](QDialog& dialog) {
        if (&dialog != &report)
            fail("the report command opened another dialog");
        report.ReportTabs->setCurrentIndex(0);
    });
    camera.takeModal("en50160.png", window.FilePrintReport,
        [&report](QDialog& dialog) { showEn50160Tab(report, dialog); });
    window.EditCommPref->trigger();
    settle();
    if (!window.COMPortsSetup->isVisible())
        fail("the communication preferences did not open");
    tour.shown.addWindow(*window.COMPortsSetup);
    camera.keep("ports.png", window.COMPortsSetup->grab().toImage());
    window.COMPortsSetup->hide();
    // The dialogs that need an instrument, as they open.
    tour.shown.addWindow(*window.Settings6250);
    tour.shown.addWindow(*window.DialDescarga);
    camera.closeAll();

    // A recorder's log, for what the program offers for it alone.
    camera.open(QStringLiteral("recorder"), [](LogDocument& document) {
        demolog::MakeDemoDocument(document, 50, 1);
        document.Config.instrumentType = Instrument::Recorder6250;
    });
    camera.modal("the recorder's export", [&window] { window.FileExport->trigger(); });
    // The recorder's cable chosen in the port selector, for its commands.
    const auto* recorder = instruments::InstrumentRowOf(Instrument::Recorder6250);
    const int recorderPort = recorder
        ? window.SelectorPserie->findText(QString::fromLatin1(recorder->port.display))
        : -1;
    if (recorderPort < 0)
        fail("no port entry of the recorder");
    window.SelectorPserie->setCurrentIndex(recorderPort);
    window.SelectorPserieChange();
    camera.look();
    window.SelectorPserie->setCurrentIndex(0);
    window.SelectorPserieChange();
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
    camera.open(QStringLiteral("screens"), [&texts](LogDocument& document) {
        capturedemo::makeScreensLog(document, QString::fromUtf8(texts.screen));
    });
    camera.take("screens.png", LogPage::Screens);
    camera.closeAll();
    camera.open(QStringLiteral("waveevent"),
        [](LogDocument& document) { capturedemo::makeWaveEventLog(document, 50); });
    camera.take("waveevent.png", LogPage::WaveEvent);
    camera.closeAll();
    tour.shots = std::move(camera.shots);
    return tour;
}
