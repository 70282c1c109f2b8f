/*
 * Joins the main window to the opening and saving of logs, in both directions. Menu commands,
 * drops, requested files and finished downloads go from the main window to opening_, through
 * signals, callbacks and an event filter. In return, opening_ and the log windows call the host
 * methods, which set the main window's menus, toolbars, pickers and flags. Most of the state they
 * share lives in the main window's own controls. Code that needs the logs themselves gets them
 * from ActiveLog() or logWindows(), which look through the MDI frames to the TVen inside.
 */
#include "app/LogOpeningMainWindow.h"

#include "app/EventBoxCommands.h"
#include "app/ExportCommand.h"
#include "app/LogOpeningFrame.h"
#include "app/LogWindowColors.h"
#include "app/ProgramRequests.h"
#include "app/TDialDescarga.h"
#include "app/TFrmLoading.h"
#include "app/TKelmarindSendLimitFrm.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "logwindow/PageChromeBinding.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "platform/TempFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimeEdit>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <initializer_list>

// As a QObject child of the main window, this object is deleted with it at the latest.
LogOpeningMainWindow::LogOpeningMainWindow(TVP& mainWindow)
    : QObject(&mainWindow), vp_(mainWindow), opening_(*this)
{
    const auto on = [this](QAction* action, auto&& handler) {
        // Passing `this` as context ends the connection with this object, so no handler can run on
        // a destroyed one.
        connect(action, &QAction::triggered, this, handler);
    };
    for (QAction* open : { vp_.BotonOpenFile, vp_.FileOpen })
        on(open, [this] { opening_.BotonOpenFileClick(); });
    for (QAction* save : { vp_.BotonSaveFile, vp_.FileSaveAs })
        on(save, [this] {
            // The active window may be missing or not be a log; the command then does nothing.
            if (TVen* window = ActiveLog())
                opening_.BotonSaveFileClick(*window);
        });
    on(vp_.FileClose, [this] {
        // The MDI child is asked to close rather than deleted, so LogOpeningFrame::closeEvent can
        // still refuse.
        if (QMdiSubWindow* frame = vp_.MdiArea->currentSubWindow())
            frame->close();
    });
    on(vp_.FileCloseAll, [this] { opening_.FileCloseAllClick(); });
    export_ = new ExportCommand(
        vp_, [this] { return ActiveLog(); }, this);
    connect(&vp_, &TVP::LogFileRequested, this,
        [this](const QString& path) { opening_.OpenFromCommandLine(path, {}); });
    // The main window may outlive this object (tests build them apart).
    vp_.OpeningLog = [self = QPointer<LogOpeningMainWindow>(this)] {
        // Once this object is gone the QPointer is null, and the answer is that nothing is being
        // opened.
        return self && self->opening_.IsLoading();
    };
    vp_.StopOpening = [self = QPointer<LogOpeningMainWindow>(this)] {
        if (self)
            self->opening_.StopLoading();
    };
    eventBox_ = new EventBoxCommands(vp_, *this);
    // Without this the main window would receive no drag or drop events, and the filter installed
    // next would have none to handle.
    vp_.setAcceptDrops(true);
    vp_.installEventFilter(this);
    SetFileCommands(false);
    // The opening tells the user why a download gave no log, so the dialog adds no box of its
    // own: it hears of a refusal only from openers that say nothing.
    vp_.DialDescarga->OpenDownloadedLog = [this](const Configuration& config,
                                              const decoders::DownloadImage& image) {
        // The byte array borrows the image's memory without copying it, so it is valid only while
        // `image` lives and must not be kept beyond this call.
        opening_.OpenDownloadedLog(config,
            QByteArray::fromRawData(reinterpret_cast<const char*>(image.bytes.data()),
                static_cast<qsizetype>(image.bytes.size())),
            image.timeBase, image.lacking, image.gaps);
        return 1;
    };
    vp_.DialDescarga->OpenAnalyserDownload = [this](const QString& data, const QString& screen,
                                                 int mode) {
        // The dialog's convention for this road: 0 when a log window was made.
        return opening_.OpenAnalyserDownload(data, screen, mode) ? 0 : 1;
    };
    vp_.DialDescarga->OnMainWindowEnabled = [this] { opening_.FrontDownloadedLog(); };
}

