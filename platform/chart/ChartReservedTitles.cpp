/*
 * Tells value series from helper series by title alone, against one fixed set of names. The walk
 * over a chart uses the title test to collect the positions of its value series, so a helper stays
 * out only while its title is in the set.
 */
#include "platform/chart/ChartReservedTitles.h"

#include <QSet>

namespace platform {

// An empty title is reserved too, so a series nobody named is not taken for values.
bool isReservedSeriesTitle(const QString& title)
{
    // Exact and case-sensitive: "marca" is a value series.
    static const QSet<QString> reserved = { QString(), QStringLiteral("Marca"),
        QStringLiteral("Bandera"), QStringLiteral("Dip"), QStringLiteral("Swell"),
        QStringLiteral("Trans"), QStringLiteral("VRT_Cross"), QStringLiteral("VRT_DiagCross"),
        QStringLiteral("Interr"), QStringLiteral("NoMeas"), QStringLiteral("LabelDuracion"),
        QStringLiteral("Superior"), QStringLiteral("Inferior"), QStringLiteral("ignorar"),
        QStringLiteral("auxTimeEvol"), QStringLiteral("auxTimeEvolW"),
        QStringLiteral("auxPhaseAngle"), QStringLiteral("auxFase"), QStringLiteral("auxFaseW"),
        QStringLiteral("NoName") };
    return reserved.contains(title);
}

} // namespace platform

#include "platform/chart/Chart.h"

namespace platform {

std::vector<int> valueSeriesIndices(const Chart& chart)
{
    // Positions count all series, reserved ones included: titles "Marca", "L1", "Dip", "L2" give 1
    // and 3.
    std::vector<int> indices;
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (!isReservedSeriesTitle(chart.series(i).title()))
            indices.push_back(i);
    return indices;
}

} // namespace platform
