/*
 * Wires the menu items, their pop-up twins and the event buttons to handlers that act on whichever
 * log window is active at the click. A handler reads the check state the click has left, copies it
 * to the twin and then changes the charts. The twins listen to triggered, which setChecked does
 * not raise, so copying the state back cannot loop. Signals come from the log windows as well:
 * marks that are due, and page changes once a window has been activated.
 */
#include "app/ChartCommands.h"

#include "app/EventBoxCommands.h"
#include "app/LogOpeningMainWindow.h"
#include "app/TVP.h"
#include "charts/MaxMinMarks.h"
#include "charts/ReadoutBox.h"
#include "logwindow/MarksOff.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/chart/Chart.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// Dynamic property set on a log window whose page changes are already connected.
const char kWatched[] = "lumarixPagesWatched";

// Goes through every panel of the window, not only the active page's, and passes over charts that
// are hidden or null.
template<typename Visit> void forEachShownChart(TVen& window, Visit visit)
{
    for (charts::GraficosPanel& panel : window.Panels)
        for (int i = 0; i < charts::kChartsPerPanel; ++i)
            if (panel.Visible[i] && panel.Graficos[i])
                visit(*panel.Graficos[i]);
}

} // namespace

// With 5 items, next from 4 gives 5 and is clamped back to 4; previous from 0 gives -1 and becomes
// 0. With nothing selected (-1), previous and next both end on 0. An unknown step keeps the
// current index, clamped.
int EventNavigationIndex(int step, int current, int count)
{
    // Has to come before the clamp: with no items the upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (count <= 0)
        return -1;
    int index = current;
    switch (step) {
    case 0:
        index = 0;
        break;
    case 1:
        index = current - 1;
        break;
    case 2:
        index = current + 1;
        break;
    case 3:
        index = count - 1;
        break;
    default:
        break;
    }
    return std::clamp(index, 0, count - 1);
}

ChartCommands::ChartCommands(TVP& mainWindow, LogOpeningMainWindow& logs)
    : QObject(&mainWindow), vp_(mainWindow), logs_(logs)
{
    vp_.ViewMaxMinValues->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    vp_.ViewCursors->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    for (QAction* popup : { vp_.PopupMaxMin, vp_.PopupCursors })
        popup->setCheckable(true);
    connect(vp_.ViewMaxMinValues, &QAction::triggered, this, &ChartCommands::ViewMaxMinValuesClick);
    // The new state goes to the View item first, because the handler reads the option from that
    // item alone.
    connect(vp_.PopupMaxMin, &QAction::triggered, this, [this](bool on) {
        vp_.ViewMaxMinValues->setChecked(on);
        ViewMaxMinValuesClick();
    });
    connect(vp_.ViewCursors, &QAction::triggered, this, &ChartCommands::ViewCursorsClick);
    connect(vp_.PopupCursors, &QAction::triggered, this, [this](bool on) {
        vp_.ViewCursors->setChecked(on);
        ViewCursorsClick();
    });
    // The pop-up twins show the View item's state and, clicked, turn it (whose toggle redraws).
    connect(vp_.ViewLegend, &QAction::toggled, this, [this](bool on) {
        vp_.PopupLegend->setChecked(on);
        vp_.TransientsLegend->setChecked(on);
    });
    for (QAction* popup : { vp_.PopupLegend, vp_.TransientsLegend }) {
        // Copied once by hand, since the toggled connection reports only later changes.
        popup->setChecked(vp_.ViewLegend->isChecked());
        connect(popup, &QAction::triggered, this, [this](bool on) {
            vp_.ViewLegend->setChecked(on);
            ArmPanelClick();
        });
    }
    const std::pair<QAction*, int> steps[] = { { vp_.BotonPrimerEvento, 0 },
        { vp_.ToolsFirstEvent, 0 }, { vp_.BotonEventoAnterior, 1 }, { vp_.ToolsPreviousEvent, 1 },
        { vp_.BotonEventoSiguiente, 2 }, { vp_.ToolsNextEvent, 2 }, { vp_.BotonUltimoEvento, 3 },
        { vp_.ToolsLastEvent, 3 } };
    for (const auto& [item, step] : steps)
        connect(item, &QAction::triggered, this, [this, step = step] { BotonEventoClick(step); });
    const QAction* series[] = { vp_.SeriesMax, vp_.SeriesAvg, vp_.SeriesMin, vp_.SeriesEvents };
    for (int which = 0; which < 4; ++which)
        connect(series[which], &QAction::triggered, this, [this, which] { SeriesClick(which); });
    // Marks belong to the active log window only; another window's redraw leaves them.
    connect(&logs_, &LogOpeningMainWindow::MaxMinMarksDue, this, [this](TVen& window) {
        if (&window == logs_.ActiveLog())
            ShowMaxMinMarks(window);
    });
    connect(vp_.MdiArea, &QMdiArea::subWindowActivated, this, [this] {
        if (TVen* window = logs_.ActiveLog())
            watchPages(*window);
    });
}

