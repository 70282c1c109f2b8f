#pragma once
// Inside of the chart layer: the QCustomPlot objects behind each public class. Only the
// layer's .cpp files include this.
#include "platform/SystemRegionalFormats.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartLinePlottable.h"
#include "platform/chart/ChartMarkPlottable.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

#include <array>
#include <limits>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Numbers on charts carry the desktop's decimal separator, as every other text of the program.
inline FloatFormat chartValueFormat(std::string_view pattern)
{
    return FloatFormat(pattern, systemRegionalFormats().decimalSeparator);
}

// Labels in our patterns, at whole multiples of a step counted from an origin.
class ChartTicker : public QCPAxisTicker {
public:
    double step = 0.0;
    double origin = 0.0;
    bool dateTime = false;
    std::string dateTimePattern;
    // The desktop's date and time separators, as every other date text of the program.
    DateTimeTexts dateTimeTexts = systemRegionalFormats().dateTime;
    FloatFormat valueFormat = chartValueFormat("0.###");
    // Upper bound on the steps between labels along one axis, whatever step was asked for;
    // 0 leaves room for one label, -1 for none.
    int maxTicks = 40;

    // Labels at given positions only, in place of the stepped ones.
    std::vector<std::pair<double, QString>> texts;
    // Once laid out, the positions of those texts that keep apart at the axis length.
    std::optional<std::vector<double>> keptTexts;

    QString format(double value) const;
    // Keeps the texts in `range` that stay `gap` pixels apart from the last one kept over
    // `length` pixels (none for no length); true when that changed what is kept.
    bool keepTextsApart(const QCPRange& range, int length, bool horizontal,
        const QFontMetrics& metrics, int gap);

protected:
    double getTickStep(const QCPRange& range) override;
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    int getSubTickCount(double) override { return 0; }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return format(tick); }
};

struct ChartSeriesState {
    Chart* chart = nullptr;
    SeriesKind kind = SeriesKind::Line;
    ChartLinePlottable* line = nullptr;
    QCPCurve* curve = nullptr;
    // Points handed over as ascending columns take this in place of the curve.
    ChartMarkPlottable* marksPlot = nullptr;
    QCPBars* bars = nullptr;
    QCPItemRect* rect = nullptr;
    QString title;
    QColor color = Qt::red;
    bool active = true;
    bool inLegend = true;
    SeriesRole role;
    ChartAxisId vertical = ChartAxisId::Left;
    ChartAxisId horizontal = ChartAxisId::Bottom;
    int lineWidth = 1;
    StairStyle stairs = StairStyle::None;
    double lastStep = 0;
    double firstPointTime = std::numeric_limits<double>::quiet_NaN();
    PointerStyle pointer = PointerStyle::Rectangle;
    bool pointerVisible = false;
    int pointerSize = 4;
    int barWidthPercent = 70;
    Qt::BrushStyle brushStyle = Qt::SolidPattern;
    int transparency = 0;
    double rectCoords[4] = { 0, 0, 0, 0 };
    std::vector<QString> labels;
    // Extents of the numeric values, kept as points arrive.
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    // The same over finite values only, for automatic axes.
    double finiteMinX = std::numeric_limits<double>::infinity();
    double finiteMaxX = -std::numeric_limits<double>::infinity();
    double finiteMinY = std::numeric_limits<double>::infinity();
    double finiteMaxY = -std::numeric_limits<double>::infinity();
    bool marks = false;
    MarkStyle markStyle = MarkStyle::Value;
    QColor markBackground = Qt::white;
    int markFontSize = 7;
    int markArrowLength = 8;
    bool marksClipped = true;
    QColor markTextColor;
    bool markBold = false;
    bool markFramed = true;
    // The texts name their points (values, durations); else they are boxes of their own
    // (read-outs, flags) that keep off other boxes only.
    bool marksNamePoints = true;
    // The texts name bands through their points (durations): a box covers no other mark.
    bool marksNameBands = false;
    bool marksAlwaysShown = false;
    bool loneValue = true;
    std::vector<QCPItemTracer*> markAnchors;
    // Where the user dragged each mark, in pixels from its place above the point.
    std::vector<QPointF> markOffsets;
    std::vector<QCPItemText*> markTexts;
    // Each mark's text with all its lines, and its box in the last drawing (null when not
    // shown), in the plot's pixels.
    std::vector<QString> markFullTexts;
    std::vector<QRectF> markPlaces;

