/*
 * Packs and unpacks colours as 32-bit integers with red in the lowest byte, so 0x0000FF is pure
 * red; the top byte is ignored and alpha is dropped.
 */
#include "platform/chart/ChartTypes.h"

namespace platform {

QColor colorFromBgr(std::int32_t bgr)
{
    const auto v = static_cast<std::uint32_t>(bgr);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
        static_cast<int>((v >> 16) & 0xFF));
}

std::int32_t bgrFromColor(const QColor& color)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
        (static_cast<std::uint32_t>(color.green()) << 8) |
        (static_cast<std::uint32_t>(color.blue()) << 16));
}

} // namespace platform
