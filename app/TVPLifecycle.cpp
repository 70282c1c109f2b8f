// The main window's construction, showing, closing, command-line hand-over and port selector.
#include "app/ClampScreenLibrary.h"
#include "app/LogStoreDecoders.h"
#include "app/PortSelector.h"
#include "app/ProgramInfo.h"
#include "app/ProgramRequests.h"
#include "app/SaveLedger.h"
#include "app/TCOMPortsSetup.h"
#include "app/TDialDescarga.h"
#include "app/TFrmLoading.h"
#include "app/TKelmarindSendLimitFrm.h"
#include "app/TSettings6250.h"
#include "app/TSplashScreen.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"

#include "instruments/InstrumentTable.h"
#include "platform/SerialPortList.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

TVP* VP = nullptr;

TVP::TVP(QWidget* parent)
    : QMainWindow(parent), ListPorts([](QStringList& displayTexts, QStringList& portNames) {
          platform::ListSerialPorts(displayTexts, portNames, instruments::InstrumentPortEntries());
      })
{
    if (!VP)
        VP = this;
    setObjectName(QStringLiteral("VP"));
    setWindowTitle(QStringLiteral("Lumarix"));
    resize(1024, 700);
    ProgramArguments = QCoreApplication::arguments();
    // An unattended run shows nothing modal from its first moment, start-up messages included.
    BatchMode = IsBatchRun(ProgramArguments);
    if (BatchMode)
        SetBatchMessages(true);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);
    BuildMenus();
    BuildPopupMenus();
    BuildToolbars();
    SplashScreen = new TSplashScreen(this);
    FrmLoading = new TFrmLoading(this);
    KelmarindSendLimitFrm = new TKelmarindSendLimitFrm(
        [this] { return PortDeviceName(SelectorPserie->currentIndex()); }, this);
    InstallLogStoreDecoders();
    InstallClampMeterDecoder();

    SetUpUpdateCheck();

    KeepSaveLedger();
    // Shown before the texts are translated, so it is translated here.
    if (!platform::TempFolder::Recreate())
        ShowMessage(TranslateText(Text("CadenaCantCreateTemp").toUtf8().constData()));

    RefreshPortSelector();
    AppendFixedPorts();
    ClearIdentity();
    setAcceptDrops(true);
    DialDescarga = std::make_unique<TDialDescarga>(*this);
    Settings6250 = std::make_unique<TSettings6250>(*this);
    COMPortsSetup = new TCOMPortsSetup(*this);

    connect(SelectorPserie, &QComboBox::activated, this, &TVP::SelectorPserieChange);
    connect(SelectorPserie, &PortSelector::DropDown, this, &TVP::SelectorPserieDropDown);
    connect(FileExit, &QAction::triggered, this, &TVP::FileExitClick);
    connect(HelpAbout, &QAction::triggered, this, &TVP::HelpAboutClick);
    for (QAction* download : { FileDownload, BotonDownload })
        connect(download, &QAction::triggered, this, &TVP::FileDownloadClick);
    for (QAction* settings : { FileSettings, BotonSettings6250 })
        connect(settings, &QAction::triggered, this, &TVP::FileSettingsClick);
    connect(EditCommPref, &QAction::triggered, this, &TVP::EditCommPrefClick);
    ConnectWindowCommands();

    // A log's tool bars appear with the log; at start only the two of the frame show.
    for (QToolBar* toolbar :
        { TimeIntZoomToolbar, GraphControlToolbar, EventsToolbar, ChannelsToolbar })
        toolbar->hide();
    UpdateToolbarsMenu();
    // Pages show and hide the bars; their View menu items follow whoever did it.
    for (QToolBar* toolbar : { CommToolbar, MainToolbar, TimeIntZoomToolbar, GraphControlToolbar,
             EventsToolbar, ChannelsToolbar })
        connect(toolbar, &QToolBar::visibilityChanged, this, &TVP::UpdateToolbarsMenu);

    requests_ = new ProgramRequests(*this);

    FormCreate();
    StartUpdateCheck();
}

TVP::~TVP()
{
    Settings6250.reset();
    DialDescarga.reset();
    if (VP == this)
        VP = nullptr;
}