TVen* LogOpeningMainWindow::ActiveLog() const
{
    // qobject_cast gives null both when no window is active and when the active one is another
    // kind of LogWindowBase, so callers need only one check.
    auto* frame = qobject_cast<LogOpeningFrame*>(vp_.ActiveLogWindow());
    return frame ? &frame->window() : nullptr;
}

QList<TVen*> LogOpeningMainWindow::logWindows() const
{
    // The order is that of the main window's list; windows that are not log frames are left out.
    QList<TVen*> windows;
    for (LogWindowBase* base : vp_.LogWindows())
        if (auto* frame = qobject_cast<LogOpeningFrame*>(base))
            windows.append(&frame->window());
    return windows;
}

void LogOpeningMainWindow::addLogWindow(TVen& window)
{
    // AddLogWindow makes the MDI child around the new frame first, because both the child's set-up
    // and the binding of the page controls need the window in place.
    SetUpLogWindowChild(*vp_.AddLogWindow(new LogOpeningFrame(&window)), window);
    BindPageChrome(pageChromeWidgets(), window);
}

PageChromeWidgets LogOpeningMainWindow::pageChromeWidgets() const
{
    TVP& v = vp_;
    PageChromeWidgets w;
    w.mainWindow = &v;
    w.area = v.MdiArea;
    w.graphBoxes = { v.MaximumGraph, v.AverageGraph, v.MinimumGraph, v.EventsGraph };
    const std::vector<QCheckBox*> boxes = v.ChannelBoxes();
    // std::copy checks no bounds: ChannelBoxes() must not give more boxes than channelBoxes has
    // room for, and its order decides the index each box gets.
    std::copy(boxes.begin(), boxes.end(), w.channelBoxes.begin());
    w.channelItems = { v.ViewChannels1, v.ViewChannels2, v.ViewChannels3, v.ViewChannels4,
        v.ViewChannels5, v.ViewChannels6, v.ViewChannels7, v.ViewChannels8, v.ViewChannels12,
        v.ViewChannels23, v.ViewChannels31 };
    w.timeZoomToolbar = v.TimeIntZoomToolbar;
    w.graphControlToolbar = v.GraphControlToolbar;
    w.channelsToolbar = v.ChannelsToolbar;
    w.eventsToolbar = v.EventsToolbar;
    w.zoomIn = { v.BotonZoomMas, v.ToolsZoomIn, v.PopupZoomIn, v.Zoomin1 };
    w.zoomOut = { v.BotonZoomMenos, v.ToolsZoomOut, v.PopupZoomOut, v.Zoomout1 };
    w.restoreZoom = { v.BotonRestoreZoom, v.ToolsRestoreZoom, v.PopupRestoreZoom, v.Restorezoom1 };
    w.transientsRestoreZoom = { v.TransientsRestoreZoom };
    w.colorPreferences = { v.EditColorPref, v.PopupColorPref };
    w.exportWaveform = { v.PopupExportWaveform };
    w.cursors = { v.ViewCursors, v.PopupCursors };
    w.legend = { v.ViewLegend, v.PopupLegend };
    w.maxMinValues = { v.ViewMaxMinValues, v.PopupMaxMin };
    w.cut = { v.EditCut };
    w.copy = { v.EditCopy };
    w.paste = { v.EditPaste };
    w.applyTime = { v.BtnApplyTime };
    w.leftVertScale = { v.PopupLeftVertScale };
    w.rightVertScale = { v.PopupRightVertScale };
    w.timePickers = { v.DtpFromDate, v.DtpFromTime, v.DtpToDate, v.DtpToTime };
    w.viewLegend = v.ViewLegend;
    // A menu is handed over as its menuAction(), the action through which the whole menu is
    // enabled or hidden.
    w.viewChannels = v.ViewChannels->menuAction();
    w.pageItems = v.PageItems;
    return w;
}

