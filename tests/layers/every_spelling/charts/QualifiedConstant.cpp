/*
 * Passes 51 through a constant reached by its namespace's name.
 */
#include "charts/Kinds.h"
namespace Kinds {
constexpr std::uint8_t cosPhi = 51;
}
bool qualifiedConstant() { return holdsKind(Kinds::cosPhi); }
