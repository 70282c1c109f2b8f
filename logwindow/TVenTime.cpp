// The time window of a log window: the From/To range, the window shown, its zoom factor, the
// time scroll bar and the record cache that follows the window.
#include "logwindow/LogWindowHost.h"
#include "logwindow/MarksOff.h"
#include "logwindow/PageController.h"
#include "logwindow/PageControls.h"
#include "logwindow/TVen.h"
#include "model/CacheManager.h"
#include "model/Records.h"
#include "model/TimeWindow.h"
#include "sheet/SpreadsheetPage.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Pages whose zoom buttons follow the time window.
bool ZoomsInTime(int page)
{
    return page != LogPage::Summary && page != LogPage::Spreadsheet &&
        page != LogPage::Statistics && page != LogPage::Transients && page != LogPage::Waveform &&
        page != LogPage::Screens;
}

} // namespace

void TVen::connectTimeBar()
{
    // The window moves when the thumb is released or a click on the bar ends, never while the
    // thumb is dragged: each move rebuilds the cache and the page.
    connect(BarraDesplGrafico, &QScrollBar::sliderReleased, this,
        [this] { BarraDesplGraficoScroll(BarraDesplGrafico->sliderPosition()); });
    connect(BarraDesplGrafico, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            BarraDesplGraficoScroll(BarraDesplGrafico->sliderPosition());
    });
}

void TVen::AjustarFechasLog()
{
    if (Records.IsEmpty())
        return;
    double first = Records.FirstTime();
    double last = Records.LastTime();
    if (Records.Count() <= 1 && Records.Item(0).kindTag == Info::KindTag) {
        std::sort(Screens.begin(), Screens.end(),
            [](const auto& a, const auto& b) { return ScreenEarlier(a.get(), b.get()); });
        first = Screens.empty() ? 0 : Screens.front()->time;
        last = Screens.empty() ? 0 : Screens.back()->time;
    }
    if (RangeStart == 0 || RangeEnd == 0) {
        RangeStart = first;
        RangeEnd = last;
    }
    host_.limitTimePickers(first, last);
}

void TVen::MostrarVentanaTiempo()
{
    if (!Records.IsEmpty())
        host_.setTimePickers(RangeStart, RangeEnd);
}

void TVen::UpdateTimeWindow()
{
    if (Records.IsEmpty())
        return;
    const double first = Records.FirstTime();
    const double last = Records.LastTime();
    // The window length is counted in whole milliseconds; a span no calendar holds (a damaged
    // time stamp) would not fit that count, and shows the whole log instead.
    constexpr double LongestSpanDays = 3'000'000;
    const double span = last - first;
    if (!std::isfinite(span) || std::fabs(span) >= LongestSpanDays) {
        WindowStart = first;
        WindowEnd = last;
        return;
    }
    const double interval =
        std::isfinite(Config.interval) && std::fabs(Config.interval) < LongestSpanDays
        ? Config.interval
        : 0.0;
    const std::optional<double> analyserInterval = Config.instrumentType == Instrument::AnalyserQ56
        ? std::optional<double>(interval)
        : std::nullopt;
    const double start = std::isfinite(WindowStart) ? WindowStart : first;
    const TimeWindow window = UpdatedTimeWindow(
        first, last, static_cast<unsigned>(std::max(ZoomFactor, 1)), start, analyserInterval);
    WindowStart = window.start;
    WindowEnd = window.end;
    // A window that ends within the millisecond rounding of the log's end takes the end
    // itself, so the last record is in view.
    constexpr double OneMillisecond = 1.0 / 86'400'000;
    if (last - WindowEnd < OneMillisecond)
        WindowEnd = std::max(WindowEnd, last);
}

void TVen::ActualizarZoom()
{
    if (Records.IsEmpty())
        return;
    PageChrome& chrome = PageControl->chrome();
    const double span = Records.LastTime() - Records.FirstTime();
    if (span <= WindowLength) {
        ZoomOutAllowed = 0;
        const double minutes = std::trunc(WindowLength * 1440 + 0.1);
        ZoomInAllowed = minutes > 1 ? 1 : 0;
    } else {
        ZoomOutAllowed = 1;
    }
    const int page = IndiceHoja();
    if (ZoomsInTime(page)) {
        chrome.zoomIn = ZoomInAllowed != 0;
        chrome.zoomOut = ZoomOutAllowed != 0;
        chrome.restoreZoom = true;
    }
    PageControl->notify();
}

void TVen::BarraDesplGraficoScroll(int position)
{
    if (Records.IsEmpty() || !Cache)
        return;
    WindowStart = WindowStartAt(
        Records.FirstTime(), Records.LastTime(), Config.interval, ZoomFactor, position);
    UpdateTimeWindow();
    CambiarVentanaTiempo();
}

