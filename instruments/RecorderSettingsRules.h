#pragma once
// What the recorder settings dialog computes without its widgets: the transient code table,
// the recording-time estimate, the memory use and the checks of the wanted settings.
#include <cstdint>
#include <optional>
#include <string>

namespace instruments {

// 300 is the code of disabled transient recording.
inline constexpr int TransientsDisabledCode = 300;

// The recorder's code for a transient sensitivity of 2 to 20 volts.
std::optional<int> TransientCodeOfVolts(int volts);
std::optional<int> TransientVoltsOfCode(int code);

struct RecordingTime {
    std::int64_t days = 0, hours = 0, minutes = 0;
    bool operator==(const RecordingTime&) const = default;
};

// How long the memory lasts at a main interval of intervalSeconds with flicker and THD sets
// every flickerMinutes; nothing without a flicker interval.
std::optional<RecordingTime> EstimateRecordingTime(int intervalSeconds, int flickerMinutes);

// Memory used in percent of size, at most 100; an unknown size (0) counts as full.
double MemoryUsedPercent(std::int64_t used, std::int64_t size);

struct WantedSettings {
    bool intervalChosen = false;
    std::string dip, swell, transient; // as typed
    bool transientsDisabled = false;
    bool withTransients = true; // the recorder answered its identification
};

// The first check that fails, as the name of the label whose text explains it.
enum class SettingsProblem {
    None,
    NotEnoughParameters,
    DipThreshold,
    SwellThreshold,
    SwellNotAboveDip,
    TransientSensitivity,
};
SettingsProblem CheckWantedSettings(const WantedSettings& wanted);

// The integer a field holds, blanks around it allowed; none when it holds anything else
// ("abc", "2.5", "200V").
std::optional<int> TypedInteger(const std::string& text);

} // namespace instruments
