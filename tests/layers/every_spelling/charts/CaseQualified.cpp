/*
 * Switches on a kind whose one case is a namespace constant worth 51.
 */
#include "charts/Kinds.h"
namespace Kinds {
constexpr std::uint8_t cosPhi = 51;
}
int caseQualified(std::uint8_t kind)
{
    switch (kind) {
    case Kinds::cosPhi:
        return 1;
    default:
        return 0;
    }
}
