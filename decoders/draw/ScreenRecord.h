#pragma once
// A saved-screen record of the logger, 712 little-endian bytes, read by record offset. Texts
// are bounded by their fields: nothing is read past the record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace draw {

inline constexpr std::size_t kScreenRecordSize = 712;

enum ScreenState : std::int16_t {
    StateIconBar = 1,
    StateIconNote = 2,
    StateIconCamera = 3,
    StateLogging = 4,
    StateLive = 5,
};

enum Topology : std::int16_t {
    TopologyWye = 0,
    TopologyDelta = 1,
    TopologySinglePhase = 2,
    TopologySplitPhase = 3,
    TopologyDeltaAlt = 4,
};

enum ScreenKind : std::int16_t {
    KindVoltsAmpsHertz = 2,
    KindPower = 3,
    KindEvents = 4,
    KindHarmonics = 5,
    KindScope = 6,
};

namespace field {
inline constexpr std::size_t State = 6, Topology = 8, Alert = 10, Recording = 11, Hold = 12,
                             UsNames = 13, Title = 14, TitleSize = 20, Battery = 34, Year = 36,
                             Kind = 44, Variant = 46;
}

class ScreenRecord {
public:
    void Assign(std::span<const std::uint8_t, kScreenRecordSize> bytes);
    std::span<std::uint8_t, kScreenRecordSize> Bytes() { return bytes_; }

    std::uint8_t U8(std::size_t offset) const
    {
        return offset < bytes_.size() ? bytes_[offset] : 0;
    }
    std::uint16_t U16(std::size_t offset) const
    {
        return std::uint16_t(U8(offset) | U8(offset + 1) << 8);
    }
    std::int16_t I16(std::size_t offset) const { return std::int16_t(U16(offset)); }
    std::uint32_t U32(std::size_t offset) const
    {
        return U16(offset) | std::uint32_t(U16(offset + 2)) << 16;
    }

    // The bytes of a text field up to its end (a zero byte ends the text when drawn).
    std::string_view Text(std::size_t offset, std::size_t size) const;
    std::span<std::uint8_t> Field(std::size_t offset, std::size_t size);

    std::int16_t State() const { return I16(field::State); }
    std::int16_t TopologyOf() const { return I16(field::Topology); }
    std::int16_t Kind() const { return I16(field::Kind); }
    std::int16_t Variant() const { return I16(field::Variant); }
    bool UsNames() const { return U8(field::UsNames) != 0; }
    bool IsDelta() const
    {
        return TopologyOf() == TopologyDelta || TopologyOf() == TopologyDeltaAlt;
    }

private:
    std::array<std::uint8_t, kScreenRecordSize> bytes_ {};
};

} // namespace draw