bool LogOpeningMainWindow::takeSkipNextActivation()
{
    // Reading the flag also clears it, so one request skips one activation: a second call gives
    // false until the flag is set again.
    const bool skip = vp_.SkipNextActivation;
    vp_.SkipNextActivation = false;
    return skip;
}

void LogOpeningMainWindow::logWindowClosing(TVen& window)
{
    // The log goes with its window: no export may read it any more.
    export_->StopReading(window);
    vp_.MenuWindows->removeAction(window.WindowMenuItem);
    // The count takes the closing window as still listed. With two logs open it is 2 and the
    // controls stay for the other log; with one it is 1 and everything below is switched off.
    if (logWindows().size() > 1)
        return;
    SetFileCommands(false);
    vp_.EnableZoomIn(false);
    vp_.EnableZoomOut(false);
    vp_.EnableRestoreZoom(false);
    vp_.ChannelsToolbar->setEnabled(false);
    for (QToolBar* bar :
        { vp_.ChannelsToolbar, vp_.GraphControlToolbar, vp_.EventsToolbar, vp_.TimeIntZoomToolbar })
        bar->hide();
}

void LogOpeningMainWindow::SetFileCommands(bool logOpen)
{
    // The View menu itself stays enabled: its Toolbars items are the only way back for a bar
    // no page shows, and the port selector's is needed to download a first log.
    for (QAction* item :
        { vp_.BotonSaveFile, vp_.BotonPrintPage, vp_.BotonExport, vp_.BotonPrintReport,
            vp_.FileSaveAs, vp_.FileExport, vp_.FileClose, vp_.FileCloseAll, vp_.FilePrintPage,
            vp_.FilePrintReport, vp_.EditCopy, vp_.EditColorPref, vp_.ViewPages->menuAction(),
            vp_.ViewChannels->menuAction(), vp_.ViewCursors, vp_.ViewLegend,
            vp_.ViewMaxMinValues, vp_.MenuChannels->menuAction(), vp_.ToolsFirstEvent,
            vp_.ToolsPreviousEvent, vp_.ToolsNextEvent, vp_.ToolsLastEvent, vp_.ToolsZoomIn,
            vp_.ToolsZoomOut, vp_.ToolsRestoreZoom, vp_.WindowsTile->menuAction(),
            vp_.WindowsCascade, vp_.WindowsArrange, vp_.WindowsToggle, vp_.BtnApplyTime })
        item->setEnabled(logOpen);
    for (QAction* item : { vp_.ToolbarsTimeIntZoom, vp_.ToolbarsEvents, vp_.ToolbarsGraphControl,
             vp_.ToolbarsChannels }) {
        item->setEnabled(logOpen);
        // setChecked() does not emit triggered(), so handlers connected to that signal do not run
        // here; the visibility of the bars has to be set separately.
        item->setChecked(logOpen);
    }
    // The list type is spelled out because date edits, time edits and check boxes have no single
    // type that could be deduced from the braces.
    for (QWidget* picker :
        std::initializer_list<QWidget*> { vp_.DtpFromDate, vp_.DtpFromTime, vp_.DtpToDate,
            vp_.DtpToTime, vp_.MaximumGraph, vp_.AverageGraph, vp_.MinimumGraph, vp_.EventsGraph })
        picker->setEnabled(logOpen);
    // This copies the state of EditCopy, so it must come after the loop that sets it.
    vp_.SummaryCopy->setEnabled(vp_.EditCopy->isEnabled());
    vp_.GraphControlToolbar->setVisible(logOpen);
    // These four are only switched off here. When a log opens they keep their state until other
    // code, such as updateEventButtons(), sets it.
    if (!logOpen)
        for (QAction* item : { vp_.BotonPrimerEvento, vp_.BotonEventoAnterior,
                 vp_.BotonEventoSiguiente, vp_.BotonUltimoEvento })
            item->setEnabled(false);
}

