/*
 * Passes 51 with an unsigned suffix, so the literal is an unsigned int.
 */
#include "charts/Kinds.h"
bool suffixed() { return holdsKind(51u); }
