#pragma once
// Which kind tags are events rather than trend values, as their rows and layouts say.
#include "model/KindFacts.h"

// Dips, swells, interruptions, rapid voltage changes, transients and wave events.
inline bool IsEventTag(unsigned char tag)
{
    return FactsOf(tag).event();
}

// The events, their RMS profiles and periods without measurements: the records of layouts that
// stand at the time of an event.
constexpr bool IsEventRelatedTag(unsigned char tag)
{
    return LayoutFactsOf(tag).eventTime;
}
