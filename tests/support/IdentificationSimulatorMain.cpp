// Runs the identification simulator by itself, for trying the program by hand: prints the
// terminal to add as a fixed port and answers until stopped (Ctrl-C or end of input).
#include "IdentificationSimulator.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using Kind = test_support::IdentificationSimulator::Kind;
    const std::string kind = argc > 1 ? argv[1] : "logger";
    Kind chosen = Kind::Logger;
    if (kind == "recorder")
        chosen = Kind::Recorder;
    else if (kind == "clamp")
        chosen = Kind::ClampMeter;
    else if (kind == "busy")
        chosen = Kind::Busy;
    else if (kind == "stray")
        chosen = Kind::Stray;
    else if (kind == "silent")
        chosen = Kind::Silent;
    else if (kind == "oldlogger")
        chosen = Kind::Logger;
    test_support::IdentificationSimulator simulator(chosen);
    if (kind == "oldlogger")
        simulator.SetVersionReply("Drexo 6280, PQ logger, V01.09\r\n");
    std::cout << simulator.SlavePath() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) { }
    return 0;
}
