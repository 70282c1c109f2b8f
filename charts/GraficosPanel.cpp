/*
 * Creates, stacks, repaints and deletes the charts of one page and composes the visible ones into
 * a picture. A slot i runs through all the arrays: Graficos[i] is the widget, while Creado[i] and
 * Visible[i] decide whether it takes part. CrearGrafico wires the chart's signals to this panel's
 * handlers, so the panel has to outlive its charts. AjustarTamanyo gives the charts their places,
 * which pictureSize and drawPicture read back, so a picture needs a layout first.
 */
#include "charts/GraficosPanel.h"

#include "platform/chart/Chart.h"
#include "platform/chart/ChartPicture.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace charts {

// Shared by all panels, so a handler must allow for a chart of another panel here. The QPointer
// turns null when the chart is deleted.
QPointer<platform::Chart> GraficoActual;
int IndiceSerieCursor = 0;

namespace {

constexpr int kFontSize = 7;
// Room kept for vertical-axis labels, so the plot areas of a page line up.
const QString kLabelWidthSample = QStringLiteral("200,00");
// The legend has one width on every chart of a page for the same reason (pixels).
constexpr int kLegendWidth = 120;

// Layout constants in pixels: room under the stack, under the labels, for a bottom title.
constexpr int kPageBottomRoom = 10;
constexpr int kLabelRoom = 9;
constexpr int kBottomTitleRoom = 10;
// A chart's frame, title and margins around its plot, in lines of its type; its plot keeps two
// lines for value labels.
constexpr int kChartMarginLines = 3;
constexpr int kLegiblePlotLines = 2;
// Pixels between the side titles of neighbouring charts at least: more than a blank, so two
// titles read as two. Neighbours overlap by a row, which each keeps clear with its half.
constexpr int kTitleGap = 5;
// Rounds the half up: (5 + 1) / 2 = 3 pixels on each side, and 3 + 3 less the shared row leaves
// the gap of 5.
constexpr int kTitleClearance = (kTitleGap + 1) / 2;

} // namespace

GraficosPanel::GraficosPanel()
    : Visible {}, Creado {}, Redibujado(false), AplicarATodos(false), Exponentes {},
      ZoomActivo(false), ZoomArmado(false),
      SeriesAntesZoom(0), ManualIzquierda {}, ManualDerecha {}, LimitesManuales {},
      PrimerClick(false), RefrescoPendiente(false), Colores {}, NumeroBandera(0),
      ArrastrandoMarcas(false)
{
    // Maxima start at -1e100 and minima at +1e100, a range with its maximum below its minimum,
    // which real limits do not have. Chart 2 uses entries 2, 10, 18 and 26.
    const double big = std::pow(10.0, 100);
    for (int i = 0; i < kChartsPerPanel; ++i) {
        LimitesManuales[i] = -big;
        LimitesManuales[kChartsPerPanel + i] = big;
        LimitesManuales[2 * kChartsPerPanel + i] = -big;
        LimitesManuales[3 * kChartsPerPanel + i] = big;
    }
}

GraficosPanel::~GraficosPanel()
{
    for (int i = 0; i < kChartsPerPanel; ++i)
        if (Creado[i]) {
            // The flags go first, so that code reacting to the chart's destruction already finds
            // the slot unused.
            Visible[i] = false;
            Creado[i] = false;
            // Null when the page sheet has already deleted the chart, and deleting null does
            // nothing.
            delete Graficos[i].data();
        }
}

