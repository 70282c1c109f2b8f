/*
 * Converts and checks recorder settings in free functions that keep no state. Volts and codes
 * convert through one table, and typed texts pass through TypedInteger before CheckWantedSettings
 * tests their ranges. The conversions and the time estimate answer unusable input with an empty
 * optional.
 */
#include "instruments/RecorderSettingsRules.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace instruments {

namespace {

// Codes of 2 V, 3 V, ... 20 V.
constexpr std::array<int, 19> TransientCodes { 100, 111, 121, 132, 142, 153, 163, 174, 184, 195,
    206, 216, 227, 237, 248, 258, 269, 279, 290 };
constexpr int FirstTransientVolts = 2;
// The words of memory the estimate divides up.
constexpr double MemoryWords = 2097152;

bool Between(std::optional<int> value, int low, int high)
{
    // An empty optional counts as outside; both limits are allowed.
    return value && *value >= low && *value <= high;
}

} // namespace

std::optional<int> TransientCodeOfVolts(int volts)
{
    // 5 V gives index 3 and code 132; 1 V and 21 V give -1 and 19, both refused.
    const int index = volts - FirstTransientVolts;
    if (index < 0 || index >= static_cast<int>(TransientCodes.size()))
        return std::nullopt;
    return TransientCodes[static_cast<std::size_t>(index)];
}

std::optional<int> TransientVoltsOfCode(int code)
{
    const auto it = std::find(TransientCodes.begin(), TransientCodes.end(), code);
    if (it == TransientCodes.end())
        return std::nullopt;
    return static_cast<int>(it - TransientCodes.begin()) + FirstTransientVolts;
}

std::optional<RecordingTime> EstimateRecordingTime(int intervalSeconds, int flickerMinutes)
{
    if (flickerMinutes <= 0 || intervalSeconds <= 0)
        return std::nullopt;
    // Words per main record, with the flicker and THD sets spread over it and 30 % events.
    const double perRecord = (intervalSeconds / (flickerMinutes * 60.0)) * 24 + 18;
    // With 60 s and 10 min, perRecord is 0.1 * 24 + 18 = 20.4, with events 26.52, which gives
    // 79078 records or 4744680 s: 54 days, 21 hours, 58 minutes.
    const auto records = static_cast<std::int64_t>(MemoryWords / (perRecord + 0.3 * perRecord));
    const std::int64_t total = std::int64_t { intervalSeconds } * records;
    return RecordingTime { total / 86400, (total / 3600) % 24, (total / 60) % 60 };
}

double MemoryUsedPercent(std::int64_t used, std::int64_t size)
{
    if (size <= 0)
        return 100;
    return std::min(used * 100.0 / size, 100.0);
}

std::optional<int> TypedInteger(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    int value = 0;
    // from_chars takes no leading "+", and the rest test refuses "12 V" or "5.5"; an empty or
    // overflowing number fails too.
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

SettingsProblem CheckWantedSettings(const WantedSettings& wanted)
{
    const bool checkTransient = wanted.withTransients && !wanted.transientsDisabled;
    if (!wanted.intervalChosen || wanted.dip.empty() || wanted.swell.empty() ||
        (checkTransient && wanted.transient.empty()))
        return SettingsProblem::NotEnoughParameters;
    const std::optional<int> dip = TypedInteger(wanted.dip);
    const std::optional<int> swell = TypedInteger(wanted.swell);
    if (!Between(dip, 0, 300))
        return SettingsProblem::DipThreshold;
    if (!Between(swell, 0, 300))
        return SettingsProblem::SwellThreshold;
    // Both optionals hold values once the range tests pass. With a dip of 90, a swell of 94 is
    // refused and 95 accepted.
    if (*swell - *dip <= 4)
        return SettingsProblem::SwellNotAboveDip;
    // The limits match TransientCodes, so an accepted value has a code.
    if (checkTransient && !Between(TypedInteger(wanted.transient), 2, 20))
        return SettingsProblem::TransientSensitivity;
    return SettingsProblem::None;
}

} // namespace instruments
