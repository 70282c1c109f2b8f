// Runs the identification simulator by itself, for trying the program by hand: prints the
// terminal to add as a fixed port and answers until its input ends. Each input line names
// the instrument to play from then on.
#include "IdentificationSimulator.h"

#include <iostream>
#include <string>

namespace {

using Simulator = test_support::IdentificationSimulator;

void Play(Simulator& simulator, const std::string& kind)
{
    using Kind = Simulator::Kind;
    simulator.SetVersionReply(kind == "oldlogger" ? "Drexo 6280, PQ logger, V01.09\r\n"
                                                  : "Drexo 6280, PQ logger, V01.10\r\n");
    simulator.SetKind(kind == "recorder" ? Kind::Recorder
            : kind == "clamp"            ? Kind::ClampMeter
            : kind == "busy"             ? Kind::Busy
            : kind == "stray"            ? Kind::Stray
            : kind == "silent"           ? Kind::Silent
                                         : Kind::Logger);
}

} // namespace

int main(int argc, char** argv)
{
    Simulator simulator;
    Play(simulator, argc > 1 ? argv[1] : "logger");
    std::cout << simulator.SlavePath() << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        Play(simulator, line);
    return 0;
}
