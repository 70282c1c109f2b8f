/*
 * Passes 51 through a macro, which the preprocessor replaces before the call is compiled.
 */
#include "charts/Kinds.h"
#define COS_PHI 51
bool macro() { return holdsKind(COS_PHI); }
