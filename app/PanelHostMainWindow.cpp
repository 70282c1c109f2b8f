/*
 * Serves the chart panels of the log windows by turning their questions and commands into calls on
 * the main window's actions, the log window list and the scale dialog. The constructor registers
 * the object as panel host and wires the dialog to it; the destructor withdraws it from the list
 * and from the open panels. Calls that concern a log look up the active one afresh, and do nothing
 * or give a neutral answer when there is none. The pop-up's scale commands work in two steps:
 * prepareScaleCommands remembers a chart, and the menu action later opens the dialog on it.
 */
#include "app/PanelHostMainWindow.h"

#include "app/LogOpeningMainWindow.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "charts/BuilderFrame.h"
#include "logview/PageTable.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/LogWindowPage.h"
#include "model/ChannelNames.h"
#include "model/Transitorio.h"
#include "platform/SystemRegionalFormats.h"
#include "prefs/ColorTable.h"

#include <QAction>
#include <QCheckBox>

#include <algorithm>

PanelHostMainWindow::PanelHostMainWindow(TVP& mainWindow, LogOpeningMainWindow& logs)
    : vp_(mainWindow), logs_(logs), dialog_(new charts::TDialogoGraficos(&mainWindow))
{
    logs_.setPanelHost(this);
    dialog_->axisCaptionPrefix = vp_.Text("CadenaAxis");
    dialog_->maxMinOn = [this] { return maxMinOn(); };
    dialog_->setMaxMinOn = [this](bool on) { setMaxMinOn(on); };
    // The active log is looked up at each redraw, since another window may have become active, or
    // the last one closed, after the dialog was opened.
    dialog_->redrawActivePage = [this] {
        if (TVen* window = logs_.ActiveLog())
            window->RefrescarPagina();
    };
    // With dialog_ as the context object, Qt drops both menu connections when the dialog is
    // destroyed.
    QObject::connect(vp_.PopupLeftVertScale, &QAction::triggered, dialog_,
        [this] { openPopupScale(platform::ChartAxisId::Left); });
    QObject::connect(vp_.PopupRightVertScale, &QAction::triggered, dialog_,
        [this] { openPopupScale(platform::ChartAxisId::Right); });
}

PanelHostMainWindow::~PanelHostMainWindow()
{
    // Windows still open go on without colours, menu and refreshes, as a new one would.
    logs_.setPanelHost(nullptr);
    // A panel that points to another host keeps it; clearing applies just to those still pointing
    // here.
    for (TVen* window : logs_.logWindows())
        for (charts::GraficosPanel& panel : window->Panels)
            if (panel.Host == this)
                panel.Host = nullptr;
}

// Climbs from the sheet to the log window around it, then climbs again and compares each widget on
// the way with that window's page sheets. The innermost match gives the page. A null sheet, one
// outside a log window and one on no page all give -1.
int PanelHostMainWindow::pageOfSheet(const QWidget* sheet) const
{
    const QObject* owner = sheet;
    while (owner && !qobject_cast<const TVen*>(owner))
        owner = owner->parent();
    const auto* window = qobject_cast<const TVen*>(owner);
    if (!window)
        return -1;
    // Charts sit on their page's sheet or inside it.
    for (const QWidget* w = sheet; w && w != window; w = w->parentWidget())
        for (int page = 0; page < LogPage::Count; ++page)
            if (window->sheet(page) == w)
                return page;
    return -1;
}

// The span is a view, so writing through it changes the main window's own table.
std::span<std::uint32_t, charts::kColorTableSize> PanelHostMainWindow::colorTable()
{
    return vp_.ColorTable;
}

std::uint32_t PanelHostMainWindow::defaultColor(int colorTableEntry) const
{
    return prefs::DefaultColor(colorTableEntry);
}

QMenu* PanelHostMainWindow::chartPopupMenu() const
{
    return vp_.PopupMenuChart;
}

void PanelHostMainWindow::refreshActiveLog()
{
    logs_.RefreshActiveLog();
}

void PanelHostMainWindow::switchCursorsOn()
{
    logs_.setCursorsOn(true);
}

bool PanelHostMainWindow::cursorsOn() const
{
    return vp_.ViewCursors->isChecked();
}

// Wider than cursorsOn: the pop-up's cursor action counts here as well as the View one.
bool PanelHostMainWindow::cursorsOrPopupOn() const
{
    return vp_.ViewCursors->isChecked() || vp_.PopupCursors->isChecked();
}

void PanelHostMainWindow::setCursorsOn(bool on)
{
    logs_.setCursorsOn(on);
}

