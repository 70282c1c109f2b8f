/*
 * Cuts all eight channels on the first request for a window, kind, scale and time span, and moves
 * each channel's columns out to the chart that asks.
 */
#include "charts/ChannelExtracts.h"

#include "model/Medida.h"

#include <algorithm>

namespace charts {

StairColumns ChannelExtracts::take(const MedidaWindow& records, std::uint8_t tag, int channel,
    const std::int32_t* exponents, double start, double end)
{
    if (channel < 0 || channel > 7)
        return {};
    std::array<std::int32_t, 8> scale {};
    // Without exponents the scale stays zero, so such a request shares an entry with eight
    // explicit zeros.
    if (exponents)
        std::copy_n(exponents, scale.size(), scale.begin());
    const auto same = [&](const Entry& e) {
        return e.records == records && e.tag == tag && e.exponents == scale && e.start == start &&
            e.end == end;
    };
    auto found = std::find_if(entries_.begin(), entries_.end(), same);
    if (found == entries_.end()) {
        entries_.push_back({ records, tag, scale, start, end,
            ExtraerCanales(records, tag, scale.data(), start, end, pump), {} });
        found = std::prev(entries_.end());
    }
    const auto c = std::size_t(channel);
    if (found->taken[c])
        return ExtraerCanal(records, tag, channel, scale.data(), start, end);
    // The move below empties the stored columns; this mark sends a repeated request to a fresh
    // cut.
    found->taken[c] = true;
    return std::move(found->channels[c]);
}

} // namespace charts
