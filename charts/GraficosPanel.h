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
    // Puts the visible charts on the clipboard as one picture (SVG and bitmap).
    void CopiarPortapapeles();
    // Repaints every created chart; runs a pending refresh of the active log once.
    void Repintar();

    // A value mark is being dragged (bound to every chart this panel creates).
    void MarcasDragging();
    void MarcasDragged();

    // The picture of the visible charts as CopiarPortapapeles composes it: as wide as the
    // last visible chart and as high as the stack.
    QSize pictureSize() const;
    void drawPicture(QPainter& painter);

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
    bool ArrastrandoMarcas;
};

// Shared by every panel of every log window: one rubber band and one flag at a time.
extern QPointer<platform::Chart> GraficoActual;
extern platform::ChartSeries* SerieBandera;
extern platform::ChartSeries* RectanguloZoom;
extern int IndiceSerieCursor;

// Position of `chart` among the panel's charts; -1 when the panel does not hold it.
int indexOfChart(const GraficosPanel& panel, const platform::Chart* chart);

} // namespace charts
