#include "logview/ChannelCaptions.h"

#include "logview/PageTable.h"

namespace {

struct Names {
    std::array<std::string_view, 4> voltages;
    std::array<std::string_view, 3> phaseToPhase;
    std::array<std::string_view, 4> currents;
};

constexpr Names kEuropean { { "L1N", "L2N", "L3N", "LNG" }, { "L12", "L23", "L31" },
    { "L1", "L2", "L3", "N" } };
constexpr Names kAmerican { { "AN", "BN", "CN", "NG" }, { "AB", "BC", "CA" },
    { "A", "B", "C", "N" } };

} // namespace

ChannelCaptionArray ChannelBoxCaptions(char naming, int page, std::string_view total)
{
    const Names& names = naming == 'E' ? kEuropean : kAmerican;
    std::string_view voltUnit = "(V)";
    std::string_view ampUnit = "(A)";
    if (page == LogPage::Power || page == LogPage::Energy) {
        voltUnit = page == LogPage::Power ? "(W)" : "(Wh)";
        ampUnit = "";
    } else if (page == LogPage::Flicker) {
        voltUnit = ampUnit = "";
    }
    const bool totalChannel = page == LogPage::Power || page == LogPage::Energy;
    ChannelCaptionArray captions;
    for (std::size_t i = 0; i < 4; ++i)
        captions[i] =
            std::string(i == 3 && totalChannel ? total : names.voltages[i]) + std::string(voltUnit);
    for (std::size_t i = 0; i < 4; ++i)
        captions[4 + i] = std::string(names.currents[i]) + std::string(ampUnit);
    for (std::size_t i = 0; i < 3; ++i)
        captions[8 + i] = std::string(names.phaseToPhase[i]) + std::string(voltUnit);
    return captions;
}
