/*
 * Turns the logger's settings block into the log's configuration, the recording interval and the
 * factors from counts to units. ReadLoggerSettings must come first, since the others work from the
 * raw codes it stores without checking them. ApplyLoggerSettings and MakeLoggerScales both look
 * the nominal voltage up by code but not from the same rows: the first goes by wiring, the second
 * takes row 0 for its count factors and the wiring's row for the over-range voltage.
 */
#include "decoders/LoggerSettings.h"

#include "model/Configuration.h"
#include "model/DateTime.h"

#include <array>

namespace decoders {

namespace {

constexpr int kFirstVoltageCode = 35;
constexpr int kCodesPerWiring = 15;

// Rows by wiring (0-5), columns by nominal-voltage code from 35; wiring 5 has 13 columns.
constexpr std::array<std::int16_t, 88> kNominalVoltageTable { 57, 66, 110, 120, 127, 220, 230, 240,
    260, 277, 347, 380, 400, 417, 480, //
    100, 115, 190, 208, 220, 380, 400, 415, 450, 480, 600, 660, 690, 720, 830, //
    57, 66, 110, 120, 127, 220, 230, 240, 260, 277, 347, 380, 400, 417, 480, //
    57, 66, 110, 120, 127, 220, 230, 240, 260, 277, 347, 380, 400, 417, 480, //
    100, 115, 190, 208, 220, 380, 400, 415, 450, 480, 600, 660, 690, 720, 830, //
    110, 120, 127, 220, 230, 240, 260, 277, 347, 380, 400, 417, 480 };

constexpr double kSqrt3 = 1.732050808;
constexpr double kTrendCountsAtNominal = 17600;
constexpr double kProfileCountsAtNominal = 2200;
constexpr double kOverRangeFactor = 1.34;

bool DeltaWiring(int wiring)
{
    return wiring == 1 || wiring == 4;
}

// Whole volts: truncated toward zero.
std::int32_t Threshold(double volts)
{
    return static_cast<std::int32_t>(volts);
}

void SetVoltageThresholds(std::array<std::int32_t, 8>& thresholds, std::int32_t volts)
{
    // Entries 3 to 7 keep what the configuration held.
    for (int channel = 0; channel < 3; ++channel)
        thresholds[channel] = volts;
}

} // namespace

// Fields are taken purely by position, so each skip must keep its length: the probe's full scale
// starts 60 bytes in and the time stamp 80, and a changed read would shift everything after it.
LoggerSettings ReadLoggerSettings(logfile::BinaryCursor& c)
{
    LoggerSettings s;
    c.skip(2);
    s.applicationMode = c.i16();
    c.skip(2);
    s.wiring = c.i16();
    s.nominalVoltageCode = c.i16();
    s.currentRangeCode = c.i16();
    s.frequencyCode = c.i16();
    s.intervalCode = c.i16();
    c.skip(2);
    s.customInterval = c.read<std::uint16_t>();
    s.probeCode = c.i16();
    s.probeOption = c.i16();
    c.skip(2);
    s.probeSensitivity = c.read<std::uint16_t>();
    s.voltageRatioSwitch = c.i16();
    s.voltageRatio = c.read<std::uint16_t>();
    s.swellCode = c.i16();
    s.dipCode = c.i16();
    c.skip(4);
    s.swellThreshold = c.read<std::uint16_t>();
    s.dipThreshold = c.read<std::uint16_t>();
    c.skip(6);
    s.language = c.i16();
    c.skip(8); // probe block up to its full scale
    s.probeFullScale = c.f32();
    c.skip(16);
    s.time = ReadLoggerTime(c);
    s.currentRatio = c.u32();
    s.currentRatioSwitch = c.u8();
    c.skip(2);
    s.phaseNaming = c.u8();
    return s;
}

std::optional<float> NominalVoltage(int wiring, int code)
{
    const int column = code - kFirstVoltageCode;
    // Without the column bound a code of 50 would read on into the next wiring's row.
    if (wiring < 0 || column < 0 || column >= kCodesPerWiring)
        return std::nullopt;
    // Wiring 1 with code 37 gives 1 x 15 + 2 = 17, which holds 190 V. Wiring 5 with code 48 gives
    // 88, just past the short last row.
    const auto entry = static_cast<std::size_t>(wiring * kCodesPerWiring + column);
    if (entry >= kNominalVoltageTable.size())
        return std::nullopt;
    return static_cast<float>(kNominalVoltageTable[entry]);
}

void ApplyLoggerSettings(
    const LoggerSettings& s, const LoggerIdentity& identity, Configuration& config)
{
    config.PT = s.VoltageRatioOn() ? s.voltageRatio : 1;
    config.ST = 1000;
    config.PC = s.currentRatioSwitch != 0 ? static_cast<std::int32_t>(s.currentRatio) : 1;
    config.SC = 1000;
    if (const auto nominal = NominalVoltage(s.wiring, s.nominalVoltageCode))
        config.VNom = *nominal;

    // A full scale of exactly 3000 A halves the nominal current of each range code; with any other
    // value the larger figure applies.
    const bool fullScale3000 = s.probeFullScale == 3000.0f;
    switch (s.currentRangeCode) {
    case 50:
        config.CNom = fullScale3000 ? 15.0f : 30.0f;
        break;
    case 51:
        config.CNom = fullScale3000 ? 150.0f : 300.0f;
        break;
    case 52:
        config.CNom = fullScale3000 ? 3000.0f : 6000.0f;
        break;
    default:
        break;
    }
    config.FNom = s.FiftyHertz() ? 50.0f : 60.0f;
    config.Topol = s.wiring;
    config.Idiom = s.language;
    config.NomFa = s.phaseNaming != 0 ? 'U' : 'E';
    config.model = identity.model;
    config.serialNumber = identity.serialNumber;
    config.firmware = identity.firmware;

    // Taken after VNom is set, so an unknown voltage code bases the thresholds on the value the
    // configuration already had. At 230 V, swell code 10 gives 241.5, stored as 241.
    const double nominal = config.VNom;
    switch (s.swellCode) {
    case 10:
        SetVoltageThresholds(config.swellThreshold, Threshold(nominal * 1.05));
        break;
    case 11:
        SetVoltageThresholds(config.swellThreshold, Threshold(nominal * 1.1));
        break;
    case 12:
        SetVoltageThresholds(config.swellThreshold, Threshold(nominal * 1.15));
        break;
    case 13:
        SetVoltageThresholds(config.swellThreshold, Threshold(s.swellThreshold * 0.01 * nominal));
        break;
    default:
        break;
    }
    switch (s.dipCode) {
    case 14:
        SetVoltageThresholds(config.dipThreshold, Threshold(nominal * 0.95));
        break;
    case 15:
        SetVoltageThresholds(config.dipThreshold, Threshold(nominal * 0.90));
        break;
    case 16:
        SetVoltageThresholds(config.dipThreshold, Threshold(nominal * 0.85));
        break;
    case 17:
        SetVoltageThresholds(config.dipThreshold, Threshold(s.dipThreshold * 0.01 * nominal));
        break;
    default:
        break;
    }
}

std::optional<double> LoggerInterval(const LoggerSettings& s)
{
    // Seconds by interval code from 100.
    constexpr std::array<double, 11> kSeconds { 0.5, 1, 2, 5, 10, 30, 60, 300, 600, 900, 1200 };
    constexpr double kSecondsPerDay = 86400.0;
    // Code 111 lies one past the table, so it has to be caught before the index check.
    if (s.intervalCode == 111)
        return s.customInterval / kSecondsPerDay;
    const int index = s.intervalCode - 100;
    if (index < 0 || index >= static_cast<int>(kSeconds.size()))
        return std::nullopt;
    // Code 106 is index 6: 60 s / 86400, about 0.000694 of a day.
    return kSeconds[index] / kSecondsPerDay;
}

LoggerScales MakeLoggerScales(const LoggerSettings& s, float nominal)
{
    // The counts are phase-to-neutral whatever the wiring: row 0 of the table.
    const double phaseVolts = NominalVoltage(0, s.nominalVoltageCode).value_or(nominal);
    // Code 41 is 230 V in row 0; a delta wiring raises that to about 398.4 V, the phase-to-phase
    // level.
    double volts = phaseVolts * (s.VoltageRatioOn() ? s.voltageRatio : 1);
    if (DeltaWiring(s.wiring))
        volts *= kSqrt3;

    double range = 150;
    double sensitivity = 0.1;
    if (s.probeCode == 19) {
        range = 500;
        sensitivity = s.probeSensitivity * 0.01;
    }
    if (s.currentRangeCode == 50)
        range *= 0.01;
    else if (s.currentRangeCode == 51)
        range *= 0.1;
    // With the defaults a count is 150 / (11000 x 0.1), about 0.1364 A; range code 50 makes it a
    // hundredth of that.
    double current = range / (11000 * sensitivity);
    if (s.currentRatioSwitch != 0)
        current *= s.currentRatio;
    if (s.probeCode == 18 && s.probeFullScale == 6000.0f)
        current *= 2;

    LoggerScales scales;
    scales.voltage = volts / kTrendCountsAtNominal;
    scales.eventVoltage = volts / kProfileCountsAtNominal;
    scales.current = current;
    // The trend count cancels out, leaving volts x current: 230 V and 0.1364 A per count make
    // about 31.4 W per count.
    scales.power = scales.voltage * kTrendCountsAtNominal * current;
    // The wiring's own row applies here, not row 0 times the root of three: wiring 1 with code 41
    // gives 1.34 x 400 = 536 V.
    scales.overRange =
        kOverRangeFactor * NominalVoltage(s.wiring, s.nominalVoltageCode).value_or(nominal);
    return scales;
}

} // namespace decoders
