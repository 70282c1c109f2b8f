/*
 * Runs the window of one log from its building to its closing. The constructor only builds the
 * tabs, pages and scroll bars and hides the window. PrepararVistas then surveys the records,
 * spreads the findings over the panels and the view, creates the charts, chooses the tabs, opens
 * the first time window and shows the result. ViewsReady holds back the layout on resize until
 * that is done. A close asked for during the preparation is refused and remembered, and
 * EndPreparation runs or drops it; later closes first ask about unsaved changes.
 */
#include "logwindow/TVen.h"

#include "charts/BuilderFrame.h"
#include "charts/DipsSwells.h"
#include "charts/PanelHost.h"
#include "logview/ChannelCaptions.h"
#include "logview/PageTabs.h"
#include "logwindow/ChartStack.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/PageControls.h"
#include "logwindow/SummarySheet.h"
#include "logwindow/pages/LogWindowPage.h"
#include "logwindow/pages/VoltsAmpsPage.h"
#include "model/CacheManager.h"
#include "model/ChannelNames.h"
#include "model/Records.h"
#include "model/TimeWindow.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/chart/Chart.h"
#include "sheet/SpreadsheetPage.h"
#include "stats/StatsPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// The series choice of a new window, per series group.
std::array<std::array<std::uint8_t, 4>, SeriesGroupCount> InitialPageSeries()
{
    std::array<std::array<std::uint8_t, 4>, SeriesGroupCount> series {};
    // Pages with a negative group have no series choice. Where pages share a group, the last one
    // in the table sets its initial choice.
    for (const PageInfo& page : Pages)
        if (page.seriesGroup >= 0)
            series[std::size_t(page.seriesGroup)] = page.initialSeries;
    return series;
}

} // namespace

TVen::TVen(LogWindowHost& host, std::unique_ptr<LogView> view, QWidget* parent)
    : QWidget(parent), view_(view ? std::move(view) : std::make_unique<LogView>()), host_(host)
{
    for (charts::GraficosPanel& panel : Panels)
        panel.Host = host_.panelHost();
    buildPages();
    PageControl = std::make_unique<PageController>(*this);
    // A bar that wraps into another row moves its page's charts down.
    for (int page = 0; page < LogPage::Count; ++page)
        if (QWidget* bar = PageControl->page(page).optionBar())
            bar->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, so each set needs exactly one restore. The flag records that
    // this window still owes one, which PrepararVistas, FormClose or the destructor pays,
    // whichever comes first.
    busyCursor_ = true;
    // The log is read before the window is made and prepared without a turn of the event
    // loop, so the window is only seen once it is whole.
    setShownInFrame(false);
    HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    PageSeries = InitialPageSeries();
    WindowMenuItem = new QAction(QStringLiteral("Nueva ventana hija"), this);
    resize(600, 386);
    JustCreated = 1;
}

TVen::~TVen()
{
    // Keeps a resize during the teardown from laying out panels through eventFilter.
    ViewsReady = 0;
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
}

namespace {

// Captions of the channel boxes Canal1-8, Canal12, Canal23 and Canal31 for a log.
QStringList channelBoxCaptions(const Configuration& log, int page = -1, std::string_view total = {},
    bool rmsValues = true, bool lineVoltageRecords = true, bool phaseToNeutralRecords = true)
{
    QStringList captions;
    for (const std::string& caption : ChannelBoxCaptions(log, page, total,
             VoltageBoxesOf(log, page, rmsValues, lineVoltageRecords, phaseToNeutralRecords)))
        captions.append(QString::fromStdString(caption));
    return captions;
}

} // namespace

// Builds a new snapshot at each call. The exponents and chart flags come from the panels, so they
// are those of the log only once applySurvey has run.
sheet::SheetLog TVen::sheetLog() const
{
    using sheet::ExponentSet;
    sheet::SheetLog log;
    log.instrument = Config.instrumentType;
    log.appMode = Config.appMode;
    log.powerMode = Config.pm;
    log.wiring = Config.Topol;
    log.pd = Config.pd;
    log.currency = Config.curr;
    log.phaseAndLineVoltages = View.holdsPhaseAndLineVoltages();
    // Copies the eight channel exponents of one block of one panel. The half cycle values, for
    // example, come from panel 0, block 2.
    const auto set = [&](ExponentSet s, int panelIndex, int block) {
        for (int c = 0; c < 8; ++c)
            log.exponents[std::size_t(s)][std::size_t(c)] = panel(panelIndex).Exponentes[block][c];
    };
    set(ExponentSet::VoltCurrent, 0, 5);
    set(ExponentSet::PhaseAngle, 0, 6);
    set(ExponentSet::HalfCycle, 0, 2);
    set(ExponentSet::Peak, 0, 1);
    set(ExponentSet::Fundamental, 0, 4);
    set(ExponentSet::Power, 1, 0);
    set(ExponentSet::UnbalancePower, 1, 1);
    set(ExponentSet::Efficiency, 1, 2);
    set(ExponentSet::Flicker, 2, 0);
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 8; ++c)
            log.transientChartFlags[std::size_t(p)][std::size_t(c)] = panel(p).Visible[c];
    log.formats = platform::systemRegionalFormats();
    return log;
}

