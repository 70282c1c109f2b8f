// Decodes arbitrary bytes as a 582 clamp-meter memory image: a damaged image may decode in
// part, but nothing may read past it, draw past a screen or hit undefined behaviour.
#include "decoders/Decode582Memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LogDocument log;
    log.Config.instrumentType = Instrument::ClampMeter582;
    const decoders::ClampIdentity identity { "582", "1.02", "SN-1" };
    // A stand-in for the drawing library: it touches the whole screen and the whole bitmap.
    const decoders::ClampScreenDrawer draw = [](const std::uint8_t* screen, std::uint8_t* bitmap) {
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < decoders::kClampScreenBytes; ++i)
            sum = static_cast<std::uint8_t>(sum + screen[i]);
        std::memset(bitmap, sum, decoders::kClampBitmapBytes);
        return static_cast<std::uint16_t>(sum == 0xEE);
    };
    // A last byte of 0x5A decodes without a drawing library.
    decoders::Decode582Memory(log.Config, log.Records, log.Screens, { data, size }, identity,
        size > 0 && data[size - 1] == 0x5A ? decoders::ClampScreenDrawer {} : draw);
    return 0;
}
