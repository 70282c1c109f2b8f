// Renders arbitrary saved-screen records and writes their bitmaps: nothing may read past the
// record, write past the frame buffer or the output, or hit undefined behaviour. A shorter
// input is padded with zeros; state carries over between inputs as it does in a download.
#include "decoders/draw/SavedScreenRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static draw::SavedScreenRenderer renderer;
    static std::array<std::uint8_t, draw::kScreenBmpSize> bmp;
    std::array<std::uint8_t, draw::kScreenRecordSize> record {};
    std::copy_n(data, std::min(size, record.size()), record.begin());
    renderer.SetScreenBmpOutput(bmp);
    renderer.RenderSavedScreen(record);
    if (renderer.WriteScreenBmp() != 0 || bmp[0] != 'B')
        std::abort();
    return 0;
}
