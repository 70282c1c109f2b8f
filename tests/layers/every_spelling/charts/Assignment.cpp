/*
 * Writes the plain number 32 through a reference to the caller's kind.
 */
#include "charts/Kinds.h"
void assignment(std::uint8_t& chosenKind) { chosenKind = 32; }
