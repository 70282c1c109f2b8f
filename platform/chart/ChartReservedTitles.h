#pragma once
// Series with these titles are helpers (event marks, read-out box, rubber band, max/min
// marks), never values: walks over a chart's values skip them.
#include <QString>

#include <vector>

namespace platform {

bool isReservedSeriesTitle(const QString& title);

inline const QString kTitleMarca = QStringLiteral("Marca");
inline const QString kTitleSuperior = QStringLiteral("Superior");
inline const QString kTitleInferior = QStringLiteral("Inferior");

} // namespace platform

namespace platform {

class Chart;

// Positions of the series that hold values: reserved titles left out.
std::vector<int> valueSeriesIndices(const Chart& chart);

} // namespace platform