QPrinter& TVP::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TVP::FormCreate()
{
    setWindowTitle(MainWindowTitle());
    // The only translation of the texts: everything reads them in the user's language after.
    Texts.Translate(TranslateText);
    BuildMeasurementNames();
    SplashScreen->LoggerHint = Text("LabelLXSplash");
    SplashScreen->InstrumentType = [] {
        return platform::OpenSettings()->value(platform::InstrumentTypeValue).toString();
    };
    SplashScreen->ShowHint = [this](const QString& text) { ShowMessage(text); };
    UpdateAvailable->setVisible(false);
}

void TVP::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
    // Activation events do not come on every platform; the first showing stands for it.
    if (!activated_) {
        activated_ = true;
        QTimer::singleShot(0, this, &TVP::FormActivate);
    }
}

void TVP::FormShow()
{
    if (!SplashPending)
        return;
    SplashPending = false;
    ShowSplash();
}

void TVP::ShowSplash()
{
    // Nothing modal appears in an unattended run.
    if (BatchMode)
        return;
    SplashScreen->open();
}

void TVP::HelpAboutClick()
{
    ShowSplash();
}

void TVP::FormActivate()
{
    OpenFromCommandLine();
}

void TVP::closeEvent(QCloseEvent* event)
{
    // Every log window agreed and has closed, or the close waits for work, or was refused.
    if (!requests_->Close()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    platform::TempFolder::Remove();
    // Nothing runs after the folder has gone, whatever other window is still up.
    QCoreApplication::quit();
}

void TVP::ClearIdentity()
{
    InstrumentIdentity.fill(QStringLiteral("X"));
}

// Qt sizes every tool bar to its controls and re-flows the rows itself.
void TVP::ResetToolbarWidths() { }

void TVP::FileExitClick()
{
    // The device names stay: a log window may refuse to close and the program run on.
    close();
}

void TVP::ShowMessage(const QString& text)
{
    if (BatchMode)
        SetBatchMessages(true);
    ShowMessageBox(text, QStringLiteral("Lumarix"), QMessageBox::Information);
}

void TVP::AcceptHandOver(const QString& path, const platform::HandOverReply& reply)
{
    requests_->HandOver(path, reply);
}

bool IsBatchRun(const QStringList& arguments)
{
    const QString first = arguments.value(1);
    return !first.isEmpty() && first != QLatin1String("-wifi") &&
        arguments.value(2) == QLatin1String("-batch");
}

void TVP::OpenFromCommandLine(const QString& path)
{
    QString file = path;
    bool batch = false;
    if (path == QLatin1String("0")) {
        const QString first = ProgramArguments.value(1);
        if (first.isEmpty() || first == QLatin1String("-wifi"))
            return;
        file = first;
        batch = IsBatchRun(ProgramArguments);
    }
    if (QFileInfo(file).suffix().toUpper() != QLatin1String("WZD"))
        return;
    SplashPending = false;
    if (batch) {
        BatchMode = true;
        SetBatchMessages(true);
    }
    Q_EMIT LogFileRequested(file);
}

// ---- Serial-port selector ----

void TVP::RefreshPortSelector()
{
    const QString shown = SelectorPserie->currentText();
    QStringList texts;
    ListPorts(texts, PortDeviceNames);
    SelectorPserie->clear();
    SelectorPserie->addItems(texts);
    SelectorPserie->setCurrentIndex(SelectorPserie->findText(shown, Qt::MatchExactly));
}

void TVP::AppendFixedPorts()
{
    // Read each time: the communication preferences may have changed the list meanwhile.
    FixedPorts = platform::OpenSettings()->value(platform::FixedPortsValue).toString();
    const int shownIndex = SelectorPserie->currentIndex();
    const QStringList pieces = FixedPorts.split(QStringLiteral("\r\n"));
    // The last piece has no CR-LF after it: an unfinished line is no port.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        if (!pieces[i].isEmpty())
            SelectorPserie->addItem(pieces[i]);
    SelectorPserie->setCurrentIndex(shownIndex);
}

QString TVP::PortDeviceName(int index) const
{
    if (index < 0 || index >= SelectorPserie->count())
        return QString();
    if (index < PortDeviceNames.size())
        return PortDeviceNames[index];
    return SelectorPserie->itemText(index);
}

bool TVP::IsRecorderEntry(int index) const
{
    if (index < 0 || index >= SelectorPserie->count())
        return false;
    const instruments::InstrumentRow* recorder =
        instruments::InstrumentRowOf(Instrument::Recorder6250);
    if (recorder && SelectorPserie->itemText(index) == QLatin1String(recorder->port.display))
        return true;
    const QString marked = platform::OpenSettings()->value(platform::RecorderPortsValue).toString();
    return marked.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).contains(PortDeviceName(index));
}

