/*
 * Draws the current transient on one chart and keeps two independent zooms: a sample range handed
 * to the build in redraw(), and a rectangle dragged with the left button that zooms the existing
 * chart. For the rectangle, a press arms the band, a move marks it drawn, and the release zooms
 * and blocks further bands until the zoom is restored or the chart is drawn again. Drawing again
 * forgets the rectangle, while the sample range lasts until restoreSampleZoom().
 */
#include "logwindow/pages/TransientsPage.h"

#include "charts/GraficosPanel.h"
#include "charts/Transients.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"
#include "model/ChannelNames.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartInteraction.h"

#include <algorithm>
#include <cmath>

namespace pages {

void TransientsPage::createCharts()
{
    if (counted({ CountTransitorio })) {
        createChart(0);
        connectChart();
    }
}

void TransientsPage::connectChart()
{
    platform::Chart* c = chart();
    if (!c)
        return;
    // The chart is both sender and context object, so these connections end when it is destroyed,
    // and a newly created chart has to be connected again.
    QObject::connect(c, &platform::Chart::mousePressed, c,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            chartMouseDown(button, at);
        });
    QObject::connect(c, &platform::Chart::mouseMoved, c,
        [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
            chartMouseMove(buttons, at);
        });
    QObject::connect(c, &platform::Chart::mouseReleased, c,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            chartMouseUp(button, at);
        });
    // The chart offers the Transients pop-up, whose Restore zoom undoes this zoom.
    window().offerPagePopup(c, index());
}

platform::Chart* TransientsPage::chart() const
{
    return window().panel(info().panel).Graficos[0].data();
}

void TransientsPage::chartMouseDown(Qt::MouseButton button, QPoint at)
{
    platform::Chart* c = chart();
    if (!c || button != Qt::LeftButton || bandZoomed_ || c->seriesCount() == 0)
        return;
    const QRect plot = c->plotRect();
    // Only the column is tested: a press above or below the plot, but between its left and right
    // edges, still arms the band.
    if (at.x() < plot.left() || at.x() > plot.right())
        return;
    bandDrawing_ = false;
    bandArmed_ = true;
    // The corner is held in axis values, not pixels; chartMouseUp() turns it back into pixels with
    // the scales in force at the release.
    platform::ChartBand::of(*c).armRectangle(
        c->bottomAxis().valueAt(at.x()), c->leftAxis().valueAt(at.y()));
}

void TransientsPage::chartMouseMove(Qt::MouseButtons buttons, QPoint at)
{
    platform::Chart* c = chart();
    if (!c || !(buttons & Qt::LeftButton) || !bandArmed_)
        return;
    c->setCursor(platform::magnifierCursor());
    // Set only by a move with the left button held, which is how the release tells a drag from a
    // plain click.
    bandDrawing_ = true;
    platform::ChartBand::of(*c).drag(c->bottomAxis().valueAt(at.x()), c->leftAxis().valueAt(at.y()));
}

void TransientsPage::chartMouseUp(Qt::MouseButton button, QPoint at)
{
    platform::Chart* c = chart();
    if (!c || button != Qt::LeftButton)
        return;
    // Every left release ends the band; only a drawn one zooms.
    const bool drawn = bandArmed_ && bandDrawing_;
    bandArmed_ = bandDrawing_ = false;
    c->unsetCursor();
    platform::ChartBand& band = platform::ChartBand::of(*c);
    // Taken before the band is cancelled, since the rectangle's first corner is computed from it
    // below.
    const QPointF start = band.start();
    band.cancel();
    if (!drawn)
        return;
    const platform::ChartAxis& bottom = c->bottomAxis();
    // Whole pixels, as the pointer's: a release on the press's row or column is no rectangle.
    const double x0 = std::round(bottom.pixelOf(start.x()));
    const double y0 = std::round(c->leftAxis().pixelOf(start.y()));
    double left = std::min(x0, double(at.x()));
    double right = std::max(x0, double(at.x()));
    const double axisStart = bottom.pixelOf(bottom.minimum());
    const double axisEnd = bottom.pixelOf(bottom.maximum());
    // The sides are cut to the axis, whichever way it runs. With the axis from pixel 50 to 450, a
    // drag from 400 to 520 gives left 400 and right 450. The rows are passed on uncut.
    left = std::max(left, std::min(axisStart, axisEnd));
    right = std::min(right, std::max(axisStart, axisEnd));
    const double top = std::min(y0, double(at.y()));
    const double low = std::max(y0, double(at.y()));
    // When the chart refuses the rectangle, no flag changes, so the user can draw another one
    // straight away.
    if (!c->zoomToRect(QRectF(QPointF(left, top), QPointF(right, low))))
        return;
    bandZoomed_ = true;
    chrome().restoreZoom = true;
    chrome().transientsRestoreZoom = true;
    pages_.notify();
}

