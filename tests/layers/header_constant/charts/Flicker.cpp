/*
 * Compares the kind with one name from the header, then asks the context about two others.
 */
#include "charts/FlickerKinds.h"

bool flickered(const BuilderContext& context, std::uint8_t kind)
{
    if (kind == LongTermFlicker)
        return true;
    if (context.holdsKind(kInstantFlicker))
        return true;
    return context.holdsKind(SHORT_TERM_FLICKER);
}
