#pragma once

#include "q5xlib/DrexoQ5x.h"

#include <cstdint>
#include <span>
#include <vector>

namespace q5x {

// The analyser's screen: 320 × 240 pixels of 64 colours.
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;
inline constexpr std::size_t kScreenBitmapSize = 77878;

// Decodes the run-length screen stream into a top-down 8-bit bitmap file. Fails with 11,
// and nothing in `bitmap`, for a wrong signature or a stream that ends before the last row.
Q5xErrorCode DecodeScreen(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& bitmap);

} // namespace q5x
