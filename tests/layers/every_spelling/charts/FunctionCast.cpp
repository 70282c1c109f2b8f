/*
 * Passes 51 through a function-style cast to the parameter's own type.
 */
#include "charts/Kinds.h"
bool functionCast() { return holdsKind(std::uint8_t(51)); }
