#pragma once
// Which number a record contributes to the statistics page for a chosen channel slot,
// series and harmonic order. One rule serves the summary, the histogram and the extreme
// tables, so they always agree.
#include "model/Instrument.h"
#include "model/KindColumns.h"
#include <cstdint>
#include <optional>

struct Base;

namespace stats {

// The column of the kind's row.
using ValueRule = ::StatsValue;

ValueRule valueRuleOf(std::uint8_t kind);

// Series: 0 minimum, 1 average, 2 maximum, -1 none chosen.
struct ValueQuery {
    std::uint8_t kind = 0;
    int slot = 0; // 0-3 voltage channels, 4-7 current channels
    int series = -1;
    int order = -1; // harmonic order 0-50, -1 none
    Instrument instrumentType = Instrument::Unknown;
    int appMode = 0;
    bool operator==(const ValueQuery&) const = default;
};

// No value when the record lacks the channel, the series or order has no meaning for the
// rule, the element lies outside the record, or the stored number is not finite.
std::optional<double> statisticValue(const Base& record, const ValueQuery& query);

// Calls f(value, record time) for each record of positions [first, stop) that has a value;
// records of other kinds are passed over by their index entry, without being fetched.
template<class List, class F>
void forEachValue(
    const List& records, const ValueQuery& query, std::uint32_t first, std::uint32_t stop, F&& f)
{
    for (std::uint32_t i = first; i < stop; ++i) {
        if (records.Item(i).kindTag != query.kind)
            continue;
        const auto& record = *records.Get(i);
        if (const std::optional<double> v = statisticValue(record, query))
            f(*v, record.time);
    }
}

} // namespace stats
