// Decodes arbitrary bytes as the analyser's run-length screen stream: the result is a whole
// bitmap file or nothing, and nothing is read past the stream or written past the bitmap.
#include "q5xlib/ScreenImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bitmap;
    const Q5xErrorCode result = q5x::DecodeScreen({ data, size }, bitmap);
    if (result == Q5X_OK ? bitmap.size() != q5x::kScreenBitmapSize : !bitmap.empty())
        std::abort();
    return 0;
}
