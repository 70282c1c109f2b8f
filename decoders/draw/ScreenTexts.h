/*
 * Holds the fixed label strings of the screens as compile-time views, so drawing a label copies no
 * text.
 */
#pragma once
// The English screen texts the logger screens draw. Codes above 127 are special glyphs.
#include <string_view>

namespace draw::text {

inline constexpr std::string_view Hz = "Hz";
inline constexpr std::string_view Rms = "rms";
inline constexpr std::string_view Percent = "%";
inline constexpr std::string_view Overload = "OL";
inline constexpr std::string_view Absent = "----";
inline constexpr std::string_view V = "V";
inline constexpr std::string_view Vrms = "Vrms";
inline constexpr std::string_view A = "A";
inline constexpr std::string_view NeutralCurrent = "AN";
// One byte, 134, which picks a glyph by its position in the screen font; it is not UTF-8.
inline constexpr std::string_view Phi = "\x86";
// Must stay a single byte: UpperPowerTitle takes only its first character to place it behind the
// P.
inline constexpr std::string_view Total = "\x88";
inline constexpr std::string_view Min = "min";
inline constexpr std::string_view Max = "max";
inline constexpr std::string_view Neutral = "N";
inline constexpr std::string_view P = "P";
inline constexpr std::string_view S = "S";
inline constexpr std::string_view TimePrefix = "t=";
inline constexpr std::string_view Thd = "THD";
inline constexpr std::string_view Overflow = "Overflow";
inline constexpr std::string_view GroupL = "L";
inline constexpr std::string_view GroupUs = "A-C";

} // namespace draw::text