void TVP::SetWindowEnabled(bool enabled)
{
    std::vector<std::pair<QAction*, bool>> titles;
    for (QMenu* menu : findChildren<QMenu*>())
        titles.emplace_back(menu->menuAction(), menu->menuAction()->isEnabled());
    setEnabled(enabled);
    for (const auto& [title, on] : titles)
        title->setEnabled(on);
}

void TVP::FileDownloadClick()
{
    // Nothing to download from: say so before the dialog and the disabled window appear.
    if (SelectorPserie->count() == 0 || SelectorPserie->currentIndex() < 0) {
        ShowMessageBox(Text("CadenaNoInstrDetected"), {}, QMessageBox::Critical);
        return;
    }
    ClearIdentity();
    if (SelectorPserie->currentText().contains(QLatin1String("DREXO Q56-II"))) {
        ShowMessageBox(Text("T_UseAdvanced"), {}, QMessageBox::Critical);
        return;
    }
    SetWindowEnabled(false);
    DialDescarga->show();
    DialDescarga->IdentificarEquipo();
}

void TVP::FileSettingsClick()
{
    // The ports as the selector's drop-down refreshes them: the chosen entry stays chosen.
    SelectorPserieDropDown();
    SetWindowEnabled(false);
    SettingsAborted = false;
    Settings6250->show();
    if (SettingsAborted) {
        SettingsAborted = false;
        Settings6250->close();
        SetWindowEnabled(true);
    }
}

void TVP::EditCommPrefClick()
{
    COMPortsSetup->show();
}

void TVP::SelectorPserieChange()
{
    platform::OpenSettings()->setValue(platform::SerialPortValue, SelectorPserie->currentIndex());
    UpdateRecorderCommands();
}

void TVP::UpdateRecorderCommands()
{
    const bool recorder = IsRecorderEntry(SelectorPserie->currentIndex());
    BotonSettings6250->setEnabled(recorder);
    FileSettings->setEnabled(recorder);
}

void TVP::SelectorPserieDropDown()
{
    const QString shown = SelectorPserie->currentText();
    RefreshPortSelector();
    AppendFixedPorts();
    if (SelectorPserie->currentIndex() < 0)
        SelectorPserie->setCurrentIndex(SelectorPserie->findText(shown, Qt::MatchExactly));
}

void TVP::RebuildPortLists()
{
    const QString shown = SelectorPserie->currentText();
    // A fixed port has no device entry of its own: the rebuild would lose it.
    const bool fixedPort = SelectorPserie->currentIndex() >= PortDeviceNames.size();
    QStringList texts;
    ListPorts(texts, PortDeviceNames);
    // The recorder's dialogs address COM1 to COM9 by index 0 to 8.
    for (int n = 1; n <= 9; ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        if (!texts.contains(name) && !PortDeviceNames.contains(name)) {
            texts.insert(std::min<qsizetype>(n - 1, texts.size()), name);
            PortDeviceNames.insert(std::min<qsizetype>(n - 1, PortDeviceNames.size()), name);
        }
    }
    SelectorPserie->clear();
    SelectorPserie->addItems(texts);
    // The entries move: the chosen port is kept by its text, a fixed one added back.
    if (fixedPort && SelectorPserie->findText(shown, Qt::MatchExactly) < 0)
        SelectorPserie->addItem(shown);
    SelectorPserie->setCurrentIndex(SelectorPserie->findText(shown, Qt::MatchExactly));
}
