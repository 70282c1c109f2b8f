/*
 * Turns a colour into one of the sixteen palette indices the frame can hold, in one pass over the
 * table.
 */
#include "decoders/draw/GfxPalette.h"

namespace draw {

std::uint8_t GfxNearestColour(std::uint32_t rgb)
{
    // Palette entries have an empty top byte, so a filled one would prevent an exact match.
    rgb &= 0xFFFFFF;
    std::uint8_t best = 0;
    long bestDistance = -1;
    for (std::uint8_t i = 0; i < GfxPalette.size(); ++i) {
        const std::uint32_t entry = GfxPalette[i];
        if (entry == rgb)
            return i;
        long distance = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const long d = long((rgb >> shift) & 0xFF) - long((entry >> shift) & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace draw
