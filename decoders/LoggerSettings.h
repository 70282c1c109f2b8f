#pragma once
// The 6280 logger's settings block: how the recording was made, what the log's configuration
// takes from it and the factors that turn the image's counts into units.
#include "decoders/LoggerImage.h"

#include <optional>
#include <string>

struct Configuration;

namespace decoders {

struct LoggerSettings {
    std::int16_t applicationMode = 0;
    std::int16_t wiring = 0; // 0 wye, 1 and 4 delta, 2 single phase, 3 split phase
    std::int16_t nominalVoltageCode = 0; // 35-49
    std::int16_t currentRangeCode = 0; // 50-52
    std::int16_t frequencyCode = 0; // '5' 50 Hz, '6' 60 Hz
    std::int16_t intervalCode = 0; // 100-111
    std::uint16_t customInterval = 0; // seconds, with interval code 111
    std::int16_t probeCode = 0; // 18, 19
    std::int16_t probeOption = 0;
    std::uint16_t probeSensitivity = 0; // hundredths, with probe code 19
    std::int16_t voltageRatioSwitch = 0; // 30: on
    std::uint16_t voltageRatio = 0;
    std::int16_t swellCode = 0; // 10-13
    std::int16_t dipCode = 0; // 14-17
    std::uint16_t swellThreshold = 0; // percent of nominal, with code 13
    std::uint16_t dipThreshold = 0; // percent of nominal, with code 17
    std::int16_t language = 0;
    float probeFullScale = 0; // amperes
    LoggerTime time;
    std::uint32_t currentRatio = 0;
    std::uint8_t currentRatioSwitch = 0;
    std::uint8_t phaseNaming = 0; // non-zero: US naming

    bool VoltageRatioOn() const { return voltageRatioSwitch == 30; }
    bool FiftyHertz() const { return frequencyCode == 53; }
};

// The instrument's own texts from its identification.
struct LoggerIdentity {
    std::string model;
    std::string serialNumber;
    std::string firmware;
};

LoggerSettings ReadLoggerSettings(logfile::BinaryCursor& cursor);

// Nominal volts for a wiring and nominal-voltage code; nothing outside the table.
std::optional<float> NominalVoltage(int wiring, int code);

// Configuration fields the settings block sets; codes outside their lists leave the field.
void ApplyLoggerSettings(
    const LoggerSettings& settings, const LoggerIdentity& identity, Configuration& config);

// The recording interval as a date-time span; nothing for an unknown interval code.
std::optional<double> LoggerInterval(const LoggerSettings& settings);

// Factors of one decoding, fixed from the settings block.
struct LoggerScales {
    double voltage = 0; // volts per count of trend, harmonics and power records
    double eventVoltage = 0; // volts per count of event-profile samples
    double current = 0; // amperes per count
    double power = 0; // watts, vars or volt-amperes per count
    double powerFactor = 0.001;
    double overRange = 0; // volts a profile sample at full scale stands for
};

// `nominal` stands in for a nominal-voltage code the table does not know.
LoggerScales MakeLoggerScales(const LoggerSettings& settings, float nominal);

} // namespace decoders
