// Runs the analyser simulator by itself, for trying the program by hand: prints the terminal to
// add as a fixed port and answers until its input ends. The analyser is on hold, ready to be
// read; an input line "run" takes it off hold ("hold" puts it back), "silent after events" makes
// it answer nothing once it has sent its event list, "die after events" ends the process
// there, as an analyser switched off or unplugged, and "spoil <block> <command>" makes that
// block of the command's reply keep failing its check (blocks of 512 bytes: "spoil 0 QW 0, 1"
// loses waveform channel 1, "spoil 80 QS 0" the trend records from about noon on).
//   analyser_simulator [trend|scope|transients] [delay ms]
// "trend" (the default): a day of one-minute records of three phase voltages near 230 V, their
// currents and the frequency, with dips, a swell and an interruption, and the screen on display.
// "scope": four waveform channels, three voltages and a current. "transients": a capture of
// channels 1 and 5 only (the second voltage and its current), with two dips and a swell. The
// delay comes before each block sent, to cut the line during a transfer.
#include "AnalyserContent.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <numbers>
#include <string>
#include <thread>

namespace {

using namespace q5x::test;

constexpr double kTwoPi = 2 * std::numbers::pi;

std::uint16_t Round(double v)
{
    return static_cast<std::uint16_t>(std::lround(v));
}

Bytes Trends()
{
    // Voltages, currents and the frequency in hundredths (the values are signed); the currents
    // are channels 4 to 6.
    const std::vector<TrendQuantity> quantities { { 1, 0, 0, 0.01f }, { 1, 0, 1, 0.01f },
        { 1, 0, 2, 0.01f }, { 6, 0, 4, 0.01f }, { 6, 0, 5, 0.01f }, { 6, 0, 6, 0.01f },
        { 4, 0, 0, 0.01f } };
    const auto values = [](std::uint32_t r, std::size_t q) {
        const double day = kTwoPi * r / 1440;
        double average = 0, spread = 0;
        if (q < 3) {
            average = 23000 + 300 * std::sin(day + q) - 40.0 * q;
            spread = 150;
        } else if (q < 6) {
            average = 1000 + 600 * std::sin(day - 1) + 50.0 * (q - 3);
            spread = 80;
        } else {
            average = 5000 + 2 * std::sin(r / 7.0);
            spread = 2;
        }
        // Minimum, maximum, average, flags.
        return std::array<std::uint16_t, 4> { Round(average - spread), Round(average + spread),
            Round(average), 0 };
    };
    return TrendData("20241203000000.000", 1440, 60000, quantities, values);
}

const char* kEvents = "20241202235959.000,20241204000000.000\r"
                      "20241203000005.000,L1,INTERRUPTION,00:00:03:000,0.4V\r"
                      "20241203061512.250,L2,DIP,00:00:00:180,181.3V\r"
                      "20241203093040.500,L1,DIP,00:00:01:500,196.8V\r"
                      "20241203140010.000,L3,SWELL,00:00:00:060,262.4V\r"
                      "20241203181500.000,B,DIP,00:00:00:400,172.0V\r";

const char* kTransientEvents = "20241203115900.000,20241203130000.000\r"
                               "20241203120000.020,L2,DIP,00:00:00:080,176.4V\r"
                               "20241203120000.150,L2,SWELL,00:00:00:040,259.8V\r"
                               "20241203120001.300,L2,DIP,00:00:00:500,198.2V\r";

// A dark screen with a sine trace, as the analyser would send its display.
Bytes Screen()
{
    std::array<std::uint8_t, 192> palette {};
    // Blue, green, red, as in a bitmap's colour table: dark blue, yellow, grey.
    const std::uint8_t colours[][3] { { 24, 0, 0 }, { 0, 220, 255 }, { 90, 90, 90 } };
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t k = 0; k < 3; ++k)
            palette[c * 3 + k] = colours[c][k];
    Bytes pixels(320 * 240, 0);
    for (int x = 0; x < 320; ++x) {
        pixels[120 * 320 + x] = 2;
        const int y = 120 - static_cast<int>(std::lround(90 * std::sin(kTwoPi * x / 160)));
        pixels[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)] = 1;
    }
    return ScreenStream(palette, pixels);
}

// One cycle and a half of a sine in signed samples of `gain`.
Bytes Waveform(float gain, double peak, double phase)
{
    Bytes record = WaveformRecord(gain, 0.0002f, "20241203120000.000", false, 0);
    constexpr std::size_t kSamples = 58;
    for (std::size_t v = 0; v < 300; ++v) {
        const auto sample = static_cast<std::int16_t>(
            std::lround(peak / gain * std::sin(kTwoPi * static_cast<double>(v) / 100 + phase)));
        record[kSamples + 2 * v] =
            static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8);
        record[kSamples + 2 * v + 1] = static_cast<std::uint8_t>(sample & 0xFF);
    }
    return record;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc > 1 ? argv[1] : "trend";
    const int delayMs = argc > 2 ? std::atoi(argv[2]) : 0;
    AnalyserSimulator simulator;
    constexpr int kHold = 0x100;
    simulator.SetStatus(kHold);
    if (kind == "scope") {
        simulator.SetMode("SCOPE");
        OfferWaveforms(simulator, "0124",
            { Waveform(0.5f, 325, 0), Waveform(0.5f, 325, -kTwoPi / 3),
                Waveform(0.5f, 325, kTwoPi / 3), Waveform(0.01f, 14, -0.5) },
            "");
    } else if (kind == "transients") {
        simulator.SetMode("TRANSIENTS");
        OfferWaveforms(simulator, "15",
            { Waveform(0.5f, 325, -kTwoPi / 3), Waveform(0.01f, 14, -kTwoPi / 3 - 0.5) },
            kTransientEvents);
    } else {
        OfferTrends(simulator, "WYE", Trends(), kEvents);
    }
    simulator.SetBlockDelayMs(delayMs);
    // The screen on display; no stored screens.
    OfferScreenList(simulator, {});
    OfferScreen(simulator, "", Screen());
    std::cout << simulator.SlavePath() << std::endl;
    std::thread dying;
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "run" || line == "hold")
            simulator.SetStatus(line == "hold" ? kHold : 0);
        if (line.starts_with("spoil ")) {
            const std::size_t space = line.find(' ', 6);
            // More bad blocks in a row than the library asks again for.
            if (space != std::string::npos)
                simulator.SetBlockFaults(std::strtoul(line.c_str() + 6, nullptr, 10),
                    std::vector<AnalyserSimulator::BlockFault>(
                        12, AnalyserSimulator::BlockFault::FlipByte),
                    line.substr(space + 1));
        }
        if (line == "silent after events" || line == "die after events")
            simulator.SilenceAfter("QE B");
        if (line == "die after events" && !dying.joinable()) {
            dying = std::thread([&simulator] {
                while (!simulator.SilentSince())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::_Exit(0);
            });
        }
    }
    // Told to die: the end of the input does not end it before its event list has gone out.
    if (dying.joinable())
        dying.join();
    return 0;
}
