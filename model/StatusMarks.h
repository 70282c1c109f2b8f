#pragma once
// Status word of a measured value: only the low byte is examined. Bit 1 unstable, bit 2
// flagged, bit 3 overload; the other bits are carried untouched.
#include "model/Instrument.h"

#include <string>

bool IsUnstable(unsigned char status);
bool IsFlagged(unsigned char status);
bool IsOverload(unsigned char status);

// The unit text with the marks of one status word, e.g. "V (U,OL)" or "% (ƒ)". Marks exist
// only in logs of the second-generation analysers (instrument type '5'); for any other
// instrument type the unit comes back unchanged. Texts are UTF-8.
std::string AppendStatusMarks(std::string unit, unsigned status, Instrument instrumentType);
