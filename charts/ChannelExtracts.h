#pragma once
// The channel extracts of one page build: the first chart that asks for a kind cuts every
// channel out of the cached records in one pass, and each chart then takes its own channel,
// instead of every chart reading all the records again.
#include "charts/MinAvgMax.h"
#include "model/CacheManager.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace charts {

class ChannelExtracts {
public:
    // The same columns as ExtraerCanal with these arguments. A channel taken before is cut
    // again, since its columns have moved to their chart.
    StairColumns take(const MedidaWindow& records, std::uint8_t tag, int channel,
        const std::int32_t* exponents, double start, double end);

    // Called now and then during a cut of every channel (ExtraerCanales).
    std::function<void()> pump;

private:
    struct Entry {
        MedidaWindow records;
        std::uint8_t tag;
        std::array<std::int32_t, 8> exponents;
        double start;
        double end;
        std::array<StairColumns, 8> channels;
        std::bitset<8> taken;
    };
    std::vector<Entry> entries_;
};

} // namespace charts
