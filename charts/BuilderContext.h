#pragma once
// What a chart builder reads, gathered by its caller (the log window's page code, a report,
// a test): the log, the record cache of the window, the page's panel and choices, the main
// window's channel boxes, colours and texts. Builders never see the windows themselves.
#include "charts/BuilderTexts.h"
#include "charts/PanelPages.h"
#include "logview/RecordCounters.h"
#include "logview/RecordSurvey.h"
#include "prefs/core/ColorSlots.h"

#include <array>
#include <cstdint>
#include <span>

class CacheManager;
struct Configuration;
struct PerfilRMS;
namespace platform {
struct RegionalFormats;
}
namespace qz {
class vector;
}

namespace charts {

class ChannelExtracts;
class GraficosPanel;

// A page's choice of series.
struct SeriesFlags {
    bool max = true;
    bool avg = true;
    bool min = true;
    bool events = true;
};

// Positions of the main window's channel boxes in BuilderContext::channels.
enum ChannelBox : int {
    Canal1,
    Canal2,
    Canal3,
    Canal4,
    Canal5,
    Canal6,
    Canal7,
    Canal8,
    Canal12,
    Canal23,
    Canal31,
    ChannelBoxCount
};

struct BuilderContext {
    const Configuration* config = nullptr;
    const qz::vector* records = nullptr;
    CacheManager* cache = nullptr;
    // Shared by the charts of one page build, so the records are read once for all channels;
    // without it each chart cuts its own channel.
    ChannelExtracts* extracts = nullptr;
    GraficosPanel* panel = nullptr;
    // By page index (0-20); pages without a choice of their own are never read.
    std::array<SeriesFlags, kPageCount> pageSeries {};
    // The main window's Events box, which the transient marks follow on every page.
    bool eventsGraph = true;
    std::array<bool, ChannelBoxCount> channels {};
    // The page's colours, blue-green-red, in the order of its colour dialog (Max, Avg, Min of
    // each quantity).
    std::span<const std::int32_t> colors;
    // The main window's colour table, for series that have no entry in the page's panel
    // (transient channels 2-8, the harmonic pollution); empty: every such series is black.
    std::span<const std::uint32_t> colorTable;
    bool legendVisible = true;
    // The cursors are on: time views drawn anew show theirs.
    bool cursorsOn = false;
    const BuilderTexts* texts = &englishBuilderTexts();
    // The log window's record counters; none: every kind counts as absent.
    const RecordCountArray* recordCounts = nullptr;
    // The channels the records of each kind carry; none: every channel counts as present.
    const KindChannelArray* kindChannels = nullptr;
    // Exponent block 0 of the Voltage and Current page's panel, which scales dip and swell
    // marks on the other pages.
    const std::int32_t* voltageExponents = nullptr;

    // Whether the log holds records of `kind` (any of its counters is non-zero).
    bool holdsKind(std::uint8_t kind) const;
    // The Max, Avg and Min colours of the slots from `firstSlot` on: the page's panel entries
    // they feed, the colour table for slots no dialog of `page` sets.
    std::array<std::int32_t, 3> colorTriple(int page, int firstSlot) const;
    // The log's event profiles, in log order; a profile's number is its position here.
    std::span<PerfilRMS* const> profiles;
    // Per channel (0-3 voltages, 4-7 currents): events counted on the Dips and Swells page,
    // channels drawn on the Transients page.
    std::array<bool, 8> eventChannels { true, true, true, true, true, true, true, true };
    std::array<bool, 8> transientChannels { true, true, true, true, true, true, true, true };
    // Number and date texts of the desktop; the defaults without.
    const platform::RegionalFormats* formats = nullptr;
    const platform::RegionalFormats& regional() const;

    bool anyChannel(int first, int last) const
    {
        for (int i = first; i <= last; ++i)
            if (channels[std::size_t(i)])
                return true;
        return false;
    }
    QString text(std::string_view name) const { return texts->text(name); }
    // The colour of a table slot as a painter takes it: never the unset marker.
    std::int32_t seriesColor(int slot) const
    {
        if (colorTable.size() != std::size_t(prefs::kColorSlotCount))
            return 0;
        return std::int32_t(prefs::seriesColor(
            prefs::ConstColorTableSpan(colorTable.data(), prefs::kColorSlotCount), slot));
    }
    std::int32_t recordCount(int counter) const
    {
        return recordCounts && counter >= 0 && std::size_t(counter) < recordCounts->size()
            ? (*recordCounts)[std::size_t(counter)]
            : 0;
    }
};

} // namespace charts
