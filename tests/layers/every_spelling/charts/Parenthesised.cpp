/*
 * Passes 51 in parentheses of its own, which leave the value unchanged.
 */
#include "charts/Kinds.h"
bool parenthesised() { return holdsKind((51)); }