void TransientsPage::restoreBandZoom()
{
    // The chart's zoom steps are undone, until none is left, only while this page is the current
    // sheet; the flags below are reset in either case.
    if (window().IndiceHoja() == index())
        if (platform::Chart* c = chart())
            while (c->undoZoom()) { }
    chrome().transientsRestoreZoom = false;
    chrome().restoreZoom = true;
    bandZoomed_ = false;
    pages_.notify();
}

void TransientsPage::zoomSamples(int first, int last)
{
    // The range is only stored here; it reaches the chart at the next redraw().
    from_ = std::uint32_t(first);
    to_ = std::uint32_t(last);
    sampleZoomed_ = true;
}

bool TransientsPage::restoreSampleZoom()
{
    // Every sample of each transient again: the zoomed window's end goes too.
    from_ = 0;
    to_ = 0;
    sampleZoomed_ = false;
    forgetChartZoom();
    return true;
}

void TransientsPage::showFirstItems()
{
    TVen& w = window();
    if (w.count(CountTransitorio) == 0)
        return;
    w.CurrentTransient = w.FirstTransient;
    w.host().setTransientShown();
}

void TransientsPage::enter()
{
    TVen& w = window();
    // CurrentTransient indexes the window's records. The negative test must come before the
    // unsigned cast, which would turn -1 into 4294967295.
    if (w.count(CountTransitorio) > 0 && w.CurrentTransient >= 0 &&
        std::uint32_t(w.CurrentTransient) < w.Records.Count()) {
        // The boxes show what the page draws: every channel of the capture, whose mask holds
        // the instrument's inputs.
        const std::uint8_t mask = ChannelsOfRecord(w.Config.instrumentType,
            w.Records.Item(std::uint32_t(w.CurrentTransient)).channelMask);
        for (int i = 0; i < 8; ++i) {
            // Bit i of the mask drives box i, both ticked and enabled: a mask of 0x07 turns on
            // boxes 0 to 2 and leaves 3 to 7 unticked and disabled. The view's channel list gets
            // the same bits, so it agrees with the boxes.
            const bool bit = (mask >> i) & 1U;
            chrome().channels[std::size_t(i)] = { bit, bit };
            w.View.TransientChannels[std::size_t(i)] = bit;
        }
        clearPhaseToPhaseBoxes();
    }
}

void TransientsPage::redraw()
{
    TVen& w = window();
    charts::GraficosPanel& p = w.panel(info().panel);
    if (p.Graficos[0]) {
        charts::GraficarTransients(*p.Graficos[0], pages_.builderContext(index()),
            w.CurrentTransient, int(from_), int(to_), 0,
            chrome().legendChecked);
        forgetChartZoom();
    }
}

void TransientsPage::forgetChartZoom()
{
    // A rebuilt chart has its own ranges: no zoom of it is left to restore.
    bandZoomed_ = false;
    chrome().transientsRestoreZoom = false;
}

void TransientsPage::shown()
{
    redraw();
}

bool TransientsPage::channelClicked(int box, bool checked)
{
    TVen& w = window();
    // The view's list has entries for boxes 0 to 7 only; a higher box leaves it unchanged, though
    // the chart is still redrawn.
    if (box < 8)
        w.View.TransientChannels[std::size_t(box)] = checked;
    charts::GraficosPanel& p = w.panel(info().panel);
    if (p.Graficos[0]) {
        charts::RedibujarTransitorio(
            *p.Graficos[0], pages_.builderContext(index()), w.CurrentTransient, 0);
        forgetChartZoom();
    }
    return false;
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Transients>(PageController& pages)
{
    return std::make_unique<TransientsPage>(pages, LogPage::Transients);
}

} // namespace pages
