/*
 * Keeps one page object per row of the page table and routes page switches, box clicks, sample
 * zooms and redraws of a log window to them. The state of the shared controls lives in chrome_: a
 * page switch fills it from the layout table, lets the page's enter() adjust it, and notify() then
 * hands it to the main window. Changes to chrome_ therefore stay out of sight until notify() runs.
 * Redraws end in redrawPage(), which draws, lays out and puts the max/min marks back in that
 * order; RedibujarPagina() in front of it turns away an empty log or a missing cache. Box clicks
 * also store the series choice in the window's PageSeries, from which later switches restore the
 * boxes.
 */
#include "logwindow/PageController.h"

#include "charts/GraficosPanel.h"
#include "charts/PanelHost.h"
#include "logwindow/ChartStack.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/MarksOff.h"
#include "logwindow/PageControls.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/LogWindowPage.h"
#include "logwindow/pages/PageClasses.h"
#include "logwindow/pages/ScreensPage.h"
#include "logwindow/pages/WaveEventPage.h"
#include "model/RecordList.h"
#include "platform/SystemRegionalFormats.h"

#include <QScrollBar>

#include <algorithm>

int seriesGroupOfPage(int page)
{
    // An index outside the table, such as -1, gives -1 too, so the result has to be tested before
    // it indexes PageSeries.
    return page >= 0 && page < LogPage::Count ? Pages[std::size_t(page)].seriesGroup : -1;
}

PageController::PageController(TVen& window) : QObject(&window), window_(window)
{
    // Fills every entry of pages_, which is why the rest of the class uses the pointers without a
    // null test. The window's sheets are read here once, so they have to exist before the
    // controller does.
    for (int p = 0; p < LogPage::Count; ++p) {
        pages_[std::size_t(p)] = pages::MakePage(*this, p);
        pages_[std::size_t(p)]->buildOptions(window_.sheet(p));
    }
    // Tab changes that come in before ViewsReady is set are dropped; the page in sight at that
    // moment needs a CambiarPagina() call of its own afterwards.
    connect(window_.HojaPestanyas, &PageTabWidget::currentChanged, this, [this] {
        if (window_.ViewsReady)
            CambiarPagina();
    });
    for (auto& box : chrome_.graph)
        box.checked = true;
    for (auto& box : chrome_.channels)
        box.checked = true;
    // These three boxes start cleared, the same three that CanalesDesdePanel() clears.
    chrome_.channels[charts::Canal12].checked = chrome_.channels[charts::Canal23].checked =
        chrome_.channels[charts::Canal31].checked = false;
}

// Defined here because the header only declares pages::LogWindowPage, and deleting the pages
// through their unique_ptr needs the complete type.
PageController::~PageController() = default;

void PageController::notify()
{
    // Calling an empty std::function throws, so a window nobody listens to only keeps its state in
    // chrome_.
    if (chromeChanged)
        chromeChanged(chrome_);
}

// The page number indexes the table unchecked: callers must have tested its range. Pages without a
// panel, a sheet or a chart stack have nothing to lay out.
void PageController::layoutPanel(int page)
{
    const int panel = Pages[std::size_t(page)].panel;
    QWidget* sheet = window_.sheet(page);
    ChartStack* stack = window_.chartStack(page);
    if (panel < 0 || !sheet || !stack)
        return;
    // The bar wraps its controls, so its height follows the sheet's width and is asked for again
    // at each layout. A sheet 400 high under a bar of 44 leaves 356 for the charts; a sheet lower
    // than its bar leaves 0 instead of a negative height.
    const int top = OptionBarHeight(page, pages_[std::size_t(page)]->optionBar(), sheet->width());
    stack->layOut(
        window_.panel(panel), QRect(0, top, sheet->width(), std::max(0, sheet->height() - top)));
}

