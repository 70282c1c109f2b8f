/*
 * Passes a constant whose initialiser is a sum, 50 + 1 = 51, typed int by auto.
 */
#include "charts/Kinds.h"
constexpr auto kCosPhi = 50 + 1;
bool constantOfSum() { return holdsKind(kCosPhi); }
