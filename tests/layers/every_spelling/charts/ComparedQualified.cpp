/*
 * Compares a kind with a namespace constant worth 51, without any call.
 */
#include "charts/Kinds.h"
namespace Kinds {
constexpr std::uint8_t cosPhi = 51;
}
bool comparedQualified(std::uint8_t kind) { return kind == Kinds::cosPhi; }