// Collects what the chart builders read. Much of it is pointers into the window, not copies, so
// the context must not outlive the window; the box states are copied as they are at this call.
charts::BuilderContext PageController::builderContext(int page) const
{
    charts::BuilderContext c;
    c.config = &window_.Config;
    c.records = &window_.Records;
    c.cache = window_.CacheActiva();
    const int panel = Pages[std::size_t(page)].panel;
    c.panel = panel >= 0 ? const_cast<charts::GraficosPanel*>(&window_.panel(panel)) : nullptr;
    // The stored choices of all pages go in, not just those of `page`. They are kept as numbers in
    // the order maximum, average, minimum, events, and become booleans here; pages without a group
    // keep the context's defaults.
    for (int p = 0; p < LogPage::Count; ++p) {
        const int group = seriesGroupOfPage(p);
        if (group < 0)
            continue;
        const auto& flags = window_.PageSeries[std::size_t(group)];
        c.pageSeries[std::size_t(p)] = { flags[0] != 0, flags[1] != 0, flags[2] != 0,
            flags[3] != 0 };
    }
    // Taken from the box itself and not from the stored choices, since Flicker stores no events
    // choice.
    c.eventsGraph = chrome_.graph[EventsGraph].checked;
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        c.channels[std::size_t(i)] = chrome_.channels[std::size_t(i)].checked;
    if (c.panel)
        c.colors = std::span<const std::int32_t>(c.panel->Colores);
    if (charts::PanelHost* host = window_.host().panelHost())
        c.colorTable = host->colorTable();
    c.legendVisible = chrome_.legendChecked;
    c.cursorsOn = window_.host().cursorsOn();
    c.texts = texts;
    c.recordCounts = &window_.RecordCounts;
    c.kindChannels = &window_.View.KindChannels;
    // These come from the Volts and Amps page's panel whichever page is being built.
    c.voltageExponents = window_.panel(Pages[LogPage::VoltsAmps].panel).Exponentes[0];
    c.profiles = window_.Profiles;
    for (std::size_t i = 0; i < 8; ++i) {
        c.eventChannels[i] = window_.View.EventChannels[i] != 0;
        c.transientChannels[i] = window_.View.TransientChannels[i] != 0;
    }
    c.formats = &platform::systemRegionalFormats();
    return c;
}

void PageController::RestaurarChecksPagina()
{
    // On this instrument, a log with records counted under CountFactorPotencia leaves the boxes as
    // they are.
    if (window_.Config.instrumentType == Instrument::Logger6280 &&
        window_.count(CountFactorPotencia) > 0)
        return;
    const int page = window_.IndiceHoja();
    if (page < 0 || page >= LogPage::Count || !Pages[std::size_t(page)].restoresSeries)
        return;
    // Not tested for -1: a table row that sets restoresSeries must also name a series group.
    const int group = Pages[std::size_t(page)].seriesGroup;
    for (int i = 0; i < GraphBoxCount; ++i)
        chrome_.graph[std::size_t(i)].checked =
            window_.PageSeries[std::size_t(group)][std::size_t(i)] != 0;
    notify();
}

// RedibujarPagina() draws the page in sight, so `page` has to be that page, as it is when
// CambiarPagina() calls this.
void PageController::drawOnFirstShowing(int page)
{
    pages::LogWindowPage& p = *pages_[std::size_t(page)];
    if (Pages[std::size_t(page)].drawing != PageDrawing::FirstShowing || p.drawnForWindow)
        return;
    p.drawnForWindow = true;
    RedibujarPagina();
}

void PageController::ShowLegends(bool on)
{
    // Kept for charts built later, which read it through builderContext(); the loops below switch
    // the charts that already exist.
    chrome_.legendChecked = on;
    for (int p = 0; p < charts::kPanelCount; ++p)
        for (const auto& chart : window_.panel(p).Graficos)
            if (chart)
                chart->legend().setVisible(on);
    // This chart belongs to the dips and swells sheet and not to a panel, so the loop above does
    // not reach it.
    if (window_.DipsSwells && window_.DipsSwells->GrDipsSwells)
        window_.DipsSwells->GrDipsSwells->legend().setVisible(on);
}

// Only takes the marks off and draws nothing: the page in sight keeps its old charts until
// RedibujarPagina() is called for it.
void PageController::ClearDrawnPages()
{
    for (const auto& page : pages_)
        page->drawnForWindow = false;
}

