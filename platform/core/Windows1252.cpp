/*
 * Converts between Windows-1252 bytes and UTF-8 by way of code points. One table serves both
 * directions: indexed by byte when decoding, searched by code point when encoding. Input that has
 * no counterpart does not stop a conversion; it turns into the replacement character.
 */
#include "platform/core/Windows1252.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Only 0x80-0x9F differ from Latin-1. The five bytes Windows leaves unassigned map to the
// C1 controls of the same value, as Windows itself converts them, so no byte is lost.
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Writes at most three bytes, which covers code points up to U+FFFF; the largest the table holds
// is U+2122. The euro sign U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Gives -1 when no byte stands for the code point. The range 0x80-0x9F must go through the table,
// since those code points are not equal to their bytes there.
int windows1252Byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighBlock.size(); ++i)
        if (kHighBlock[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at `pos`; malformed input yields U+FFFD and advances one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The sequence's last byte would lie at pos + extra, so this catches a text cut off in
    // mid-character before anything past its end is read.
    if (pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        // Only the lead byte is skipped, so a valid character that follows a broken sequence is
        // still decoded.
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

} // namespace

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // An eighth more leaves room for some bytes that grow to two or three; the string grows by
    // itself if there are more.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        appendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHighBlock[b - 0x80] : char32_t(b));
    }
    return out;
}

std::string utf8ToWindows1252(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        // The U+FFFD of a malformed sequence has no byte either, so it comes out as `replacement`
        // too.
        const int b = windows1252Byte(nextCodePoint(utf8, pos));
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

} // namespace platform
