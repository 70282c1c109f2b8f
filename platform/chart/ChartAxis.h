#pragma once
// One axis of a chart. Values on date-time axes are date-time values (days since
// 30 December 1899); increments on them are in days.
#include "platform/chart/ChartTypes.h"

#include <QRect>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Chart;
struct ChartAxisState;

class ChartAxis {
public:
    ~ChartAxis();
    ChartAxis(const ChartAxis&) = delete;
    ChartAxis& operator=(const ChartAxis&) = delete;

    ChartAxisId id() const;
    bool isVisible() const;
    void setVisible(bool visible);
    void setAxisLineVisible(bool visible);

    // An automatic axis spans the values of the active series on it.
    bool isAutomatic() const;
    void setAutomatic(bool automatic);
    double minimum() const;
    double maximum() const;
    // Switches automatic scaling off.
    void setMinMax(double minimum, double maximum);

    // Labels every `step` units counted from `origin`; 0 lets the axis choose. Too many
    // labels for the axis length are thinned to whole multiples of the step.
    void setIncrement(double step, double origin = 0.0);
    double increment() const;
    // "0.###"-style pattern for value labels.
    void setValueFormat(const QString& pattern);
    // A date-time pattern ("d/m hh:mm") makes the labels date-times; empty returns to values.
    void setDateTimeFormat(const QString& pattern);
    QString labelText(double value) const;
    // Labels only at these positions, with these texts (a spectrum's order names); an empty
    // list returns to stepped labels.
    void setTextLabels(std::vector<std::pair<double, QString>> labels);
    // Tick marks come and go with the labels.
    void setLabelsVisible(bool visible);
    bool labelsVisible() const;
    // Space kept for labels, as wide as this text, so stacked charts line up.
    void setLabelWidthText(const QString& sample);
    void setLabelFontSize(int points);
    QColor labelColor() const;
    void setLabelColor(const QColor& color);
    void setLogarithmic(bool logarithmic);

    QString title() const;
    // The title as the last layout shows it: cut with an ellipsis where the axis is shorter.
    QString shownTitle() const;
    // Where the shown title stands in the pixels of the chart's last drawing: along the axis as
    // far as its text reaches, across it the margin beside the plot that holds the title and
    // the axis' labels. Empty when the axis shows no title.
    QRect titleBox() const;
    void setTitle(const QString& title);
    // The same, where `kept`, a part of the title that tells it from its neighbours' (a
    // channel), is the last part an axis too short for the title gives up.
    void setTitle(const QString& title, const QString& kept);
    void setTitleFontSize(int points);
    void setGridVisible(bool visible);
    void setGridColor(const QColor& color);

    // Widget pixels to axis values and back (after the last layout).
    double valueAt(double pixel) const;
    double pixelOf(double value) const;

private:
    friend class Chart;
    friend struct ChartState;
    explicit ChartAxis(std::unique_ptr<ChartAxisState> state);
    std::unique_ptr<ChartAxisState> d_;
};

} // namespace platform
