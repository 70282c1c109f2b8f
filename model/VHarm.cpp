/*
 * Starts a harmonic record with its channels' order lists empty.
 */
#include "model/VHarm.h"

VHarm::VHarm()
{
    kindTag = KindTag;
    for (auto& channel : orders)
        channel.resize(0);
}
