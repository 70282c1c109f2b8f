#include "decoders/LoggerMemoryDecoder.h"

#include "decoders/Decode6280Memory.h"
#include "model/LogDocument.h"

namespace decoders {

DecodeResult LoggerMemoryDecoder::Decode(const DownloadImage& image, LogDocument& log) const
{
    const LoggerIdentity identity { log.Config.model, log.Config.serialNumber,
        log.Config.firmware };
    const LoggerImage bytes(
        reinterpret_cast<const std::uint8_t*>(image.bytes.data()), image.bytes.size());
    const LoggerDecodeResult result = Decode6280Memory(
        log.Config, log.Records, bytes, log.Screens, identity, image.formats, image.gaps);
    DecodeResult decoded { result.count > 0, result.error };
    // What was left out for want of a sound time is named, not counted.
    decoded.notice = JoinNotices(result.notice, result.undatedNotice);
    return decoded;
}

} // namespace decoders
