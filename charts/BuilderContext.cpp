#include "charts/BuilderContext.h"

#include "logwindow/core/RecordSurvey.h"

namespace charts {

bool BuilderContext::holdsKind(std::uint8_t kind) const
{
    if (!recordCounts)
        return false;
    const KindCounters c = CountersOfKind(kind);
    for (int counter : { c.all, c.voltage, c.current })
        if (counter >= 0 && (*recordCounts)[std::size_t(counter)] > 0)
            return true;
    return false;
}
} // namespace charts
