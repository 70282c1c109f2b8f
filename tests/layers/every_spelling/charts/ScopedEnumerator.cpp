/*
 * Passes a scoped enumerator, which needs the cast because it never converts implicitly.
 */
#include "charts/Kinds.h"
enum class KindNumber : std::uint8_t { CosPhi = 51 };
bool scopedEnumerator() { return holdsKind(static_cast<std::uint8_t>(KindNumber::CosPhi)); }