void LogOpeningMainWindow::RefreshActiveLog()
{
    // With no active log the main window is left as it is; switching the controls off is the work
    // of logWindowClosing() and SetFileCommands().
    TVen* active = ActiveLog();
    if (!active)
        return;
    if (!active->Records.IsEmpty()) {
        // A window made active before its views were ready was never shown by the
        // activation: its page's channel boxes and options reach the main window here.
        active->AjustarFechasLog();
        active->AjustarBarraTiempo();
        active->PageControl->RestaurarChecksPagina();
        active->ActualizarZoom();
        active->AsignarColores();
        active->PageControl->CambiarPagina();
        // The options as the menus show them, applied to the charts of this window.
        active->ConmutarCursores(vp_.ViewCursors->isChecked() || vp_.PopupCursors->isChecked());
        active->ConmutarMaxMin(vp_.ViewMaxMinValues->isChecked() || vp_.PopupMaxMin->isChecked());
        vp_.UpdatePagesMenu();
    } else if (!active->Screens.empty()) {
        // A log with screens but no records shows the time and events bars and hides the two
        // others. With neither records nor screens, the bars stay as they were.
        vp_.TimeIntZoomToolbar->show();
        vp_.EventsToolbar->show();
        vp_.GraphControlToolbar->hide();
        vp_.ChannelsToolbar->hide();
        vp_.ArrangeToolbars();
    }
    // Every open log's item is set, not just the active one, so the mark also leaves the window
    // that had it. With three logs and the second active the items become off, on, off.
    for (TVen* window : logWindows())
        window->WindowMenuItem->setChecked(window == active);
}

void LogOpeningMainWindow::applyNewWindowColors(TVen& window)
{
    prefs::applyNewWindowColors(vp_.ColorTable, panelsOfWindow(window));
}

void LogOpeningMainWindow::setChannelCaptions(const QStringList& captions)
{
    // The captions are matched by position: index 0 goes to Canal1, 7 to Canal8, 8 to Canal12 and
    // 10 to Canal31. A change of order here would put captions on the wrong channels.
    const std::initializer_list<QCheckBox*> boxes { vp_.Canal1, vp_.Canal2, vp_.Canal3, vp_.Canal4,
        vp_.Canal5, vp_.Canal6, vp_.Canal7, vp_.Canal8, vp_.Canal12, vp_.Canal23, vp_.Canal31 };
    int i = 0;
    for (QCheckBox* box : boxes)
        box->setText(captions.value(i++));
    vp_.UpdateChannelCaptions();
}

void LogOpeningMainWindow::updateEventButtons()
{
    vp_.UpdateEventButtons();
}

void LogOpeningMainWindow::setTransientShown()
{
    vp_.TransientShown = true;
}
void LogOpeningMainWindow::setEventProfilesReady()
{
    vp_.EventProfilesReady = true;
}
void LogOpeningMainWindow::setInrushShown()
{
    vp_.InrushShown = true;
}

void LogOpeningMainWindow::showToolbarsForNewLog(bool timeAndZoomVisible)
{
    vp_.TimeIntZoomToolbar->setVisible(timeAndZoomVisible);
    vp_.GraphControlToolbar->hide();
    vp_.EventsToolbar->hide();
    vp_.ChannelsToolbar->show();
    // The menu and the arrangement are updated last, when each bar has its final visibility.
    vp_.UpdateToolbarsMenu();
    vp_.ArrangeToolbars();
}

void LogOpeningMainWindow::addWindowMenuItem(TVen& window)
{
    // The menu item is made for the frame, so the frame holding this window is looked up first. A
    // window that has not been through addLogWindow() is not found and gets no item.
    for (LogWindowBase* base : vp_.LogWindows())
        if (auto* frame = qobject_cast<LogOpeningFrame*>(base);
            frame && &frame->window() == &window)
            vp_.AddWindowMenuItem(frame, window.windowTitle());
}

bool LogOpeningMainWindow::legendShown() const
{
    return vp_.ViewLegend->isChecked();
}

bool LogOpeningMainWindow::printingPage() const
{
    return vp_.PrintingPage;
}

bool LogOpeningMainWindow::redrawOnCheck() const
{
    return vp_.RedrawOnCheck;
}

