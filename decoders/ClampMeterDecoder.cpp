/*
 * Adapts the clamp meter's memory decoding to the registry's interface: it passes the image and
 * the log's parts to Decode582Memory, then turns the outcome into one notice for the user.
 */
#include "decoders/ClampMeterDecoder.h"

#include "model/LogDocument.h"
#include "platform/core/Windows1252.h"
#include "texts/TextTable.h"

namespace decoders {

DecodeResult ClampMeterDecoder::Decode(const DownloadImage& image, LogDocument& log) const
{
    // The download keeps the instrument's texts as UTF-8; the identity record holds bytes.
    const ClampIdentity identity { platform::utf8ToWindows1252(log.Config.model),
        platform::utf8ToWindows1252(log.Config.firmware),
        platform::utf8ToWindows1252(log.Config.serialNumber) };
    // Held until the function returns, because keep has to outlive the calls to library.draw.
    const ClampScreenLibrary library =
        openScreenLibrary ? openScreenLibrary() : ClampScreenLibrary {};
    // A view of the image's own bytes; nothing is copied.
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(image.bytes.data()), image.bytes.size());
    const ClampDecodeResult decoded = Decode582Memory(log.Config, log.Records, log.Screens, bytes,
        identity, library.draw, image.gaps, image.formats);
    DecodeResult result;
    // A failed decode returns without any notice.
    result.ok = decoded.result != 0;
    if (!result.ok)
        return result;
    const auto tell = [&](const std::string& text) {
        if (text.empty())
            return;
        // Each notice after the first starts on a new line.
        result.notice += result.notice.empty() ? text : "\n" + text;
    };
    if (decoded.holdsScreens && !library.draw)
        tell(library.failure);
    if (decoded.incomplete)
        tell(incompleteText);
    // What was left out for want of a sound time is named, not counted.
    tell(UndatedNotice(N_("Records"), decoded.undatedEntries, decoded.entries));
    return result;
}

ClampMeterDecoder& ClampMeterDecoder::installed()
{
    static ClampMeterDecoder decoder;
    return decoder;
}

} // namespace decoders
