#include "decoders/RecorderDecoder.h"

#include "decoders/RecorderMemoryDecoder.h"
#include "model/LogDocument.h"

namespace decoders {

DecodeResult RecorderDecoder::Decode(const DownloadImage& image, LogDocument& log) const
{
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(image.bytes.data()), image.bytes.size());
    std::uint32_t undated = 0;
    if (!DecodeRecorderMemory(log.Config, log.Records, bytes, image.timeBase, &undated, image.gaps))
        return { false, {} };
    DecodeResult result { true, {} };
    result.undated = undated;
    return result;
}

} // namespace decoders
