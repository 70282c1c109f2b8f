#pragma once
// A record stores one value per present channel, in ascending channel order: channel n of a
// mask lives at its slot, the count of set bits among bits 0 to n, minus 1. Channels 0-3 are
// the voltage inputs, 4-7 the current inputs; power-like records use bits 0-3 for phase 1, 2,
// 3 and the total.

// Bit n of the mask as 0 or 1; 0 for channels above 7.
int TestChannelBit(unsigned n, const unsigned char& mask);

// Sets or clears bit n; channels above 7 leave the mask unchanged.
void SetChannelBit(unsigned char& mask, unsigned n, bool on);

// The slot of channel n. For an absent channel it is the slot of the nearest present channel
// below it, and -1 when there is none.
int ChannelSlot(int n, const unsigned char& mask);
