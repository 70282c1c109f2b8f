/*
 * Keeps a gain and offset per item id and index in one flat table, which Set fills and Get reads.
 * Reset has to run before a header's Set calls, because Held tells a supplied RMS scale from an
 * absent one by the marker Reset leaves. Outside the table, Set drops the scale and Get returns
 * zero gain and offset.
 */
#include "decoders/LogStoreScales.h"

namespace decoders {

namespace {

constexpr Scale kMarker { -123.4f, -432.1f };
constexpr std::uint16_t kRmsFamilies[] { 266, 267, 268, 269, 270, 273, 274, 275, 276, 277 };

} // namespace

LogStoreScales::LogStoreScales() : scales_(std::size_t { kLastId - kFirstId + 1 } * kIndexes) { }

bool LogStoreScales::InTable(std::uint16_t id, unsigned index)
{
    return id >= kFirstId && id <= kLastId && (OnePerId(id) || index < kIndexes);
}

bool LogStoreScales::OnePerId(std::uint16_t id)
{
    return id == 272 || (id >= 720 && id <= 725);
}

// Callers check InTable first. Id 280 with index 2 lands at 14 * 8 + 2 = 114; id 272 lands at 48
// whatever its index.
std::size_t LogStoreScales::Slot(std::uint16_t id, unsigned index) const
{
    return std::size_t { static_cast<std::uint16_t>(id - kFirstId) } * kIndexes +
        (OnePerId(id) ? 0 : index);
}

void LogStoreScales::Reset()
{
    for (std::uint16_t id : kRmsFamilies) {
        for (unsigned index = 0; index < kIndexes; ++index)
            scales_[Slot(id, index)] = kMarker;
    }
}

void LogStoreScales::Set(std::uint16_t id, unsigned index, Scale scale)
{
    if (InTable(id, index))
        scales_[Slot(id, index)] = scale;
}

Scale LogStoreScales::Get(std::uint16_t id, unsigned index) const
{
    return InTable(id, index) ? scales_[Slot(id, index)] : Scale {};
}

bool LogStoreScales::Held(std::uint16_t id, unsigned index) const
{
    Scale s = Get(id, index);
    return s.gain != kMarker.gain || s.offset != kMarker.offset;
}

} // namespace decoders
