// Runs the clamp simulator by itself, for trying the program by hand: prints the terminal to
// add as a fixed port and answers until its input ends. The instrument holds a voltage
// recording of 30 minutes in area 1 and one of 10 minutes in area 3 (both read back as the
// same records) and one saved screen.
#include "ClampSimulator.h"

#include <cmath>
#include <iostream>
#include <string>

namespace {

clamp::Image Recording()
{
    clamp::Image image;
    image.areaCounts[0] = 30;
    image.areaCounts[2] = 10;
    image.interval = 60;
    for (int n = 0; n < 30; ++n) {
        // Exponent 2: raw values in tenths of a volt and of a hertz.
        const int average = 2300 + static_cast<int>(std::lround(40 * std::sin(n / 4.0)));
        clamp::Entry record(clamp::kTrendEntry);
        record.time(6, 2024, 3, 4, 10, n, 0).u8(14, 2);
        record.triple(16, average - 25, average + 25, average).triple(22, 0, 2, 1);
        image.records.push_back(record.triple(64, 499, 501, 500));
    }
    image.screens.push_back(clamp::ScreenEntry(10, 0));
    return image;
}

} // namespace

int main()
{
    clamp::Simulator simulator(Recording());
    std::cout << simulator.SlavePath() << std::endl;
    for (std::string line; std::getline(std::cin, line);) { }
    return 0;
}
