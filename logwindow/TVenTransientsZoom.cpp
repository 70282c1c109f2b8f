// The Transients page's own chart zooms to a rectangle the user draws over it.
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartInteraction.h"

#include <algorithm>
#include <cmath>

// The Transients row of Pages names panel 9 with one stacked chart, so slot 0 is the page's whole
// drawing. The result can be null, and each caller here tests it before use.
platform::Chart* TVen::GrTransients() const
{
    return Panels[Pages[LogPage::Transients].panel].Graficos[0].data();
}

// The handlers look the chart up again through GrTransients instead of capturing it. Each call
// adds new connections, so a second call for the same chart would run every handler twice per
// mouse event.
void TVen::connectTransientsChart()
{
    platform::Chart* chart = GrTransients();
    if (!chart)
        return;
    connect(chart, &platform::Chart::mousePressed, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            GrTransientsMouseDown(button, at);
        });
    connect(chart, &platform::Chart::mouseMoved, this,
        [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
            GrTransientsMouseMove(buttons, at);
        });
    connect(chart, &platform::Chart::mouseReleased, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            GrTransientsMouseUp(button, at);
        });
    // The chart offers the Transients pop-up, whose Restore zoom undoes this zoom.
    offerPagePopup(chart, LogPage::Transients);
}

// Arms a band but draws nothing yet. While GrTransientsZoomed is set a press is ignored, so zooms
// from this band do not nest: the user has to restore the zoom before drawing another rectangle.
void TVen::GrTransientsMouseDown(Qt::MouseButton button, QPoint at)
{
    platform::Chart* chart = GrTransients();
    if (!chart || button != Qt::LeftButton || GrTransientsZoomed || chart->seriesCount() == 0)
        return;
    const QRect plot = chart->plotRect();
    if (at.x() < plot.left() || at.x() > plot.right())
        return;
    TransientsBandDrawing = 0;
    TransientsBandArmed = 1;
    // The corner is handed over as axis values, not pixels; GrTransientsMouseUp turns it back into
    // pixels before it builds the rectangle.
    platform::ChartBand::of(*chart).armRectangle(
        chart->bottomAxis().valueAt(at.x()), chart->leftAxis().valueAt(at.y()));
}

void TVen::GrTransientsMouseMove(Qt::MouseButtons buttons, QPoint at)
{
    platform::Chart* chart = GrTransients();
    if (!chart || !(buttons & Qt::LeftButton) || !TransientsBandArmed)
        return;
    chart->setCursor(platform::magnifierCursor());
    // Only a move sets this flag, so a plain click, pressed and released in place, reaches the
    // release with it still 0 and does not zoom.
    TransientsBandDrawing = 1;
    platform::ChartBand::of(*chart).drag(
        chart->bottomAxis().valueAt(at.x()), chart->leftAxis().valueAt(at.y()));
}

void TVen::GrTransientsMouseUp(Qt::MouseButton button, QPoint at)
{
    platform::Chart* chart = GrTransients();
    if (!chart || button != Qt::LeftButton)
        return;
    // Every left release ends the band; only a drawn one zooms.
    const bool drawn = TransientsBandArmed && TransientsBandDrawing;
    TransientsBandArmed = TransientsBandDrawing = 0;
    chart->unsetCursor();
    platform::ChartBand& band = platform::ChartBand::of(*chart);
    // Read before cancel(), so the corner does not depend on what a cancelled band still holds.
    const QPointF start = band.start();
    band.cancel();
    if (!drawn)
        return;
    const platform::ChartAxis& bottom = chart->bottomAxis();
    // Whole pixels, as the pointer's: a release on the press's row or column is no rectangle.
    const double x0 = std::round(bottom.pixelOf(start.x()));
    const double y0 = std::round(chart->leftAxis().pixelOf(start.y()));
    double left = std::min(x0, double(at.x()));
    double right = std::max(x0, double(at.x()));
    // An axis may run either way in pixels, so its two ends are sorted before they serve as
    // limits. With ends at 50 and 450, a drag from 100 to 500 gives left 100 and right 450. Only
    // the horizontal sides are limited here.
    const double axisStart = bottom.pixelOf(bottom.minimum());
    const double axisEnd = bottom.pixelOf(bottom.maximum());
    const double first = std::min(axisStart, axisEnd);
    const double last = std::max(axisStart, axisEnd);
    left = std::max(left, first);
    right = std::min(right, last);
    const double top = std::min(y0, double(at.y()));
    const double low = std::max(y0, double(at.y()));
    // When the chart refuses the rectangle, GrTransientsZoomed stays 0 and the next press can
    // start a new band at once.
    if (!chart->zoomToRect(QRectF(QPointF(left, top), QPointF(right, low))))
        return;
    GrTransientsZoomed = 1;
    PageChrome& chrome = PageControl->chrome();
    chrome.restoreZoom = true;
    chrome.transientsRestoreZoom = true;
    PageControl->notify();
}

void TVen::TransientsRestoreZoomClick()
{
    // undoZoom is repeated until it returns false, so one click takes back several zoom steps if
    // the chart has them.
    if (IndiceHoja() == LogPage::Transients)
        if (platform::Chart* chart = GrTransients())
            while (chart->undoZoom()) { }
    PageChrome& chrome = PageControl->chrome();
    chrome.transientsRestoreZoom = false;
    chrome.restoreZoom = true;
    // Lets GrTransientsMouseDown arm a band again.
    GrTransientsZoomed = 0;
    PageControl->notify();
}
