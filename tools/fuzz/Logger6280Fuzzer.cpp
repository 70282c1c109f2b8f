// Decodes arbitrary bytes as a logger memory image: a damaged image may be refused, but nothing
// may read past it, allocate without bound or hit undefined behaviour. A refusal must leave the
// log empty and every field of the configuration as it was.
#include "decoders/Decode6280Memory.h"
#include "model/Configuration.h"
#include "model/MapaDeBits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Configuration config;
    config.instrumentType = Instrument::Logger6280;
    const Configuration before = config;
    qz::vector records;
    ScreenList bitmaps;
    const decoders::LoggerIdentity identity { "6280", "A1", "1.00" };
    const decoders::LoggerDecodeResult result =
        decoders::Decode6280Memory(config, records, { data, size }, bitmaps, identity);
    const bool left = config == before && records.Count() == 0 && bitmaps.empty();
    if (result.count == 0 && !left)
        std::abort();
    return 0;
}
