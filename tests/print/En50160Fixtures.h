/*
 * Builds record lists in memory with values a test knows in advance. Add creates a record, sets
 * its time and hands it to the list; the other helpers go through it and fill in the rest by the
 * returned reference. Times and durations are in days, so callers add multiples of the constants
 * to Start.
 */
#pragma once
// Generated logs for the EN50160 tests: records every 10 minutes from a fixed start.
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"

#include <array>
#include <memory>

namespace en50160test {

inline constexpr double Start = 46000.0; // a date-time in 2025
inline constexpr double TenMinutes = 10.0 / 1440.0;
inline constexpr double Second = 1.0 / 86400.0;

inline Configuration NominalConfig()
{
    Configuration config;
    config.VNom = 230;
    config.FNom = 50;
    config.location = "Umspannwerk Nord {A}";
    config.client = "Stadtwerke";
    config.model = "6280";
    config.serialNumber = "SN 4711";
    return config;
}

// The list receives the record with only its time set; the caller fills in the other fields
// afterwards.
template<class T> T& Add(qz::vector& list, double time)
{
    auto* record = new T;
    record->time = time;
    list.Add(RecordPtr(record));
    return *record;
}

// Mean voltages of phases 1 to 3.
inline void AddVoltages(qz::vector& list, double time, std::array<float, 3> volts)
{
    auto& r = Add<RMSVoltPhN>(list, time);
    r.channelMask = 0x07;
    r.channelCount = 3;
    // The arrays need their size before the loop writes to them by index.
    r.sizeArrays(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        r.avgValues[i] = r.maxValues[i] = r.minValues[i] = volts[i];
}

inline void AddThd(qz::vector& list, double time, float percent)
{
    auto& r = Add<THD>(list, time);
    r.channelMask = 0x07;
    r.channelCount = 3;
    r.sizeArrays(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        r.avgValues[i] = percent;
}

inline void AddPlt(qz::vector& list, double time, float plt)
{
    auto& r = Add<Plt>(list, time);
    r.channelMask = 0x07;
    r.values.resize(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        r.values[i] = plt;
}

// Every order of every phase at `rest` % except `order` at `percent`.
inline void AddHarmonics(qz::vector& list, double time, int order, float percent, float rest = 0.1f)
{
    auto& r = Add<VHarm>(list, time);
    for (auto& channel : r.orders) {
        channel.resize(VHarm::OrderCount);
        // The index is the harmonic order: order 1, the fundamental, is the 100 % the others
        // relate to.
        for (std::uint32_t n = 0; n < VHarm::OrderCount; ++n)
            channel[n].average.magnitude = n == 1 ? 100.0f : rest;
        // Written after the loop so that it replaces `rest`; `order` is unchecked and must be from
        // 0 to OrderCount - 1.
        channel[std::uint32_t(order)].average.magnitude = percent;
    }
}

template<class T> void AddSystemValue(qz::vector& list, double time, float value)
{
    Add<T>(list, time).avgValue = value;
}

template<class T>
void AddEvent(qz::vector& list, double time, int channel, double seconds, float volts)
{
    auto& r = Add<T>(list, time);
    r.channel = std::uint8_t(channel);
    // Seconds become days: 70 s is 70 / 86400, about 0.00081.
    r.duration = seconds * Second;
    // For a record type without an extremeValue, `volts` is ignored.
    if constexpr (requires { r.extremeValue; })
        r.extremeValue = volts;
}

} // namespace en50160test