void TVen::buildSpreadsheet()
{
    Spreadsheet = new sheet::SpreadsheetPage(sheets_[LogPage::Spreadsheet]);
    // Goes in front of the stretch that buildPages put into the layout. The cast relies on
    // buildPages giving each sheet a QVBoxLayout.
    static_cast<QVBoxLayout*>(sheets_[LogPage::Spreadsheet]->layout())
        ->insertWidget(0, Spreadsheet, 1);
    // The page gets pointers and callbacks rather than values: it is built in the constructor,
    // before the survey, and must see what the log holds when it asks. The view must therefore
    // outlive the page's use of them.
    sheet::SpreadsheetPage::LogInputs in;
    in.records = &View.Records;
    in.filterMap = &View.SpreadFilterMap;
    in.log = [this] { return sheetLog(); };
    in.channelCaptions = [&view = View] { return channelBoxCaptions(view.Config); };
    in.windowStart = [&view = View] { return view.WindowStart; };
    in.openTransient = [this](int number) {
        // An analyser shows its transients as wave events.
        if (Config.instrumentType == Instrument::AnalyserQ56)
            IrAEventoOndaDeTransitorio(number);
        else
            IrATransitorio(number);
    };
    in.text = [this](std::string_view name) { return host_.text(name); };
    in.textLine = [this](std::string_view list, int index) { return host_.textLine(list, index); };
    Spreadsheet->setLog(std::move(in));
}

void TVen::buildPages()
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    HojaPestanyas = new PageTabWidget(body);
    HojaPestanyas->setObjectName(QStringLiteral("HojaPestanyas"));
    HojaPestanyas->tabBar()->installEventFilter(this);
    for (int page = 0; page < LogPage::Count; ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(Pages[page].sheetName));
        // No page may widen the window: a page control as wide as the widest option bar of
        // any page pushes every page, charts and time axis, past the window's right edge. A
        // minimum of its own stands for the one its controls would ask.
        sheet->setMinimumWidth(1);
        // The stretch added here has factor 0, so a widget inserted before it with factor 1 takes
        // the whole height.
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        sheetLayout->addStretch();
        sheets_[page] = sheet;
        if (Pages[page].panel >= 0)
            stacks_[page] = new ChartStack(sheet);
        sheet->installEventFilter(this);
        // Tabs are added in page order, so a tab's index is its page number. IndiceHoja and the
        // page tables rely on this.
        HojaPestanyas->addTab(sheet, PageText(Pages[page].caption));
    }

    Summary = new SummarySheet(sheets_[LogPage::Summary]);
    // Second pointers to the fields that the summary sheet owns. They must be set before
    // connectSummaryEdits is called.
    EditRecLoc = Summary->EditRecLoc;
    EditClient = Summary->EditClient;
    MemoNotes = Summary->MemoNotes;
    static_cast<QVBoxLayout*>(sheets_[LogPage::Summary]->layout())->insertWidget(0, Summary, 1);
    connectSummaryEdits();

    auto* screens = new QScrollArea(sheets_[LogPage::Screens]);
    BitmapPantalla = new QLabel;
    BitmapPantalla->setObjectName(QStringLiteral("BitmapPantalla"));
    screens->setWidget(BitmapPantalla);
    offerPagePopup(BitmapPantalla, LogPage::Screens);
    screens->setWidgetResizable(true);
    static_cast<QVBoxLayout*>(sheets_[LogPage::Screens]->layout())->insertWidget(0, screens, 1);

    charts::PanelHost* panels = host_.panelHost();
    DipsSwells = new DipsSwellsSheet(
        sheets_[LogPage::DipsSwells], panels ? panels->chartPopupMenu() : nullptr);
    static_cast<QVBoxLayout*>(sheets_[LogPage::DipsSwells]->layout())
        ->insertWidget(0, DipsSwells, 1);
    GrVRT = new platform::Chart(sheets_[LogPage::RVC]);
    GrVRT->setObjectName(QStringLiteral("GrVRT"));
    GrVRT->setBackground(Qt::white);
    static_cast<QVBoxLayout*>(sheets_[LogPage::RVC]->layout())->insertWidget(0, GrVRT, 1);
    buildSpreadsheet();

    layout->addWidget(HojaPestanyas, 1);
    BarraDesplGrafico = new QScrollBar(Qt::Horizontal, body);
    BarraDesplGrafico->setObjectName(QStringLiteral("BarraDesplGrafico"));
    BarraDesplGrafico->setRange(0, 500000);
    BarraDesplGrafico->setPageStep(0);
    // One step is 250 of 500000, so 2000 steps cross the whole range.
    BarraDesplGrafico->setSingleStep(250);
    // A page with a time axis gives 14 px of the page control to the scroll bar; the others
    // (and a spectrum) hide it and take the full height.
    BarraDesplGrafico->setFixedHeight(14);
    layout->setSpacing(0);
    layout->addWidget(BarraDesplGrafico);
    connectTimeBar();
    ScrollBarPowerWave = new QScrollBar(Qt::Horizontal, body);
    ScrollBarPowerWave->setObjectName(QStringLiteral("ScrollBarPowerWave"));
    ScrollBarPowerWave->setRange(0, 500000);
    ScrollBarPowerWave->setPageStep(1);
    ScrollBarPowerWave->hide();
    layout->addWidget(ScrollBarPowerWave);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);
}

