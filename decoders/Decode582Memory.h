#pragma once
// Turns the memory image a clamp-meter download assembled into the records and screen
// bitmaps of a new log. Widget-free: the screen drawing comes in as a function, so the
// caller decides whether a drawing library is at hand.
#include "decoders/InstrumentDecoder.h"
#include "model/LogDocument.h"
#include "texts/NumberRuns.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace decoders {

// Entry sizes in the image: 3-byte payload length, a spare byte, the payload, a check value.
inline constexpr std::size_t kClampTrendEntry = 72;
inline constexpr std::size_t kClampHarmonicEntry = 224;
inline constexpr std::size_t kClampPowerEntry = 78;
inline constexpr std::size_t kClampInrushEntry = 994;
inline constexpr std::size_t kClampScreenEntry = 1688;
inline constexpr std::size_t kClampScreenBytes = 1678;
inline constexpr std::size_t kClampBitmapBytes = 38518;

// Draws one saved screen: kClampScreenBytes in, a bitmap file of kClampBitmapBytes written to
// `bitmap`; 0 for success.
using ClampScreenDrawer =
    std::function<std::uint16_t(const std::uint8_t* screen, std::uint8_t* bitmap)>;

// The texts the download read from the instrument, as 8-bit characters.
struct ClampIdentity {
    std::string model;
    std::string firmware;
    std::string serial;
};

struct ClampDecodeResult {
    int result = 0; // 0: the image is too short to hold anything, the log is dropped
    bool incomplete = false; // the image ended inside its header or an entry
    bool holdsScreens = false; // the image announces screens (drawn or not)
    std::uint32_t undated = 0; // records left out because their entry's date bytes form no date
    // Those entries by their number in the instrument's memory, each placed by the time of the
    // entry kept before it, of `entries` the memory held.
    texts::NumberRuns undatedEntries = {};
    std::uint32_t entries = 0;
};

// An empty drawer skips every screen. Records of whole entries before a truncation stay.
// `closedUp`: where the download left out entries the image closes up over, in order, so that
// entries are named by their number in the memory; `formats` writes the times that place them.
ClampDecodeResult Decode582Memory(Configuration& configuration, qz::vector& records,
    ScreenList& bitmaps, std::span<const std::uint8_t> image, const ClampIdentity& identity,
    const ClampScreenDrawer& draw, std::span<const ImageGap> closedUp = {},
    const platform::RegionalFormats& formats = {});

} // namespace decoders
