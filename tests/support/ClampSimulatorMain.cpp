// Runs the clamp simulator by itself, for trying the program by hand: prints the terminal to
// add as a fixed port and answers until its input ends. The instrument holds a voltage
// recording of 30 minutes in area 1 and one of 10 minutes in area 3 (both read back as the
// same records) and one saved screen. An input line "silentpair" leaves records 7-8 unanswered.
//   clamp_simulator [reply delay ms]
#include "ClampSimulator.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

clamp::Image Recording()
{
    return clamp::VoltageRecording(
        30, 30, 10,
        [](int n) { return 2300 + static_cast<int>(std::lround(40 * std::sin(n / 4.0))); }, true);
}

} // namespace

int main(int argc, char** argv)
{
    clamp::Simulator simulator(Recording());
    if (argc > 1)
        simulator.SetReplyDelayMs(std::atoi(argv[1]));
    std::cout << simulator.SlavePath() << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        if (line == "silentpair")
            for (const int record : { 6, 7 })
                simulator.SpoilRecord(record, clamp::Simulator::Fault::Silence);
    return 0;
}
