/*
 * Hands over 51 second, through a static_cast to the parameter's type.
 */
#include "charts/Kinds.h"
void staticCast(const MedidaWindow& records)
{
    ExtraerCanal(records, static_cast<std::uint8_t>(51), 1);
}