// Triggering the action, rather than calling setCursorsOn, also flips its check mark and runs
// whatever is connected to it.
void PanelHostMainWindow::toggleCursors()
{
    vp_.ViewCursors->trigger();
}

bool PanelHostMainWindow::maxMinOn() const
{
    return logs_.maxMinOn();
}

void PanelHostMainWindow::setMaxMinOn(bool on)
{
    logs_.setMaxMinOn(on);
}

int PanelHostMainWindow::activePage() const
{
    const TVen* window = logs_.ActiveLog();
    return window ? window->IndiceHoja() : -1;
}

// A negative panel number in Pages marks a page without a chart panel. It is tested before panelOf
// is called, and activePage's -1 is tested before it indexes Pages.
charts::GraficosPanel* PanelHostMainWindow::activePanel()
{
    TVen* window = logs_.ActiveLog();
    const int page = activePage();
    if (!window || page < 0 || page >= LogPage::Count || Pages[std::size_t(page)].panel < 0)
        return nullptr;
    return &window->panelOf(page);
}

bool PanelHostMainWindow::zoomAllowed() const
{
    const TVen* window = logs_.ActiveLog();
    if (!window)
        return false;
    const int page = window->IndiceHoja();
    // The Transients chart zooms with a band of its own.
    if (page == LogPage::Transients)
        return false;
    // The waveform page goes by its own factor: at 1 a zoom may start, at 2 it is refused. The
    // remaining pages follow the state of the zoom-in button.
    if (page == LogPage::Waveform)
        return window->ZoomFactor <= 1;
    return vp_.BotonZoomMas->isEnabled();
}

// Without an active log, or with an empty one, the context keeps its default values, and no first
// or last time is asked of an empty record list. The sampling rate likewise keeps its default
// while no transient is current.
charts::ZoomContext PanelHostMainWindow::zoomContext() const
{
    charts::ZoomContext context;
    const TVen* window = logs_.ActiveLog();
    if (!window || window->Records.IsEmpty())
        return context;
    context.interval = window->Config.interval;
    context.firstTime = window->Records.FirstTime();
    context.lastTime = window->Records.LastTime();
    if (window->CurrentTransient >= 0)
        context.samplesPerSecond = charts::FrecuenciaMuestreo(
            charts::BuscarFrecuencia(window->Records, window->CurrentTransient));
    // The charts draw what the capture holds; the window is kept to what they show.
    if (const charts::GraficosPanel* panel = const_cast<PanelHostMainWindow*>(this)->activePanel())
        if (const platform::Chart* chart = panel->Graficos[0])
            for (int s = 0; s < chart->seriesCount(); ++s)
                context.sampleCount = std::max<std::int64_t>(
                    context.sampleCount, std::int64_t(chart->series(s).count()));
    return context;
}

void PanelHostMainWindow::applyTimeZoom(const charts::TimeZoom& zoom)
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    // The range and factor are stored before the two calls below, which take no arguments and so
    // need the new values in the window. A zoom from 10 to 25 stores a length of 15.
    window->WindowLength = zoom.end - zoom.start;
    window->WindowStart = zoom.start;
    window->WindowEnd = zoom.end;
    window->ZoomFactor = zoom.factor;
    window->CambiarVentanaTiempo();
    window->ActualizarZoom();
}

void PanelHostMainWindow::applySampleZoom(int page, const charts::SampleWindow& samples)
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    window->PageControl->ZoomSamples(page, int(samples.first), int(samples.last));
    // After a sample zoom neither zooming in nor out is offered, just restoring.
    vp_.EnableZoomIn(false);
    vp_.EnableZoomOut(false);
    vp_.EnableRestoreZoom(true);
    window->MostrarVentanaTiempo();
    window->RefrescarPagina();
}

void PanelHostMainWindow::otherWindowsCursorsOff(const charts::GraficosPanel& current)
{
    for (TVen* window : logs_.logWindows()) {
        // Each window is asked for its own page, as activePage answers for the active log alone.
        // The current panel is told apart by its address.
        const int page = window->IndiceHoja();
        if (page < 0 || page >= LogPage::Count || Pages[std::size_t(page)].panel < 0)
            continue;
        charts::GraficosPanel& panel = window->panelOf(page);
        if (&panel == &current)
            continue;
        for (int i = 0; i < charts::kChartsPerPanel; ++i)
            if (panel.Visible[i] && panel.Graficos[i])
                panel.Graficos[i]->cursor().setActive(false);
    }
}