    QCPAbstractPlottable* plottable() const;
    // The X values when they are kept ascending (lines and column marks); empty otherwise.
    std::span<const double> sortedXs() const;
    // Points move from the curve to a mark plottable drawn from columns.
    void useMarkColumns();
    void extend(double x, double y);
    void resetExtents();
    // Extents of a line series from its columns' ends and its envelope.
    void takeLineExtents();
    void applyLook();
    void applyAxes();
    void dropMarks();
    // A value of stairs alone has no step to show it: its mark names it, marks on or off.
    bool showsLoneValue() const
    {
        return loneValue && line && stairs != StairStyle::None && line->count() == 1;
    }
    // The symbols drawn at the points in sight, into the chart's layout of this drawing.
    void addSymbols(MarkLayout& layout) const;
};

struct ChartAxisState {
    Chart* chart = nullptr;
    ChartAxisId id = ChartAxisId::Left;
    QCPAxis* axis = nullptr;
    QSharedPointer<ChartTicker> ticker;
    bool visible = true;
    bool automatic = true;
    bool labels = true;
    bool logarithmic = false;
    bool grid = true;
    QString labelWidthText;
    // The axis label shows it, cut with an ellipsis where the axis is shorter, keeping its part
    // `titleKept` to the last.
    QString title;
    QString titleKept;
    // Where the shown title stood in the last drawing.
    QRect titleBox;
    QString valuePattern = QStringLiteral("0.###");
    QString dateTimePattern;
};

struct ChartLegendState {
    Chart* chart = nullptr;
    QCPLegend* legend = nullptr;
    bool visible = false;
    bool symbols = true;
    bool scrollable = true;
    int width = 0;
    // First entry shown when not all fit the chart's height.
    int firstEntry = 0;
};

struct ChartCursorState {
    Chart* chart = nullptr;
    QCPItemLine* line = nullptr;
    QCPItemTracer* scope = nullptr;
    bool active = false;
    int follow = -1;
    int snapped = -1;
    double x = 0.0;
    bool hovered = false; // the mouse is over the chart
};

struct ChartState {
    Chart* self = nullptr;
    QCustomPlot* plot = nullptr;
    QCPLayoutGrid* body = nullptr;
    QCPLayoutGrid* legendColumn = nullptr;
    QCPTextElement* title = nullptr;
    QString titleText;
    QCPItemRect* frame = nullptr;
    std::vector<std::unique_ptr<ChartSeries>> series;
    std::unique_ptr<ChartAxis> axes[4];
    std::unique_ptr<ChartLegend> legend;
    std::unique_ptr<ChartCursor> cursor;
    bool replotPending = false;
    // Pixels the side titles keep off the top and bottom edges.
    int titleClearanceTop = 0;
    int titleClearanceBottom = 0;
    bool marksDraggable = false;
    // The symbols and text boxes of every mark in the drawing under way, or in the last one.
    MarkLayout markLayout;
    // The series of columns of marks in this drawing, whose labels are placed as one.
    std::vector<ChartMarkPlottable*> columnMarks;
    // The ranges each zoom replaced, by axis, the latest last.
    struct AxisRange {
        bool automatic = true;
        double lower = 0;
        double upper = 0;
    };
    std::vector<std::array<AxisRange, 4>> zoomHistory;
    struct MarkDrag {
        int series = -1;
        std::size_t point = 0;
        QPointF start;
        QPointF startOffset;
        bool moved = false;
    } drag;

