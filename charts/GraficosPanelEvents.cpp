// The chart panel's answers to the mouse and the keys of its charts.
#include "charts/GraficosPanel.h"
#include "charts/PanelHost.h"
#include "charts/ReadoutBox.h"
#include "logview/PageTable.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartInteraction.h"
#include "platform/chart/ChartReservedTitles.h"

#include <QApplication>

#include <algorithm>

namespace charts {

namespace {

constexpr int kFlagBelow = 20; // arrow lengths of the flag, pixels
constexpr int kFlagAbove = -46;

// Series are told apart by their titles, so these literals must stay equal to the titles the marks
// are drawn with.
bool isEventMark(const QString& title)
{
    return title == QLatin1String("Trans") || title == QLatin1String("VRT_Cross") ||
        title == QLatin1String("VRT_DiagCross") || title == QLatin1String("Dip") ||
        title == QLatin1String("Swell");
}

// The first of a chart's `count` first series with a title: the one a cursor follows; -1 none.
int firstTitledSeries(const platform::Chart& chart, int count)
{
    for (int s = 0; s < count; ++s)
        if (!chart.series(s).title().isEmpty())
            return s;
    return -1;
}

// Ends the max/min marks for a scope and brings them back for what it drew.
class MaxMinPause {
public:
    // Remembers whether the marks were on, so marks that were off stay off afterwards. With a null
    // host, both ends do nothing.
    explicit MaxMinPause(PanelHost* host) : host_(host), on_(host && host->maxMinOn())
    {
        if (on_)
            host_->setMaxMinOn(false);
    }
    ~MaxMinPause()
    {
        if (on_)
            host_->setMaxMinOn(true);
    }
    MaxMinPause(const MaxMinPause&) = delete;
    MaxMinPause& operator=(const MaxMinPause&) = delete;

private:
    PanelHost* host_;
    bool on_;
};

} // namespace

// Fills in only the page and the number formats; CursorSnapChange adds the exponents, the time and
// the chart.
ReadoutContext PanelHost::readoutContext(int page) const
{
    ReadoutContext context;
    context.page = page;
    context.formats = platform::systemRegionalFormats();
    return context;
}

// The tests stand in order of precedence: scale commands on the right button, then cursors, mark
// dragging, the transient flag, and last the zoom band.
void GraficosPanel::GraficoMouseDown(platform::Chart& chart, Qt::MouseButton button, QPoint at)
{
    PanelHost* host = Host;
    if (button == Qt::RightButton) {
        if (host)
            host->prepareScaleCommands(*this, chart);
        return;
    }
    if (host && host->cursorsOn())
        return;
    if (host && host->maxMinOn() && ArrastrandoMarcas)
        return;
    // False after GraficoMouseMove has put up a flag. The press is used up whether or not the flag
    // is still there, and the next one can start a band.
    if (!PrimerClick) {
        PrimerClick = true;
        // A press on a transient flag goes to that transient, and starts no band.
        if (chart.removeSeriesTitled(kTitleBandera) > 0)
            BanderaClick();
        return;
    }
    GraficoActual = &chart;
    const QRect plot = chart.plotRect();
    // Only x is compared with the plot, because a band is a stretch of time and its height does
    // not matter.
    if (button != Qt::LeftButton || at.x() < plot.left() || at.x() > plot.right())
        return;
    if (!host || !host->zoomAllowed() || chart.seriesCount() == 0)
        return;
    // Armed but not yet active: the first move with the button held makes it active, so a plain
    // click zooms nothing.
    ZoomActivo = false;
    ZoomArmado = true;
    SeriesAntesZoom = chart.seriesCount();
    // The band's edge is an axis value, not a pixel, so it can go straight to the zoom calculation
    // on release.
    platform::ChartBand::of(chart).arm(chart.bottomAxis().valueAt(at.x()));
}

void GraficosPanel::GraficoMouseMove(platform::Chart& chart, Qt::MouseButtons buttons, QPoint at)
{
    PanelHost* host = Host;
    // The button alone is not enough, since it may be held after a press that armed no band.
    if ((buttons & Qt::LeftButton) && ZoomArmado) {
        if (host && host->cursorsOrPopupOn()) {
            // This move only turns the cursors off and draws nothing. The pending refresh lets
            // Repintar bring them back.
            RefrescoPendiente = true;
            host->setCursorsOn(false);
            return;
        }
        ZoomActivo = true;
        // The band stays with the chart that was pressed, even if another chart reports the move;
        // GraficoActual does not change during a drag.
        platform::Chart* target = GraficoActual ? GraficoActual.data() : &chart;
        target->setCursor(platform::magnifierCursor());
        platform::ChartBand::of(*target).drag(target->bottomAxis().valueAt(at.x()));
        return;
    }
    GraficoActual = &chart;
    chart.removeSeriesTitled(kTitleBandera);
    // Counted after the old flag is gone and before a new one is added, so the loop below never
    // meets a flag.
    SeriesAntesZoom = chart.seriesCount();
    IndiceSerieCursor = firstTitledSeries(chart, SeriesAntesZoom);
    if (IndiceSerieCursor < 0)
        return;
    if (host && host->cursorsOn()) {
        chart.cursor().setFollowedSeries(IndiceSerieCursor);
        host->otherWindowsCursorsOff(*this);
        return;
    }
    // Only landing on a transient sets this back to false, so leaving one lets the next press
    // start a band.
    PrimerClick = true;
    for (int s = 0; s < SeriesAntesZoom; ++s) {
        const platform::ChartSeries& series = chart.series(s);
        if (!isEventMark(series.title()))
            continue;
        const int point = series.pointAt(at);
        if (point < 0)
            continue;
        // Another kind of event mark under the mouse ends the search without a flag.
        if (series.title() != QLatin1String("Trans"))
            return;
        PrimerClick = false;
        // The point's label carries the transient's number; QString::toInt gives 0 for text that
        // is not a number.
        const QString label = series.label(std::size_t(point));
        NumeroBandera = label.toInt();
        TiempoBandera = series.x(std::size_t(point));
        platform::ChartSeries& flag = addLabelSeries(chart, kTitleBandera);
        flag.setMarksText(Qt::darkGreen, false, true);
        // Widget y grows downwards. In a chart 200 high, y 150 lies in the lower half and gets
        // -46, y 50 gets 20, so the flag points towards the middle.
        flag.setMarksArrowLength(at.y() > chart.height() / 2 ? kFlagAbove : kFlagBelow);
        // The flag stands where the mouse is, not at the mark's own coordinates.
        flag.addPoint(chart.bottomAxis().valueAt(at.x()), chart.leftAxis().valueAt(at.y()),
            host ? host->transientFlagText(NumeroBandera, TiempoBandera) : label);
        return;
    }
}

void GraficosPanel::GraficoMouseUp(platform::Chart& chart, Qt::MouseButton button, QPoint)
{
    if (button != Qt::LeftButton)
        return;
    // Every left release ends the band, drawn or not.
    const bool wasZooming = ZoomActivo && ZoomArmado;
    // Cleared before any return below or call to the host, so no left release leaves a band armed.
    ZoomActivo = false;
    ZoomArmado = false;
    platform::Chart* target = GraficoActual ? GraficoActual.data() : &chart;
    target->unsetCursor();
    // Released even when nothing was zoomed, so a band that was only armed goes too.
    const auto band = platform::ChartBand::of(*target).release();
    if (target != &chart)
        platform::ChartBand::of(chart).cancel();
    PanelHost* host = Host;
    if (!wasZooming || !band || !host)
        return;
    {
        // The inner block ends the pause before Repintar runs, so the marks are back for the new
        // window when the charts are repainted.
        const MaxMinPause pause(host);
        const int page = host->activePage();
        const ZoomContext log = host->zoomContext();
        if (page == LogPage::Transients || page == LogPage::Waveform) {
            // These two pages zoom by samples, so the band is converted with a rate: the log's own
            // for transients, a fixed 1000 for waveforms. Other pages zoom by time.
            const double rate = page == LogPage::Transients ? log.samplesPerSecond : 1000.0;
            host->applySampleZoom(
                page, sampleWindowOfBand(band->first, band->second, rate, log.sampleCount));
        } else {
            host->applyTimeZoom(timeZoomOfBand(
                band->first, band->second, log.interval, log.firstTime, log.lastTime));
        }
    }
    Repintar();
}

void GraficosPanel::GraficoKeyDown(platform::Chart& chart, int key)
{
    PanelHost* host = Host;
    if (!host || !host->cursorsOrPopupOn() || (key != Qt::Key_Left && key != Qt::Key_Right))
        return;
    const int step = key == Qt::Key_Left ? -1 : 1;
    double x = chart.cursor().xValue();
    int followed = chart.cursor().followedSeries();
    // The index can be out of range once the chart has been redrawn with fewer series.
    if (followed < 0 || followed >= chart.seriesCount()) {
        // Keys before any mouse move over the chart step along the series the mouse would pick.
        followed = firstTitledSeries(chart, chart.seriesCount());
        chart.cursor().setFollowedSeries(followed);
    }
    if (followed >= 0) {
        // One point of the followed series, kept within its points.
        const platform::ChartSeries& series = chart.series(followed);
        // Without points the upper bound of the clamp would be -1, below its lower bound of 0.
        if (series.count() == 0)
            return;
        const long at = lastPointAtOrBefore(series, x);
        // With five points and the cursor at point 2, Right gives 3; at point 4 it gives 5, which
        // is clamped back to 4. A cursor before the first point goes to point 0 with either key.
        long next = at + step;
        if (at < 0)
            next = 0;
        next = std::clamp(next, 0L, static_cast<long>(series.count()) - 1);
        x = series.x(std::size_t(next));
    } else {
        // With no titled series to follow, the cursor moves by one unit of the axis.
        x += step;
    }
    // Takes the same path as a cursor moved by the mouse, so the page's other charts follow the
    // key as well.
    CursorSnapChange(&chart, x);
}

bool GraficosPanel::StepCursors(int key)
{
    if (!Host || !Host->cursorsOrPopupOn() || (key != Qt::Key_Left && key != Qt::Key_Right))
        return false;
    const int chosen = indexOfChart(*this, GraficoActual);
    // The last chosen chart may belong to another panel or be hidden by now; either way the search
    // below picks one.
    platform::Chart* chart = chosen >= 0 && Visible[chosen] ? GraficoActual.data() : nullptr;
    // Ends at the first chart found; a visible slot whose chart is gone leaves it null and the
    // search goes on.
    for (int i = 0; i < kChartsPerPanel && !chart; ++i)
        if (Visible[i])
            chart = Graficos[i];
    if (!chart)
        return false;
    GraficoKeyDown(*chart, key);
    return true;
}

// Number and time were stored when the flag was drawn, so they still hold after GraficoMouseDown
// has removed the flag series.
void GraficosPanel::BanderaClick()
{
    if (Host)
        Host->goToTransient(NumeroBandera, TiempoBandera);
}

std::optional<std::pair<platform::Chart*, double>> GraficosPanel::ShownReadout() const
{
    for (int i = 0; i < kChartsPerPanel; ++i) {
        platform::Chart* chart = Graficos[i];
        if (!Visible[i] || !chart || !chart->cursor().isActive())
            continue;
        // The read-out box is itself a series, recognised by its title. An active cursor without
        // one does not count.
        for (int s = 0; s < chart->seriesCount(); ++s)
            if (chart->series(s).title() == platform::kTitleMarca)
                return std::pair { chart, chart->cursor().xValue() };
    }
    return std::nullopt;
}

void GraficosPanel::CursorSnapChange(const platform::Chart* sender, double x)
{
    PanelHost* host = Host;
    if (!host)
        return;
    const int page = host->activePage();
    // The host names the panel to update, which need not be the one that received the signal.
    GraficosPanel* panel = host->activePanel();
    if (!hasReadout(page) || !panel)
        return;
    // On this page a chart outside the active panel cannot move the cursors; the other pages
    // accept any sender.
    if (page == LogPage::VoltsAmps && indexOfChart(*panel, sender) < 0)
        return;
    ReadoutContext context = host->readoutContext(page);
    context.exponents = panel->Exponentes;
    const int charts = singleChartReadout(page) ? 1 : kChartsPerPanel;
    for (int i = 0; i < charts; ++i) {
        platform::Chart* chart = panel->Graficos[i];
        if (!panel->Visible[i] || !chart)
            continue;
        // Each chart's cursor and read-out stand at the record whose values it shows.
        const double at = readoutRecordTime(*chart, x).value_or(x);
        // When no record time is found, the cursor stays at x. Each chart looks up its own, so
        // cursors of one page may stand at slightly different times.
        chart->cursor().setXValue(at);
        // The text names the recorded time, which may differ from where the cursor stands.
        context.x = readoutRecordedTime(*chart, at).value_or(at);
        context.chart = i;
        // The old boxes are series too, so they go before readoutSeriesAt looks through the chart.
        removeReadoutBoxes(*chart);
        showReadoutBox(*chart, at, composeReadout(context, readoutSeriesAt(*chart, at)));
    }
}

} // namespace charts