void GraficosPanel::CrearGrafico(int i, QWidget* owner)
{
    if (i < 0 || i >= kChartsPerPanel)
        return;
    // A slot holds one chart at most, so creating over an existing one replaces it, connections
    // included.
    delete Graficos[i].data();
    auto* chart = new platform::Chart(owner);
    Graficos[i] = chart;

    chart->legend().setVisible(false);
    chart->legend().setFontSize(kFontSize);
    chart->legend().setWidth(kLegendWidth);
    chart->setBackground(Qt::white);
    chart->setFrameVisible(true);
    chart->setTitleFontSize(kFontSize);
    chart->topAxis().setVisible(false);

    // Both side axes get the same look, but the right one starts hidden and without a grid.
    for (platform::ChartAxisId id : { platform::ChartAxisId::Left, platform::ChartAxisId::Right }) {
        platform::ChartAxis& axis = chart->axis(id);
        axis.setVisible(id == platform::ChartAxisId::Left);
        axis.setAxisLineVisible(true);
        axis.setLabelFontSize(kFontSize);
        axis.setLabelWidthText(kLabelWidthSample);
        axis.setValueFormat(QStringLiteral("0.###"));
        axis.setGridVisible(id == platform::ChartAxisId::Left);
        axis.setGridColor(Qt::gray);
        axis.setTitleFontSize(kFontSize);
        axis.setIncrement(0);
    }
    platform::ChartAxis& bottom = chart->bottomAxis();
    bottom.setLabelFontSize(kFontSize);
    bottom.setTitleFontSize(kFontSize);
    bottom.setGridVisible(true);
    bottom.setGridColor(Qt::gray);
    bottom.setAxisLineVisible(false);
    // AjustarTamanyo turns the time labels on for the last visible chart.
    bottom.setLabelsVisible(false);

    chart->cursor().setPenWidth(2);
    chart->cursor().setActive(false);
    chart->setMarksDraggable(true);
    // The chart is the context object of these connections, so they end with it. The lambdas
    // capture the panel itself and read Host when the signal fires, not when it is connected.
    QObject::connect(chart, &platform::Chart::marksDragging, chart, [this] { MarcasDragging(); });
    QObject::connect(chart, &platform::Chart::marksDragged, chart, [this] { MarcasDragged(); });
    QObject::connect(chart, &platform::Chart::mousePressed, chart,
        [this, chart](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            GraficoMouseDown(*chart, button, at);
        });
    QObject::connect(chart, &platform::Chart::mouseMoved, chart,
        [this, chart](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
            GraficoMouseMove(*chart, buttons, at);
        });
    QObject::connect(chart, &platform::Chart::mouseReleased, chart,
        [this, chart](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
            GraficoMouseUp(*chart, button, at);
        });
    QObject::connect(chart, &platform::Chart::keyPressed, chart,
        [this, chart](int key, Qt::KeyboardModifiers) { GraficoKeyDown(*chart, key); });
    QObject::connect(chart, &platform::Chart::doubleClicked, chart, [this] {
        if (Host)
            Host->toggleCursors();
    });
    QObject::connect(chart, &platform::Chart::axisClicked, chart,
        [this, chart](platform::ChartAxisId axis, Qt::MouseButton, QPoint) {
            if (Host)
                Host->openScaleDialog(*this, *chart, axis);
        });
    QObject::connect(chart, &platform::Chart::cursorSnapped, chart,
        [this, chart](double x, double, int, int) { CursorSnapChange(chart, x); });

    // The menu is the context object here, so the connection ends if the menu goes first. Without
    // a host or a menu the chart keeps its default context-menu policy.
    PanelHost* host = Host;
    if (QMenu* menu = host ? host->chartPopupMenu() : nullptr) {
        chart->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(chart, &QWidget::customContextMenuRequested, menu,
            [chart, menu](const QPoint& at) { menu->popup(chart->mapToGlobal(at)); });
    }
    // The colours belong to the page of `owner` and are filled again with each chart; without a
    // host they are all zero.
    if (host)
        fillPanelColors(host->pageOfSheet(owner), Colores, host->colorTable(),
            [host](int entry) { return host->defaultColor(entry); });
    else
        std::fill(std::begin(Colores), std::end(Colores), 0);
}

// GraficoMouseDown reads the flag to leave a press alone while a mark is being dragged and the
// max/min marks are on.
void GraficosPanel::MarcasDragging()
{
    ArrastrandoMarcas = true;
}
void GraficosPanel::MarcasDragged()
{
    ArrastrandoMarcas = false;
}

// Does not ask Creado, so a slot without a chart simply has its flags cleared.
void GraficosPanel::BorrarGrafico(int i)
{
    if (i < 0 || i >= kChartsPerPanel)
        return;
    delete Graficos[i].data();
    Graficos[i] = nullptr;
    Creado[i] = false;
    Visible[i] = false;
}

// Works in two passes: the first counts the visible charts and finds the room needed at the
// bottom, the second places them from the top down.
void GraficosPanel::AjustarTamanyo(int width, int height, int top)
{
    const int h = height - kPageBottomRoom;
    int n = 0;
    int extra = 0;
    for (int i = 0; i < kChartsPerPanel; ++i) {
        if (!Creado[i] || !Graficos[i])
            continue;
        Graficos[i]->setVisible(Visible[i]);
        if (Visible[i])
            ++n;
        // A title on any created chart, shown or hidden, reserves the room, and only once.
        if (!Graficos[i]->bottomAxis().title().isEmpty())
            extra = kBottomTitleRoom;
    }
    if (n == 0)
        return;
    // With height 600, top 0, two charts and no title, h is 590 and each is (590 - 9) / 2 = 290.
    // The second chart starts at 289 and is 301 high.
    const int each = (h - kLabelRoom - extra - top) / n;
    int j = 0;
    int y = top;
    platform::Chart* previous = nullptr;
    for (int i = 0; i < kChartsPerPanel; ++i) {
        platform::Chart* chart = Graficos[i];
        if (!Creado[i] || !Visible[i] || !chart)
            continue;
        // Neighbours overlap by one pixel so their frames make one line.
        if (previous)
            y = previous->y() + previous->height() - 1;
        // The last chart reaches down to h, so it takes the label and title room and whatever the
        // division left over.
        const bool last = j == n - 1;
        chart->setGeometry(0, y, width, last ? h - y : each);
        chart->setTitleClearance(previous ? kTitleClearance : 0, last ? 0 : kTitleClearance);
        // One time scale serves the whole stack. The charts above lose their bottom title, not
        // just its display, so one that becomes last later needs it set again.
        chart->bottomAxis().setLabelsVisible(last);
        if (!last)
            chart->bottomAxis().setTitle(QString());
        previous = chart;
        ++j;
    }
}

