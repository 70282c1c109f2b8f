#pragma once
// The main window: the MDI frame of the log windows with the program's menus and tool bars,
// and the program's common store (texts, colour table, kind-name map, download hand-over,
// serial-port selector).
#include "app/MainTexts.h"
#include "app/MeasurementNames.h"
#include "logview/PageTable.h"
#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class LogWindowBase;
class PortSelector;
class ProgramRequests;
class TCOMPortsSetup;
class TDialDescarga;
class TSettings6250;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QTimeEdit;
class QTimer;
class QToolBar;
class QUrl;
class TFrmLoading;
class TKelmarindSendLimitFrm;
class ToolbarRows;
class TSplashScreen;
class UpdateCheck;
struct UpdateItem;

class TVP : public QMainWindow {
    Q_OBJECT
public:
    // Builds the whole window: settings, temporary folder, port selector, texts, kind names
    // and the update check (the creation steps run at the end of the constructor).
    explicit TVP(QWidget* parent = nullptr);
    ~TVP() override;

    // ---- Texts (translated once, at construction) ----
    MainTexts Texts;
    QString Text(std::string_view name) const { return Texts.Text(name); }
    // Fills MeasurementNames from the texts as they stand (after the translation).
    void BuildMeasurementNames() { MeasurementNames = ::BuildMeasurementNames(Texts); }

    // ---- Members shared with the other windows ----
    std::uint8_t UpdateStage = 1;
    MeasurementNameMap MeasurementNames;
    bool RedrawOnCheck = true;
    bool SettingsAborted = false;
    bool TransientShown = false;
    bool EventProfilesReady = false;
    bool InrushShown = false;
    int SummaryEditFocus = 0;
    std::array<std::uint32_t, 228> ColorTable {};
    bool SplashPending = true;
    QStringList PortDeviceNames; // parallel to the enumerated entries of SelectorPserie
    bool ExportWaveformOnly = false;
    std::array<QString, 3> InstrumentIdentity; // model, firmware version, serial number
    bool SkipNextActivation = false;
    QString FixedPorts; // one port per CR-LF-ended line
    bool MaxMinRefresh = false;
    bool PrintingPage = false;
    bool BatchMode = false;
    // The program's arguments as the command line gave them (the program itself first).
    QStringList ProgramArguments;

    // Lists the serial ports present (display texts and device names at the same index).
    // Tests put their own ports in.
    std::function<void(QStringList&, QStringList&)> ListPorts;

    // ---- Lifecycle ----
    void ClearIdentity();
    void ResetToolbarWidths();
    void FileExitClick();
    void RefreshPortSelector();
    void RebuildPortLists();
    void SelectorPserieChange();
    void SelectorPserieDropDown();
    // The Download command of the menu and the tool bar: the download dialog, application-modal,
    // with the main window disabled until the dialog has closed.
    void FileDownloadClick();
    // Enables or disables the whole window. Qt re-enables a menu's title with its menu widget;
    // the titles keep the state the open logs gave them.
    void SetWindowEnabled(bool enabled);
    // Communication preferences: the fixed ports.
    void EditCommPrefClick();
    std::unique_ptr<TDialDescarga>
        DialDescarga; // no parent: it outlives the main window's disabling
    // The recorder settings command: the settings dialog, the main window disabled meanwhile;
    // closed again when it could not open the port (SettingsAborted).
    void FileSettingsClick();
    std::unique_ptr<TSettings6250> Settings6250;
    TCOMPortsSetup* COMPortsSetup = nullptr;
    // Appends the stored fixed ports to the selector (read again from the settings).
    void AppendFixedPorts();
    // The device to open for selector entry `index`: the enumerated port's device, or for a
    // fixed port its own text; empty for no entry.
    QString PortDeviceName(int index) const;
    // The entry reaches a KS6250 recorder: its own USB entry, or a port the user marked as
    // the recorder's among the fixed ports.
    bool IsRecorderEntry(int index) const;
    // The recorder settings commands, enabled while the chosen entry reaches a recorder.
    void UpdateRecorderCommands();

    // A later start of the program handed over: raise and maximise, then open `path` like a
    // command-line argument (an empty path opens nothing). While work holds the program the
    // hand-over waits for its end, with the work's dialog brought forward meanwhile (Requests);
    // `reply` tells the later start what became of it.
    void AcceptHandOver(const QString& path, const platform::HandOverReply& reply = {});
    // What the program does next with closes, hand-overs and drops.
    ProgramRequests& Requests() { return *requests_; }
    // The depth of the event loop the program idles in: the application's own. Code that drives
    // the window without running that loop idles at 0.
    int IdleLoopLevel = 1;
    // True while the log-window code reads or prepares a log, and a stop of that opening as its
    // Cancel stops it; set by that code.
    std::function<bool()> OpeningLog;
    std::function<void()> StopOpening;
    // Opens the log named by `path`, or by the first program argument when `path` is "0".
    void OpenFromCommandLine(const QString& path = QStringLiteral("0"));