int TVen::IndiceHoja() const
{
    return HojaPestanyas->currentIndex();
}

void TVen::setShownInFrame(bool shown)
{
    // Looks up the parents for the nearest MDI subwindow. Inside one, the frame and this widget
    // are shown or hidden together; without one, hiding works but a request to show does nothing.
    QWidget* child = nullptr;
    for (QWidget* w = parentWidget(); w && !child; w = w->parentWidget())
        child = qobject_cast<QMdiSubWindow*>(w);
    if (child)
        child->setVisible(shown);
    // Outside an area (the batch check) the window is never shown.
    if (child || !shown)
        setVisible(shown);
}

void TVen::TitulosCanales()
{
    QString total = host_.text("CadenaTotal");
    if (total.isEmpty())
        total = QStringLiteral("Total");
    const int page = IndiceHoja();
    // Only the Volts/Amps page has a say in this; elsewhere it is true. The test of the page comes
    // first so that the cast is reached only for the page that has that type.
    const bool rmsValues = page != LogPage::VoltsAmps ||
        static_cast<const pages::VoltsAmpsPage&>(PageControl->page(page)).showsRmsValues();
    host_.setChannelCaptions(channelBoxCaptions(Config, page, total.toStdString(), rmsValues,
        View.holdsLineVoltageRecords(), View.count(CountRMSVoltPhN) > 0));
}

// Sets the state of the channel boxes from two lists of eight. With phase-to-phase harmonics,
// boxes 0 to 3 go off and the three line boxes from Canal12 on take over, both parts of their
// state read from present[0] to present[2]. Otherwise the line boxes go off. Channels 4 to 7 are
// set alike in both cases.
void TVen::AjustarCanales(const bool (&present)[8], const bool (&shown)[8])
{
    auto& boxes = PageControl->chrome().channels;
    const bool phaseToPhase = HarmonicsOnPhaseToPhaseBoxes(Config);
    for (int c = 0; c < 4; ++c)
        boxes[std::size_t(c)] =
            phaseToPhase ? BoxState { false, false } : BoxState { shown[c], present[c] };
    for (int c = 0; c < 3; ++c)
        boxes[std::size_t(charts::Canal12 + c)] =
            phaseToPhase ? BoxState { present[c], present[c] } : BoxState { false, false };
    for (int c = 4; c < 8; ++c)
        boxes[std::size_t(c)] = { shown[c], present[c] };
}

void TVen::DetectarTensionNominal()
{
    // Without a value found in the records, the configured nominal voltage stays.
    if (const std::optional<float> nominal = RecorderNominalVoltage(Records))
        Config.VNom = *nominal;
}

