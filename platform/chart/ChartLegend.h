#pragma once
// The legend at the right of a chart: one entry per active series that shows in it.
#include <QColor>

#include <memory>

namespace platform {

struct ChartLegendState;

class ChartLegend {
public:
    ~ChartLegend();
    ChartLegend(const ChartLegend&) = delete;
    ChartLegend& operator=(const ChartLegend&) = delete;

    bool isVisible() const;
    void setVisible(bool visible);
    void setFontSize(int points);
    void setTextColor(const QColor& color);
    void setFrameColor(const QColor& color);
    void setSymbolsVisible(bool visible);
    bool symbolsVisible() const;
    // Fixed width in pixels, so stacked charts keep plot areas of one width; 0 fits the text.
    void setWidth(int pixels);
    // Entries that do not fit the chart's height scroll with the mouse wheel over the
    // legend, shown by a bar at its side; without it the first ones that fit are listed.
    void setScrollable(bool scrollable);
    // Entries listed at the last layout.
    int entryCount() const;

private:
    friend class Chart;
    friend struct ChartState;
    explicit ChartLegend(std::unique_ptr<ChartLegendState> state);
    std::unique_ptr<ChartLegendState> d_;
};

} // namespace platform