    // A plain message box; in batch mode a line on standard error.
    void ShowMessage(const QString& text);

    // ---- Update check, splash, loading form ----
    void StartUpdateCheck();
    void XMLDocUpdateAsyncLoad(bool ok, const QByteArray& document);
    bool CheckUpdateItem(const UpdateItem& item);
    void UpdateAvailableClick();
    void HelpAboutClick();
    QString UpdateWebsiteUrl;
    QString UpdateMessage;
    // Asks the update question (true for OK) and opens a web page; tests answer themselves.
    std::function<bool(const QString& question)> ConfirmUpdate;
    std::function<void(const QUrl& page)> OpenWebPage;
    bool UpdateCheckDone = false;

    // ---- Windows, pages and tool bars ----
    QMdiArea* MdiArea = nullptr;
    // Puts a log window into the frame as an MDI child.
    QMdiSubWindow* AddLogWindow(LogWindowBase* window);
    LogWindowBase* ActiveLogWindow() const;
    QList<LogWindowBase*> LogWindows() const;
    void AddWindowMenuItem(LogWindowBase* window, const QString& caption);
    void WindowItemClick(QAction* item);
    void PageCommand(int page, QAction* item);
    void WindowsTileHorizClick();
    void WindowsTileVertClick();
    void WindowsCascadeClick();
    void WindowsToggleClick();
    void WindowsArrangeClick();
    void ToolbarToggle(QAction* item, QToolBar* toolbar);
    void ArrangeToolbars();
    void UpdateToolbarsMenu();
    void UpdatePagesMenu();
    void UpdateChannelCaptions();
    void EnableZoomIn(bool value);
    void EnableZoomOut(bool value);
    void EnableRestoreZoom(bool value);
    void UpdateEventButtons();
    // Canal1 ... Canal8, Canal12, Canal23, Canal31: the boxes of the Channels tool bar.
    std::vector<QCheckBox*> ChannelBoxes() const;
    // Their items in the same order, of View > Channels or of the Channels menu.
    std::array<QAction*, 11> ChannelItems(bool viewMenu) const;
    // A channel item of View > Channels or of the Channels menu: the same as a click on its
    // box, which then puts the item's check mark in line.
    void ChannelItemClick(QAction* item, QCheckBox* box);

    // The one printer of the session: what the page setup and the print dialogs choose stays
    // for the next page print and report.
    QPrinter& Printer();

    // ---- Menus ----
    QMenu* MenuFile = nullptr;
    QMenu* MenuEdit = nullptr;
    QMenu* MenuChannels = nullptr;
    QMenu* MenuSeries = nullptr;
    QMenu* MenuView = nullptr;
    QMenu* MenuTools = nullptr;
    QMenu* MenuWindows = nullptr;
    QMenu* MenuHelp = nullptr;
    QMenu* ViewToolbars = nullptr;
    QMenu* ViewPages = nullptr;
    QMenu* ViewChannels = nullptr;
    QMenu* WindowsTile = nullptr;
    QAction* WindowsSeparator = nullptr;

    QAction *FileDownload = nullptr, *FileSettings = nullptr, *FileOpen = nullptr,
            *FileSaveAs = nullptr, *FileExport = nullptr, *FileClose = nullptr,
            *FileCloseAll = nullptr, *FilePrintSetup = nullptr, *FilePrintPage = nullptr,
            *FilePrintReport = nullptr, *FileExit = nullptr;
    QAction *EditCut = nullptr, *EditCopy = nullptr, *EditPaste = nullptr, *EditColorPref = nullptr,
            *EditCommPref = nullptr;
    QAction *MenuChannels1 = nullptr, *MenuChannels2 = nullptr, *MenuChannels3 = nullptr,
            *MenuChannels4 = nullptr, *MenuChannels12 = nullptr, *MenuChannels23 = nullptr,
            *MenuChannels31 = nullptr, *MenuChannels5 = nullptr, *MenuChannels6 = nullptr,
            *MenuChannels7 = nullptr, *MenuChannels8 = nullptr;
    QAction *SeriesMax = nullptr, *SeriesAvg = nullptr, *SeriesMin = nullptr,
            *SeriesEvents = nullptr;
    QAction *ToolbarsComm = nullptr, *ToolbarsMain = nullptr, *ToolbarsTimeIntZoom = nullptr,
            *ToolbarsGraphControl = nullptr, *ToolbarsEvents = nullptr, *ToolbarsChannels = nullptr;
    // The View > Pages item of each page that has one, by page index.
    std::array<QAction*, LogPage::Count> PageItems {};
    QAction *ViewChannels1 = nullptr, *ViewChannels2 = nullptr, *ViewChannels3 = nullptr,
            *ViewChannels4 = nullptr, *ViewChannels12 = nullptr, *ViewChannels23 = nullptr,
            *ViewChannels31 = nullptr, *ViewChannels5 = nullptr, *ViewChannels6 = nullptr,
            *ViewChannels7 = nullptr, *ViewChannels8 = nullptr;
    QAction *ViewCursors = nullptr, *ViewLegend = nullptr, *ViewMaxMinValues = nullptr;
    QAction *ToolsFirstEvent = nullptr, *ToolsPreviousEvent = nullptr, *ToolsNextEvent = nullptr,
            *ToolsLastEvent = nullptr, *ToolsZoomIn = nullptr, *ToolsZoomOut = nullptr,
            *ToolsRestoreZoom = nullptr;
    QAction *WindowsTileHoriz = nullptr, *WindowsTileVert = nullptr, *WindowsCascade = nullptr,
            *WindowsToggle = nullptr, *WindowsArrange = nullptr;
    QAction *HelpContents = nullptr, *Manual1 = nullptr, *LicenseAgreement = nullptr,
            *DrexoWebsite = nullptr, *CheckforUpdates = nullptr, *HelpAbout = nullptr;
    QAction* UpdateAvailable = nullptr;

