#pragma once
// An export sink that only counts the bytes, for the export benchmarks' throughput.
#include "export/core/ExportText.h"

#include <benchmark/benchmark.h>

namespace bench {

class CountingSink : public exportcore::ByteSink {
public:
    void write(const char* data, std::size_t n) override
    {
        benchmark::DoNotOptimize(data);
        bytes += n;
    }
    std::size_t bytes = 0;
};

} // namespace bench
