#pragma once
// Small logs for the statistics tests: records of one kind with chosen values and times.
#include "model/KindFacts.h"
#include "model/Pst.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/VHarm.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace statstest {

// A Medida-layout record whose three sets hold `min`, `avg` and `max` at every present slot.
inline Base* medida(std::uint8_t kind, double time, std::uint8_t mask,
    std::initializer_list<float> min, std::initializer_list<float> avg,
    std::initializer_list<float> max)
{
    auto record = MakeRecord(kind);
    auto& m = static_cast<Medida&>(*record);
    m.time = time;
    m.channelMask = mask;
    m.sizeArrays(std::int32_t(max.size()));
    int i = 0;
    for (float v : min)
        m.minValues[std::size_t(i++)] = v;
    i = 0;
    for (float v : avg)
        m.avgValues[std::size_t(i++)] = v;
    i = 0;
    for (float v : max)
        m.maxValues[std::size_t(i++)] = v;
    return record.release();
}

// A voltage record (kind 0, channel L1 only) whose three series all hold v.
inline Base* voltage(double time, float v)
{
    return medida(RMSVoltPhN::KindTag, time, 0x01, { v }, { v }, { v });
}

inline void fill(qz::vector& list, std::initializer_list<float> values, double firstTime = 45000,
    double step = 1.0 / 1440)
{
    int i = 0;
    for (float v : values)
        list.Add(RecordPtr(voltage(firstTime + i++ * step, v)));
}

// ---- Channels with values of their own, for holding each phase to its own channel ----

// The channel a phase name stands for (L1N/AN 0 ... NG 3, or the total of a system quantity;
// L12/AB 0 ...; L1/A 4 ... N 7), blanks around it left out; -1 for no channel's name.
inline int channelOfName(std::string_view text)
{
    static const std::map<std::string, int, std::less<>> channels { { "L1N", 0 }, { "L2N", 1 },
        { "L3N", 2 }, { "LNG", 3 }, { "NG", 3 }, { "L12", 0 }, { "L23", 1 }, { "L31", 2 },
        { "AN", 0 }, { "BN", 1 }, { "CN", 2 }, { "AB", 0 }, { "BC", 1 }, { "CA", 2 },
        { "Total", 3 }, { "L1", 4 }, { "L2", 5 }, { "L3", 6 }, { "N", 7 }, { "A", 4 }, { "B", 5 },
        { "C", 6 } };
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string_view::npos)
        return -1;
    const auto found = channels.find(text.substr(first, last - first + 1));
    return found == channels.end() ? -1 : found->second;
}

inline float ownValue(int channel)
{
    return float(100 + 10 * channel);
}

// A record of `kind` at `time` holding ownValue(c) in every series and order of each of the
// eight channels c, where its layout keeps channel c; none for a layout without channels.
inline RecordPtr recordOfOwnValues(std::uint8_t kind, double time = 45000.5)
{
    RecordPtr record = MakeRecord(kind);
    record->time = time;
    record->channelMask = 0xFF;
    switch (LayoutFactsOf(kind).values) {
    case ValueAccess::BySlot: {
        auto& m = static_cast<Medida&>(*record);
        m.sizeArrays(8);
        for (int c = 0; c < 8; ++c)
            m.minValues[std::size_t(c)] = m.avgValues[std::size_t(c)] =
                m.maxValues[std::size_t(c)] = ownValue(c);
        return record;
    }
    case ValueAccess::OnePerSlot: {
        auto& p = static_cast<Pst&>(*record);
        p.values.resize(8);
        for (int c = 0; c < 8; ++c)
            p.values[std::size_t(c)] = ownValue(c);
        return record;
    }
    case ValueAccess::ByOrder: {
        auto& h = static_cast<VHarm&>(*record);
        // Block b holds channel b of a voltage kind, b + 4 of a current kind.
        const int first = FactsOf(kind).statsValue == StatsValue::CurrentHarmonic ? 4 : 0;
        for (int b = 0; b < 4; ++b) {
            h.orders[std::size_t(b)].resize(51);
            for (ArmMaxMedMin& order : h.orders[std::size_t(b)])
                order.minimum.magnitude = order.average.magnitude = order.maximum.magnitude =
                    ownValue(first + b);
        }
        return record;
    }
    default:
        return nullptr;
    }
}

} // namespace statstest
