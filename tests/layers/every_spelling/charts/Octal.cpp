/*
 * Hands over the kind second, in octal: 6 * 8 + 3 = 51.
 */
#include "charts/Kinds.h"
void octal(const MedidaWindow& records) { ExtraerCanal(records, 063, 1); }
