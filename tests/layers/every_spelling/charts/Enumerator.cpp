/*
 * Passes 51 as an unscoped enumerator, which converts to the parameter's type without a cast.
 */
#include "charts/Kinds.h"
enum { CosPhi = 51 };
bool enumerator() { return holdsKind(CosPhi); }