// Fills the window from a log already loaded, in an order the steps depend on. The survey gives
// the flags and counts that the statistics, charts and tabs read, and the time window must be open
// before the cache is made from its bounds. The window is shown last, when its panels are laid
// out.
void TVen::PrepararVistas()
{
    ZoomFactor = 1;
    // An analyser log's records are read from its file in one go for the survey and the first
    // page; the pass ends with this call, before any user action.
    const qz::vector::ReadPass pass(Records);
    host_.addWindowMenuItem(*this);
    AjustarFechasLog();
    EditClient->setText(QString::fromStdString(Config.client));
    EditRecLoc->setText(QString::fromStdString(Config.location));
    for (const std::string& line : Config.notes)
        MemoNotes->appendPlainText(QString::fromStdString(line));
    ViewsReady = 0;

    const QStringList channelCaptions = channelBoxCaptions(Config);
    host_.setChannelCaptions(channelCaptions);

    applySurvey(
        SurveyRecords(Config, Records, Screens.size(), [this] { host_.keepResponsive(); }));
    // Comes after applySurvey because the names it passes on depend on which voltage records the
    // log holds, and its callbacks read the counts and created flags.
    prepareStatistics(channelCaptions);

    if (!Profiles.empty())
        CurrentProfile = 0;
    CrearGraficos();
    HabilitarOpcionesPaginas();
    if (Config.instrumentType == Instrument::Recorder6250)
        DetectarTensionNominal();
    RellenarResumen();
    PageControl->ShowFirstItems();
    charts::PrepararDipsSwells(
        DipsSwells->form(), PageControl->builderContext(LogPage::DipsSwells));

    // False only for a log with screens and no records. A log with neither still gets true.
    host_.showToolbarsForNewLog(!(Records.IsEmpty() && !Screens.empty()));
    host_.applyNewWindowColors(*this);

    // A log without records has no first time to start from, so it gets neither a time window nor
    // a cache.
    if (!Records.IsEmpty()) {
        openFirstTimeWindow();
        Cache = std::make_unique<CacheManager>(
            WindowStart, WindowEnd, &Records, GapsStopEveryChannel(Config.instrumentType));
        MostrarVentanaTiempo();
        AjustarBarraTiempo();
    }

    // JustCreated is still 1 here, so unless the host skips this activation the call only clears
    // the flag. Later activations can then refresh the host.
    VentanaActivada();
    // Set before the loop: from here on a resize also lays out its page, and the loop makes up for
    // the resizes ignored so far.
    ViewsReady = 1;
    for (int page = 0; page < LogPage::Count; ++page)
        PageControl->layoutPanel(page);
    PageControl->CambiarPagina();
    setShownInFrame(true);
    host_.showLoadingForm(false);
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    EndPreparation();
}

// Ends the time in which closeEvent refuses to close. A waiting close is forgotten in either case;
// with runWaitingClose false it is dropped and the window stays open.
void TVen::EndPreparation(bool runWaitingClose)
{
    preparing_ = false;
    if (!std::exchange(closeWaiting_, false) || !runWaitingClose)
        return;
    // Queued: the opener finishes its steps on a window that still exists.
    QMetaObject::invokeMethod(this, &TVen::closeInFrame, Qt::QueuedConnection);
}

void TVen::closeInFrame()
{
    // Closes the nearest MDI subwindow, which asks its inner widget to close in turn, so that no
    // empty frame is left behind. Without one the window closes itself.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
            child->close();
            return;
        }
    }
    close();
}

void TVen::openFirstTimeWindow()
{
    WindowStart = Records.FirstTime();
    UpdateTimeWindow();
    // Must follow UpdateTimeWindow, as the length is taken from the end that stands after it.
    WindowLength = WindowEnd - WindowStart;
}

bool TVen::eventFilter(QObject* watched, QEvent* event)
{
    // The tab bar holds the focus when a log opens: with the cursors on, its arrow keys step
    // the cursors rather than the page.
    if (event->type() == QEvent::KeyPress && watched == HojaPestanyas->tabBar()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const int page = IndiceHoja();
        // The page may be -1 when no tab is current, so the range is checked before the table is
        // read. The key is swallowed only if the panel used it; otherwise the tab bar changes the
        // page as usual.
        if (key->modifiers() == Qt::NoModifier && page >= 0 && page < LogPage::Count &&
            Pages[std::size_t(page)].panel >= 0 && panelOf(page).StepCursors(key->key()))
            return true;
    }
    // A page is laid out again when its sheet or its own option bar changes size. ViewsReady is
    // tested first because the pages may not be prepared yet.
    if (event->type() == QEvent::Resize && ViewsReady)
        for (int page = 0; page < LogPage::Count; ++page)
            if (watched == sheets_[page] || watched == PageControl->page(page).optionBar())
                PageControl->layoutPanel(page);
    return QWidget::eventFilter(watched, event);
}

