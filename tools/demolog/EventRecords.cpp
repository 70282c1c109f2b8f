// Power-quality events: a dip in every depth and duration class, a swell in every class,
// interruptions, transients on voltage and current channels, two event profiles and rapid
// voltage changes of both classes over several days.
#include "tools/demolog/DemoLog.h"

#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/PerfilRMS.h"
#include "model/Transitorio.h"
#include "model/VRT.h"

#include <cmath>

namespace {

constexpr double kMs = 1.0 / 86'400'000.0; // days
constexpr double kHour = 1.0 / 24.0;
constexpr double kNominal = 230; // V
constexpr double kSampleScale = 45.254833; // stored units per volt or ampere

// One duration per class column of the dips grid, then of the swells grid (ms).
constexpr double kDipDurations[] = { 5, 100, 300, 800, 3000, 30000, 90000 };
constexpr double kDipDepths[] = { 85, 75, 55, 20 }; // % of nominal, rows 0-3
constexpr double kSwellDurations[] = { 5, 300, 3000, 30000, 90000 };
constexpr double kSwellHeights[] = { 125, 115 };
constexpr double kInterruptions[] = { 100, 2000, 1'200'000 };

void dipsAndSwells(demolog::DemoLog& log)
{
    double t = log.start + 0.3 * kHour;
    const double step = (log.days * 24 - 1) * kHour / 45;
    int n = 0;
    const auto event = [&](std::uint8_t tag, double percent, double ms) {
        auto& d = log.add<Dip>(tag, t += step);
        d.channel = std::uint8_t(n++ % 3);
        d.channelMask = std::uint8_t(1U << d.channel);
        d.duration = ms * kMs;
        d.extremeValue = float(kNominal * percent / 100);
    };
    for (double depth : kDipDepths)
        for (double ms : kDipDurations)
            event(Dip::KindTag, depth, ms);
    for (double height : kSwellHeights)
        for (double ms : kSwellDurations)
            event(Swell::KindTag, height, ms);
    for (double ms : kInterruptions) {
        auto& i = log.add<Interrupcion>(Interrupcion::KindTag, t += step);
        i.channelMask = 0x01;
        i.duration = ms * kMs;
    }
}

// Two cycles of 640 samples: sines, a spike on V1 and a current step after it.
void transient(demolog::DemoLog& log, double t, double spike)
{
    auto& r = log.add<Transitorio>(Transitorio::KindTag, t);
    r.channelMask = 0x77;
    for (int c : { 0, 1, 2, 4, 5, 6 }) {
        auto& samples = r.samples[std::size_t(c)];
        samples.resize(Transitorio::MaxSamples);
        const double phase = (c % 4) * 2 * M_PI / 3;
        for (std::uint32_t i = 0; i < Transitorio::MaxSamples; ++i) {
            const double angle = i * 2 * M_PI / 640 - phase;
            double value = c < 4 ? 325 * std::sin(angle) : 20 * std::sin(angle - 0.5);
            if (c == 0 && i >= 300 && i < 310)
                value += spike * (1 - (i - 300) / 10.0);
            if (c == 4 && i >= 300)
                value *= 1.8;
            samples[i] = float(value * kSampleScale);
        }
    }
}

// 300 steps of 10 ms with a dip from 0.5 s to 1.5 s on every channel.
void profile(demolog::DemoLog& log, double t, double depth)
{
    auto& p = log.add<PerfilRMS>(PerfilRMS::KindTag, t);
    p.profileMask = 0x77;
    p.sampleInterval = 10 * kMs;
    p.hasValues = p.hasAverages = p.hasMinima = 1;
    for (int c : { 0, 1, 2, 4, 5, 6 }) {
        const double base = c < 4 ? kNominal : 60 + 10 * c;
        for (int k = 0; k < 300; ++k) {
            const bool inDip = k >= 50 && k < 150;
            const double v = c < 4 ? (inDip ? base * depth : base) : (inDip ? base * 2.5 : base);
            p.maxima[std::size_t(c)].push_back(float(v * 1.01));
            p.averages[std::size_t(c)].push_back(float(v));
            p.minima[std::size_t(c)].push_back(float(v * 0.99));
        }
    }
}

// A change every few hours: values cycle through large, small and ignored ones.
void rapidChanges(demolog::DemoLog& log)
{
    constexpr float kValues[] = { 14, 8, 20, 7.5f, 5, 12, 9, 6.9f, 16 };
    int n = 0;
    for (double t = log.start + 1.5 * kHour; t < log.start + log.days - kHour;
         t += (3 + n % 4) * kHour) {
        auto& v = log.add<VRT>(VRT::KindTag, t);
        v.channel = std::uint8_t(n % 3);
        v.channelMask = std::uint8_t(1U << v.channel);
        v.value = kValues[std::size_t(n++) % std::size(kValues)];
    }
}

void fill(demolog::DemoLog& log)
{
    dipsAndSwells(log);
    transient(log, log.start + 5.25 * kHour + 125 * kMs, 600);
    transient(log, log.start + 30.5 * kHour + 480 * kMs, -450);
    profile(log, log.start + 7.1 * kHour, 0.6);
    profile(log, log.start + 40.2 * kHour + 340 * kMs, 0.3);
    rapidChanges(log);
}

const demolog::Registration events("events", &fill);

} // namespace
