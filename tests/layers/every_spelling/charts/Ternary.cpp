/*
 * Chooses between two kind numbers, 51 and 52, inside the argument itself.
 */
#include "charts/Kinds.h"
void ternary(const MedidaWindow& records, bool leading)
{
    ExtraerCanal(records, leading ? 51 : 52, 1);
}
