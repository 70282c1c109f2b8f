/*
 * Builds the left-axis title of a phase-angle chart: channel name, then voltage or current suffix
 * (charts below 4, or the rest) unless for power, then the unit.
 */
#include "charts/HarmonicViews.h"

#include "model/Configuration.h"

namespace charts {

using namespace harmonic_views;

QString phaseAngleAxisTitle(
    const Configuration& config, const BuilderTexts& texts, int chart, bool power)
{
    const QString group =
        power ? QString() : (chart < 4 ? QStringLiteral(" - V") : QStringLiteral(" - A"));
    return channelName(
               texts, config, chart, power ? ChannelQuantity::Power : ChannelQuantity::Measured) +
        group + QStringLiteral(" (\u00BA)");
}

} // namespace charts