// Writes the page's layout row into chrome_ but does not publish it. CambiarPagina() calls
// notify() later, once the page's enter() has had its chance to change the boxes.
void PageController::applyLayout(int page)
{
    const PageLayoutRow& row = pageLayout(page);
    window_.BarraDesplGrafico->setVisible(row.timeScrollBar);
    // Wave Event's bar moves only that page's view: under any other page it took 13 px of
    // the charts and moved nothing.
    window_.ScrollBarPowerWave->setVisible(row.waveEventScrollBar &&
        static_cast<const pages::WaveEventPage&>(*pages_[LogPage::WaveEvent]).scrollBarShown());
    chrome_.timeZoomToolbar = row.timeZoomToolbar;
    chrome_.graphControlToolbar = row.graphControlToolbar;
    chrome_.channelsToolbar = row.channelsToolbar;
    // The four pages named here leave the enabled state as the page before them set it.
    if (page != LogPage::Summary && page != LogPage::Spreadsheet && page != LogPage::Statistics &&
        page != LogPage::EnergyLosses)
        chrome_.channelsToolbarEnabled = row.channelsToolbar;
    chrome_.eventsToolbar = row.eventsToolbar;
    chrome_.viewChannels = row.viewChannels;
    // A page sets only what it uses of the shared boxes: what it leaves must not be another
    // page's, whichever page was left.
    for (BoxState& box : chrome_.graph)
        box.enabled = true;
    // Who decides about the zoom buttons depends on the page: the Screens page sets them itself,
    // State pages follow the window's zoom flags, and sample-based pages offer only Restore, while
    // their samples are zoomed.
    switch (row.zoom) {
    case PageZoom::Screens:
        static_cast<const pages::ScreensPage&>(*pages_[LogPage::Screens]).refreshZoomButtons();
        break;
    case PageZoom::Off:
        chrome_.zoomIn = chrome_.zoomOut = chrome_.restoreZoom = false;
        break;
    case PageZoom::State:
        chrome_.zoomIn = window_.ZoomInAllowed != 0;
        chrome_.zoomOut = window_.ZoomOutAllowed != 0;
        chrome_.restoreZoom = true;
        break;
    case PageZoom::Transient:
    case PageZoom::Waveform:
        chrome_.zoomIn = chrome_.zoomOut = false;
        // The Wave Event page follows the Waveform page's zoom.
        chrome_.restoreZoom =
            pages_[row.zoom == PageZoom::Transient ? LogPage::Transients : LogPage::Waveform]
                ->sampleZoomed();
        break;
    }
    // Unlike the enabled state of the channels tool bar above, this treats Energy Losses as an
    // ordinary page.
    chrome_.timeRange =
        page != LogPage::Summary && page != LogPage::Spreadsheet && page != LogPage::Statistics;
    chrome_.colorPreferences = row.colorPreferences;
    chrome_.exportWaveform = row.exportWaveform;
    chrome_.cursors = row.cursors;
    chrome_.legend = row.legend;
    chrome_.maxMinValues = row.maxMinValues;
    chrome_.cut = row.cut;
    chrome_.copy = row.copy;
    chrome_.paste = row.paste;
    // -1 means that no item of View > Pages belongs to the page in sight.
    chrome_.pagesItem = row.pagesItem ? page : -1;
}

// The order matters: the table's layout first, then the page's own changes in enter(), then
// notify(), so that the controls are shown once and in their final state. Drawing follows only
// after that.
void PageController::CambiarPagina()
{
    const int page = window_.IndiceHoja();
    window_.TitulosCanales();
    applyLayout(page);
    if (page >= 0 && page < LogPage::Count)
        pages_[std::size_t(page)]->enter();
    notify();
    window_.host().refillEventBox(window_);
    if (page < 0 || page >= LogPage::Count)
        return;
    // Comes before shown(), so that a page drawn once per time window already has its charts when
    // shown() runs.
    drawOnFirstShowing(page);
    if (!window_.Records.IsEmpty() && window_.CacheActiva()) {
        pages_[std::size_t(page)]->shown();
        // A page that builds its charts anew at every switch builds them without the marks.
        if (Pages[std::size_t(page)].drawing == PageDrawing::EverySwitch)
            marksFollow();
    }
    // Done last and for every page: shown() can build charts, and a page kept from an earlier
    // showing has to fit the sheet's present size.
    layoutPanel(page);
}

void PageController::marksFollow()
{
    // Inside a MarksOff scope the option reads off and the scope's end marks instead.
    if (window_.host().maxMinOn())
        window_.host().showMaxMinMarks(window_);
}

void PageController::EnableOptions(
    const RecordCountArray& counts, Instrument instrument, const TabChoices& tabs)
{
    // Any tab choice other than Show counts as not shown for the page's options.
    for (int p = 0; p < LogPage::Count; ++p)
        pages_[std::size_t(p)]->enableOptions(
            { counts, instrument, tabs[std::size_t(p)] == TabChoice::Show });
}

void PageController::ZoomSamples(int page, int first, int last)
{
    if (page >= 0 && page < LogPage::Count)
        pages_[std::size_t(page)]->zoomSamples(first, last);
}

bool PageController::RestoreSampleZoom(int page)
{
    return page >= 0 && page < LogPage::Count && pages_[std::size_t(page)]->restoreSampleZoom();
}

void PageController::CreateCharts()
{
    for (const auto& page : pages_)
        page->createCharts();
}

void PageController::ShowFirstItems()
{
    for (const auto& page : pages_)
        page->showFirstItems();
}

void PageController::Surveyed(const RecordSurvey& survey)
{
    for (const auto& page : pages_)
        page->surveyed(survey);
}

