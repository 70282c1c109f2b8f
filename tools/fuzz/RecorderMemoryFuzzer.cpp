// Decodes arbitrary bytes as a KS6250 recorder memory image: any image must decode or give
// nothing, never read past it or hit undefined behaviour.
#include "decoders/RecorderMemoryDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Configuration config;
    config.instrumentType = Instrument::Recorder6250;
    config.firmware = size > 0 && data[0] & 1 ? "1.25" : "2.10";
    config.interval = 1.0 / 1440;
    config.PT = 1;
    config.ST = 1000;
    qz::vector records;
    const bool any = DecodeRecorderMemory(config, records, { data, size }, 0.25);
    if (any != (records.Count() > 0))
        std::abort();
    return 0;
}
