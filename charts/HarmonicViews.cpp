#include "charts/HarmonicViews.h"

#include "model/Configuration.h"

namespace charts {

using namespace harmonic_views;

QString phaseAngleAxisTitle(
    const Configuration& config, const BuilderTexts& texts, int chart, bool power)
{
    const bool delta = NamesDeltaVoltages(config.Topol) && chart < 4;
    const QString group =
        power ? QString() : (chart < 4 ? QStringLiteral(" - V") : QStringLiteral(" - A"));
    return channelName(config, texts, chart, delta) + group + QStringLiteral(" (\u00BA)");
}

} // namespace charts