void TVen::prepareStatistics(const QStringList& channelCaptions)
{
    stats::StatsPage::LogInputs in;
    in.config = &View.Config;
    in.records = &View.Records;
    in.count = [&view = View](std::uint8_t kind, stats::CountSide side) {
        const KindCounters c = CountersOfKind(kind);
        const int counter = side == stats::CountSide::Voltage ? c.voltage
            : side == stats::CountSide::Current               ? c.current
                                                              : c.all;
        // A negative counter means that the kind has none for that side, which counts as 0
        // records.
        return counter < 0 ? 0 : view.RecordCounts[std::size_t(counter)];
    };
    in.pageFlag = [this](stats::FlagPage page, int slot) {
        // Indexed by stats::FlagPage, so the order here must follow that enumeration. A slot
        // outside the panel's charts gives false.
        static constexpr std::array<int, 6> kPanelOfPage { Pages[LogPage::VoltsAmps].panel,
            Pages[LogPage::Power].panel, Pages[LogPage::Flicker].panel,
            Pages[LogPage::Energy].panel, Pages[LogPage::MainsSign].panel,
            Pages[LogPage::NuevosArmonicos].panel };
        return slot >= 0 && slot < ChartsPerPanel &&
            panel(kPanelOfPage[std::size_t(page)]).Creado[slot] != 0;
    };
    // Stops at the shorter of the two lists, so captions beyond the fixed array are left out.
    for (int i = 0; i < channelCaptions.size() && i < int(in.channelCaptions.size()); ++i)
        in.channelCaptions[std::size_t(i)] = channelCaptions[i].toStdString();
    in.phaseToPhaseWiring = NamesVoltagesPhaseToPhase(Config);
    in.rmsPhaseToNeutralNames = NamesRmsPhaseToNeutral(Config, View.holdsLineVoltageRecords());
    Statistics->setTexts(PageControl->texts);
    Statistics->setLog(std::move(in));
    Statistics->RellenarCBParam();
}

// Spreads the survey over the panels, the view and the host. It takes the survey as an rvalue
// because the profiles and wave events are moved out of it rather than copied.
void TVen::applySurvey(RecordSurvey&& survey)
{
    RecordCounts = survey.counts;
    View.KindChannels = survey.kindChannels;
    for (int p = 0; p < PanelCount; ++p) {
        charts::GraficosPanel& target = panel(p);
        const PanelMarks& marks = survey.panels[p];
        for (int c = 0; c < ChartsPerPanel; ++c) {
            target.Visible[c] = marks.visible[c];
            target.Creado[c] = marks.created[c];
        }
        for (int b = 0; b < ExponentBlocks; ++b)
            for (int c = 0; c < ChartsPerPanel; ++c)
                target.Exponentes[b][c] = marks.exponents[b][c];
    }
    FirstEvent = survey.firstEvent;
    LastEvent = survey.lastEvent;
    FirstTransient = survey.firstTransient;
    LastTransient = survey.lastTransient;
    View.FirstInrush = survey.firstInrush;
    View.LastInrush = survey.lastInrush;
    View.InrushCount = survey.inrushCount;
    View.EventChannels = View.EventChannelsRecorded = survey.eventChannels;
    View.WaveformChecked = survey.waveformChecked;
    // Must come before the two moves below, while the survey still holds its profiles and wave
    // events.
    PageControl->Surveyed(survey);
    Profiles = std::move(survey.profiles);
    WaveEvents = std::move(survey.waveEvents);
    WaveEventsPresent = survey.waveEventsPresent ? 1 : 0;
    // A survey without a nominal frequency leaves the configured one.
    if (survey.nominalFrequency)
        Config.FNom = *survey.nominalFrequency;
    if (!Profiles.empty())
        host_.setEventProfilesReady();
    if (View.InrushCount > 0)
        host_.setInrushShown();
}