    QMenu* PopupMenuChart = nullptr;
    QMenu* PopupMenuSummary = nullptr;
    QMenu* PopupMenuTransients = nullptr;
    QMenu* PopupMenuScreens = nullptr;
    QAction *PopupZoomIn = nullptr, *PopupZoomOut = nullptr, *PopupRestoreZoom = nullptr,
            *PopupLeftVertScale = nullptr, *PopupRightVertScale = nullptr,
            *PopupColorPref = nullptr, *PopupSaveEMF = nullptr, *PopupExportWaveform = nullptr,
            *PopupCursors = nullptr, *PopupLegend = nullptr, *PopupMaxMin = nullptr;
    QAction *SummaryUndo = nullptr, *SummarySelectAll = nullptr, *SummaryCut = nullptr,
            *SummaryCopy = nullptr, *SummaryPaste = nullptr;
    QAction *TransientsRestoreZoom = nullptr, *TransientsSaveEMF = nullptr,
            *TransientsExportWaveform = nullptr, *TransientsLegend = nullptr;
    QAction *PopupScreensSave = nullptr, *CopyToClipboard = nullptr, *Zoomin1 = nullptr,
            *Zoomout1 = nullptr, *Restorezoom1 = nullptr;

    // ---- Tool bars and their controls ----
    QToolBar *CommToolbar = nullptr, *MainToolbar = nullptr, *TimeIntZoomToolbar = nullptr,
             *GraphControlToolbar = nullptr, *ChannelsToolbar = nullptr, *EventsToolbar = nullptr;
    PortSelector* SelectorPserie = nullptr;
    QAction *BotonDownload = nullptr, *BotonSettings6250 = nullptr;
    QAction *BotonOpenFile = nullptr, *BotonSaveFile = nullptr, *BotonPrintPage = nullptr,
            *BotonPrintReport = nullptr, *BotonExport = nullptr;
    QLabel *LabelFrom = nullptr, *LabelTo = nullptr;
    QDateEdit *DtpFromDate = nullptr, *DtpToDate = nullptr;
    QTimeEdit *DtpFromTime = nullptr, *DtpToTime = nullptr;
    QAction *BtnApplyTime = nullptr, *BotonZoomMas = nullptr, *BotonZoomMenos = nullptr,
            *BotonRestoreZoom = nullptr;
    QCheckBox *MaximumGraph = nullptr, *AverageGraph = nullptr, *MinimumGraph = nullptr,
              *EventsGraph = nullptr;
    QLabel* LabelChannels = nullptr;
    QCheckBox *Canal1 = nullptr, *Canal2 = nullptr, *Canal3 = nullptr, *Canal4 = nullptr,
              *Canal12 = nullptr, *Canal23 = nullptr, *Canal31 = nullptr, *Canal5 = nullptr,
              *Canal6 = nullptr, *Canal7 = nullptr, *Canal8 = nullptr;
    QLabel* LabelNumGrafica = nullptr;
    QComboBox* CBNumGrafica = nullptr;
    QAction *BotonPrimerEvento = nullptr, *BotonEventoAnterior = nullptr,
            *BotonEventoSiguiente = nullptr, *BotonUltimoEvento = nullptr;

    TSplashScreen* SplashScreen = nullptr;
    TFrmLoading* FrmLoading = nullptr;
    TKelmarindSendLimitFrm* KelmarindSendLimitFrm = nullptr;

Q_SIGNALS:
    // The command line or a later start names a log to open. The log-window code opens it.
    void LogFileRequested(const QString& path);
    void UpdateCheckFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void BuildMenus();
    void BuildPopupMenus();
    void BuildToolbars();
    void ConnectWindowCommands();
    void SetUpUpdateCheck();
    void FormCreate();
    void FormShow();
    void FormActivate();
    void ShowSplash();

    UpdateCheck* updateCheck_ = nullptr;
    bool activated_ = false;
    ProgramRequests* requests_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    ToolbarRows* toolbarRows_ = nullptr;
};

// True for the unattended check: a log as the first argument and "-batch" as the second.
bool IsBatchRun(const QStringList& arguments);

// The main window, reachable from every window: the first one made.
extern TVP* VP;
