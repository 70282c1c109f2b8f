#pragma once
// The exportable parameters, their captions and which of them a log offers.
#include "model/ExportParams.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace exportcore {

using ParamSet = std::bitset<ParamCount>;

// The English caption of a box, which is also the text of its list item (UTF-8).
std::string_view ParamCaption(Param p);
// The name of the box, as the settings and tests call it.
std::string_view ParamName(Param p);

// What decides which parameters a log offers: record counts by kind tag, split into records
// with a voltage channel and records with a current channel, and the log's configuration.
struct LogOffers {
    std::array<std::int64_t, 256> count {};
    std::array<std::int64_t, 256> voltage {};
    std::array<std::int64_t, 256> current {};
    char instrument = '?';
    int powerMode = 1;
    int wiring = 0;
};

// The list items a log offers, in list order. With `waveformOnly` only the interharmonic
// items can be offered.
std::vector<Param> OfferedParameters(const LogOffers& log, bool waveformOnly);

// Parameters whose list item a recorder log remembers under its own settings group.
struct RecorderItem {
    Param param;
    const char* valueName;
};
extern const std::array<RecorderItem, 7> RecorderRememberedItems;

} // namespace exportcore