void ChartCommands::watchPages(TVen& window)
{
    // The same window is activated many times; without the property each activation would add a
    // connection, and one page change would apply the cursors several times.
    if (!window.HojaPestanyas || window.property(kWatched).toBool())
        return;
    window.setProperty(kWatched, true);
    // A page change takes the read-out boxes off and shows the cursors on the new page.
    connect(window.HojaPestanyas, &PageTabWidget::currentChanged, this, [this, &window] {
        if (vp_.ViewCursors->isChecked() || vp_.PopupCursors->isChecked())
            ApplyCursors(window, true);
    });
}

void ChartCommands::ViewMaxMinValuesClick()
{
    const bool on = vp_.ViewMaxMinValues->isChecked();
    vp_.PopupMaxMin->setChecked(on);
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    if (on)
        ShowMaxMinMarks(*window);
    else
        RemoveMaxMinMarks(*window);
}

void ChartCommands::ShowMaxMinMarks(TVen& window)
{
    charts::MarkTexts texts;
    texts.max = vp_.Text("CadenaMax");
    texts.min = vp_.Text("CadenaMin");
    const char separator = platform::systemRegionalFormats().decimalSeparator;
    for (int i = 0; i < charts::kChartsPerPanel; ++i)
        for (int page : charts::markedPages()) {
            // A negative panel number means the page has no chart panel, so panelOf must not be
            // asked for it.
            if (Pages[std::size_t(page)].panel < 0)
                continue;
            charts::GraficosPanel& panel = window.panelOf(page);
            if (panel.Visible[i] && panel.Graficos[i])
                charts::markChart(*panel.Graficos[i], *charts::markRuleOfPage(page), texts,
                    page == LogPage::NuevosArmonicos, separator);
        }
}

void ChartCommands::RemoveMaxMinMarks(TVen& window)
{
    forEachShownChart(window, [](platform::Chart& chart) {
        charts::removeMaxMinMarks(chart);
        chart.replot();
    });
}

void ChartCommands::ViewCursorsClick()
{
    TVen* window = logs_.ActiveLog();
    if (!window) {
        // Without a log window the option does not change.
        vp_.ViewCursors->setChecked(false);
        vp_.PopupCursors->setChecked(false);
        return;
    }
    const bool on = vp_.ViewCursors->isChecked();
    vp_.PopupCursors->setChecked(on);
    ApplyCursors(*window, on);
    ArmPanelClick();
}

// The read-out boxes go in both cases, so switching the cursors on also clears old boxes; the page
// change relies on this when it passes true.
void ChartCommands::ApplyCursors(TVen& window, bool on)
{
    forEachShownChart(window, [on](platform::Chart& chart) {
        chart.cursor().setActive(on);
        charts::removeReadoutBoxes(chart);
        chart.replot();
    });
}

void ChartCommands::ArmPanelClick()
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    const int page = window->IndiceHoja();
    // The page index is checked at both ends before it is used on Pages, as a window may have no
    // valid page in front.
    if (page >= 0 && page < LogPage::Count && Pages[std::size_t(page)].panel >= 0)
        window->panelOf(page).PrimerClick = true;
}

void ChartCommands::SeriesClick(int which)
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return;
    // Lives until the handler returns, so the redraw at the end still happens within its scope.
    const MarksOff marks(logs_, MarksOff::MaxMinOnly);
    QAction* items[] = { vp_.SeriesMax, vp_.SeriesAvg, vp_.SeriesMin, vp_.SeriesEvents };
    const int page = window->IndiceHoja();
    int keep = -1;
    // Clearing the last of maximum, average and minimum switches one on again. As a rule that is
    // average, so clearing average itself has no lasting effect. On the EventProf page of a
    // Logger6280, clearing maximum brings up minimum and clearing minimum brings up maximum.
    if (which != 3 && !items[0]->isChecked() && !items[1]->isChecked() && !items[2]->isChecked()) {
        keep = 1;
        if (window->Config.instrumentType == Instrument::Logger6280 && page == LogPage::EventProf)
            keep = which == 0 ? 2 : which == 2 ? 0 : 1;
        items[keep]->setChecked(true);
    }
    // Energy Losses, Flicker and Harmonics keep their choice in the tool bar's boxes only.
    const bool stores = page != LogPage::EnergyLosses && page != LogPage::Flicker &&
        page != LogPage::NuevosArmonicos;
    const int group =
        page >= 0 && page < LogPage::Count ? Pages[std::size_t(page)].seriesGroup : -1;
    // Both the clicked item and the one switched on in its place are stored. If maximum was the
    // last one checked and average replaces it, slot 1 gets 1 and slot 0 gets 0; keep stays -1,
    // and is skipped, when nothing was replaced.
    if (stores && group >= 0)
        for (int k : { keep, which })
            if (k >= 0)
                window->PageSeries[std::size_t(group)][std::size_t(k)] =
                    items[k]->isChecked() ? 1 : 0;
    // The events item redraws at once whatever RedrawOnCheck says; that option governs only the
    // other three.
    if (vp_.RedrawOnCheck || which == 3)
        window->PageControl->RedibujarPagina();
}

void ChartCommands::BotonEventoClick(int step)
{
    QComboBox* selector = vp_.CBNumGrafica;
    const int index = EventNavigationIndex(step, selector->currentIndex(), selector->count());
    if (index < 0)
        return;
    selector->setCurrentIndex(index);
    // Called directly, so the handler runs even when the index did not move, as for next on the
    // last item.
    logs_.eventBox().CBNumGraficaChange();
}
