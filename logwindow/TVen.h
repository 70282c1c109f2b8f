#pragma once

#include "charts/GraficosPanel.h"
#include "logview/LogView.h"
#include "logview/PageTable.h"
#include "logview/RecordCounters.h"
#include "logview/RecordSurvey.h"
#include "logwindow/PageTabWidget.h"
#include "prefs/core/WindowColors.h"
#include "sheet/core/SheetLog.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CacheManager;
class ChartStack;
class DipsSwellsSheet;
class LogWindowHost;
class PageController;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class SummarySheet;
namespace platform {
class Chart;
}
namespace sheet {
class SpreadsheetPage;
}
namespace stats {
class StatsPage;
}

// The window of one open log: an MDI child with 21 pages. It owns the log's view (the log
// and everything known of it without widgets, which charts, statistics, spreadsheet, export
// and printing read), the record cache of the current time window and sixteen chart panels.
class TVen : public QWidget {
    Q_OBJECT

    std::unique_ptr<LogView> view_;

public:
    // Takes a view whose document a reader has filled (an empty one when none is given).
    // Hidden until PrepararVistas has run.
    explicit TVen(LogWindowHost& host, std::unique_ptr<LogView> view = {}, QWidget* parent = nullptr);
    ~TVen() override;

    TVen(const TVen&) = delete;
    TVen& operator=(const TVen&) = delete;

    // After a reader or decoder has filled the view's document: counts, charts, tabs, the first
    // cache and the first page; then shows the window.
    void PrepararVistas();

    // Each page creates the charts its records call for.
    void CrearGraficos();
    // Fills the Summary page's grids, once per window (TVenSummary.cpp).
    void RellenarResumen();
    // The three free texts of the Summary page written back into the configuration.
    void EditRecLocExit();
    void EditClientExit();
    void MemoNotesExit();
    // A press makes the text the Edit commands' target and brings the Edit items in line with
    // it; a double click also selects the whole text.
    void EditRecLocMouseDown();
    void EditClientMouseDown();
    void MemoNotesMouseDown();
    void EditRecLocDblClick();
    void EditClientDblClick();
    void MemoNotesDblClick();
    void HabilitarOpcionesPaginas();

    // From construction until the log is prepared the window turns the event loop while its
    // opener still fills it: a close asked for meanwhile waits for the end of the preparation.
    bool Preparing() const { return preparing_; }
    // Ends the preparation (PrepararVistas does, and an opener that gives the window up); a
    // waiting close then runs once the event loop is back, unless runWaitingClose is false.
    void EndPreparation(bool runWaitingClose = true);
    // The program's close asks every window before it closes any: an unsaved log asks whether
    // to save it. True when the window may close (saved, or the changes given up); false for
    // Cancel, a save that did not happen, or a log still being prepared.
    bool MayClose();
    // Closes the window without asking again, once MayClose agreed.
    bool CloseAgreed();

    // The program-wide series colours into this window's panels, at every refresh of it.
    void AsignarColores();
    // The colour table of each page's panel; nothing for a page without one.
    prefs::PanelOfPage PanelColorsOfPage();
    // The main window's channel boxes captioned with the active page's units.
    void TitulosCanales();
    // Channel boxes and View > Channels items from one panel's created (`present`) and visible
    // (`shown`) charts; phase-to-phase wirings of the 6280 and the Q56 show L12, L23, L31 in
    // place of channels 1-4.
    void AjustarCanales(const bool (&present)[8], const bool (&shown)[8]);
    // A recorder log measured at a 120 V mean is taken as a 120 V network.
    void DetectarTensionNominal();

    // The time window (zoom, scroll bar, From/To pickers), in TVenTime.cpp.
    void AjustarFechasLog();
    void MostrarVentanaTiempo();
    void ActualizarZoom();
    void CambiarVentanaTiempo();
    void SincronizarRejilla();
    void RefrescarPagina();
    void ZoomMas();
    void ZoomMenos();
    void RestaurarZoom();
    void AjustarBarraTiempo();
    // Update Time: the pickers' range becomes the window. False, with a message, when From
    // lies after To.
    bool AplicarTiempo();
    // Moves the window to the bar's position (the end of a drag or a click on the bar).
    void BarraDesplGraficoScroll(int position);
    // The window's length for ZoomFactor from WindowStart, inside the log.
    void UpdateTimeWindow();

    // Event navigation. Transients and inrush captures by their 1-based number, the other
    // lists by index; a number or index outside its list changes nothing.
    void IrATransitorio(int number);
    void IrAEventoOndaDeTransitorio(int number);
    void IrAPerfilEvento(int index);
    void IrAPantalla(int index);
    void IrAInrush(int number);
    void IrAEventoOnda(int index);
    // The items of the main window's event box on an event page: one per event of the page's
    // list, and the item of the event shown (-1 for none or a page without events).
    struct EventItems {
        int count = 0;
        int shown = -1;
    };
    EventItems EventItemsOf(int page) const;

    // The main window's cursors and max/min marks put into state `on` and applied to this
    // window's charts, even when the option already was in that state.
    void ConmutarCursores(bool on);
    void ConmutarMaxMin(bool on);

