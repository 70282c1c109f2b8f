#pragma once
// Names the chart layer speaks: axes, series kinds and styles. Colours given as 32-bit
// values in blue-green-red order (the form the colour table and its stored settings use)
// become QColor through colorFromBgr.
#include <QColor>

#include <cstdint>

namespace platform {

enum class ChartAxisId { Left, Right, Top, Bottom };

enum class SeriesKind {
    Line, // a polyline, optionally as stairs; its X values kept in ascending order
    Points, // symbols at the points, in the order given
    Bars,
    Rectangle, // one box from (x0, y0) to (x1, y1)
};

enum class StairStyle {
    None,
    Stairs, // each value holds from the previous point until its own X
    InvertedStairs, // each value holds from its own X until the next point
};

enum class PointerStyle { Circle, Rectangle, Triangle, DownTriangle, Cross, DiagCross, Diamond };

// What a point's mark shows: its Y value with "0.###", or its label.
enum class MarkStyle { Value, Label };

// Which values of its quantity a series holds.
enum class SeriesValues : std::uint8_t {
    Other, // marks, bands, read-outs, helper lines
    Maximum,
    Average,
    Minimum,
    Samples, // one value per point: a capture's samples, a flicker severity
};

// What a series shows, as the code that builds it says: code that treats series by what they
// show reads this, never the title, which is in the user's language.
struct SeriesRole {
    SeriesValues values = SeriesValues::Other;
    int kind = -1; // kind tag of the records the values come from; -1 for none
};

QColor colorFromBgr(std::int32_t bgr);
std::int32_t bgrFromColor(const QColor& color);

} // namespace platform
