/*
 * Answers a chart builder's questions about formats, held kinds and colours, falling back to a
 * default where the caller supplied nothing.
 */
#include "charts/BuilderContext.h"

#include "logview/RecordSurvey.h"
#include "platform/core/RegionalFormats.h"

namespace charts {

const platform::RegionalFormats& BuilderContext::regional() const
{
    // Static, so the returned reference outlives the context.
    static const platform::RegionalFormats defaults;
    return formats ? *formats : defaults;
}

bool BuilderContext::holdsKind(std::uint8_t kind) const
{
    if (!recordCounts)
        return false;
    const KindCounters c = CountersOfKind(kind);
    // A negative counter is one the kind does not have; it must be skipped before it is used as an
    // index.
    for (int counter : { c.all, c.voltage, c.current })
        if (counter >= 0 && (*recordCounts)[std::size_t(counter)] > 0)
            return true;
    return false;
}

std::array<std::int32_t, 3> BuilderContext::colorTriple(int page, int firstSlot) const
{
    std::array<std::int32_t, 3> out {};
    for (int i = 0; i < 3; ++i) {
        const int slot = firstSlot + i;
        const prefs::ColorSlot& info = prefs::colorSlot(slot);
        // A slot of another page, or one beyond the colours supplied, takes its colour from the
        // table, which is black (0) when that is absent.
        const bool inPanel = info.page == page && info.panelEntry >= 0 &&
            std::size_t(info.panelEntry) < colors.size();
        out[std::size_t(i)] = inPanel ? colors[std::size_t(info.panelEntry)] : seriesColor(slot);
    }
    return out;
}

} // namespace charts