void LogOpeningMainWindow::showLoadingForm(bool show)
{
    // In batch mode, or before the form exists, hiding is skipped as well as showing.
    if (!vp_.FrmLoading || vp_.BatchMode)
        return;
    if (show) {
        // The text is set before the form appears, so no earlier status is seen.
        vp_.FrmLoading->LblStatus->setText(vp_.Text("CadenaDrawingGraphs"));
        vp_.FrmLoading->show();
    } else {
        vp_.FrmLoading->hide();
    }
}

void LogOpeningMainWindow::delay(int milliseconds)
{
    Delay(milliseconds);
}

QString LogOpeningMainWindow::text(std::string_view name) const
{
    return vp_.Text(name);
}

QString LogOpeningMainWindow::textLine(std::string_view list, int index) const
{
    return vp_.Texts.Line(list, index);
}

QMdiArea* LogOpeningMainWindow::mdiArea()
{
    return vp_.MdiArea;
}
QWidget* LogOpeningMainWindow::dialogWindow()
{
    return &vp_;
}
void LogOpeningMainWindow::clearIdentity()
{
    vp_.ClearIdentity();
}

std::array<QString, 3> LogOpeningMainWindow::instrumentIdentity() const
{
    // The main window keeps model, firmware, serial number.
    return { vp_.InstrumentIdentity[2], vp_.InstrumentIdentity[1], vp_.InstrumentIdentity[0] };
}

void LogOpeningMainWindow::enableZoomIn(bool enabled)
{
    vp_.EnableZoomIn(enabled);
}
void LogOpeningMainWindow::setTimePickers(double from, double to)
{
    SetTimeRangePicker(*vp_.DtpFromDate, *vp_.DtpFromTime, from);
    SetTimeRangePicker(*vp_.DtpToDate, *vp_.DtpToTime, to);
}

std::pair<double, double> LogOpeningMainWindow::timePickers() const
{
    return { GetTimeRangePicker(*vp_.DtpFromDate, *vp_.DtpFromTime),
        GetTimeRangePicker(*vp_.DtpToDate, *vp_.DtpToTime) };
}

void LogOpeningMainWindow::limitTimePickers(double first, double last)
{
    // The limits go first because a date edit pulls a value outside its limits back into them: new
    // dates set under the old limits could be changed. Afterwards the pickers span the whole range
    // from `first` to `last`, and a narrower choice made earlier is lost.
    LimitTimeRangePickers({ vp_.DtpFromDate, vp_.DtpToDate }, first, last);
    setTimePickers(first, last);
}

void LogOpeningMainWindow::showError(const QString& text)
{
    ShowMessageBox(text, {}, QMessageBox::Critical);
}

void LogOpeningMainWindow::showMessage(const QString& text)
{
    ShowMessageBox(text, QStringLiteral(" "), QMessageBox::NoIcon);
}

QMenu* LogOpeningMainWindow::pagePopupMenu(int page) const
{
    switch (page) {
    case LogPage::Summary:
        return vp_.PopupMenuSummary;
    case LogPage::Transients:
        return vp_.PopupMenuTransients;
    case LogPage::Screens:
        return vp_.PopupMenuScreens;
    default:
        // Other pages have no popup menu here, so callers must be ready for null.
        return nullptr;
    }
}

void LogOpeningMainWindow::setSummaryEditFocus(int field)
{
    vp_.SummaryEditFocus = field;
}

void LogOpeningMainWindow::summaryEditPressed(int field)
{
    // The field is stored before the signal goes out, so that slots reading SummaryEditFocus find
    // the one just pressed.
    setSummaryEditFocus(field);
    Q_EMIT SummaryEditPressed();
}

bool LogOpeningMainWindow::cursorsOn() const
{
    return vp_.ViewCursors->isChecked();
}

void LogOpeningMainWindow::setCursorsOn(bool on)
{
    // trigger() flips the item and runs its handlers, so it is called only when the state differs;
    // otherwise asking for "on" twice would turn the cursors off. A disabled item ignores
    // trigger() and keeps its state, unlike in applyCursors().
    if (vp_.ViewCursors->isChecked() != on)
        vp_.ViewCursors->trigger();
}