void TVen::offerPagePopup(QWidget* widget, int page)
{
    // Without a host menu the widget keeps whatever menu it had, so this test stands before the
    // disconnect.
    QMenu* menu = host_.pagePopupMenu(page);
    if (!menu)
        return;
    // In place of any menu the widget offered before.
    disconnect(widget, &QWidget::customContextMenuRequested, nullptr, nullptr);
    // The signal is sent only under this policy. The menu is the connection's context, so the
    // connection ends if the menu is deleted.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, menu,
        [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

void TVen::CrearGraficos()
{
    PageControl->CreateCharts();

    // A chart flagged by the walk on a page that draws fewer charts (Power Unbalance and
    // Energy Losses show chart 3 only) has no chart behind its flags: clear them, so that a
    // created flag always means the chart exists.
    for (auto& p : Panels)
        for (int c = 0; c < ChartsPerPanel; ++c)
            if (p.Creado[c] && !p.Graficos[c])
                p.Visible[c] = p.Creado[c] = false;
}

void TVen::setTab(int page, bool visible)
{
    // A hidden tab keeps its index, so page numbers stay valid whichever tabs are shown.
    HojaPestanyas->setTabVisible(page, visible);
}

void TVen::HabilitarOpcionesPaginas()
{
    TabInputs tabInputs;
    tabInputs.counts = RecordCounts;
    tabInputs.instrument = Config.instrumentType;
    tabInputs.appMode = Config.appMode;
    tabInputs.waveforms = Records.CountOfKind(Waveform::KindTag) > 0;
    // The count is tested first, so the first record is read only when there is exactly one.
    tabInputs.identityOnly = Records.Count() == 1 && Records.Item(0).kindTag == Info::KindTag;
    tabInputs.empty = Records.IsEmpty();
    tabInputs.screens = !Screens.empty();
    tabInputs.profiles = !Profiles.empty();
    tabInputs.inrushCount = View.InrushCount;
    tabInputs.waveEvents = WaveEventsPresent != 0;
    const TabChoices tabs = DecideTabs(tabInputs);
    PageControl->EnableOptions(RecordCounts, Config.instrumentType, tabs);
    // Keep leaves the tab as it stands; only Show and Hide decisions touch it.
    for (int page = 0; page < LogPage::Count; ++page)
        if (tabs[page] != TabChoice::Keep)
            setTab(page, tabs[page] == TabChoice::Show);
}

// Refreshes the host for this log, unless the host asks to skip one activation, the window is new,
// or it is the only log window. The skip is taken first, so a skipped activation leaves
// JustCreated as it was.
void TVen::VentanaActivada()
{
    if (host_.takeSkipNextActivation())
        return;
    if (JustCreated == 1) {
        JustCreated = 0;
        return;
    }
    if (host_.logWindows().size() < 2)
        return;
    AjustarFechasLog();
    host_.updateEventButtons();
    host_.refreshActiveLog();
}

bool TVen::FormCloseQuery()
{
    bool canClose = true;
    if (Modified == 1) {
        const auto answer = QMessageBox::question(this, windowTitle(),
            PageText("Save changes to %s?").replace(QStringLiteral("%s"), windowTitle()),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            canClose = false;
        } else if (answer == QMessageBox::Yes) {
            host_.saveLogWindow(*this);
            // A save that fails or is given up leaves Modified set, and then the window stays
            // open. The answer No allows the close without saving.
            canClose = Modified == 0;
        }
    }
    return canClose;
}

void TVen::FormClose()
{
    host_.showLoadingForm(false);
    host_.logWindowClosing(*this);
    // Reached with the flag still set only if the window closes before PrepararVistas has restored
    // the cursor.
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
}

bool TVen::MayClose()
{
    // During the preparation the answer is no, without asking the user.
    return !preparing_ && FormCloseQuery();
}

// Closes without the question about changes, for a caller that has already had it answered. During
// the preparation closeEvent still refuses, so the result is false and the close waits.
bool TVen::CloseAgreed()
{
    const QPointer<TVen> self(this);
    closeAgreed_ = true;
    const bool closed = close();
    // The close may have destroyed the window, so the member is touched only if it still exists.
    // After a refused close the reset makes the next ordinary close ask again.
    if (self)
        closeAgreed_ = false;
    return closed;
}

void TVen::closeEvent(QCloseEvent* event)
{
    // Tested before the agreement, so even an agreed close cannot take the window away in the
    // middle of its preparation.
    if (preparing_) {
        closeWaiting_ = true;
        event->ignore();
        return;
    }
    if (!closeAgreed_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Runs only once the close is certain, because it tells the host that the window is going.
    FormClose();
    QWidget::closeEvent(event);
}

// Orders screens by time for a sort. Equal times compare false both ways, as a strict ordering
// needs, and both pointers must be non-null.
bool ScreenEarlier(const MapaDeBits* a, const MapaDeBits* b)
{
    return a->time < b->time;
}
