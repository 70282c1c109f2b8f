/*
 * Passes 51 through an auto variable, so it travels as an int until the call.
 */
#include "charts/Kinds.h"
bool autoKind()
{
    auto kind = 51;
    return holdsKind(kind);
}
