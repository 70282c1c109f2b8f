#pragma once
// Which kind tags are events rather than trend values.

// Dip, interruption, swell, rapid voltage change, transient and wave event.
constexpr bool IsEventTag(unsigned char tag)
{
    return tag == 'D' || tag == 'I' || tag == 'P' || tag == 'S' || tag == 'T' || tag == '_';
}

// The events, their RMS profiles ('R') and periods without measurements ('j').
constexpr bool IsEventRelatedTag(unsigned char tag)
{
    return IsEventTag(tag) || tag == 'R' || tag == 'j';
}
