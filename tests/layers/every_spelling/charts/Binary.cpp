/*
 * Hands over the kind second, in binary: 32 + 16 + 2 + 1 = 51.
 */
#include "charts/Kinds.h"
void binary(const MedidaWindow& records) { ExtraerCanal(records, 0b110011, 1); }
