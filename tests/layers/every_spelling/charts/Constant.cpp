/*
 * Passes 51 through a constant local to the function.
 */
#include "charts/Kinds.h"
bool constant()
{
    constexpr std::uint8_t kCosPhi = 51;
    return holdsKind(kCosPhi);
}
