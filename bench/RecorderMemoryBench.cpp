#include "decoders/RecorderMemoryDecoder.h"
#include "tests/instruments/RecorderRecordGenerator.h"

#include <benchmark/benchmark.h>

namespace {

using namespace recorder_image;

constexpr int RecordsPerMinute = 12;
constexpr int FullMemoryRecords = 360'360; // 2,162,160 bytes

// A full memory of one-minute intervals: stamps, half-cycle values, frequency, dV/V,
// flicker, a dip and a swell each minute, and a harmonic set every harmonicMinutes (the
// THD interval); the minutes without one carry frequency and dV/V twice more instead.
std::vector<std::uint8_t> FullMemory(int harmonicMinutes)
{
    Image image;
    for (int minute = 0; minute < FullMemoryRecords / RecordsPerMinute; ++minute) {
        const Stamp stamp { 12, 1, 1 + minute / 1440, minute / 60 % 24, minute % 60, 0 };
        image << TimeStamp(6, stamp) << HalfCycle(0, 1850, 1840, 1830)
              << ThreeFields(23, 0, 10, 0, 65526) << ThreeFields(2, 0, 30, 10, 4086)
              << TimeStamp(7, stamp) << Flicker(0, 0, 180);
        if (minute % harmonicMinutes == 0) {
            for (int code = 0; code < 4; ++code)
                image << Harmonics(0, code, { 20, 12, 8, 4 });
        } else {
            for (int twice = 0; twice < 2; ++twice)
                image << ThreeFields(23, 0, 10, 0, 65526) << ThreeFields(2, 0, 30, 10, 4086);
        }
        image << DipOrSwell(4, 0, minute % 60, 30, 1500, 40)
              << DipOrSwell(16, 0, minute % 60, 40, 2100, 20);
    }
    return image.bytes();
}

// Argument: the THD interval in minutes (1: a harmonic set every minute, the worst case).
void DecodeFullRecorderMemory(benchmark::State& state)
{
    const auto image = FullMemory(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Configuration configuration;
        configuration.instrumentType = Instrument::Recorder6250;
        configuration.firmware = "1.26";
        configuration.interval = 1.0 / 1440;
        qz::vector records;
        benchmark::DoNotOptimize(DecodeRecorderMemory(configuration, records, image, 0.0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(image.size() / 6));
}
BENCHMARK(DecodeFullRecorderMemory)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
