#pragma once
// The vertical cursor of a chart. While active it follows the mouse and snaps to the points
// of one series; each change of the snapped point raises Chart::cursorSnapped. Setting its
// position from code raises nothing.
#include <memory>

namespace platform {

struct ChartCursorState;

class ChartCursor {
public:
    ~ChartCursor();
    ChartCursor(const ChartCursor&) = delete;
    ChartCursor& operator=(const ChartCursor&) = delete;

    bool isActive() const;
    void setActive(bool active);
    // Index of the series it snaps to; -1 none.
    int followedSeries() const;
    void setFollowedSeries(int index);
    double xValue() const;
    void setXValue(double x);
    void setPenWidth(int pixels);

private:
    friend class Chart;
    friend struct ChartState;
    explicit ChartCursor(std::unique_ptr<ChartCursorState> state);
    std::unique_ptr<ChartCursorState> d_;
};

} // namespace platform
