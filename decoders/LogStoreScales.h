#pragma once
// Gain and offset of every quantity of a log store's header, by item id and index.
#include <array>
#include <cstdint>
#include <vector>

namespace decoders {

struct Scale {
    float gain = 0;
    float offset = 0;
};

class LogStoreScales {
public:
    // Quantity ids; indexes above 7 name no channel a record keeps, so they need no scale.
    static constexpr std::uint16_t kFirstId = 266;
    static constexpr std::uint16_t kLastId = 770;
    static constexpr unsigned kIndexes = 8;

    LogStoreScales();

    // Marks the RMS-family entries, so a header without them shows afterwards.
    void Reset();
    void Set(std::uint16_t id, unsigned index, Scale scale);
    Scale Get(std::uint16_t id, unsigned index) const;
    // Whether the header held an item of the id and index (RMS families only).
    bool Held(std::uint16_t id, unsigned index) const;

private:
    static bool OnePerId(std::uint16_t id);
    static bool InTable(std::uint16_t id, unsigned index);
    std::size_t Slot(std::uint16_t id, unsigned index) const;

    std::vector<Scale> scales_;
};

} // namespace decoders