void PageController::CanalesDesdePanel(int panelIndex)
{
    // A page without a panel leaves the channel boxes untouched.
    if (panelIndex < 0)
        return;
    const charts::GraficosPanel& p = window_.panel(panelIndex);
    // Each box takes its channel's visible flag and created flag. Only chrome_ changes here; the
    // boxes on screen follow at the next notify().
    for (int i = 0; i < 8; ++i)
        chrome_.channels[std::size_t(i)] = { p.Visible[i], p.Creado[i] };
    // The first four boxes show the panel's voltages here, whatever their names.
    for (int b : { charts::Canal12, charts::Canal23, charts::Canal31 })
        chrome_.channels[std::size_t(b)] = { false, false };
}

void PageController::RedibujarPagina()
{
    if (window_.Records.IsEmpty() || !window_.CacheActiva())
        return;
    const int page = window_.IndiceHoja();
    if (page < 0 || page >= LogPage::Count)
        return;
    redrawPage(page);
    // Drawn for this window: its next showing keeps it.
    if (Pages[std::size_t(page)].drawing == PageDrawing::FirstShowing)
        pages_[std::size_t(page)]->drawnForWindow = true;
}

void PageController::redrawPage(int page)
{
    if (page < 0 || page >= LogPage::Count)
        return;
    // Layout and marks come after the redraw because both work on the charts it leaves behind. The
    // whole sequence runs inside keepingReadouts(), so the read-outs return to charts that are
    // already in place.
    keepingReadouts(page, [this, page] {
        pages_[std::size_t(page)]->redraw();
        layoutPanel(page);
        marksFollow();
    });
}

void PageController::keepingReadouts(int page, const std::function<void()>& draw)
{
    const int panelIndex = page >= 0 && page < LogPage::Count ? Pages[std::size_t(page)].panel : -1;
    charts::GraficosPanel* panel = panelIndex >= 0 ? &window_.panel(panelIndex) : nullptr;
    // Read before the draw, which takes the read-out off along with the series it belongs to. A
    // page without a panel is simply drawn.
    const auto readout = panel ? panel->ShownReadout() : std::nullopt;
    draw();
    // The chart pointer taken before the draw is used again here, so `draw` has to refill the
    // chart objects and not replace them. A cursor that the draw switched off gets no read-out.
    if (readout && readout->first->cursor().isActive())
        panel->CursorSnapChange(readout->first, readout->second);
}

void PageController::GraphBoxClicked(int box)
{
    if (box < 0 || box >= GraphBoxCount)
        return;
    // A scope guard: the marks are off while the series change and come back when the method
    // returns.
    const MarksOff marks(window_.host(), MarksOff::MaxMinOnly);
    const int page = window_.IndiceHoja();
    const int group = seriesGroupOfPage(page);
    // Copies one box into the page's stored choice; pages without a series group store nothing.
    auto store = [&](int which) {
        // Flicker keeps no events choice of its own.
        if (group >= 0 && !(page == LogPage::Flicker && which == EventsGraph))
            window_.PageSeries[std::size_t(group)][std::size_t(which)] =
                chrome_.graph[std::size_t(which)].checked;
    };
    auto& graph = chrome_.graph;
    // Clearing Maximum while Average and Minimum are already clear brings Average back. On event
    // profiles of the 6280 the same click checks Minimum instead.
    if (box != EventsGraph && !graph[MaximumGraph].checked && !graph[AverageGraph].checked &&
        !graph[MinimumGraph].checked) {
        // One of maximum, average and minimum stays shown; on 6280 event profiles the other
        // extreme rather than the average.
        int keep = AverageGraph;
        if (window_.Config.instrumentType == Instrument::Logger6280 && page == LogPage::EventProf) {
            if (box == MaximumGraph)
                keep = MinimumGraph;
            else if (box == MinimumGraph)
                keep = MaximumGraph;
        }
        graph[std::size_t(keep)].checked = true;
        // The box brought back was not the one clicked, so its choice is stored separately, and
        // notify() is needed for the main window to show its new state.
        store(keep);
        notify();
    }
    // Stored after the rule above, so a clicked box that the rule checked again is stored as
    // checked.
    store(box);
    // The events box redraws even when redrawing at each check is switched off.
    if (chrome_.redrawOnCheck || box == EventsGraph)
        RedibujarPagina();
}

void PageController::CanalClick(int box)
{
    // Every way out, the early ones too, puts the max/min marks back, computed anew.
    const MarksOff marks(window_.host(), MarksOff::MaxMinOnly);
    if (box < 0 || box >= charts::ChannelBoxCount || !window_.ViewsReady)
        return;
    const int page = window_.IndiceHoja();
    if (page < 0 || page >= LogPage::Count)
        return;
    // The page is told of the click even when redrawOnCheck is off, so its choice is up to date
    // for the next redraw. Its answer says whether this click calls for one at all.
    const bool redraw =
        pages_[std::size_t(page)]->channelClicked(box, chrome_.channels[std::size_t(box)].checked);
    if (redraw && chrome_.redrawOnCheck)
        RedibujarPagina();
}
