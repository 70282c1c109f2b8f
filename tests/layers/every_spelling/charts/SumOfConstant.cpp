/*
 * Adds 1 to a constant of 50 within the call, giving 51.
 */
#include "charts/Kinds.h"
constexpr std::uint8_t kPowerFactor = 50;
void sumOfConstant(const MedidaWindow& records) { ExtraerCanal(records, kPowerFactor + 1, 1); }
