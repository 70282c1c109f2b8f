// Runs the logger simulator by itself, for trying the program by hand: prints the terminal to
// add as a fixed port and answers until its input ends.
//   logger_simulator [records] [reply delay ms] [directory mode]
// The memory holds an hour-long kind of recording at 1 s: three phases near 230 V and 50 Hz,
// two saved screens and a thumbnail. A directory mode other than the settings' 0 (2, say)
// makes the logger whose directory and settings disagree: the download then sizes the records
// by the directory's mode. Each input line names a fault for the next record reply
// ("swapped", "silence", "busy" for the directory), or damages the memory: "badtime" stamps the
// second record and the second screen with month 13, "badcrc" makes every reply to the third
// record fail its check, "noscreen" leaves the first screen unanswered, "silentrun" leaves
// records 6-8 unanswered, "silentpair" records 6-7. "events" makes the memory a dip and a swell
// with their curve pieces, "nocurve" leaves the 21st of those unanswered.
#include "LoggerPieces.h"
#include "LoggerSimulator.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

loggertest::Bytes MakeImage(int records)
{
    loggertest::LoggerImageBuilder builder;
    for (int n = 0; n < records; ++n) {
        const int second = n % 60, minute = n / 60 % 60, hour = 10 + n / 3600;
        const double wave = std::sin(n / 40.0);
        builder.records.push_back(
            loggertest::ThreePhaseTrendRecord(loggertest::Time(9, 3, 4, hour, minute, second),
                static_cast<std::uint16_t>(17600 + 150 * wave),
                static_cast<std::uint16_t>(4998 + 3 * std::cos(n / 25.0))));
    }
    builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 5, 0)));
    builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 6, 0)));
    builder.thumbnails.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 5, 0)));
    return builder.Build();
}

// Month 13 in the time stamps of the second record and the second screen.
loggertest::Bytes WithImpossibleTimes(loggertest::Bytes image)
{
    const auto at = [&image](std::size_t field) { return loggertest::ImageField(image, field, 4); };
    const std::uint32_t recordBytes = decoders::LoggerRecordSize(0).value_or(0);
    if (at(loggertest::kRecordCount) > 1)
        image[at(loggertest::kRecordsOffset) + recordBytes + 2 + 1] = 13;
    if (loggertest::ImageField(image, loggertest::kScreenCount, 2) > 1)
        image[at(loggertest::kScreenOffset) + decoders::kLoggerScreenBytes + 36 + 1] = 13;
    return image;
}

// A dip from 12:00:00 to 12:00:02 and a swell from 12:00:03 to 12:00:05 on phase 1, with 40
// curve pieces around 230 V.
loggertest::Bytes EventImage()
{
    loggertest::LoggerImageBuilder builder;
    builder.settings.applicationMode = 3;
    const int transitions[][3] = { { 0, 0, 0 }, { 2, 3, 2 }, { 3, 1, 3 }, { 5, 3, 5 } };
    for (const auto& [second, transition, piece] : transitions)
        builder.records.push_back(
            loggertest::EventRecord(3, loggertest::Time(9, 3, 4, 12, 0, second), transition, 1,
                static_cast<std::uint32_t>(piece)));
    for (int n = 0; n < 40; ++n) {
        const auto dip = static_cast<std::uint16_t>(n >= 19 && n <= 22 ? 900 + 40 * n : 2000);
        builder.curvePieces.push_back(
            loggertest::CurvePiece(3, dip, static_cast<std::uint16_t>(dip + 200 + 10 * n)));
    }
    return builder.Build();
}

} // namespace

int main(int argc, char** argv)
{
    using Fault = loggertest::LoggerSimulator::Fault;
    const int records = argc > 1 ? std::atoi(argv[1]) : 600;
    loggertest::Bytes image = MakeImage(records);
    if (argc > 3)
        loggertest::Put16(
            image, loggertest::kDirectoryMode, static_cast<std::uint16_t>(std::atoi(argv[3])));
    loggertest::LoggerSimulator simulator(image);
    if (argc > 2)
        simulator.SetReplyDelayMs(std::atoi(argv[2]));
    std::cout << simulator.SlavePath() << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "busy")
            simulator.Inject("{100,dir,}", Fault::Busy);
        else if (line == "swapped")
            simulator.Inject("{102,rec,rec0}", Fault::SwappedCrc);
        else if (line == "silence")
            simulator.Inject("{102,rec,rec0}", Fault::Silence);
        else if (line == "badtime")
            simulator.SetImage(WithImpossibleTimes(image));
        else if (line == "events")
            simulator.SetImage(EventImage());
        else if (line == "badcrc")
            for (int n = 0; n < 5; ++n)
                simulator.Inject("{102,rec,rec2}", Fault::BadCrc);
        else if (line == "noscreen")
            for (int n = 0; n < 5; ++n)
                simulator.Inject("{102,rec,scr0}", Fault::Silence);
        else if (line == "silentrun" || line == "silentpair" || line == "nocurve") {
            std::vector<std::string> commands = line == "nocurve"
                ? std::vector<std::string> { "{102,rec,crv20}" }
                : std::vector<std::string> { "{102,rec,rec5}", "{102,rec,rec6}", "{102,rec,rec7}" };
            if (line == "silentpair")
                commands.pop_back();
            for (int n = 0; n < 5; ++n)
                for (const std::string& command : commands)
                    simulator.Inject(command, Fault::Silence);
        }
    }
    return 0;
}
