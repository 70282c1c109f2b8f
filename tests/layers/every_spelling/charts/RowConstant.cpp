#include "charts/Kinds.h"
// A row of a table whose struct, in the same file, takes a kind first.
struct Series {
    std::uint8_t kind;
    ChartAxisId axis;
};
constexpr std::uint8_t kCosPhi = 51;
constexpr Series kSeries[] = { { kCosPhi, ChartAxisId::Right } };