    QCPAxis* qcpAxis(ChartAxisId id) const { return axes[static_cast<int>(id)]->d_->axis; }
    ChartAxisState& axisState(ChartAxisId id) const { return *axes[static_cast<int>(id)]->d_; }
    void scheduleReplot();
    // Everything that depends on the series: automatic ranges, marks, legend entries, layout.
    void prepareDraw(int height);
    // What a picture at another size than the screen's changes on the axes, to be put back.
    struct PictureFit {
        std::array<int, 4> decadeTicks {}; // 0: left as it was
        std::array<std::optional<QString>, 4> titles;
        QCPLayoutGrid* header = nullptr; // paper's row of titles above the plot
    };
    // For a picture of `size`: logarithmic axes label every decade while the labels keep
    // apart along the axis, else every second or more; axis titles fit as on the screen, or
    // on paper stand whole above the plot.
    PictureFit fitToPicture(const QSize& size);
    // Paper: the side titles that do not fit their axes whole move into a row above the plot.
    void fitTitlesOnPaper(const QSize& size, PictureFit& fit);
    // Whether the drawing under way is for paper, where the legend lists every entry.
    bool paper = false;
    // An axis title longer than its laid-out axis is cut with an ellipsis, on the screen and
    // in pictures alike; a title drawn past the chart's edge lost its end unmarked.
    void fitTitles();
    void restore(const PictureFit& fit);
    // Label thinning for the current axis lengths (`laidOut`: they are this drawing's); true
    // when it changed.
    bool syncThinning(bool laidOut);
    void afterLayout();
    bool automaticRange(ChartAxisId id, double& minimum, double& maximum) const;
    void syncBars();
    void syncLegend(int height = 0);
    void scrollLegend(QPointF pixel, int steps);
    void syncMarks();
    // Whether a max/min value of the lone point's own colour names that point by a word.
    bool loneValueWorded(const ChartSeries& lone) const;
    // Sides of their points the mark boxes stand on, from the laid-out pixels.
    void placeMarks();
    void placeMarkTexts(ChartSeriesState& series, LabelTie tie, const QRectF& room);
    // The place near its point for text i of `series`, added to the layout; none where every
    // such place is taken.
    std::optional<QRectF> nearMarkPlace(
        ChartSeriesState& series, std::size_t i, LabelTie tie, const QRectF& room);
    QRectF betweenSides(const QRectF& area, const QRectF& room) const;
    void setMarkPlace(ChartSeriesState& series, std::size_t i, const QRectF& box);
    void makeRoomForColumnValues(const QRectF& room);
    // Last, a dip's or swell's value that found no place is read in a max/min value's box
    // that names the same point with the same number.
    void letWordedValuesCarry();
    // Each max/min or lone value placed further from its point than a row takes a place nearer
    // that a neighbouring value held, where that one finds another as near its own point.
    void bringValuesNear(const QRectF& room);
    // The box `take` finds once a max/min or lone value held within `reach` of `at` (not text
    // `skip` of `skipping`) has left its place, where that value finds another near its own
    // point, no further off than `within` when given; none, and every value where it stood,
    // where no value does.
    std::optional<QRectF> takeNeighbourPlace(QPointF at, double reach, const QRectF& room,
        const std::function<std::optional<QRectF>()>& take, std::optional<double> within = {},
        const ChartSeriesState* skipping = nullptr, std::size_t skip = 0);
    // Where a box kept to the plot may stand when the plot holds it nowhere near its mark: the
    // plot widened over the chart's margins above and below it where no axis writes there.
    QRectF markRoom() const;
    void syncMargins();
    void syncCursor();
    void hoverCursor(bool over);
    void snapCursor(double pixelX);
    bool startMarkDrag(QPointF pixel);
    void moveMarkDrag(QPointF pixel);
};

QCPAxis::AxisType qcpAxisType(ChartAxisId id);

} // namespace platform
