// Power every ten minutes with a daily swing: active power and power factor of the three
// phases and the total, their energy counters, the load unbalance powers and angles of the
// system, and its losses and costs in all four modes.
#include "tools/demolog/DemoLog.h"

#include "model/MedidaRecords.h"

#include <bit>
#include <cmath>

namespace {

constexpr double kStep = 10.0 / 1440.0; // days
constexpr double kHours = 10.0 / 60.0; // of one step
constexpr double kPrice = 0.15; // currency per kWh

// One record of `tag` holding the channels of `mask`, every channel `value` +- `spread`.
void add(demolog::DemoLog& log, std::uint8_t tag, double t, std::uint8_t mask, const double* values,
    double spread)
{
    auto& m = log.add<Medida>(tag, t);
    m.channelMask = mask;
    m.channelCount = std::popcount(mask);
    m.sizeArrays(m.channelCount);
    for (int s = 0; s < m.channelCount; ++s) {
        m.avgValues[std::size_t(s)] = float(values[s]);
        m.maxValues[std::size_t(s)] = float(values[s] + spread);
        m.minValues[std::size_t(s)] = float(values[s] - spread);
    }
}

void addSystem(demolog::DemoLog& log, std::uint8_t tag, double t, double value, double spread)
{
    add(log, tag, t, 0x08, &value, spread);
}

void fill(demolog::DemoLog& log)
{
    const int steps = int(log.days / kStep);
    double energy[4] = {}; // Wh
    double lossEnergy[6] = {}; // Wh
    double lossCost[6] = {};
    for (int i = 0; i <= steps; ++i) {
        const double t = log.start + i * kStep;
        const double swing = std::sin(i * kStep * 2 * M_PI);
        double watts[4];
        for (int c = 0; c < 3; ++c)
            watts[c] = 5200 + 1500 * swing + 150 * c;
        watts[3] = watts[0] + watts[1] + watts[2];
        add(log, PActiva::KindTag, t, 0x0F, watts, 200);
        const double pf[4] = { 0.92 + 0.03 * swing, 0.9 + 0.03 * swing, 0.91 + 0.02 * swing,
            0.91 + 0.03 * swing };
        add(log, FactorPotencia::KindTag, t, 0x0F, pf, 0.02);
        for (int c = 0; c < 4; ++c)
            energy[c] += watts[c] * kHours;
        add(log, EActiva::KindTag, t, 0x0F, energy, 0);

        // Load unbalance: each power before its angle, kinds 20-29.
        const double loads[5] = { 420, 310, 260, 90, 520 };
        for (int k = 0; k < 5; ++k) {
            addSystem(log, std::uint8_t(20 + 2 * k), t, loads[k] * (1 + 0.3 * swing), 25);
            addSystem(log, std::uint8_t(21 + 2 * k), t, 35 + 12 * k + 8 * swing, 3);
        }

        // Losses of the active, reactive, unbalance, harmonic, neutral and total kind.
        double lossWatts[6] = { 180, 95, 60, 45, 30, 0 };
        for (int k = 0; k < 5; ++k) {
            lossWatts[k] *= 1 + 0.4 * swing;
            lossWatts[5] += lossWatts[k];
        }
        constexpr std::uint8_t kPowerLoss[6] = { 32, 33, 34, 35, 36, 37 };
        constexpr std::uint8_t kActualCost[6] = { 38, 39, 40, 41, 42, 43 };
        constexpr std::uint8_t kEnergyLoss[6] = { 44, 45, 46, 47, 58, 59 };
        constexpr std::uint8_t kCurrencyCost[6] = { 60, 61, 62, 63, 64, 91 };
        for (int k = 0; k < 6; ++k) {
            lossEnergy[k] += lossWatts[k] * kHours;
            lossCost[k] += lossWatts[k] * kHours / 1000 * kPrice;
            addSystem(log, kPowerLoss[k], t, lossWatts[k], 8);
            addSystem(log, kActualCost[k], t, lossWatts[k] / 1000 * kPrice, 0.001);
            addSystem(log, kEnergyLoss[k], t, lossEnergy[k], 0);
            addSystem(log, kCurrencyCost[k], t, lossCost[k], 0);
        }
    }
}

const demolog::Registration power("power", &fill);

} // namespace
