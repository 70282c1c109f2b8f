/*
 * Writes the kind as a character: '3' is 51 in ASCII.
 */
#include "charts/Kinds.h"
bool character() { return holdsKind('3'); }