void TVen::CambiarVentanaTiempo()
{
    if (Records.IsEmpty())
        return;
    Cache.reset();
    Cache = std::make_unique<CacheManager>(
        WindowStart, WindowEnd, &Records, GapsStopEveryChannel(Config.instrumentType));
    // Pages drawn for the last window are built again at their next showing, whoever moved it
    // (a zoom, the scroll bar, a band drawn with the mouse, a range typed in).
    PageControl->ClearDrawnPages();
    SincronizarRejilla();
    MostrarVentanaTiempo();
    RefrescarPagina();
    AjustarBarraTiempo();
}

void TVen::SincronizarRejilla()
{
    if (Spreadsheet && Spreadsheet->BarraRejilla && !Records.IsEmpty())
        Spreadsheet->BarraRejilla->setValue(std::max(Records.FirstIndexFrom(WindowStart), 0));
}

void TVen::RefrescarPagina()
{
    if (IndiceHoja() != LogPage::Summary)
        PageControl->RedibujarPagina();
    PageControl->chrome().colorPreferences = true;
    PageControl->notify();
}

void TVen::ZoomMas()
{
    if (Records.IsEmpty())
        return;
    ZoomFactor = DoubledZoom(ZoomFactor);
    UpdateTimeWindow();
    CambiarVentanaTiempo();
}

void TVen::ZoomMenos()
{
    if (Records.IsEmpty() || ZoomFactor <= 1)
        return;
    ZoomFactor /= 2;
    UpdateTimeWindow();
    CambiarVentanaTiempo();
}

void TVen::RestaurarZoom()
{
    if (Records.IsEmpty())
        return;
    const MarksOff marks(host_, MarksOff::MaxMinOnly);
    const int page = IndiceHoja();
    if (PageControl->RestoreSampleZoom(page)) {
        PageChrome& chrome = PageControl->chrome();
        chrome.restoreZoom = chrome.transientsRestoreZoom = false;
        RefrescarPagina();
        return;
    }
    ZoomFactor = 1;
    WindowStart = Records.FirstTime();
    UpdateTimeWindow();
    CambiarVentanaTiempo();
}

void TVen::AjustarBarraTiempo()
{
    if (WindowStart == 0 || WindowEnd == 0 || Records.IsEmpty())
        return;
    const TimeBar bar = TimeBarFor(Records.FirstTime(), Records.LastTime(), WindowStart, WindowEnd,
        Config.interval, ZoomFactor);
    const QSignalBlocker quiet(BarraDesplGrafico);
    BarraDesplGrafico->setValue(0);
    BarraDesplGrafico->setPageStep(0);
    BarraDesplGrafico->setRange(0, bar.lastPosition);
    BarraDesplGrafico->setPageStep(bar.page);
    BarraDesplGrafico->setValue(bar.position);
    BarraDesplGrafico->setEnabled(bar.enabled);

    const double interval = Config.interval;
    ZoomInAllowed = WindowEnd - WindowStart > 2 * interval ? 1 : 0;
    ZoomOutAllowed = ZoomFactor != 1 ? 1 : 0;
    if (ZoomsInTime(IndiceHoja())) {
        PageChrome& chrome = PageControl->chrome();
        chrome.restoreZoom = true;
        chrome.zoomIn = ZoomInAllowed != 0;
        chrome.zoomOut = ZoomOutAllowed != 0;
    }
    PageControl->notify();
    host_.setTimePickers(WindowStart, WindowEnd);
}

bool TVen::AplicarTiempo()
{
    if (Records.IsEmpty())
        return true;
    auto [from, to] = host_.timePickers();
    if (from > to) {
        host_.showError(host_.text("CadenaInvalidTime"));
        return false;
    }
    const double first = Records.FirstTime();
    const double last = Records.Last() ? Records.Last()->time : Records.LastTime();
    const auto clamp = [&](double t) { return t < first ? first : t > last ? last : t; };
    from = clamp(from);
    to = clamp(to);
    host_.setTimePickers(from, to);
    RangeStart = from;
    RangeEnd = to;

    const int page = IndiceHoja();
    if (page == LogPage::Transients) {
        const std::uint32_t count = Records.Count();
        const double fromDay = std::trunc(from);
        const double toDay = std::trunc(to);
        std::uint32_t i = 0;
        while (i < count && std::trunc(Records.Get(i)->time) < fromDay)
            ++i;
        // A current transient of -1 counts as the largest index, as an unsigned comparison.
        if (CurrentTransient >= 0 && i > static_cast<std::uint32_t>(CurrentTransient))
            while (i < count && Records.Item(i).kindTag != Transitorio::KindTag &&
                std::trunc(Records.Get(i)->time) < toDay)
                ++i;
        if (i < count && Records.Item(i).kindTag == Transitorio::KindTag) {
            CurrentTransient = static_cast<std::int32_t>(i);
            host_.setTransientShown();
        }
    }

    SincronizarRejilla();
    if (page != LogPage::EventProf && page != LogPage::Transients)
        MostrarVentanaTiempo();
    ZoomFactor = ZoomFactorForRange(first, Records.LastTime(), from, to, Config.interval);
    WindowStart = from;
    WindowEnd = to;
    CambiarVentanaTiempo();
    return true;
}
