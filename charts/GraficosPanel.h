#pragma once
// The stack of up to eight charts that shows one chart page of a log window, with the state
// the chart handlers, the vertical scaling and the scale dialog share. A plain class: the
// log window embeds sixteen by value.
#include "charts/PanelColors.h"
#include "charts/PanelPages.h"
#include "platform/chart/Chart.h"

#include <QPointer>
#include <QSize>

#include <cstdint>
#include <optional>
#include <utility>

class QPainter;
class QWidget;

namespace charts {

class GraficosPanel {
public:
    GraficosPanel();
    ~GraficosPanel();
    GraficosPanel(const GraficosPanel&) = delete;
    GraficosPanel& operator=(const GraficosPanel&) = delete;

    // Creates chart i on the page sheet `owner` with the program's chart look and fills the
    // panel's colours for that page. The caller has set Creado[i] and Visible[i].
    void CrearGrafico(int i, QWidget* owner);
    // Deletes chart i if it exists and clears its flags.
    void BorrarGrafico(int i);
    // Stacks the visible charts over a page of the given client size from y = top.
    void AjustarTamanyo(int width, int height, int top);
    // The page height, from y = 0, at which AjustarTamanyo leaves every visible chart room for
    // two value labels under its axis titles; 0 without a visible chart. A shorter page would
    // draw titles and values over each other.
    int legibleHeight(int top) const;
    // Puts the visible charts on the clipboard as one picture (SVG and bitmap).
    void CopiarPortapapeles();
    // Repaints every created chart; runs a pending refresh of the active log once.
    void Repintar();

    // A value mark is being dragged (bound to every chart this panel creates).
    void MarcasDragging();
    void MarcasDragged();

    // The chart's mouse and keys: rubber band, transient flag, cursor choice and steps.
    void GraficoMouseDown(platform::Chart& chart, Qt::MouseButton button, QPoint position);
    void GraficoMouseMove(platform::Chart& chart, Qt::MouseButtons buttons, QPoint position);
    void GraficoMouseUp(platform::Chart& chart, Qt::MouseButton button, QPoint position);
    void GraficoKeyDown(platform::Chart& chart, int key);
    // The arrow keys of the log window while the cursors are on, wherever its focus is: the
    // page's cursors step as from the chart the mouse last chose, else the first shown one.
    // Whether the key was taken.
    bool StepCursors(int key);
    void BanderaClick();
    // The cursor of `sender` snapped to x: every shown chart of the host's active page follows
    // and shows its read-out.
    void CursorSnapChange(const platform::Chart* sender, double x);
    // The chart showing a read-out with its cursor on, and the cursor's X: a redraw takes the
    // boxes off with the series, and a step of a capture page showed none until the next click.
    std::optional<std::pair<platform::Chart*, double>> ShownReadout() const;

    // The picture of the visible charts as CopiarPortapapeles composes it: as wide as the
    // last visible chart and as high as the stack.
    QSize pictureSize() const;
    void drawPicture(QPainter& painter);

    // The main window's answers; null leaves the panel without colours, pop-up menu,
    // refreshes or cursors. Set before the first chart is created.
    PanelHost* Host = nullptr;
    bool Visible[kChartsPerPanel];
    bool Creado[kChartsPerPanel];
    bool Redibujado;
    bool AplicarATodos;
    // Decimal exponent (0, 3, 6 ...) per quantity block and chart.
    std::int32_t Exponentes[11][kChartsPerPanel];
    bool ZoomActivo;
    bool ZoomArmado;
    std::int32_t SeriesAntesZoom;
    bool ManualIzquierda[kChartsPerPanel];
    bool ManualDerecha[kChartsPerPanel];
    // Left maximum [i], left minimum [8+i], right maximum [16+i], right minimum [24+i].
    double LimitesManuales[4 * kChartsPerPanel];
    // Null where no chart exists; a chart deleted with its page sheet reads as null too.
    QPointer<platform::Chart> Graficos[kChartsPerPanel];
    bool PrimerClick;
    bool RefrescoPendiente;
    std::int32_t Colores[kPanelColorCount];
    std::int32_t NumeroBandera;
    double TiempoBandera = 0; // the flagged transient's time
    bool ArrastrandoMarcas;
};

// The chart the mouse last pressed or moved over, and the series its cursor follows.
extern QPointer<platform::Chart> GraficoActual;
extern int IndiceSerieCursor;

// Title of the flag shown over a transient mark.
inline const QString kTitleBandera = QStringLiteral("Bandera");

// Position of `chart` among the panel's charts; -1 when the panel does not hold it.
int indexOfChart(const GraficosPanel& panel, const platform::Chart* chart);

} // namespace charts
