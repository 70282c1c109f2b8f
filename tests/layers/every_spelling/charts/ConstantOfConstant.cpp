/*
 * Builds one constant from another, 50 + 1 = 51, and passes the result.
 */
#include "charts/Kinds.h"
constexpr std::uint8_t kPowerFactor = 50;
constexpr std::uint8_t kCosPhi = kPowerFactor + 1;
bool constantOfConstant() { return holdsKind(kCosPhi); }
