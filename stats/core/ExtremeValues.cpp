#include "stats/core/ExtremeValues.h"

#include "model/RecordList.h"

#include <functional>

namespace stats {

namespace {

// Places v above the first slot it ties or beats; the last slot drops out.
template<class Better> void rank(ExtremeTable& table, const TimedValue& v, Better better)
{
    for (std::size_t j = 0; j < table.size(); ++j) {
        if (!table[j] || !better(table[j]->value, v.value)) {
            for (std::size_t k = table.size() - 1; k > j; --k)
                table[k] = table[k - 1];
            table[j] = v;
            return;
        }
    }
}

} // namespace

void Extremes::add(double value, double time)
{
    rank(highest, { value, time }, std::greater<>());
    rank(lowest, { value, time }, std::less<>());
}

Extremes extremeValues(const qz::vector& records, const ValueQuery& query)
{
    Extremes e;
    forEachValue(
        records, query, 0, records.Count(), [&e](double v, double time) { e.add(v, time); });
    return e;
}

} // namespace stats
