/*
 * Passes the kind as a sum written in the call: 50 + 1 = 51.
 */
#include "charts/Kinds.h"
bool sum() { return holdsKind(50 + 1); }
