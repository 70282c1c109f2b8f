#include "model/ChannelNames.h"

namespace {

constexpr ChannelNameTable EuropeanNames = { "L1(V)", "L2(V)", "L3(V)", "N(V)", "L1(A)", "L2(A)",
    "L3(A)", "N(A)" };
constexpr ChannelNameTable LetterNames = { "A(V)", "B(V)", "C(V)", "N(V)", "A(A)", "B(A)", "C(A)",
    "N(A)" };

} // namespace

const ChannelNameTable& GetChannelNames(char naming)
{
    return naming == 'E' ? EuropeanNames : LetterNames;
}
