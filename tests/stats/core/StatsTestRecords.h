#pragma once
// Small logs for the statistics tests: records of one kind with chosen values and times.
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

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

} // namespace statstest