    // Activation by the MDI area.
    void VentanaActivada();
    // Shows or hides the window in its frame (its MDI child when it has one).
    void setShownInFrame(bool shown);
    // The host's pop-up menu of `page` on a right click over `widget`.
    void offerPagePopup(QWidget* widget, int page);

    int IndiceHoja() const;
    charts::GraficosPanel& panel(int index) { return Panels[index]; }
    const charts::GraficosPanel& panel(int index) const { return Panels[index]; }
    // The chart panel of a page that has one.
    charts::GraficosPanel& panelOf(int page) { return Panels[Pages[std::size_t(page)].panel]; }
    std::int32_t count(Counter c) const { return View.count(c); }
    // The record cache the chart builders read: the report's own while a report is built.
    CacheManager* CacheActiva() const { return UseReportCache ? ReportCache : Cache.get(); }
    QWidget* sheet(int page) const { return sheets_[page]; }
    // Where a page with a chart panel stacks its charts; null for other pages.
    ChartStack* chartStack(int page) const { return stacks_[page]; }
    LogWindowHost& host() const { return host_; }
    // The log's settings, exponents and chart flags as the spreadsheet reads them.
    sheet::SheetLog sheetLog() const;

    // The view this window owns. The names below are the window code's names for its members;
    // a new member of the view needs none.
    LogView& View = *view_;
    LogDocument& Document = View.Document;
    Configuration& Config = View.Config;
    qz::vector& Records = View.Records;
    ScreenList& Screens = View.Screens;

    std::unique_ptr<CacheManager> Cache;
    std::uint8_t ViewsReady = 0;
    std::map<sheet::FilterEntry, bool>& SpreadFilterMap = View.SpreadFilterMap;
    std::vector<EventoVelka*>& WaveEvents = View.WaveEvents;
    std::vector<PerfilRMS*>& Profiles = View.Profiles;
    std::uint8_t WaveEventsPresent = 0;
    std::uint8_t ZoomInAllowed = 0;
    std::uint8_t ZoomOutAllowed = 0;
    std::int32_t& ZoomFactor = View.ZoomFactor;
    std::uint8_t& Modified = View.Modified;
    QAction* WindowMenuItem = nullptr;
    double& RangeStart = View.RangeStart;
    double& RangeEnd = View.RangeEnd;
    double& WindowStart = View.WindowStart;
    double& WindowEnd = View.WindowEnd;
    std::int32_t& FirstEvent = View.FirstEvent;
    std::int32_t& LastEvent = View.LastEvent;
    std::int32_t& FirstTransient = View.FirstTransient;
    std::int32_t& CurrentTransient = View.CurrentTransient;
    std::int32_t& LastTransient = View.LastTransient;
    std::int32_t& CurrentScreen = View.CurrentScreen;
    std::int32_t& CurrentProfile = View.CurrentProfile;
    double& WindowLength = View.WindowLength;
    std::array<charts::GraficosPanel, PanelCount> Panels;
    RecordCountArray& RecordCounts = View.RecordCounts;
    std::uint8_t JustCreated = 0;
    // Per series page (SeriesPages order): Max, Avg, Min, Events shown.
    std::array<std::array<std::uint8_t, 4>, SeriesGroupCount> PageSeries {};
    std::uint8_t UseReportCache = 0;
    std::uint8_t& OldWzdFile = View.OldWzdFile;
    double& MeasurementStart = View.MeasurementStart;
    double ReportWindowStart = 0;
    double ReportWindowEnd = 0;
    CacheManager* ReportCache = nullptr;
    // Page switching, the shared controls of each page and the page redraw.
    std::unique_ptr<PageController> PageControl;

    PageTabWidget* HojaPestanyas = nullptr;
    QScrollBar* BarraDesplGrafico = nullptr;
    QScrollBar* ScrollBarPowerWave = nullptr;
    QLineEdit* EditClient = nullptr;
    QLineEdit* EditRecLoc = nullptr;
    QPlainTextEdit* MemoNotes = nullptr;
    QLabel* BitmapPantalla = nullptr;
    SummarySheet* Summary = nullptr;
    // Made by the Statistics page on its sheet.
    stats::StatsPage* Statistics = nullptr;
    // The forms of the pages that draw on their own chart.
    DipsSwellsSheet* DipsSwells = nullptr;
    platform::Chart* GrVRT = nullptr;
    sheet::SpreadsheetPage* Spreadsheet = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Lays a page's charts out again when its sheet or its option bar changes size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void buildSpreadsheet();
    void applySurvey(RecordSurvey&& survey);
    // Hands the statistics page its log and counts and builds its parameter list.
    void prepareStatistics(const QStringList& channelCaptions);
    void openFirstTimeWindow();
    void setTab(int page, bool visible);
    void ShowEventPage(int page);
    void connectTimeBar();
    void connectSummaryEdits();
    bool FormCloseQuery();
    void FormClose();

    void closeInFrame();

    LogWindowHost& host_;
    std::array<QWidget*, LogPage::Count> sheets_ {};
    std::array<ChartStack*, LogPage::Count> stacks_ {};
    bool busyCursor_ = false;
    bool preparing_ = true;
    bool closeWaiting_ = false;
    bool closeAgreed_ = false;
};

// Ordering of stored screens by time, for sorting Screens.
bool ScreenEarlier(const MapaDeBits* a, const MapaDeBits* b);
