/*
 * Passes the kind as a bare decimal literal, with no name or cast.
 */
#include "charts/Kinds.h"
bool decimal() { return holdsKind(51); }
