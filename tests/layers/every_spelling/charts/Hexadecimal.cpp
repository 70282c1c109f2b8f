/*
 * Hands over the kind second, in hexadecimal: 3 * 16 + 3 = 51.
 */
#include "charts/Kinds.h"
void hexadecimal(const MedidaWindow& records) { ExtraerCanal(records, 0x33, 1); }
