/*
 * Tests, sets and counts the bits of an eight-channel mask.
 */
#include "model/ChannelMask.h"

int TestChannelBit(unsigned n, const unsigned char& mask)
{
    if (n > 7)
        return 0;
    return (mask >> n) & 1;
}

void SetChannelBit(unsigned char& mask, unsigned n, bool on)
{
    if (n > 7)
        return;
    const auto bit = static_cast<unsigned char>(1u << n);
    mask = static_cast<unsigned char>(on ? (mask | bit) : (mask & ~bit));
}

int ChannelSlot(int n, const unsigned char& mask)
{
    // Starting at -1 turns the count into an index: mask 0x0B and channel 3 count three bits,
    // giving slot 2.
    int slot = -1;
    for (int i = 0; i <= n && i <= 7; ++i)
        slot += TestChannelBit(static_cast<unsigned>(i), mask);
    return slot;
}
