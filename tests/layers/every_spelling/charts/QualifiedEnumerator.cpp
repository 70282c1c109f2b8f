/*
 * Hands over, second, an unscoped enumerator qualified by the struct that holds it.
 */
#include "charts/Kinds.h"
struct Numbers {
    enum : std::uint8_t { CosPhi = 51 };
};
void qualifiedEnumerator(const MedidaWindow& records) { ExtraerCanal(records, Numbers::CosPhi, 1); }