// Turns the sums of AjustarTamanyo round, so the two must change together. Three charts with
// 12-pixel lines, top 0 and no title need 3 * (3 + 2) * 12 + 9 + 10 = 199 pixels.
int GraficosPanel::legibleHeight(int top) const
{
    int n = 0;
    int extra = 0;
    int line = 0;
    for (int i = 0; i < kChartsPerPanel; ++i) {
        const platform::Chart* chart = Graficos[i];
        if (!Creado[i] || !chart)
            continue;
        if (!chart->axis(platform::ChartAxisId::Bottom).title().isEmpty())
            extra = kBottomTitleRoom;
        if (!Visible[i])
            continue;
        ++n;
        QFont type = chart->font();
        type.setPointSize(kFontSize);
        // The tallest line counts for all, since the charts share the height equally.
        line = std::max(line, QFontMetrics(type).height());
    }
    if (n == 0)
        return 0;
    const int each = (kChartMarginLines + kLegiblePlotLines) * line;
    return top + n * each + kLabelRoom + extra + kPageBottomRoom;
}

QSize GraficosPanel::pictureSize() const
{
    // As high as the stack stands on the page, so the last chart keeps its time labels.
    int width = 0;
    int top = 0;
    int bottom = 0;
    bool first = true;
    for (int i = 0; i < kChartsPerPanel; ++i)
        if (Visible[i] && Graficos[i]) {
            const QRect r = Graficos[i]->geometry();
            width = r.width();
            top = first ? r.top() : std::min(top, r.top());
            bottom = first ? r.bottom() : std::max(bottom, r.bottom());
            first = false;
        }
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a stack with rows 0 to
    // 589 is 590 high.
    return first ? QSize() : QSize(width, bottom - top + 1);
}

void GraficosPanel::drawPicture(QPainter& painter)
{
    int visible = 0;
    int y0 = 0;
    int lastVisible = -1;
    for (int i = 0; i < kChartsPerPanel; ++i)
        if (Visible[i] && Graficos[i]) {
            // The first visible chart's y becomes row 0 of the picture, whatever room the page
            // keeps above the stack.
            if (visible == 0)
                y0 = Graficos[i]->y();
            ++visible;
            lastVisible = i;
        }
    for (int i = 0; i < kChartsPerPanel; ++i) {
        platform::Chart* chart = Graficos[i];
        if (!Visible[i] || !chart)
            continue;
        // With seven or eight charts the last one sits two pixels higher, over its neighbour.
        const int lift = i == lastVisible && visible >= 7 ? 2 : 0;
        // A last chart at y 500, with y0 20 and seven charts shown, is drawn at 500 - 20 - 2 =
        // 478.
        chart->render(
            painter, QRect(chart->x(), chart->y() - y0 - lift, chart->width(), chart->height()));
    }
}

void GraficosPanel::CopiarPortapapeles()
{
    platform::copyPicture(pictureSize(), [this](QPainter& painter) { drawPicture(painter); });
}

void GraficosPanel::Repintar()
{
    for (int i = 0; i < kChartsPerPanel; ++i)
        if (Creado[i] && Graficos[i])
            Graficos[i]->replot();
    if (RefrescoPendiente) {
        // Cleared before the host is called, so a repaint caused by the refresh does not start
        // another. GraficoMouseMove sets it when it turns the cursors off for a band, which is why
        // they are switched on again here.
        RefrescoPendiente = false;
        if (Host) {
            Host->refreshActiveLog();
            Host->switchCursorsOn();
        }
    }
}

int indexOfChart(const GraficosPanel& panel, const platform::Chart* chart)
{
    // Empty slots hold null too, so a null chart would otherwise match the first of them.
    if (!chart)
        return -1;
    for (int i = 0; i < kChartsPerPanel; ++i)
        if (panel.Graficos[i] == chart)
            return i;
    return -1;
}

} // namespace charts