// Starts from the base class's context and fills in texts, check boxes and, when a log is active,
// its names and instrument. Without a log the channel names stay as the base left them.
charts::ReadoutContext PanelHostMainWindow::readoutContext(int page) const
{
    charts::ReadoutContext c = PanelHost::readoutContext(page);
    charts::ReadoutTexts& t = c.texts;
    const auto text = [this](const char* name) { return vp_.Text(name); };
    t.time = text("CadenaTime");
    t.sec = text("CadenaSec");
    t.msec = text("CadenaMsec");
    t.usec = text("CadenaUsec");
    t.order = text("CadenaOrder");
    t.thd = text("CadenaTHD");
    t.dc = text("CadenaDC");
    t.thdW = text("CadenaTHD");
    // The spectrum's labels, as the builders put them under their bars.
    t.kFactorW = TranslateText("K-Factor W");
    t.kFactorA = TranslateText("K-Factor A");
    c.maximumShown = vp_.MaximumGraph->isChecked();
    c.averageShown = vp_.AverageGraph->isChecked();
    c.minimumShown = vp_.MinimumGraph->isChecked();
    const std::vector<QCheckBox*> boxes = vp_.ChannelBoxes();
    // ChannelBoxes has to return at least eight boxes in channel order, as the index is not
    // checked.
    for (std::size_t k = 0; k < 8; ++k)
        c.channelShown[k] = boxes[k]->isChecked();
    if (const TVen* window = logs_.ActiveLog()) {
        c.instrumentType = InstrumentCode(window->Config.instrumentType);
        for (int channel = 0; channel < 8; ++channel)
            c.channelNames << QString::fromStdString(ChannelLegend(window->Config, channel));
        if (page >= 0 && page < LogPage::Count && window->PageControl)
            c.spectrum = window->PageControl->page(page).showsSpectrum();
    }
    return c;
}

QString PanelHostMainWindow::transientFlagText(int number, double time) const
{
    return vp_.Text("CadenaTransientNum") + QString::number(number) + QLatin1Char('\r') +
        QString::fromStdString(platform::timeStampText(time, platform::systemRegionalFormats()));
}

void PanelHostMainWindow::goToTransient(int, double time)
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    // The transient is the one recorded at the flag's time; its number is not its index.
    const std::uint32_t count = window->Records.Count();
    // The tag is tested before the cast, because static_cast checks nothing. Times are compared
    // exactly, so the caller must pass the record's own time unrounded; the first match wins, and
    // no match does nothing.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (window->Records.Item(i).kindTag != Transitorio::KindTag)
            continue;
        const auto* record = static_cast<const Transitorio*>(window->Records.Get(i));
        if (!record || record->time != time)
            continue;
        // An analyser shows its transients as wave events, a log without them nothing.
        if (window->Config.instrumentType == Instrument::AnalyserQ56)
            window->IrAEventoOndaDeTransitorio(record->extra1);
        else
            window->IrATransitorio(record->extra1);
        return;
    }
}

void PanelHostMainWindow::prepareScaleCommands(charts::GraficosPanel& panel, platform::Chart& chart)
{
    // Held in a QPointer, which turns null if the chart is destroyed before the menu command is
    // chosen. An axis that is hidden or has no labels gets its command disabled, as does a chart
    // that is not in the panel.
    popupChart_ = &chart;
    const bool held = charts::indexOfChart(panel, &chart) >= 0;
    const platform::ChartAxis& left = chart.leftAxis();
    const platform::ChartAxis& right = chart.rightAxis();
    vp_.PopupLeftVertScale->setEnabled(held && left.isVisible() && left.labelsVisible());
    vp_.PopupRightVertScale->setEnabled(held && right.isVisible() && right.labelsVisible());
}

void PanelHostMainWindow::openScaleDialog(
    charts::GraficosPanel& panel, platform::Chart& chart, platform::ChartAxisId axis)
{
    dialog_->Abrir(panel, chart, axis, true);
}

void PanelHostMainWindow::openPopupScale(platform::ChartAxisId axis)
{
    TVen* window = logs_.ActiveLog();
    if (!window || !popupChart_)
        return;
    // The remembered chart is searched for in the active log. If another log has become active
    // since the menu was prepared, no panel holds the chart and no dialog opens.
    for (charts::GraficosPanel& panel : window->Panels)
        if (charts::indexOfChart(panel, popupChart_) >= 0) {
            dialog_->Abrir(panel, *popupChart_, axis, false);
            return;
        }
}
