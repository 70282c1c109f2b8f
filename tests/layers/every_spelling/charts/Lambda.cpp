/*
 * Passes what a lambda, called on the spot, returns: 51 as an int.
 */
#include "charts/Kinds.h"
bool lambda() { return holdsKind([] { return 51; }()); }