bool LogOpeningMainWindow::maxMinOn() const
{
    return vp_.ViewMaxMinValues->isChecked();
}

void LogOpeningMainWindow::setMaxMinOn(bool on)
{
    // The comparison keeps trigger() from flipping an option that is already as wanted, as in
    // setCursorsOn().
    if (vp_.ViewMaxMinValues->isChecked() != on)
        vp_.ViewMaxMinValues->trigger();
}

// The menu item's click runs for the state given, as if the user had turned it to that state;
// a disabled item (a page without charts) is no obstacle.
static void applyOption(QAction* item, QAction* popup, bool on)
{
    for (QAction* action : { item, popup }) {
        // Both items take the state silently, so neither sets off handlers of its own. The blocker
        // ends with each turn of the loop; were it still alive at the emit below, that signal
        // would be swallowed.
        const QSignalBlocker quiet(action);
        action->setChecked(on);
    }
    // Emitted by hand because trigger() would flip the state just set and do nothing on a disabled
    // item. The handlers run even if the option already had this state, and only once, since the
    // popup item emits nothing.
    Q_EMIT item->triggered(on);
}

void LogOpeningMainWindow::applyCursors(bool on)
{
    applyOption(vp_.ViewCursors, vp_.PopupCursors, on);
}

void LogOpeningMainWindow::applyMaxMin(bool on)
{
    applyOption(vp_.ViewMaxMinValues, vp_.PopupMaxMin, on);
}

void LogOpeningMainWindow::refillEventBox(TVen& window)
{
    eventBox_->Refill(window);
}

void LogOpeningMainWindow::hideLogToolbars()
{
    for (QToolBar* bar :
        { vp_.TimeIntZoomToolbar, vp_.EventsToolbar, vp_.GraphControlToolbar, vp_.ChannelsToolbar })
        bar->hide();
    // The items are cleared along with the bars, so the menu does not show a check mark for a
    // hidden bar.
    for (QAction* item : { vp_.ToolbarsTimeIntZoom, vp_.ToolbarsEvents, vp_.ToolbarsGraphControl,
             vp_.ToolbarsChannels }) {
        item->setChecked(false);
        item->setEnabled(false);
    }
}

void LogOpeningMainWindow::clearSplashPending()
{
    vp_.SplashPending = false;
}
void LogOpeningMainWindow::setBatchMode(bool on)
{
    // The flag also makes showLoadingForm() do nothing.
    vp_.BatchMode = on;
}
void LogOpeningMainWindow::openLimitFile(const QString& path)
{
    // Without the form the path is dropped and no message is shown.
    if (vp_.KelmarindSendLimitFrm != nullptr)
        vp_.KelmarindSendLimitFrm->OpenLimitFile(path);
}

QString LogOpeningMainWindow::tempFolder() const
{
    return platform::TempFolder::Path();
}

void LogOpeningMainWindow::DropFilesMessage(const QMimeData& drop)
{
    // The paths are copied out now because the drop's data is valid only during the event, while
    // the request may run later. Addresses that are not local files are skipped; if none is local,
    // an empty list is still passed on.
    QStringList paths;
    for (const QUrl& url : drop.urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    vp_.Requests().Drop([self = QPointer<LogOpeningMainWindow>(this), paths] {
        // This object may be gone by the time the request runs; the drop is then forgotten.
        if (self)
            self->opening_.DropFiles(paths);
    });
}

bool LogOpeningMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // False lets the event go on to its receiver; true, as returned below, ends it here before the
    // main window's own handlers.
    if (watched != &vp_)
        return false;
    if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // A drag without URLs is left unaccepted, so it cannot be dropped, but the event still
        // counts as handled.
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // The drop is accepted before anything is opened, and the files are only queued, so the
        // event ends without waiting for a log to load.
        drop->acceptProposedAction();
        DropFilesMessage(*drop->mimeData());
        return true;
    }
    return false;
}

bool LogOpeningMainWindow::isSdCardRoot(const QString& path) const
{
    return IsSdCardRoot(path);
}
