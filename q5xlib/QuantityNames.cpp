/*
 * Translates item ids and wiring codes into names. The quantity names are expanded once from a
 * compact segment table into a flat list, where a name's position is its id minus 266; wiring
 * names sit in a fixed array indexed by code.
 */
#include "q5xlib/QuantityNames.h"

#include "q5xlib/LogStoreItems.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace q5x {

namespace {

// The list runs in id order: single names, and series of 51 numbered names (harmonic
// groups 0 to 50) written as their prefix.
struct Segment {
    std::initializer_list<std::string_view> names;
    std::string_view series = {};
    // Ids without a name after the segment; they hold the places so that later names keep their
    // ids.
    int blanks = 0;
};

std::vector<std::string> BuildNames()
{
    // Order and lengths fix every id: 28 single names take 266 to 293, so V_HARMONIC_GROUP_0 is
    // 294 and V_HARMONIC_GROUP_5 is 299. The whole table yields 28 + 8 × 51 + 18 + 47 + 4 = 505
    // entries, and adding or dropping one shifts all that follow.
    const Segment segments[] {
        { { "V_RMS", "V_RMS_HALF", "V_PEAK", "V_FUND", "V_CREST_FACTOR", "V_PHI", "FREQUENCY",
            "A_RMS", "A_RMS_HALF", "A_PEAK", "A FUND", "A_CREST_FACTOR", "A_PHI", "UNBALANCE", "W",
            "VA", "VAR", "Wh", "VAh", "VARh", "PF", "DPF", "PST_1_MIN", "PST", "PLT", "DC", "DMAX",
            "TIME_D_LESS_X" } },
        { {}, "V_HARMONIC_GROUP_" },
        { {}, "V_INTERHARMONIC_GROUP_" },
        { {}, "A_HARMONIC_GROUP_" },
        { {}, "A_INTERHARMONIC_GROUP_" },
        { {}, "W_HARMONIC_GROUP_" },
        { {}, "V_HARMONIC_ANGLE_" },
        { {}, "A_HARMONIC_ANGLE_" },
        { {}, "W_HARMONIC_ANGLE_" },
        { { "V_THD", "A_THD", "W_THD", "K_FACTOR_A", "K_FACTOR_W", "MAINS_SIG_1", "MAINS_SIG_2",
              "MAINS_SIG_1_V", "MAINS_SIG_2_V", "PF5", "COSPHI" },
            {}, 7 },
        { { "V_ZERO", "V_POS", "V_NEG", "A_ZERO", "A_POS", "A_NEG", "Wh_NEW", "VAh_NEW",
              "VARh_NEW" },
            {}, 38 },
        { { "V Wave", "A Wave", "V wave", "A wave" } },
    };
    constexpr int kSeriesLength = 51;
    std::vector<std::string> names;
    names.reserve(kQuantityNameCount);
    for (const Segment& segment : segments) {
        for (std::string_view name : segment.names)
            names.emplace_back(name);
        if (!segment.series.empty()) {
            for (int n = 0; n < kSeriesLength; ++n)
                names.push_back(std::string(segment.series) + std::to_string(n));
        }
        names.resize(names.size() + static_cast<std::size_t>(segment.blanks));
    }
    return names;
}

constexpr std::array<std::string_view, kWiringCodeCount> kWiringNames { "NEUTRAL", "IT_NO_NEUTRAL",
    "SPLIT_PHASE", "IT", "WYE", "DELTA", "HIGH_LEG", "OPEN_LEG", "", "", "", "", "2 WATT",
    "2.5 WATT", "" };

} // namespace

std::string_view QuantityName(std::uint16_t id)
{
    // Built on the first call and not changed afterwards, so the returned views stay valid between
    // calls.
    static const std::vector<std::string> names = BuildNames();
    // The lower bound is tested first because the unsigned subtraction would wrap for smaller ids.
    if (id < item::kFirstQuantity || std::size_t { id } - item::kFirstQuantity >= names.size())
        return {};
    return names[id - item::kFirstQuantity];
}

std::string_view WiringName(unsigned code)
{
    return code < kWiringNames.size() ? kWiringNames[code] : std::string_view {};
}

} // namespace q5x
